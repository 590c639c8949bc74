#include "ui/effects_popup_window.h"

#include "llib/gui/list_view.h"

namespace {

constexpr uint32_t kUp = 0x7E000000, kDown = 0x7D000000;

const LVColDynamicGlobal kVideoColumns[] = {{"Video Effects", 30, 0, true}, {nullptr, 0, 0, false}};
const LVColDynamicGlobal kAudioColumns[] = {{"Audio Effects", 30, 0, true}, {nullptr, 0, 0, false}};

}  // namespace

void QMEffectsPopupWindow::SetContents(bool video, uint32_t clip, std::vector<Entry> effects) {
  video_ = video;
  clip_ = clip;
  entries_ = std::move(effects);
  if (clip != 0)
    for (Entry& entry : ClipEntries(video))
      entries_.push_back(std::move(entry));
}

std::vector<QMEffectsPopupWindow::Entry> QMEffectsPopupWindow::ClipEntries(bool video) {
  if (video)
    return {{"Current Effect Properties...", Action::kCurrentVideoEffects, 0},
            {"Change Clip Speed...", Action::kSpeedChange, 0}};
  return {{"Current Effect Properties...", Action::kCurrentSoundEffects, 0},
          {"Fade In...", Action::kFadeIn, 0},
          {"Fade Out...", Action::kFadeOut, 0},
          {"Remove Fade Points", Action::kNoFade, 0},
          {"Change Clip Volume...", Action::kVolume, 0},
          {"Change Clip Speed...", Action::kSpeedChange, 0}};
}

void QMEffectsPopupWindow::InitDialog() {
  LPopupWindow::InitDialog();
  LListFlags flags;
  flags.singleSelection = true;
  AddList(kList, 0, 0, kWidth, kHeight, flags);
  const LVColDynamicGlobal* columns = video_ ? kVideoColumns : kAudioColumns;
  LVInit(kList, columns, nullptr);
  for (size_t i = 0; i < entries_.size(); ++i)
    LVAddString(kList, entries_[i].text.c_str(), -1, uint32_t(i));
  if (!entries_.empty())
    LVSetCurSel(kList, 0);
  HandleControlEvent(kLTagListDoubleClick, kList, kChoose);
  SetFocus(kList);
}

void QMEffectsPopupWindow::DestroyDialog() {
  LVDestroy(kList);
  LPopupWindow::DestroyDialog();
}

int QMEffectsPopupWindow::GetSelectedRow() { return IsWindowValid() ? LVGetCurSel(kList) : -1; }

void QMEffectsPopupWindow::SelectRow(int row) {
  if (IsWindowValid() && row >= 0 && row < LVGetCount(kList)) {
    LVSetCurSel(kList, row);
    LVEnsureVisible(kList, row);
  }
}

void QMEffectsPopupWindow::Command(int id, int) {
  if (id == kChoose)
    PopupClose(GetSelectedRow() >= 0);
}

bool QMEffectsPopupWindow::EvPopupKey(LKey key) {
  const uint32_t code = uint32_t(key) & 0xFF000000u;
  if (code != kUp && code != kDown)
    return false;
  const int row = GetSelectedRow();
  SelectRow(code == kUp ? (row > 0 ? row - 1 : 0) : row + 1);
  return true;
}

void QMEffectsPopupWindow::EvPopupApply() {
  const int row = GetSelectedRow();
  if (row < 0)
    return;
  const uint32_t index = LVGetItemData(kList, row);
  if (index >= entries_.size())
    return;
  const Entry& entry = entries_[index];
  switch (entry.action) {
    case Action::kApplyEffect: notifyee_.EvEffectsPopupWindowApplyEffect(entry.effect); return;
    case Action::kCurrentVideoEffects: notifyee_.EvEffectsPopupWindowCurrentVideoEffects(clip_); return;
    case Action::kCurrentSoundEffects: notifyee_.EvEffectsPopupWindowCurrentSoundEffects(clip_); return;
    case Action::kSpeedChange: notifyee_.EvEffectsPopupWindowSpeedChange(clip_); return;
    case Action::kFadeIn: notifyee_.EvEffectsPopupWindowFadeIn(clip_); return;
    case Action::kFadeOut: notifyee_.EvEffectsPopupWindowFadeOut(clip_); return;
    case Action::kNoFade: notifyee_.EvEffectsPopupWindowNoFade(clip_); return;
    case Action::kVolume: notifyee_.EvEffectsPopupWindowVolume(clip_); return;
  }
}
