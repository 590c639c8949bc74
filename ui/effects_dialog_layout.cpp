// The effects dialog's furniture: menu bar, toolbar and keys, the placement of the panels,
// divider and preview, which commands are enabled, the background and the mouse wheel.
#include <algorithm>
#include <iterator>

#include "llib/gui/paint_surface.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip.h"
#include "project/project.h"
#include "ui/clip_preview_cached.h"
#include "ui/effect_item_window_base.h"
#include "ui/effects_dialog.h"

namespace {

// Builds the command tables for menu, toolbar and keys, places the controls and keeps the command
// states current. LayoutControls does the placing and ends with EnableControls, which sets the
// toolbar and also records each state in enabled_ and checked_ for IsCommandEnabled and
// IsCommandChecked to look up. The layout also leaves previewLeft_ behind, which painting and the
// wheel handlers use to tell the left side from the preview, so they depend on the last layout.
const LKeyToCommandMap kKeys[] = {
    {0x20, QMEffectsDialog::kCmPlayPause},     // Space
    {0x1005A, QMEffectsDialog::kCmUndo},       // Ctrl+Z
    {0x3005A, QMEffectsDialog::kCmRedo},       // Ctrl+Shift+Z
    {0x1004F, QMEffectsDialog::kCmLoadChain},  // Ctrl+O
    {0x30053, QMEffectsDialog::kCmSaveChain},  // Ctrl+Shift+S
};

}  // namespace

// An id of -1 with text opens a menu and -1 without text closes it, while 0 without text separates
// items. The View entries carry negated command ids; they are the same three commands that
// EnableControls gives a checked state.
std::vector<QMEffectsDialog::MenuEntry> QMEffectsDialog::MenuTable(bool video) {
  std::vector<MenuEntry> menu = {
      {-1, "File"},
      {kCmLoadChain, "Load Effect Chain from File..."},
      {kCmSaveChain, "Save Effect Chain to File..."},
      {-1, nullptr},
      {-1, "Edit"},
      {kCmAddEffect, "Add Effect"},
      {kCmAddMask, "Add Mask"},
      {kCmDelete, "Delete Effect"},
      {kCmMoveUp, "Move Effect Up"},
      {kCmMoveDown, "Move Effect Down"},
      {0, nullptr},
      {kCmUndo, "Undo"},
      {kCmRedo, "Redo"},
      {-1, nullptr},
      {-1, "View"},
      {-kCmKeyframes, "Keyframes"},
      {-kCmTools, "Tools"},
      {-kCmBackground, video ? "Background" : "Mix"},
      {-1, nullptr},
  };
  // Masks are offered for video only. Removing the entry keeps the order of the others, so the
  // markers that open and close menus still pair up.
  if (!video)
    menu.erase(std::remove_if(menu.begin(), menu.end(), [](const MenuEntry& e) { return e.id == kCmAddMask; }),
               menu.end());
  return menu;
}

// The third value of a button is its image. For the three toggles at the end these are the "off"
// images (408, 409, and 410 or 412), and EnableControls swaps in the "on" ones, so a change here
// must be matched there.
std::vector<LToolBar::ToolBarItem> QMEffectsDialog::ToolBarTable(bool video) {
  using Item = LToolBar::ToolBarItem;
  return {
      Item{14, kCmAddEffect, 529, "AddEffect", "Add Effect", "Add effects to this clip"},
      Item{0, kCmAddMask, 530, "AddMask", "Add Mask", "Add a mask to restrict the region affected by subsequent effects"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{0, kCmLoadChain, 525, "LoadFile", "Load File", "Load effect chain from file"},
      Item{0, kCmSaveChain, 524, "SaveFile", "Save File", "Save effect chain to file"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{0, kCmDelete, 435, "Delete", "Delete", "Delete this effect"},
      Item{0, kCmUndo, 432, "Undo", "Undo", "Undo the last action"},
      Item{0, kCmRedo, 433, "Redo", "Redo", "Redo the last action"},
      Item{6, 0, 0, nullptr, "", ""},
      Item{8, kCmKeyframes, 408, "Keyframes", "Keyframes", "Show the effect animation keyframe editor"},
      Item{8, kCmTools, 409, "Tools", "Tools", "Show the graphical tools for editing positional effects"},
      video ? Item{8, kCmBackground, 410, "Background", "Background",
                   "Show the other clips on the sequence in the background"}
            : Item{8, kCmBackground, 412, "Background", "Mix", "Mix the clip's sound with other clips on the sequence"},
  };
}

const LKeyToCommandMap* QMEffectsDialog::KeyMap(int& count) {
  count = int(std::size(kKeys));
  return kKeys;
}

void QMEffectsDialog::LayoutControls(int width, int height) {
  int left = 0, top = 0;
  _LayoutBase(left, top, width, height);
  // Keeps the top edge as _LayoutBase left it, so that the heights below can leave out the space
  // above the panels.
  const int toolbar = top;
  if (!initFailed_) LayoutOkCancelHelp(left, top, width, height - toolbar);
  // From here on height excludes the button band. PaintBackground draws its line at this same
  // height, so the two must agree.
  height -= kButtonBand;
  // The base and the buttons are placed even without a clip or preview; everything below needs
  // both.
  if (working_ == nullptr || preview_ == nullptr) return;
  if (working_->GetEffectChain().effects.IsEmpty()) {
    container_.MovePixels(0, top, kPanelColumnWidth, kTitleHeight);
    MoveControlPixels(kEmptyText, 0, top + 63, kPanelColumnWidth, 18);
    ShowControl(kEmptyText, true);
  } else {
    ShowControl(kEmptyText, false);
    container_.MovePixels(0, top, kPanelColumnWidth, std::max(0, height - toolbar));
  }
  // The saved position is read on the first full layout only, so later resizes keep the current
  // divider. Without a saved value it starts at two thirds of the width, for example 800 of 1200.
  if (!dividerPlaced_) {
    dividerPlaced_ = true;
    divider_.SetRange(0, 1);
    dividerPosition_ = LUserSettingGet<int>(kSection, "VDividerX", 2 * width / 3);
    if (width > 0) divider_.SetProportion(double(dividerPosition_) / width);
  }
  const int divider = DividerFor(dividerPosition_, width);
  // The limited position is stored back, so a divider pushed left by a narrow window stays there
  // when the window grows again.
  dividerPosition_ = divider;
  divider_.SetControlPosition(divider);
  // The divider works in fractions of the width, so a zero width must not reach these divisions.
  if (width > 0) {
    divider_.SetRange(double(kMinimumDivider) / width, double(width - kPreviewRightRoom) / width);
    divider_.SetProportion(double(divider) / width);
  }
  const bool strip = CanShowAnimation() && showKeyframes_;
  if (strip) {
    MoveControlPixels(kViewRegionBar, kPanelColumnWidth, top, divider - 440, 9);
    MoveControlPixels(kRuler, kPanelColumnWidth, top + 9, divider - 440, 23);
    MoveControlPixels(kStripTitle, divider - 40, top, 40, kTitleHeight);
    strip_.MovePixels(kPanelColumnWidth, top + kTitleHeight, divider - kPanelColumnWidth,
                      std::max(0, height - toolbar - kTitleHeight));
    // The 8 pixels between divider and preview are taken off again in IsOverStrip; change both
    // together.
    previewLeft_ = divider + 8;
  } else {
    previewLeft_ = kPanelColumnWidth;
  }
  for (int id : {int(kRuler), int(kViewRegionBar), int(kStripTitle), int(kDivider)}) ShowControl(id, strip);
  strip_.ShowWindow(strip);
  SetToolBarItemImage(kCmKeyframes, strip ? 414 : 408);
  divider_.SetLineBounds(top, height - top);
  const int p = previewLeft_;
  MoveControlPixels(kPreviewTitle, p, top, width - p, kTitleHeight);
  preview_->MovePixels(p, top + kTitleHeight, width - p + 1, height - top - 30);
  MoveControlPixels(kLine, 0, height, p, 1);
  EnableControls();
  RedrawWindow();
}

int QMEffectsDialog::DividerFor(int position, int width) {
  if (position <= kMinimumDivider) return kMinimumDivider;
  return std::min(position, width - kPreviewRightRoom);
}

// Needs a working clip. LayoutControls calls it at its end, after the strip and preview have been
// placed.
void QMEffectsDialog::EnableControls() {
  if (working_ == nullptr) return;
  const int n = GetPanelCount();
  const int i = GetActivePanelIndex();
  // Sets the button and the recorded state together, so toolbar and IsCommandEnabled cannot
  // disagree about a command.
  const auto enable = [this](int id, bool on) {
    EnableToolBarItem(id, on);
    enabled_[id] = on;
  };
  // With three panels and the last one active, up is enabled and down is not; with no panels all
  // three commands are off.
  enable(kCmMoveDown, n > 0 && i < n - 1);
  enable(kCmMoveUp, n > 0 && i > 0);
  enable(kCmDelete, n > 0);
  const bool keyframes = CanShowAnimation();
  enable(kCmKeyframes, keyframes);
  SetToolBarItemImage(kCmKeyframes, keyframes && showKeyframes_ ? 414 : 408);
  checked_[kCmKeyframes] = keyframes && showKeyframes_;
  const bool tools = IsShowingTools();
  SetToolBarItemImage(kCmTools, tools ? 415 : 409);
  checked_[kCmTools] = tools;
  enable(kCmTools, CanHaveTools());
  enable(kCmUndo, editProject_->CanUndo(1));
  enable(kCmRedo, editProject_->CanRedo(1));
  const bool canBackground = CanShowBackground(), background = canBackground && IsShowingBackground();
  // Video and sound clips have their own image pairs: 411 or 410 for video, 413 or 412 for sound.
  SetToolBarItemImage(kCmBackground, video_ ? (background ? 411 : 410) : (background ? 413 : 412));
  enable(kCmBackground, canBackground);
  checked_[kCmBackground] = IsShowingBackground();
  // Each panel's move buttons follow its own index, not the active one: the first cannot go up,
  // the last cannot go down, and a lone panel can do neither.
  for (int k = 0; k < n; ++k) {
    QMEffectItemWindowBase* panel = GetPanelAtIndex(k);
    panel->moveButtons = true;
    panel->moveUpEnabled = k > 0;
    panel->moveDownEnabled = k < n - 1;
    panel->GetTitleBar().Update();
  }
  container_.RedrawWindow();
}

bool QMEffectsDialog::IsCommandEnabled(int id) const {
  // Uses find so that the lookup adds no entry; an id that was never recorded counts as disabled.
  const auto at = enabled_.find(id);
  return at != enabled_.end() && at->second;
}

bool QMEffectsDialog::IsCommandChecked(int id) const {
  const auto at = checked_.find(id);
  return at != checked_.end() && at->second;
}

void QMEffectsDialog::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  LPaintSurface::FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, 0, width, height);
  LPaintSurface::FillRect(ctx, LGuiColorRef(0x80, 0x80, 0x80), 0, height - kButtonBand, previewLeft_, 1);
}

bool QMEffectsDialog::EvKeyDown(LKey key) {
  // A visible browser gets the key first, and only a key it does not handle goes on to the command
  // map.
  if (browser_ != nullptr && browser_->IsWindowValid() && browser_->IsWindowVisible() && browser_->EvKeyDown(key))
    return true;
  int count = 0;
  const LKeyToCommandMap* keys = KeyMap(count);
  return MapKeyToCommand(*this, key, keys, count);
}

bool QMEffectsDialog::IsOverStrip(int x) const {
  // The right bound is the divider itself: with the divider at 800, previewLeft_ is 808 and the
  // strip ends before x 800.
  return CanShowAnimation() && showKeyframes_ && x >= kPanelColumnWidth && x < previewLeft_ - 8;
}

int QMEffectsDialog::EvMouseWheelMsg(int x, int y, int delta) {
  // Returns 0, leaving the wheel unhandled, while a browser window exists (even a hidden one),
  // over the panel column, or without a preview.
  if ((browser_ != nullptr && browser_->IsWindowValid()) || x < kPanelColumnWidth || preview_ == nullptr) return 0;
  if (IsOverStrip(x)) {
    // The strip's x is the ruler's; anywhere over the strip zooms, not only over the ruler.
    ruler_.EvMouseWheel(x - kPanelColumnWidth, 1, delta);
    return 1;
  }
  // The preview's ruler zooms, wherever over the preview the wheel turned.
  preview_->GetRuler().EvMouseWheel(x - previewLeft_, y, delta);
  return 1;
}

// Follows the same tests and offsets as EvMouseWheelMsg, so both wheels pick the same ruler for a
// given x.
int QMEffectsDialog::EvMouseHWheelMsg(int x, int y, int delta) {
  if ((browser_ != nullptr && browser_->IsWindowValid()) || x < kPanelColumnWidth || preview_ == nullptr) return 0;
  if (IsOverStrip(x)) {
    ruler_.EvMouseHWheel(x - kPanelColumnWidth, 1, delta);
    return 1;
  }
  // The preview's ruler zooms, wherever over the preview the wheel turned.
  preview_->GetRuler().EvMouseHWheel(x - previewLeft_, y, delta);
  return 1;
}
