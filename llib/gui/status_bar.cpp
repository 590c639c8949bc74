/*
 * Runs the strip at the bottom of a window from an array of parts: the setters change a part and
 * ask for a repaint, and the painter reads the parts back when it draws or handles the mouse.
 * Parts store widths rather than edges, so a left edge is summed from the widths before it.
 * StatusBarInit puts a pointer to the object on the window's pane, where the static height
 * function finds it again. StatusBarInit has to run before StatusBarSetParts, which does nothing
 * without a window and a painter view.
 */
#include "llib/gui/status_bar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/gui/window_codes.h"
#include "llib/sys/product_version.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kTagStatusBar = FourCharCode("Thic");

// Copies at most 259 bytes, which with the closing zero fill the 260-byte buffers of a part. The
// source must not be null.
void CopyCut(char* to, const char* from) {
  size_t n = std::min(strlen(from), size_t(259));
  memcpy(to, from, n);
  to[n] = 0;
}

}  // namespace

// Until StatusBarSetParts runs, a part is 2000 pixels wide, so a second part would begin at x =
// 2000.
LStatusBarPart::LStatusBarPart() : width(2000) {
  text[0] = 0;
  toolTip[0] = 0;
}

LStatusBar::LStatusBar() = default;

LStatusBar::~LStatusBar() {
  // The property is removed only while it still points to this object, since another bar may have
  // taken over the pane. This comes before the painter's control is destroyed.
  if (ControlRef control = GetStatusBarHandle(); control != nullptr && StatusBarGetThisProperty(control) == this)
    control->RemoveProperty(kLPropertyCreator, kTagStatusBar);
  painter_.DestroyPaintControl();
}

void LStatusBar::StatusBarInit(WindowRef window, int id) {
  if (LWindow* object = LWindow::GetThisProperty(window))
    StatusBarInit(*object, id);
}

void LStatusBar::StatusBarInit(LWindow& window, int id) {
  (void)id;  // the pane is always the window's status-bar pane
  if (!ui::Window::IsValid(window.GetWindowRef()))
    return;
  window_ = &window;
  if (window.FindControlHandle(kControlId) == nullptr)
    window.AddStatusBar();
  if (!painter_.Init(window, kControlId))
    return;
  painter_.GetView()->SetProperty(kLPropertyCreator, kTagStatusBar, reinterpret_cast<intptr_t>(this));
  int width = 0, height = 0;
  window.GetClientSizeMinusToolbarMinusStatusBar(width, height);
  StatusBarSetParts(1, &width);
  window.GetClientSize(width, height);
  // Called to place the pane; the reduced height it leaves in the local is not used.
  StatusBarLayout(width, height);
}

int LStatusBar::GetPartLeft(int part) const {
  int left = 0;
  for (int i = 0; i < part && i < kMaxParts; ++i) left += parts_[i].width;
  return left;
}

// A part counts as showing only while its drop-down or progress bar is visible. With a text in
// part 0, nothing in part 1 and an icon in part 2, the text may run to the left edge of part 2.
int LStatusBar::GetTextRight(int part) const {
  for (int i = part + 1; i < count_; ++i) {
    const LStatusBarPart& next = parts_[i];
    const bool shows = next.text[0] != 0 || !next.icon.IsEmpty() ||
                       (next.dropDown != nullptr && next.dropDown->IsVisible()) ||
                       (next.progressBar != nullptr && next.progressBar->IsVisible());
    if (shows)
      return GetPartLeft(i);
  }
  return std::max(painter_.surfaceWidth, GetPartLeft(count_));
}

// For x of 0 or more an empty part is never returned: it leaves the right edge unchanged, so the
// part before it has either matched already or ended at or before x.
int LStatusBar::GetPartAt(int x) const {
  int right = 0;
  for (int i = 0; i < count_; ++i) {
    right += parts_[i].width;
    if (right > x)
      return i;
  }
  return -1;
}

void LStatusBar::StatusBarSetParts(int count, const int* rightEdges) {
  if (painter_.GetView() == nullptr || window_ == nullptr || rightEdges == nullptr)
    return;
  // The count is raised to at least 1, so rightEdges needs one entry even for a count of 0.
  count_ = std::clamp(count, 1, kMaxParts);
  int total = window_->GetWindowRef()->GetContentView()->GetFrame().width;
  int used = 0;
  for (int i = 0; i < count_; ++i) {
    // An edge of -1 means the content width at the time of the call; a later resize does not
    // change the stored widths. Edges of 100, 80 and -1 in a window 400 wide give widths of 100, 0
    // and 300.
    int right = rightEdges[i] == -1 ? total : rightEdges[i];
    // An edge left of the one before gives an empty part, never a negative width.
    parts_[i].width = std::max(0, right - used);
    used += parts_[i].width;
  }
  RelayoutControls();
  Repaint();
}

void LStatusBar::StatusBarSetText(const char* text, int part) {
  if (text == nullptr || part < 0 || part >= kMaxParts)
    return;
  CopyCut(parts_[part].text, text);
  // A text beyond the last part brings that part into use, whereas the icon functions ignore a
  // part that is not in use yet.
  count_ = std::max(count_, part + 1);
  Repaint();
}

void LStatusBar::StatusBarSetTextDefault(int part) { StatusBarSetText(QMProductVersionText(), part); }

void LStatusBar::StatusBarSetIcon(const LGuiIcon& icon, int part) {
  if (part < 0 || part >= count_)
    return;
  parts_[part].icon.AssignAndRetain(icon.CreateCGImageRefWithSpecificSize(16));
  Repaint();
}

void LStatusBar::StatusBarRemoveIcon(int part) {
  if (part < 0 || part >= count_)
    return;
  parts_[part].icon.Release();
  Repaint();
}

void LStatusBar::StatusBarSetToolTip(const char* text, int part) {
  if (part < 0 || part >= kMaxParts)
    return;
  // A null text clears the tip, and EvMouseMove takes an empty one to mean that the part has none.
  CopyCut(parts_[part].toolTip, text != nullptr ? text : "");
}

void LStatusBar::StatusBarHandleClick(LWindow& window, int part, int command) {
  (void)window;
  if (part >= 0 && part < kMaxParts)
    parts_[part].command = command;
}

void LStatusBar::StatusBarAddProgress(int part) {
  if (part < 0 || part >= kMaxParts)
    return;
  // Remembered even without a window, but the bar itself is made only by a call that finds one.
  progressPart_ = part;
  if (window_ == nullptr)
    return;
  count_ = std::max(count_, part + 1);
  ControlRef bar = parts_[part].progressBar;
  if (bar == nullptr)
    bar = parts_[part].progressBar = window_->AddProgressBar(kProgressBarId);
  if (bar != nullptr && painter_.GetView() != nullptr) {
    painter_.GetView()->SetSupportsEmbedding(true);
    // The bar becomes a child of the painted pane, so LayoutProgressBar can place it with the
    // pane's own part positions.
    painter_.GetView()->AddSubview(bar);
  }
  RelayoutControls();
}

void LStatusBar::StatusBarSetProgress(double fraction) {
  if (progressPart_ < 0)
    return;
  ControlRef bar = parts_[progressPart_].progressBar;
  if (bar == nullptr)
    return;
  double percent = fraction * 100.0;
  // Clamped before the cast, because converting a double outside the range of int is undefined. A
  // fraction of 0.5 gives 50, and NaN or infinity gives 0 and hides the bar below.
  int value = std::isfinite(percent) ? int(std::clamp(std::trunc(percent), -1e9, 1e9)) : 0;
  if (bar->GetValue() != value)
    bar->SetValue(value);
  // Near the end the bar goes: the work is as good as done.
  bool show = std::isfinite(percent) && bar->GetMaximum() > percent + 1;
  if (bar->IsVisible() != show)
    bar->SetVisible(show);
}

void LStatusBar::StatusBarShowProgressBar(bool show) {
  if (progressPart_ < 0 || parts_[progressPart_].progressBar == nullptr)
    return;
  parts_[progressPart_].progressBar->SetVisible(show);
  // Hiding the bar can free room for the text of an earlier part, which has to be drawn again to
  // use it.
  if (!show)
    Repaint();
}

void LStatusBar::StatusBarSetVisible(bool visible) {
  visible_ = visible;
  if (ControlRef control = GetStatusBarHandle())
    control->SetVisible(visible);
}

void LStatusBar::StatusBarLayout(int& width, int& height) {
  if (window_ != nullptr)
    StatusBarLayout(window_->GetWindowRef(), width, height);
}

// Places the pane at the bottom of the given size and takes its height off, so the caller is left
// with the space for the content. A height of 320 puts the pane at y = 290 and becomes 290; with
// the bar hidden it stays 320.
void LStatusBar::StatusBarLayout(WindowRef window, int& width, int& height) {
  ControlRef control = GetStatusBarHandle(window);
  if (control == nullptr)
    return;
  LWindow::GetThisProperty(window)->_MoveControlPixels(control, 0, height - kHeight, width, kHeight);
  height -= StatusBarGetHeight(window);
}

int LStatusBar::StatusBarGetHeight(WindowRef window) {
  ControlRef control = GetStatusBarHandle(window);
  if (control == nullptr)
    return 0;
  // A pane without an LStatusBar attached reports no height, the same as a hidden bar.
  LStatusBar* bar = StatusBarGetThisProperty(control);
  return bar != nullptr && bar->visible_ ? kHeight : 0;
}

ControlRef LStatusBar::GetStatusBarHandle(WindowRef window) {
  if (!ui::Window::IsValid(window))
    return nullptr;
  LWindow* object = LWindow::GetThisProperty(window);
  return object != nullptr ? object->FindControlHandle(kControlId) : nullptr;
}

ControlRef LStatusBar::GetStatusBarHandle() const {
  return window_ != nullptr ? GetStatusBarHandle(window_->GetWindowRef()) : nullptr;
}

LStatusBar* LStatusBar::StatusBarGetThisProperty(ControlRef control) {
  if (!ui::View::IsValid(control))
    return nullptr;
  return reinterpret_cast<LStatusBar*>(control->GetPropertyOr(kLPropertyCreator, kTagStatusBar, 0));
}

LWindow* LStatusBar::StatusBarGetParentThisProperty() const {
  return window_ != nullptr ? LWindow::GetThisProperty(window_->GetWindowRef()) : nullptr;
}

// Part 0 may hold the progress bar too: -1 is the only "none".
void LStatusBar::RelayoutControls() {
  if (dropDownPart_ >= 0 && parts_[dropDownPart_].dropDown != nullptr)
    parts_[dropDownPart_].dropDown->SetFrame({GetPartLeft(dropDownPart_) + 10, 12, 12, 12});
  if (progressPart_ >= 0)
    LayoutProgressBar();
}

void LStatusBar::LayoutProgressBar() {
  ControlRef bar = parts_[progressPart_].progressBar;
  if (bar == nullptr)
    return;
  int left = GetPartLeft(progressPart_);
  // The bar starts 10 pixels into the part and ends 17 before its right edge. A narrower fixed
  // width moves it right to keep that end: in a part from 100 to 300, a width of 60 gives 223 to
  // 283.
  int available = parts_[progressPart_].width - 27;
  int width = available;
  if (progressWidth_ >= 0 && progressWidth_ < available) {
    width = progressWidth_;
    left += available - width;
  }
  // A part narrower than 27 pixels would give a negative width, so the bar shrinks to nothing
  // instead.
  bar->SetFrame({left + 10, 6, std::max(0, width), 15});
}

void LStatusBar::Repaint() { painter_.Update(); }

// ---- Painter ----

void LStatusBarPainter::Paint(LPaintContext& ctx) {
  ControlRef control = GetView();
  if (control == nullptr || !control->IsVisible())
    return;
  LWindow* window = GetOwnerWindow();
  bool active = window == nullptr || window->GetWindowRef()->IsActive();
  bool whole = ctx.updateX <= 0 && ctx.updateWidth >= surfaceWidth && ctx.updateHeight >= surfaceHeight;
  // A partial update of an active window asks for another paint; this pass then draws the
  // background at most, and text, icons and border wait for a whole one.
  if (active && !whole) {
    Update();  // always redrawn whole
  }
  if (window != nullptr && window->IsMetalLook()) {
    if (!whole)
      return;
  } else {
    FillRect(ctx, LGuiColor::FromChannels(0xC800, 0xC800, 0xC800), 0, 0, surfaceWidth, surfaceHeight);
    if (!whole)
      return;
    SetPenColor(ctx, active ? LGuiColor::GetSysActiveBorderColor() : LGuiColor::GetSysInactiveBorderColor());
    DrawLine(ctx, 0, 0, surfaceWidth, 0);
  }
  ctx.SetFont(font);
  SetTextColor(ctx, LGuiColor::GetSysWindowTextColor());
  for (int i = 0; i < bar_.count_; ++i) {
    const LStatusBarPart& part = bar_.parts_[i];
    int left = bar_.GetPartLeft(i);
    // The drop-down occupies left + 10 to left + 22, so the icon or text starts right after it.
    int x = left + (part.dropDown != nullptr ? 22 : 10);
    if (!part.icon.IsEmpty()) {
      DrawAlphaBlendingImage(ctx, part.icon, x, 7, 16, 16, true, 255);
      // The icon is 16 wide, and 6 more pixels separate it from a text that follows.
      x += part.text[0] != 0 ? 22 : 16;
    }
    const int room = bar_.GetTextRight(i) - x;
    if (room > 0 && part.text[0] != 0)
      DrawText(ctx, part.text, x, 7, room, LStatusBar::kHeight, kLAlignLeft, kLAlignTop, kLTextNoWrap,
               kLTextTrimEllipsisWord);
  }
}

// The pane's children do not move with the painted parts, so they are placed again.
void LStatusBarPainter::EvSize() { bar_.RelayoutControls(); }

void LStatusBarPainter::EvLButtonUp(int x, int y) {
  (void)y;
  int part = bar_.GetPartAt(x);
  // A command of -1 marks a part that does not react to clicks.
  if (part < 0 || bar_.parts_[part].command == -1 || bar_.window_ == nullptr)
    return;
  bar_.window_->Command(bar_.parts_[part].command, 0);
}

void LStatusBarPainter::EvMouseMove(int x, int y) {
  (void)y;
  int part = bar_.GetPartAt(x);
  ControlRef control = GetView();
  if (control == nullptr || bar_.window_ == nullptr)
    return;
  if (part >= 0 && bar_.parts_[part].toolTip[0] != 0) {
    int left = bar_.GetPartLeft(part);
    // The tip's area is the whole part in the pane's coordinates. It is set on each move, since
    // the pointer may have crossed into another part.
    RECT rect{left, 0, left + bar_.parts_[part].width, LStatusBar::kHeight};
    bar_.window_->UpdateTool(control, bar_.parts_[part].toolTip, &rect, nullptr, 0);
    bar_.window_->ShowTool(control);
    bar_.toolTipShown_ = true;
  } else if (bar_.toolTipShown_) {
    bar_.window_->RemoveTool(control);
    bar_.toolTipShown_ = false;
  }
}

void LStatusBarPainter::EvMouseOut() {
  if (bar_.toolTipShown_ && GetView() != nullptr && bar_.window_ != nullptr)
    bar_.window_->RemoveTool(GetView());
  bar_.toolTipShown_ = false;
}
