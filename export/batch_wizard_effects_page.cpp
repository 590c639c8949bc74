/*
 * Lets the user build the chain in the shared data from a library list and shows the result on the
 * selected file. The applied list shows the chain backwards, with the last effect in the top row,
 * so rows go through ChainIndexOfRow before they touch the chain. Command leads each action to a
 * method that changes the chain and the list together and renews the preview, and then sets which
 * buttons are usable. Property dialogs change an effect directly and report back through
 * EvInterWinMessage.
 */
#include "export/batch_wizard_effects_page.h"

#include <utility>
#include <vector>

#include "export/batch_wizard_effects_dialog.h"
#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/gui/list_view.h"

namespace {

// An entry with a null title ends each column table.
const LVColDynamicGlobal kFilesColumns[] = {{"Files", 30, 0, true}, {nullptr, 0, 0, false}};
const LVColDynamicGlobal kLibraryColumns[] = {{"Effects Library", 30, 0, true}, {nullptr, 0, 0, false}};
const LVColDynamicGlobal kAppliedColumns[] = {{"Applied Effects", 30, 0, true}, {nullptr, 0, 0, false}};

// Every named video effect the catalogue makes, but those whose editors need a whole
// panel: Color Curves, Shadow and Mask.
struct Library {
  Library() {
    for (int type = 1; type <= 50 && count < QMBatchWizardPageEffects::kLibraryCount; ++type) {
      // LEffectCreate is called only to see whether the type can be made; the trial effect is
      // dropped at once.
      if (type == 42 || type == 45 || type == 48 || LEffectGetName(type)[0] == 0 || !LEffectCreate(type)) continue;
      types[count++] = type;
    }
  }
  int types[QMBatchWizardPageEffects::kLibraryCount] = {};
  int count = 0;
};

// Built on the first call and kept, so the trial effects are made only once.
const Library& TheLibrary() {
  static const Library library;
  return library;
}

}  // namespace

const int* QMBatchWizardPageEffects::GetLibraryTypes() { return TheLibrary().types; }

void QMBatchWizardPageEffects::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
  // The area is split in four with gaps of 10 pixels. A height of 400 gives an upper part of 195,
  // a lower part starting at 205 and again 195 for its height.
  const int half = width / 2, upper = height / 2 - 5, lowerY = rect.top + upper + 10;
  const int lowerHeight = height - upper - 10;
  AddList(kFiles, rect.left, rect.top, half - 5, upper, LListFlags{.singleSelection = true});
  LVInit(kFiles, kFilesColumns, nullptr);
  HandleControlEvent(kLTagListSelectionChanged, kFiles, kCmFile);
  preview_.Init(*this);
  preview_.MovePixels(rect.left + half + 5, rect.top, width - half - 5, upper);

  // The 40 pixels left beside the library list hold the add button: a gap of 5, the button's 30
  // and another 5.
  const int libraryWidth = half - 40;
  AddList(kLibrary, rect.left, lowerY, libraryWidth, lowerHeight, LListFlags{.singleSelection = true});
  LVInit(kLibrary, kLibraryColumns, nullptr);
  HandleControlEvent(kLTagListSelectionChanged, kLibrary, kCmLibrary);
  // Each row carries its effect type as item data. The row number cannot serve for that, as
  // skipped types leave gaps in the numbering.
  const Library& library = TheLibrary();
  for (int i = 0; i < library.count; ++i)
    LVAddString(kLibrary, LEffectGetName(library.types[i]), -1, uint32_t(library.types[i]));
  AddButton(kAdd, "", false, rect.left + libraryWidth + 5, lowerY + (lowerHeight - 60) / 2, 30, 60);
  SetButtonImageIcon(kAdd, 550);

  const int appliedX = rect.left + half + 5, buttonsX = rect.right - 29;
  AddList(kApplied, appliedX, lowerY, buttonsX - 10 - appliedX, lowerHeight, LListFlags{.singleSelection = true});
  LVInit(kApplied, kAppliedColumns, nullptr);
  HandleControlEvent(kLTagListSelectionChanged, kApplied, kCmApplied);
  const struct {
    int id, icon;
  } buttons[] = {{kMoveUp, 546}, {kMoveDown, 547}, {kRemove, 478}, {kEdit, 549}};
  int y = lowerY;
  for (const auto& button : buttons) {
    AddButton(button.id, "", false, buttonsX, y, 30, 30);
    SetButtonImageIcon(button.id, button.icon);
    y += 40;
  }
  HandleInterWinMessage(*this, kQMBatchEffectChangedMessage);
  // Marks that the controls exist. EnableControls and DestroyDialog check it before they touch the
  // lists.
  made_ = true;
}

void QMBatchWizardPageEffects::DestroyDialog() {
  preview_.Destroy();
  if (made_)
    for (int id : {int(kFiles), int(kLibrary), int(kApplied)}) LVDestroy(id);
  made_ = false;
}

// Both lists are filled anew on each visit, since other pages work on the same data. The files
// come before the preview, which goes by their selection, and the buttons come last, as they
// depend on the lists.
void QMBatchWizardPageEffects::Activate() {
  FillFileNames(kFiles);
  FillEffectChainList();
  CmUpdatePreview();
  EnableControls();
}

void QMBatchWizardPageEffects::Deactivate() { preview_.Close(); }

// An index of -1 matches nothing and gives null, so the result of ChainIndexOfRow can be passed
// without a check.
LEffectItem* QMBatchWizardPageEffects::EffectAt(int index) const {
  int at = 0;
  for (LEffectItem& effect : data_.effects.effects)
    if (at++ == index) return &effect;
  return nullptr;
}

// With three effects, row 0 is chain index 2 and row 2 is index 0. Rows outside the list give -1,
// which is how CmMoveEffect notices a move past either end.
int QMBatchWizardPageEffects::ChainIndexOfRow(int row) const {
  const int count = int(data_.effects.effects.GetCount());
  return row >= 0 && row < count ? count - 1 - row : -1;
}

void QMBatchWizardPageEffects::FillEffectChainList() {
  LVSuspendRedraw(kApplied);
  LVClear(kApplied);
  // Inserting each name at row 0 is what turns the order round.
  for (const LEffectItem& effect : data_.effects.effects) LVInsertString(kApplied, 0, LEffectGetName(effect.GetType()));
  LVResumeRedraw(kApplied);
}

// Changing a selection here can raise the list's own change command. The flag keeps Command from
// answering it by clearing the other list. A negative row leaves nothing selected.
void QMBatchWizardPageEffects::SelectOnly(int list, int row) {
  selecting_ = true;
  LVSelectNone(list);
  if (row >= 0) LVSetCurSel(list, row);
  selecting_ = false;
}

void QMBatchWizardPageEffects::EnableControls() {
  if (!made_) return;
  const int row = LVGetSelCount(kApplied) > 0 ? LVGetCurSel(kApplied) : -1;
  const int count = LVGetCount(kApplied);
  const LEffectItem* effect = EffectAt(ChainIndexOfRow(row));
  EnableControl(kAdd, LVGetSelCount(kLibrary) > 0);
  // Rows count from the top, so a single effect at row 0 can move neither up nor down.
  EnableControl(kMoveUp, row > 0);
  EnableControl(kMoveDown, row >= 0 && row < count - 1);
  EnableControl(kRemove, row >= 0);
  EnableControl(kEdit, effect != nullptr && QMBatchEffectHasSettings(effect->GetType()));
}

void QMBatchWizardPageEffects::Command(int command, int) {
  switch (command) {
    case kCmFile: CmUpdatePreview(); break;
    // A choice in one lower list ends the choice in the other.
    case kCmLibrary:
      if (!selecting_ && LVGetSelCount(kLibrary) > 0) SelectOnly(kApplied, -1);
      break;
    case kCmApplied:
      if (!selecting_ && LVGetSelCount(kApplied) > 0) SelectOnly(kLibrary, -1);
      break;
    case kAdd: CmAddEffect(); break;
    case kRemove: CmRemoveEffect(); break;
    case kMoveUp: CmMoveEffect(true); break;
    case kMoveDown: CmMoveEffect(false); break;
    case kEdit: CmEditEffect(); break;
    default: break;
  }
  EnableControls();
}

void QMBatchWizardPageEffects::CmAddEffect() {
  if (LVGetSelCount(kLibrary) == 0) return;
  const int type = int(LVGetItemData(kLibrary, LVGetCurSel(kLibrary)));
  LPtr<LEffectItem> effect = LEffectCreate(type);
  if (!effect) return;
  // A new key takes its colour, not the automatic choice.
  if (auto* key = dynamic_cast<LEffectChromaKey*>(effect.Get())) key->mode = LEffectChromaKey::kModeColour;
  // The chain takes over the effect here, so the name below is looked up by type and not through
  // the moved pointer. The new effect goes to the end of the chain and thus to the top row.
  data_.effects.AddEffectItem(std::move(effect));
  LVInsertString(kApplied, 0, LEffectGetName(type));
  CmUpdatePreview();
}

void QMBatchWizardPageEffects::CmRemoveEffect() {
  if (LVGetSelCount(kApplied) == 0) return;
  const int row = LVGetCurSel(kApplied);
  // The index must be worked out before the removal, as it depends on the chain's length. The
  // local pointer now owns the effect and releases it when the method ends, after the preview has
  // been renewed.
  LPtr<LEffectItem> gone = data_.effects.RemoveEffectItemAtIndex(ChainIndexOfRow(row));
  LVDeleteItem(kApplied, row);
  const int count = LVGetCount(kApplied);
  // The row that moved up into the gap is selected, or the new last row: removing row 2 of 3
  // selects row 1.
  SelectOnly(kApplied, count == 0 ? -1 : std::min(row, count - 1));
  CmUpdatePreview();
}

void QMBatchWizardPageEffects::CmMoveEffect(bool up) {
  if (LVGetSelCount(kApplied) == 0) return;
  const int row = LVGetCurSel(kApplied), to = up ? row - 1 : row + 1;
  const int from = ChainIndexOfRow(row), other = ChainIndexOfRow(to);
  if (from < 0 || other < 0) return;
  // The chain's list is relinked in the new order; no effect is copied.
  std::vector<LEffectItem*> order;
  LList<LEffectItem>& list = data_.effects.effects;
  // The loop has no step of its own; Detach moves the iterator on. Until the effects are added
  // back below, only the vector knows them.
  for (LListIterator<LEffectItem> at(list); at.IsValid();) order.push_back(list.Detach(at));
  // For a chain A, B, C the list shows C, B, A. Moving B up from row 1 swaps indexes 1 and 2,
  // which gives A, C, B in the chain and B, C, A in the list.
  std::swap(order[size_t(from)], order[size_t(other)]);
  for (LEffectItem* effect : order) list.AddBottom(effect);
  // Refilling clears the list, so the moved effect has to be selected again afterwards.
  FillEffectChainList();
  SelectOnly(kApplied, to);
  CmUpdatePreview();
}

void QMBatchWizardPageEffects::CmEditEffect() {
  if (LVGetSelCount(kApplied) == 0) return;
  LEffectItem* effect = EffectAt(ChainIndexOfRow(LVGetCurSel(kApplied)));
  if (effect == nullptr || !QMBatchEffectHasSettings(effect->GetType())) return;
  // The dialogs keep a reference to the effect inside the chain and run modally, so the effect
  // stays in place until they close.
  if (auto* mirror = dynamic_cast<LEffectMirror*>(effect)) {
    QMBatchWizardEffectsDialogMirror dialog(*mirror, *this);
    dialog.Run(GetWindowRef());
  } else {
    QMBatchWizardEffectsDialog dialog(*effect, *this);
    dialog.AddRowsForEffect();
    dialog.Run(GetWindowRef());
  }
  CmUpdatePreview();
}

void QMBatchWizardPageEffects::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  if (id != kQMBatchEffectChangedMessage) return;
  // Background must stay below Foreground: the value not moved gives way.
  if (auto* key = dynamic_cast<LEffectChromaKey*>(reinterpret_cast<LEffectItem*>(value1))) {
    const double background = key->background.GetConstant(), foreground = key->foreground.GetConstant();
    // If Background is moved to 60 with Foreground at 50, Foreground becomes 61. If Foreground is
    // moved to 30 with Background at 40, Background becomes 29. A change of the colour or the mode
    // also takes the second branch, as its address is not Background's.
    if (background >= foreground) {
      if (value2 == reinterpret_cast<intptr_t>(&key->background))
        key->foreground.SetConstant(background + 1.0);
      else
        key->background.SetConstant(foreground - 1.0);
    }
  }
  CmUpdatePreview();
}

void QMBatchWizardPageEffects::CmUpdatePreview() {
  const int row = LVGetSelCount(kFiles) > 0 ? LVGetCurSel(kFiles) : -1;
  // Without a selected file the preview is left as it is.
  if (row < 0) return;
  preview_.Update(data_, row, QMBatchSourceFlags(data_));
}
