/*
 * Runs a window as a view inside a host window, either as a plain root view or as the content of a
 * scroll view. Each Init makes the root with CreateRoot, then InitCommonEmbedded runs the dialog's
 * setup and listens on the root for commands and changes of state. For a scrolling panel, placing
 * and showing act on the outer scroll view, while the client size is read from the root, its
 * content. Destroy takes the views down, and the destructor removes the handlers.
 */
#include "llib/gui/embedded_window.h"

#include "llib/gui/property_page.h"
#include "llib/gui/text_cut.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

LEmbeddedWindow::LEmbeddedWindow(bool horizontalScroll, bool verticalScroll, bool flag)
    : horizontalScroll_(horizontalScroll), verticalScroll_(verticalScroll), flag_(flag) {
  topLevel_ = false;
}

LEmbeddedWindow::~LEmbeddedWindow() {
  // Both handlers capture this and would call into a dead object if they outlived it.
  EventTarget::RemoveHandler(commandHandler_);
  EventTarget::RemoveHandler(activationHandler_);
  if (IsScrolling())
    scrollView_.Destroy();
}

// The plain case is left to CreateEmbeddedWindow. The scrolling case takes the scroll view's
// content as root_ and sets window_ and the this-property itself; false means that no content view
// came about.
bool LEmbeddedWindow::CreateRoot(LWindow& host) {
  host_ = &host;
  if (!IsScrolling())
    return CreateEmbeddedWindow(host, -1);
  topLevel_ = false;
  scrollView_.hasHorizontalBar = horizontalScroll_;
  scrollView_.hasVerticalBar = verticalScroll_;
  scrollView_.wheelScrolling = true;
  scrollView_.Init(host, -1, 0, 0);
  if (!View::IsValid(scrollView_.content))
    return false;
  window_ = host.GetWindowRef();
  root_ = scrollView_.content;
  SetThisProperty(this);
  caption_.sprintf("%s", "LEmbeddedWindow with scrollview");
  return true;
}

void LEmbeddedWindow::InitCommonEmbedded() {
  root_->SetProperty(kLPropertyCreator, kLTagEmbeddedWindow, reinterpret_cast<intptr_t>(this));
  InitDialog();
  // Checked again because the root may be gone once InitDialog returns; initialised_ is then not
  // set and no handlers are installed.
  if (!View::IsValid(root_))
    return;
  initialised_ = true;
  EnableControls();
  // Commands of the controls inside; the root's own activation, visibility and enabled
  // state stand for the window's.
  EventTarget::RemoveHandler(commandHandler_);
  EventTarget::RemoveHandler(activationHandler_);
  // The earlier pair has just been removed, so a panel initialised a second time does not handle
  // each event twice.
  commandHandler_ = root_->InstallHandler({{ui::kEventClassCommand, ui::kEventCommandProcess}},
                                          [this](Event& event) { return WindowEventHandler(event); });
  activationHandler_ = root_->InstallHandler({{ui::kEventClassControl, ui::kEventControlEnabledStateChanged},
                                              {ui::kEventClassControl, ui::kEventControlVisibilityChanged},
                                              {ui::kEventClassControl, ui::kEventControlActivate},
                                              {ui::kEventClassControl, ui::kEventControlDeactivate}},
                                             [this](Event& event) { return ActivationHandler(event); });
}

// Turns four kinds of events into OnActivate or OnDeactivate: hiding the root, for one, makes
// IsVisible false and so deactivates the panel. Events about any other control are ignored. The
// answer is kNotHandled even after acting, so the event stays open to other handlers.
EventStatus LEmbeddedWindow::ActivationHandler(Event& event) {
  if (event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl) != root_)
    return EventStatus::kNotHandled;
  bool on = true;
  switch (event.GetKind()) {
    case ui::kEventControlEnabledStateChanged:
      on = root_->IsEnabled();
      break;
    case ui::kEventControlVisibilityChanged:
      on = root_->IsVisible();
      break;
    default:
      on = event.GetKind() == ui::kEventControlActivate;
      break;
  }
  if (on)
    OnActivate();
  else
    OnDeactivate();
  return EventStatus::kNotHandled;
}

bool LEmbeddedWindow::Init(LWindow& host) {
  if (!CreateRoot(host))
    return false;
  InitCommonEmbedded();
  return true;
}

// The controls are made and laid out before InitCommonEmbedded, so InitDialog already finds them.
// The content size is set before MovePixels, which compares it with the page to decide whether to
// leave room for a bar.
bool LEmbeddedWindow::Init(LWindow& host, const OpenGenData& data) {
  if (!CreateRoot(host))
    return false;
  _CreateControl(ui::kViewKindRadioGroup, -1, 0, 0, data.width, data.height);
  if (data.layout != nullptr)
    data.layout(*this, 0, 0, false);
  RelocateEmbeddedControlsStartingWithChildrenOfRoot();
  InitCommonEmbedded();
  if (IsScrolling())
    SetContentSize(data.width, data.height);
  MovePixels(0, 0, data.width, data.height);
  return true;
}

bool LEmbeddedWindow::Init(LPropertyPage& page) {
  if (!CreateRoot(page))
    return false;
  // A scrolling panel is hung into the page by its scroll view; adding root_ would pull the
  // content out of it.
  if (View::IsValid(page.GetContentView()))
    page.GetContentView()->AddSubview(IsScrolling() ? scrollView_.scrollView : root_);
  InitCommonEmbedded();
  return true;
}

// DestroyDialog runs first, while the views still exist. With host_ cleared, GetPositionPixels
// answers 0, 0 and MovePixels no longer calls the former host.
void LEmbeddedWindow::Destroy() {
  DestroyDialog();
  initialised_ = false;
  host_ = nullptr;
  if (IsScrolling())
    scrollView_.Destroy();
  DestroyEmbeddedWindow();
}


// ---- Geometry ----

void LEmbeddedWindow::GetScrollPosition(int& x, int& y) const {
  x = IsScrolling() ? scrollView_.scrollX : 0;
  y = IsScrolling() ? scrollView_.scrollY : 0;
}

// Takes a position in the visible part of the host and adds the scroll offset of an embedded host:
// y 20 in a host scrolled down by 100 becomes 120. Ends by laying out the controls, so a move
// always brings a LayoutControls call.
void LEmbeddedWindow::MovePixels(int x, int y, int width, int height) {
  if (host_ != nullptr && !host_->IsTopLevel()) {
    if (auto* embeddedHost = dynamic_cast<LEmbeddedWindow*>(host_)) {
      int scrollX = 0, scrollY = 0;
      embeddedHost->GetScrollPosition(scrollX, scrollY);
      x += scrollX;
      y += scrollY;
    }
  }
  // Controls get less room than the panel when a bar is needed: with a page 300 high and content
  // 500 high, a panel 200 wide is laid out at 184.
  int layoutWidth = width, layoutHeight = height;
  if (IsScrolling()) {
    scrollView_.MoveScrollViewPixels(x, y, width, height);
    // Room for the bar that the content needs.
    if (verticalScroll_ && scrollView_.GetPageHeightPixels() < scrollView_.contentHeight)
      layoutWidth -= 16;
    if (horizontalScroll_ && scrollView_.GetPageWidthPixels() < scrollView_.contentWidth)
      layoutHeight -= 16;
  } else if (host_ != nullptr) {
    host_->_MoveControlPixels(root_, x, y, width, height);
  }
  LayoutControls(0, 0, layoutWidth, layoutHeight);
}

void LEmbeddedWindow::SetContentSize(int width, int height) {
  if (IsScrolling()) {
    scrollView_.SetContentSize(width, height);
  } else if (View::IsValid(root_)) {
    Rect frame = root_->GetFrame();
    root_->SetFrame({frame.x, frame.y, width, height});
  }
}

void LEmbeddedWindow::GetContentSize(int& width, int& height) {
  if (IsScrolling()) {
    width = scrollView_.contentWidth;
    height = scrollView_.contentHeight;
  } else {
    GetClientSize(width, height);
  }
}

// Starts the layout at the negated scroll position: scrolled down by 100, the controls are placed
// from y -100.
void LEmbeddedWindow::RelayoutWindow() {
  int scrollX = 0, scrollY = 0, width = 0, height = 0;
  GetScrollPosition(scrollX, scrollY);
  GetClientSize(width, height);
  LayoutControls(-scrollX, -scrollY, width, height);
}

void LEmbeddedWindow::ScrollY(int y) {
  // Does nothing without a scroll view; the current scrollX is passed on so that the horizontal
  // position stays.
  if (View::IsValid(scrollView_.scrollView))
    scrollView_.ScrollToPixels(scrollView_.scrollX, y);
}

void LEmbeddedWindow::SetScrollPositionY(int y) {
  if (View::IsValid(scrollView_.scrollView))
    scrollView_.SetScrollPositionY(y);
}

void LEmbeddedWindow::SetAlwaysShowScrollbarY(bool on) { scrollView_.SetScrollBarsAutoHide(!on); }

void LEmbeddedWindow::GetPositionPixels(int& x, int& y) {
  x = y = 0;
  // The content moves as it scrolls, so the outer scroll view is what tells where a scrolling
  // panel sits.
  ControlRef placed = IsScrolling() ? scrollView_.scrollView : root_;
  if (host_ != nullptr && View::IsValid(placed))
    host_->_GetControlPositionPixels(placed, x, y);
}

int LEmbeddedWindow::GetClientAreaWidth() {
  int width = 0, height = 0;
  GetClientSize(width, height);
  return width;
}

int LEmbeddedWindow::GetClientAreaHeight() {
  int width = 0, height = 0;
  GetClientSize(width, height);
  return height;
}

// Adds the root's origin within the content to the position of the window's content: 100, 80 and
// 20, 30 give 120, 110. Without a root or window the answer is 0, 0.
void LEmbeddedWindow::GetWindowPosition(int& x, int& y) {
  x = y = 0;
  if (!View::IsValid(root_) || !Window::IsValid(root_->GetWindow()))
    return;
  ui::Point origin = root_->GetOriginInContent();
  Rect content = root_->GetWindow()->GetContentBounds();
  x = content.x + origin.x;
  y = content.y + origin.y;
}

void LEmbeddedWindow::GetWindowSize(int& width, int& height) { GetClientSize(width, height); }

// For a scrolling panel this is the size of the whole content, not of the visible page. Both
// values are zeroed first, so a missing root gives 0 by 0.
void LEmbeddedWindow::GetClientSize(int& width, int& height) {
  width = height = 0;
  if (!View::IsValid(root_))
    return;
  Rect frame = root_->GetFrame();
  width = frame.width;
  height = frame.height;
}

// ---- State ----

bool LEmbeddedWindow::IsWindowEnabled() { return View::IsValid(root_) && root_->IsEnabled(); }

// The change of state comes back through ActivationHandler, so this also activates or deactivates
// the panel.
void LEmbeddedWindow::EnableWindow(bool enable) {
  if (View::IsValid(root_))
    root_->SetEnabled(enable);
}

void LEmbeddedWindow::ShowWindow(bool show) {
  // Hiding the scroll view takes its bars along; hiding only root_ would leave them standing.
  ControlRef shown = IsScrolling() ? scrollView_.scrollView : root_;
  if (View::IsValid(shown))
    shown->SetVisible(show);
}

void LEmbeddedWindow::GetCaption(char* buffer, int size) { LCopyTextCut(buffer, size, caption_.GetString()); }

void LEmbeddedWindow::CmHelp() { PostParentCommand(kLCommandHelp); }
