// The subtitles editor's furniture: the menu bar, the toolbar, which commands are enabled, the
// placement of the style column, the preview, the text box and the list, the keys and the mouse
// wheel.
#include <algorithm>
#include <iterator>

#include "project/project.h"
#include "project/subtitle_clip.h"
#include "project/subtitle_track.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitles_dialog.h"

// Supplies the editor's command tables, places its controls for a given window size and decides
// which commands the current selection allows. LayoutControls ends by calling EnableControls,
// which records its decisions in enabled_ while it sets the toolbar, the menu and the controls;
// IsCommandEnabled answers from that record. The toolbar and the menu share command ids where they
// offer the same command, so one enable call serves both. Keys go through the editor's key map
// unless a text field has the focus, and wheel movement right of the style column goes to the
// preview's ruler.
std::vector<LToolBar::ToolBarItem> QMSubtitlesDialog::ToolBarTable() {
  using Item = LToolBar::ToolBarItem;
  return {
      Item{0, kCmAdd, 529, "Add", "Add", "Add a new subtitle"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{0, kCmLoad, 525, "Load", "Load", "Load subtitles from an SSA or SRT file"},
      Item{14, kCmSave, 524, "Save", "Save", "Save to SSA file"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{0, kCmDelete, 435, "Delete", "Delete", "Delete selected subtitle(s)"},
      Item{0, kCmMoveUp, 527, "MoveUp", "Move Up", "Swap this subtitle with the one above it"},
      Item{0, kCmMoveDown, 526, "MoveDown", "Move Down", "Swap this subtitle with the one below it"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{0, kCmUndo, 432, "Undo", "Undo", "Undo the last action"},
      Item{0, kCmRedo, 433, "Redo", "Redo", "Redo the last action"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{8, kCmShow, 528, "Show", "Show", "Show subtitles on sequence output"},
  };
}

const LMenuItem* QMSubtitlesDialog::MenuTable(int& count) {
  // An entry of -1 with a text opens a menu and -1 with null closes it; 0 with null is a
  // separator, and a negated id marks an item with a check mark. The array is static, so the
  // returned pointer outlives the call.
  static const LMenuItem kMenu[] = {
      {-1, "File"},
      {kCmLoad, "Load SSA or SRT File..."},
      {kCmSaveSSA, "Save SSA File..."},
      {kCmSaveSRT, "Save SRT File..."},
      {-1, nullptr},
      {-1, "Edit"},
      {kCmAdd, "Add Subtitle"},
      {kCmDelete, "Delete Selected Subtitles"},
      {kCmMoveUp, "Move Subtitle Up"},
      {kCmMoveDown, "Move Subtitle Down"},
      {0, nullptr},
      {kCmUndo, "Undo"},
      {kCmRedo, "Redo"},
      {-1, nullptr},
      {-1, "View"},
      {-kCmShow, "Show"},
      {-1, nullptr},
  };
  count = int(std::size(kMenu));
  return kMenu;
}

void QMSubtitlesDialog::LayoutControls(int width, int height) {
  int left = 0, top = 0;
  _LayoutBase(left, top, width, height);
  const int toolbar = top;
  LayoutOkCancelHelp(left, top, width, height - toolbar);
  // Everything below needs the preview, so a layout that comes before it exists or after it was
  // destroyed stops here.
  if (preview_ == nullptr || previewDestroyed_) return;
  const int bottom = height - 52;
  // The style column.
  const int x = 10, w = kStyleColumnWidth - 20;
  int y = top + 8;
  MoveControlPixels(kFontLabel, x, y, w, 18);
  MoveControlPixels(kFont, x, y + 20, w, 26);
  y += 52;
  // The column comes from the id itself, so the three ids have to be consecutive: they land 0, 44
  // and 88 pixels from x.
  for (int id : {int(kBold), int(kItalic), int(kUnderline)}) MoveControlPixels(id, x + (id - kBold) * 44, y, 40, 28);
  y += 38;
  MoveControlPixels(kTextColorLabel, x, y + 4, 140, 18);
  MoveControlPixels(kTextColor, x + 150, y, 60, 24);
  y += 32;
  MoveControlPixels(kOutlineColorLabel, x, y + 4, 140, 18);
  MoveControlPixels(kOutlineColor, x + 150, y, 60, 24);
  y += 30;
  MoveControlPixels(kShowOutline, x, y, w, 22);
  y += 28;
  MoveControlPixels(kBackground, x, y, w, 22);
  y += 28;
  MoveControlPixels(kBackgroundColorLabel, x, y + 4, 140, 18);
  MoveControlPixels(kBackgroundColor, x + 150, y, 60, 24);
  y += 36;
  MoveControlPixels(kSizeLabel, x, y + 5, 80, 18);
  MoveInputUpDownPixels(kSize, x + 90, y, 90);
  y += 38;
  for (int id = kAlignFirst; id <= kAlignLast; ++id) {
    const int i = id - kAlignFirst;
    // Three buttons to a row: index 5 is column 2 of row 1, at x + 88 and y + 34.
    MoveControlPixels(id, x + (i % 3) * 44, y + (i / 3) * 34, 40, 30);
  }
  y += 3 * 34 + 8;
  MoveControlPixels(kMargins, x, y, w, 28);
  // The preview on the right, three quarters of the height; the text box and the list below.
  const int right = kStyleColumnWidth, area = std::max(0, width - right), room = std::max(0, bottom - top);
  // A room of 600 gives the preview 450; after the gap of 6, the text box and the list get the
  // remaining 144.
  const int previewHeight = room * 3 / 4;
  preview_->MovePixels(right, top, area, previewHeight);
  const int lower = top + previewHeight + 6, lowerHeight = std::max(0, bottom - lower);
  MoveControlPixels(kText, right, lower, area / 4 - 6, lowerHeight);
  LVMovePixels(kList, nullptr, right + area / 4, lower, area - area / 4, lowerHeight);
  EnableControls();
}

void QMSubtitlesDialog::EnableControls() {
  if (!initialised_ || GetWorkingSequence() == nullptr) return;
  const auto enable = [this](int id, bool on) {
    EnableToolBarItem(id, on);
    EnableMenuItem(id, on);
    enabled_[id] = on;
  };
  const int selected = LVGetSelCount(kList), count = LVGetCount(kList);
  enable(kCmDelete, selected > 0);
  // kSize + 1 is the text field that belongs to the size's up-down, so the range runs one past
  // kSize.
  EnableControlRange(kFont, kSize + 1, selected > 0);
  EnableControlRange(kAlignFirst, kAlignLast, selected > 0);
  EnableControlRange(kBackground, kBackgroundColorLabel, selected > 0);
  // Middle alignment turns the margins off even with a selection. The control has no toolbar
  // button or menu item, so enabled_ is set directly.
  enabled_[kMargins] = selected > 0 && !GetCheck(kAlignMiddle);
  EnableControl(kMargins, enabled_[kMargins]);
  enable(kCmShow, count > 0);
  enable(kCmSave, count > 0);
  enable(kCmSaveSSA, count > 0);
  enable(kCmSaveSRT, count > 0);
  bool up = false, down = false;
  if (selected == 1) {
    const int row = LVGetCurSel(kList);
    const QMSubtitleClip* mine = GetClip(LVGetItemData(kList, row));
    // A move swaps two start times, so a neighbour with an equal start offers nothing to swap.
    // With starts 1000, 4000 and 4000, the middle row can go up but not down; a row outside the
    // list counts as no neighbour.
    const auto differs = [&](int other) {
      const QMSubtitleClip* theirs = other >= 0 && other < count ? GetClip(LVGetItemData(kList, other)) : nullptr;
      return mine != nullptr && theirs != nullptr && theirs->startOffset != mine->startOffset;
    };
    up = differs(row - 1);
    down = differs(row + 1);
  }
  enable(kCmMoveUp, up);
  enable(kCmMoveDown, down);
  enable(kCmUndo, working_->CanUndo(1));
  enable(kCmRedo, working_->CanRedo(1));
}

bool QMSubtitlesDialog::IsCommandEnabled(int id) const {
  // An id that EnableControls has not recorded yet counts as disabled.
  const auto at = enabled_.find(id);
  return at != enabled_.end() && at->second;
}

bool QMSubtitlesDialog::EvKeyDown(LKey key) {
  // In a text field only the keys every dialog has (Escape, Ctrl+W, help).
  if (IsEditControlFocus()) return MapKeyToCommand(*this, key, nullptr, 0);
  int count = 0;
  const LKeyToCommandMap* keys = KeyMap(count);
  return MapKeyToCommand(*this, key, keys, count);
}

bool QMSubtitlesDialog::EvKeyRepeat(LKey key) {
  // A held Ctrl+Left or Ctrl+Right steps on as separate presses do.
  const uint32_t code = key.GetKeyCode();
  if ((key.GetModifiers() & LKey::kCommand) != 0 && (code == 0x7B || code == 0x7C)) return EvKeyDown(key);
  return false;
}

int QMSubtitlesDialog::EvMouseWheelMsg(int x, int y, int delta) {
  if (preview_ == nullptr || previewDestroyed_ || x < kStyleColumnWidth) return 0;
  // The preview begins at kStyleColumnWidth, so x is made relative to its left edge.
  preview_->GetRuler().EvMouseWheel(x - kStyleColumnWidth, y, delta);
  return 1;
}

int QMSubtitlesDialog::EvMouseHWheelMsg(int x, int y, int delta) {
  if (preview_ == nullptr || previewDestroyed_ || x < kStyleColumnWidth) return 0;
  preview_->GetRuler().EvMouseHWheel(x - kStyleColumnWidth, y, delta);
  return 1;
}
