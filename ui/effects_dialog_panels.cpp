// The effects dialog's panels: which panel class edits which effect type, and the panel
// list rebuilt from the chain (the last effect at the top).
#include <algorithm>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/curves_effect_record.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/stylise_effect_records.h"
#include "project/clip.h"
#include "ui/clip_preview_cached.h"
#include "ui/effect_item_window_bcg.h"
#include "ui/effect_item_window_border.h"
#include "ui/effect_item_window_cartoon.h"
#include "ui/effect_item_window_chroma_key.h"
#include "ui/effect_item_window_crop_zoom.h"
#include "ui/effect_item_window_curves.h"
#include "ui/effect_item_window_fisheye.h"
#include "ui/effect_item_window_mask.h"
#include "ui/effect_item_window_tiles.h"
#include "ui/effect_item_window_two_tone.h"
#include "ui/effect_item_window_vignette.h"
#include "ui/effect_item_window_mirror.h"
#include "ui/effect_item_window_motion.h"
#include "ui/effect_item_window_position.h"
#include "ui/effect_item_window_rotate.h"
#include "ui/effect_item_window_scale.h"
#include "ui/effect_item_window_shadow.h"
#include "ui/effect_item_window_tint.h"
#include "ui/effect_item_window_with_checkbox.h"
#include "ui/effect_item_window_with_slider.h"
#include "ui/effect_sound_item_window_amplify.h"
#include "ui/effect_sound_item_window_panels.h"
#include "ui/effects_dialog.h"

namespace {

// Chooses an editing panel for an effect by its numeric type and keeps the dialog's panel list in
// step with the working clip's chain. A full reload empties the list, walks the chain from first
// to last and puts each new panel at index 0, so the last effect with a panel ends up on top. Each
// panel gets a control id, which restarts on a reload, and a serial, which does not. Panels hold
// references to the chain's effect records, so a change to the chain's items calls for a reload.
// An effect without a panel is skipped, so panel indexes and chain positions can differ.
bool IsOneOf(int type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Item must be the record class that the type number stands for. The cast checks this at run time,
// and a mismatch gives null rather than a panel bound to the wrong record.
template <class Panel, class Item>
std::unique_ptr<QMEffectItemWindowBase> Make(LWindow& dialog, int id, LEffectItem& item,
                                             const LVideoTimeLineControl& ruler) {
  auto* record = dynamic_cast<Item*>(&item);
  return record != nullptr ? std::make_unique<Panel>(dialog, id, *record, ruler) : nullptr;
}

// Covers 1001 to 1008 only. Type 1009 has a plain number as its value and gets the slider panel in
// MakePanel.
std::unique_ptr<QMEffectItemWindowBase> MakeSoundPanel(LWindow& dialog, int id, LEffectItem& item,
                                                       const LVideoTimeLineControl& ruler) {
  switch (item.GetType()) {
    case 1001: return Make<QMSoundEffectItemWindowAmplify, LSoundEffectAmplify>(dialog, id, item, ruler);
    case 1002: return Make<QMSoundEffectItemWindowChorus, LSoundEffectChorus>(dialog, id, item, ruler);
    case 1003: return Make<QMSoundEffectItemWindowCompressor, LSoundEffectCompressor>(dialog, id, item, ruler);
    case 1004: return Make<QMSoundEffectItemWindowDistortion, LSoundEffectDistortion>(dialog, id, item, ruler);
    case 1005: return Make<QMSoundEffectItemWindowEcho, LSoundEffectEcho>(dialog, id, item, ruler);
    case 1006: return Make<QMSoundEffectItemWindowFlanger, LSoundEffectFlanger>(dialog, id, item, ruler);
    case 1007: return Make<QMSoundEffectItemWindowHighPass, LSoundEffectHighPass>(dialog, id, item, ruler);
    case 1008: return Make<QMSoundEffectItemWindowReverb, LSoundEffectReverb>(dialog, id, item, ruler);
    default: return nullptr;
  }
}

// Types whose panels are not built yet get none, and stay in the chain.
std::unique_ptr<QMEffectItemWindowBase> MakePanel(LWindow& dialog, int id, LEffectItem& item,
                                                  const LVideoTimeLineControl& ruler) {
  const int type = item.GetType();
  if (IsOneOf(type, {1, 3, 4, 7, 8, 10, 11, 14, 29})) {
    if (auto* onOff = dynamic_cast<LEffectItemT<bool>*>(&item))
      return std::make_unique<QMEffectItemWindowWithCheckbox>(dialog, id, *onOff, ruler);
  } else if (IsOneOf(type, {2, 5, 9, 15, 16, 24, 25, 26, 28, 43, 44, 49, 50, 1009})) {
    if (auto* number = dynamic_cast<LEffectItemT<double>*>(&item))
      return std::make_unique<QMEffectItemWindowWithSlider>(dialog, id, *number, ruler);
  } else if (type == 6) {
    if (auto* bcg = dynamic_cast<LEffectBCG*>(&item)) return std::make_unique<QMEffectItemWindowBCG>(dialog, id, *bcg, ruler);
  } else if (type == 17 || type == 46) {
    // Both types share one record class, so the type number has to tell the panel which of the two
    // it edits: the last argument is false for 17 and true for 46.
    if (auto* crop = dynamic_cast<LEffectCrop*>(&item))
      return std::make_unique<QMEffectItemWindowCropZoom>(dialog, id, *crop, ruler, type == 46);
  } else if (type == 30) {
    if (auto* motion = dynamic_cast<LEffectMotion*>(&item))
      return std::make_unique<QMEffectItemWindowMotion>(dialog, id, *motion, ruler);
  } else if (type == 38) {
    if (auto* border = dynamic_cast<LEffectBorder*>(&item))
      return std::make_unique<QMEffectItemWindowBorder>(dialog, id, *border, ruler);
  }
  // Also reached when a type matched above but its cast failed. None of those numbers recurs here
  // or in MakeSoundPanel, so such an item ends with null.
  switch (type) {
    case 31: return Make<QMEffectItemWindowChromaKey, LEffectChromaKey>(dialog, id, item, ruler);
    case 32: return Make<QMEffectItemWindowTint, LEffectTint>(dialog, id, item, ruler);
    case 33: return Make<QMEffectItemWindowRotate, LEffectRotate>(dialog, id, item, ruler);
    case 34: return Make<QMEffectItemWindowScale, LEffectScale>(dialog, id, item, ruler);
    case 35: return Make<QMEffectItemWindowPosition, LEffectPosition>(dialog, id, item, ruler);
    case 36: return Make<QMEffectItemWindowMirror, LEffectMirror>(dialog, id, item, ruler);
    case 37: return Make<QMEffectItemWindowTwoTone, LEffectTwoTone>(dialog, id, item, ruler);
    case 39: return Make<QMEffectItemWindowVignette, LEffectVignette>(dialog, id, item, ruler);
    case 40: return Make<QMEffectItemWindowTiles, LEffectTiles>(dialog, id, item, ruler);
    case 41: return Make<QMEffectItemWindowCartoon, LEffectCartoon>(dialog, id, item, ruler);
    case 42: return Make<QMEffectItemWindowCurves, LEffectCurves>(dialog, id, item, ruler);
    case 45: return Make<QMEffectItemShadow, LEffectShadow>(dialog, id, item, ruler);
    case 47: return Make<QMEffectItemWindowFisheye, LEffectFisheye>(dialog, id, item, ruler);
    case 48: return Make<QMEffectItemWindowMask, LEffectMask>(dialog, id, item, ruler);
    default: break;
  }
  return MakeSoundPanel(dialog, id, item, ruler);
}

}  // namespace

int QMEffectsDialog::GetPanelCount() { return container_.GetList().GetPanelCount(); }

QMEffectItemWindowBase* QMEffectsDialog::GetPanelAtIndex(int index) {
  // The downcast is unchecked: every panel put in this list must derive from
  // QMEffectItemWindowBase.
  return static_cast<QMEffectItemWindowBase*>(container_.GetList().GetPanelAtIndex(index));
}

int QMEffectsDialog::GetActivePanelIndex() { return container_.GetList().GetActivePanelIndex(); }

QMEffectItemWindowBase* QMEffectsDialog::GetActivePanel() {
  const int index = GetActivePanelIndex();
  // A negative index means that no panel is active, and callers must expect null.
  return index >= 0 ? GetPanelAtIndex(index) : nullptr;
}

QMEffectItemWindowBase* QMEffectsDialog::AddPanelForEffect(LEffectItem* item, bool collapsed) {
  if (item == nullptr) return nullptr;
  // The id is used up even if no panel results. In a chain of three whose second effect has no
  // panel, the panels get kFirstPanelId and kFirstPanelId + 2, at indexes 1 and 0.
  const int id = ++lastPanelId_;
  std::unique_ptr<QMEffectItemWindowBase> made = MakePanel(*this, id, *item, ruler_);
  if (made == nullptr) return nullptr;
  QMEffectItemWindowBase* panel = made.get();
  // Added closed: the list then closes the panel open before when this one opens.
  panel->SetCollapsed(true);
  panel->panelHeight = panel->GetTotalHeight();
  panel->threadSerial = nextSerial_;
  // Records the same serial the panel was just given, then advances it. FindPanelForThreadResult
  // can then tell this panel's results from those of an earlier panel for the same item.
  serials_.emplace_back(panel, nextSerial_++);
  // Ownership passes to the list here, so only the raw pointer is used afterwards. On refusal the
  // serial entry must go too, or it would name a panel that is not in the list; the serial number
  // itself is not reused.
  if (!container_.GetList().AddPanel(std::move(made), false)) {
    serials_.pop_back();
    return nullptr;
  }
  // The new panel sits at index 0, so this opens the one just added.
  if (!collapsed) container_.SetActivePanelByIndex(0, false);
  strip_.UpdateKeyframeButtons();
  container_.RelayoutWindow();
  ReloadSourceForPanel(panel);
  return panel;
}

void QMEffectsDialog::ReloadEffectsList(int activeIndex) {
  // Without a working clip, as when the handle names none, the list stays as it is.
  if (working_ == nullptr) return;
  // The overlay handler is taken off the preview before the panels are cleared, so that the
  // preview does not go on calling it afterwards.
  if (attached_ != nullptr && preview_ != nullptr) preview_->RemoveOverlayHandler(*attached_);
  attached_ = nullptr;
  container_.GetList().Clear();
  serials_.clear();
  // AddPanelForEffect increments before use, so the first effect gets kFirstPanelId itself.
  // nextSerial_ is left running on purpose: ids repeat after a reload, serials do not.
  lastPanelId_ = kFirstPanelId - 1;
  // All are added collapsed, so no panel opens while the list is half built; one is activated
  // below.
  for (LEffectItem& effect : working_->GetEffectChain().effects) AddPanelForEffect(&effect, true);
  const int n = GetPanelCount();
  if (n > 0) {
    // An index out of range goes to the nearest panel: with three panels, 5 becomes 2 and -1
    // becomes 0. The check for n > 0 is needed because clamp requires its upper bound not to be
    // below the lower.
    container_.SetActivePanelByIndex(std::clamp(activeIndex, 0, n - 1), false);
    EvPanelSelected(GetActivePanel());
  }
  EffectItemChanged();
  strip_.UpdateKeyframeButtons();
  RelayoutControls(*this);
}
