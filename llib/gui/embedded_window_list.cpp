/*
 * Stacks titled panels inside another window and puts an optional title strip above the stack.
 * Adding, deleting, clearing or activating panels ends in a relayout: the heights of the shown
 * panels are summed into the content size, then the panels are placed from the top. Both steps
 * read the same panel vector, so its order is the order on screen. Messages from the panels pass
 * through the list to the parent of its host. The list must be initialised before panels are
 * added, because each panel is built inside it.
 */
#include "llib/gui/embedded_window_list.h"

#include <algorithm>

#include "llib/gui/gui_brush.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/list_view.h"

namespace ui = platform::ui;

namespace {

constexpr int kMessages[] = {kLPanelMessageCollapse, kLPanelMessageDelete, kLPanelMessageMove};

}  // namespace

// ---- The list ----

LEmbeddedWindowList::LEmbeddedWindowList(bool singleOpen, bool verticalScroll)
    : LEmbeddedWindow(false, verticalScroll, false), singleOpen_(singleOpen) {}

LEmbeddedWindowList::~LEmbeddedWindowList() = default;

bool LEmbeddedWindowList::Init(LWindow& host) {
  if (!LEmbeddedWindow::Init(host))
    return false;
  // A scroll view goes into the window's content; the list belongs in its host's pane.
  ControlRef scroll = GetScrollView().scrollView;
  // Only a host that is itself embedded needs the move. Without it the list would be placed
  // relative to the whole window instead of the host's pane.
  if (!host.IsTopLevel() && ui::View::IsValid(scroll) && host.GetRootControl() != nullptr)
    host.GetRootControl()->AddSubview(scroll);
  return true;
}

// The size goes first: whether the content needs a scroll bar decides the width that the layout
// gets.
void LEmbeddedWindowList::Relayout() {
  ResetContentSize();
  RelayoutWindow();
}

bool LEmbeddedWindowList::AddPanel(std::unique_ptr<LEmbeddedWindowTitled> panel, bool atEnd) {
  // Taken before the move, which leaves panel empty. Adding at the top raises the index of the
  // panels already there by one.
  LEmbeddedWindowTitled* added = panel.get();
  panels_.insert(atEnd ? panels_.end() : panels_.begin(), std::move(panel));
  added->Init(*this);
  Relayout();
  return true;
}

void LEmbeddedWindowList::DeletePanelByTitleId(int id) {
  int index = GetPanelIndexFromTitleBarId(id);
  if (index < 0)
    return;
  // The panel leaves the vector before it is destroyed, so lookups and the relayout no longer meet
  // it. An unknown id has already returned.
  std::unique_ptr<LEmbeddedWindowTitled> gone = std::move(panels_[size_t(index)]);
  panels_.erase(panels_.begin() + index);
  gone->Destroy();
  gone.reset();
  Relayout();
}

// Swaps the order only; the panes stay put until the next layout. Of 200, 210, 220, index 1 gives
// 210, 200, 220.
void LEmbeddedWindowList::MovePanelUp(int index) {
  if (index <= 0 || index >= int(panels_.size()))
    return;
  std::swap(panels_[size_t(index)], panels_[size_t(index - 1)]);
}

void LEmbeddedWindowList::MovePanelDown(int index) {
  // The cast comes before the subtraction, so an empty list gives -1 here and index 0 is refused
  // instead of the unsigned size wrapping.
  if (index < 0 || index >= int(panels_.size()) - 1)
    return;
  std::swap(panels_[size_t(index)], panels_[size_t(index + 1)]);
}

// PanelIterator relies on the null past the last panel to end its walk.
LEmbeddedWindowTitled* LEmbeddedWindowList::GetPanelAtIndex(int index) const {
  return index >= 0 && index < int(panels_.size()) ? panels_[size_t(index)].get() : nullptr;
}

int LEmbeddedWindowList::GetPanelIndexFromTitleBarId(int id) const {
  for (size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i]->GetTitleBarId() == id)
      return int(i);
  return -1;
}

// Gives the topmost open panel. Without single-open mode others below it may be open too, and a
// panel that is not shown still counts.
int LEmbeddedWindowList::GetActivePanelIndex() const {
  for (size_t i = 0; i < panels_.size(); ++i)
    if (!panels_[i]->collapsed)
      return int(i);
  return -1;
}

int LEmbeddedWindowList::GetActivePanelTitleBarId() const {
  int index = GetActivePanelIndex();
  return index >= 0 ? panels_[size_t(index)]->GetTitleBarId() : -1;
}

void LEmbeddedWindowList::SetActivePanelByIndex(int index, bool collapsed) {
  // Keeps the open panel open even when collapsed is true. The test for index >= 0 stops an index
  // of -1 from matching the -1 that means no open panel.
  if (singleOpen_ && index >= 0 && index == GetActivePanelIndex())
    return;
  // In single-open mode an index that matches no panel closes them all; otherwise it changes no
  // panel.
  for (size_t i = 0; i < panels_.size(); ++i) {
    LEmbeddedWindowTitled& panel = *panels_[i];
    if (int(i) == index) {
      panel.SetCollapsed(collapsed);
      if (singleOpen_) {
        panel.GetTitleBar().SetHighlighted(true);
        panel.EnableCollapse(false);
      }
    } else if (singleOpen_) {
      panel.SetCollapsed(true);
      panel.GetTitleBar().SetHighlighted(false);
      panel.EnableCollapse(true);
    }
  }
  Relayout();
}

void LEmbeddedWindowList::SetActivePanelByTitleBarId(int id, bool collapsed) {
  int index = GetPanelIndexFromTitleBarId(id);
  if (index >= 0)
    SetActivePanelByIndex(index, collapsed);
}

// Must count the same panels and heights as LayoutControls. Titles of 28 with one open body of 60
// give 28 + 88 + 28 = 144.
void LEmbeddedWindowList::ResetContentSize() {
  int height = 0;
  for (const auto& panel : panels_)
    if (panel->shown)
      height += panel->GetTotalHeightPixels();
  SetContentSize(GetClientAreaWidth(), height);
}

void LEmbeddedWindowList::MovePanelsPixels(int x, int y, int width, int height) {
  // Moves first, because ResetContentSize reads the client width that this sets.
  MovePixels(x, y, width, height);
  Relayout();
}

// The y given is negative when the content is scrolled. The height is ignored, since each panel
// brings its own.
void LEmbeddedWindowList::LayoutControls(int x, int y, int width, int) {
  for (const auto& panel : panels_) {
    if (!panel->shown)
      continue;
    int height = panel->GetTotalHeightPixels();
    panel->MovePixels(x, y, width, height);
    y += height;
  }
}

void LEmbeddedWindowList::InitDialog() {
  for (int id : kMessages)
    HandleInterWinMessage(*this, id);
}

// Takes down the panels' windows but keeps the objects in the vector; Clear drops those as well.
void LEmbeddedWindowList::DestroyDialog() {
  for (const auto& panel : panels_)
    panel->Destroy();
}

void LEmbeddedWindowList::Clear() {
  for (const auto& panel : panels_)
    panel->Destroy();
  panels_.clear();
  Relayout();
}

void LEmbeddedWindowList::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  // The owner of the window that hosts the list acts on the panels' messages.
  if (LWindow* host = GetHost())
    host->SendParentInterWinMessage(id, value1, value2);
}

// ---- The container's title strip ----

LEmbeddedWindowTitledContainerTitleBar::LEmbeddedWindowTitledContainerTitleBar(const char* title, bool bold)
    : title_(LVDisplayText(title)), font_(13, bold ? 700 : 400, 0, false, false, nullptr) {}

void LEmbeddedWindowTitledContainerTitleBar::Paint(LPaintContext& ctx) {
  ControlRef view = GetView();
  if (view == nullptr || ctx.target == nullptr)
    return;
  const int w = view->GetFrame().width, h = view->GetFrame().height;
  LGuiColor base = LGuiColor::GetSysControlBackgroundColor();
  // Caps at 255 before narrowing to a byte: 240 * 1.3 is 312 and becomes 255, while 240 * 0.8
  // gives 192.
  auto scaled = [](uint8_t channel, double k) { return uint8_t(std::min(255.0, channel * k)); };
  LGuiColorRef top(scaled(base.GetRed(), 1.3), scaled(base.GetGreen(), 1.3), scaled(base.GetBlue(), 1.3));
  LGuiColorRef bottom(scaled(base.GetRed(), 0.8), scaled(base.GetGreen(), 0.8), scaled(base.GetBlue(), 0.8));
  FillRectGradientVertical(ctx, top, bottom, 0, 0, w, h);
  ctx.SetFont(font_);
  ctx.SetTextColor(LGuiColorRef(0, 0, 0));
  _DrawText(ctx, title_.c_str(), 8, (h - 15) / 2, w - 8, h, kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming,
            true);
  ctx.RestoreDefaultFont(font_);
  // Drawn last, so the gradient does not cover the border.
  DrawFrame(ctx, LGuiSolidBrush(LGuiColor::GetSysActiveBorderColor()), 0, 0, w, h);
}

// ---- The container ----

LEmbeddedWindowTitledContainer::LEmbeddedWindowTitledContainer(const char* title, bool singleOpen, bool boldTitle,
                                                               bool verticalScroll, bool flag)
    : LEmbeddedWindow(false, false, flag),
      list_(singleOpen, verticalScroll),
      strip_(title, boldTitle),
      title_(LVDisplayText(title)) {}

void LEmbeddedWindowTitledContainer::SetActivePanelByIndex(int index, bool collapsed) {
  list_.SetActivePanelByIndex(index, collapsed);
  RelayoutWindow();
}

void LEmbeddedWindowTitledContainer::SetActivePanelByTitleBarId(int id, bool collapsed) {
  list_.SetActivePanelByTitleBarId(id, collapsed);
  RelayoutWindow();
}

void LEmbeddedWindowTitledContainer::InitDialog() {
  for (int id : kMessages)
    HandleInterWinMessage(*this, id);
  list_.Init(*this);
  // LayoutControls tests the same condition, so the strip is moved only if it was created. The
  // control must exist before strip_ attaches to it by id.
  if (!title_.empty()) {
    AddPaintControl(kLContainerTitleStripId);
    strip_.Init(*this, kLContainerTitleStripId);
  }
}

// In an area 420 high the strip takes 26, and the list gets y + 26 and a height of 394. Without a
// title the list gets everything.
void LEmbeddedWindowTitledContainer::LayoutControls(int x, int y, int width, int height) {
  if (!title_.empty()) {
    if (stripHeight_ == 0)
      stripHeight_ = kStripHeight;
    MoveControlPixels(kLContainerTitleStripId, x, y, width, stripHeight_);
    y += stripHeight_;
    height -= stripHeight_;
  }
  list_.MovePanelsPixels(x, y, width, height);
}

void LEmbeddedWindowTitledContainer::DestroyDialog() {
  strip_.DestroyPaintControl();
  list_.Destroy();
}

void LEmbeddedWindowTitledContainer::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  SendParentInterWinMessage(id, value1, value2);
}
