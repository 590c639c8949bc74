/*
 * Scrolls one content view inside a scroll view by answering the platform's scrollable events from
 * the object's own position and size fields. A scroll-to event, such as the one ScrollToPixels
 * sends, reaches ContentHandler, which hands the wanted origin to ScrollTo; there it is clamped,
 * stored, shown and announced. SetScrollPosition writes the same fields directly and so skips the
 * notifications. Init has to come first, because it sets the owner that CreateScrollView and
 * EmbedSubControl need. A scroll view made with a positive id has no content until EmbedSubControl
 * is called.
 */
#include "llib/gui/scroll_view.h"

#include "llib/gui/embedded_window.h"

#include <algorithm>

#include "llib/gui/application.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

// The handler's lambda captures this, so it has to go before the object does; otherwise a later
// event on the content would call into freed memory.
LScrollView::~LScrollView() { EventTarget::RemoveHandler(contentHandler_); }

LScrollView* LScrollView::GetThisProperty(ControlRef control) {
  if (!View::IsValid(control))
    return nullptr;
  // The pointer is stored as an integer, and the default of 0 turns into nullptr for a view that
  // carries no such property.
  return reinterpret_cast<LScrollView*>(control->GetPropertyOr(kLPropertyCreator, kLTagScrollView, 0));
}

void LScrollView::UpdateScroll() {
  if (View::IsValid(content))
    content->SetBoundsOrigin({scrollX, scrollY});
}

void LScrollView::Init(LWindow& window, int id, int a, int b) {
  valueA = a;
  valueB = b;
  // With live content a second Init keeps the owner and the views, although valueA and valueB have
  // been replaced by then.
  if (View::IsValid(content) || !View::IsValid(window.GetRootControl()))
    return;
  owner = &window;
  CreateScrollView(window.GetRootControl(), id);
}

void LScrollView::CreateScrollView(ControlRef root, int id) {
  if (owner == nullptr)
    return;
  ControlRef container = root;
  // An embedded window keeps its scroll views inside its own root, where it finds them by id.
  if (dynamic_cast<LEmbeddedWindow*>(owner) == nullptr && Window::IsValid(owner->GetWindowRef()) &&
      owner->GetWindowRef()->GetContentView() != nullptr)
    container = owner->GetWindowRef()->GetContentView();
  // An id of -1 skips the lookup, so several scroll views without an id can share one window.
  if (!View::IsValid(container) || (id != -1 && owner->FindControlHandle(id) != nullptr))
    return;
  // Starts with an empty frame; the size comes later from EmbedSubControl with a positive id or
  // from MoveScrollViewPixels.
  scrollView = View::Create(container, ui::kViewKindScrollView, {0, 0, 0, 0});
  if (scrollView == nullptr)
    return;
  scrollView->SetScrollBars(hasHorizontalBar, hasVerticalBar);
  scrollView->SetScrollBarsAutoHide(true);
  scrollView->SetVisible(true);
  LWindow::_SetControlID(scrollView, id);
  if (id <= 0)
    EmbedSubControl(0);
}

void LScrollView::EmbedSubControl(int id) {
  if (!View::IsValid(scrollView) || owner == nullptr)
    return;
  ControlRef embedded = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  if (id < 1) {
    embedded = View::Create(scrollView, ui::kViewKindUserPane, {0, 0, 10, 10});
    LWindow::_SetControlID(embedded, -1);
  } else {
    embedded = owner->FindControlHandle(id);
    if (embedded == nullptr)
      return;
    // Measured before the control moves into the scroll view, because the scroll view takes over
    // this place. A pane at 10, 10 of 400 x 300 gives a scroll view with just that frame.
    owner->_GetControlGeometryPixels(embedded, x, y, width, height);
    if (!scrollView->AddSubview(embedded))
      return;
    owner->_MoveControlPixels(scrollView, x, y, width, height);
  }
  if (embedded == nullptr)
    return;
  embedded->SetSupportsEmbedding(true);
  content = embedded;
  Rect page = scrollView->GetFrame();
  // The content's frame is only as large as the page, whatever the content size is. Scrolling
  // shifts its bounds origin, not this frame.
  content->SetFrame({0, 0, page.width, page.height});
  auto self = reinterpret_cast<intptr_t>(this);
  content->SetProperty(kLPropertyCreator, kLTagScrollView, self);
  scrollView->SetProperty(kLPropertyCreator, kLTagScrollView, self);
  // A repeated call may bring a different content view, so the handler on the earlier one is
  // dropped and one registration remains.
  EventTarget::RemoveHandler(contentHandler_);
  contentHandler_ = content->InstallHandler({{ui::kEventClassScrollable, ui::kEventScrollableGetInfo},
                                             {ui::kEventClassScrollable, ui::kEventScrollableScrollTo},
                                             {ui::kEventClassMouse, ui::kEventMouseWheelMoved}},
                                            [this](Event& event) { return ContentHandler(event); });
  content->SetVisible(true);
  Update();
}

void LScrollView::Destroy() {
  // The handler goes before the views, so nothing raised while they are disposed of reaches this
  // object. With both pointers cleared, a second Destroy does nothing and ScrollToPixels returns
  // -1.
  EventTarget::RemoveHandler(contentHandler_);
  contentHandler_ = 0;
  if (View::IsValid(content))
    content->Dispose();
  if (View::IsValid(scrollView))
    scrollView->Dispose();
  content = nullptr;
  scrollView = nullptr;
}

EventStatus LScrollView::ContentHandler(Event& event) {
  // For the wheel, kNotHandled lets the event travel on and scroll, while kHandled swallows it.
  if (event.GetClass() == ui::kEventClassMouse) {
    if (!hasVerticalBar && !hasHorizontalBar)
      return EventStatus::kNotHandled;
    if (!wheelScrolling)
      return EventStatus::kHandled;
    // Nothing scrolls behind a modal window.
    bool available = owner == nullptr || !owner->IsModal() || LApplication::IsModalWindowAvailable(owner->GetWindowRef());
    return available ? EventStatus::kNotHandled : EventStatus::kHandled;
  }
  if (event.GetKind() == ui::kEventScrollableGetInfo) {
    event.SetPoint(ui::kEventParamImageSize, {contentWidth, contentHeight});
    event.SetPoint(ui::kEventParamViewSize, {GetPageWidthPixels(), GetPageHeightPixels()});
    // One line is 20 pixels: a click on the left arrow at 600 asks for 580.
    event.SetPoint(ui::kEventParamLineSize, {20, 20});
    event.SetPoint(ui::kEventParamOrigin, {scrollX, scrollY});
    return EventStatus::kHandled;
  }
  Point origin;
  if (event.GetPoint(ui::kEventParamOrigin, &origin))
    ScrollTo(origin.x, origin.y);
  return EventStatus::kHandled;
}

void LScrollView::ScrollTo(int x, int y) {
  x = std::clamp(x, 0, GetHScrollbarMaxPosition());
  y = std::clamp(y, 0, GetVScrollbarMaxPosition());
  // Kept in a local because the notifications below run the window's commands, which may change
  // the content field. Validity is checked again before each use for the same reason.
  ControlRef scrolled = content;
  if (x != scrollX || y != scrollY) {
    bool across = x != scrollX;
    bool down = y != scrollY;
    // Stored before anything is shown or announced, so notified code reads the new position. With
    // maxima of 600 and 200, a request for 10, 1000 at 600, 60 stores 10, 200 and fires across,
    // then down.
    scrollX = x;
    scrollY = y;
    UpdateScroll();
    if (across && View::IsValid(scrolled))
      LWindow::CheckAndHandleControlEvent(kLNotifyScrollHorizontal, scrolled);
    if (down && View::IsValid(scrolled))
      LWindow::CheckAndHandleControlEvent(kLNotifyScrollVertical, scrolled);
    Update();
  }
  if (View::IsValid(scrolled))
    LWindow::_RedrawControlAndSubViewsSlow(scrolled);
}

// Sends the event to the content alone, so the request takes the same path through ContentHandler
// as any other scroll. The result is 0 even when clamping leaves the position where it was.
int LScrollView::ScrollToPixels(int x, int y) {
  if (!View::IsValid(content))
    return -1;
  Event scroll(ui::kEventClassScrollable, ui::kEventScrollableScrollTo);
  scroll.SetPoint(ui::kEventParamOrigin, {x, y});
  content->Send(scroll, ui::SendOption::kDontPropagate);
  return 0;
}

void LScrollView::Update() {
  if (!View::IsValid(scrollView))
    return;
  Event changed(ui::kEventClassScrollable, ui::kEventScrollableInfoChanged);
  scrollView->Send(changed, ui::SendOption::kDontPropagate);
}

void LScrollView::SetScrollPosition(int x, int y) {
  scrollX = std::clamp(x, 0, GetHScrollbarMaxPosition());
  scrollY = std::clamp(y, 0, GetVScrollbarMaxPosition());
  if (View::IsValid(content))
    content->SetBoundsOrigin({scrollX, scrollY});
  Update();
}

void LScrollView::SetScrollPositionY(int y) { SetScrollPosition(scrollX, y); }

void LScrollView::SetContentSize(int width, int height) {
  contentWidth = width;
  contentHeight = height;
  // The scroll view hears of the new range before any scroll below relies on it.
  Update();
  // ScrollTo clamps both axes, so one call can settle both. With a 400 x 300 page at 600, 200, a
  // new size of 700 x 400 sends 300, 200 from the third check; y is clamped to 100 on the way, and
  // the fourth check finds nothing left to do.
  if (width < GetPageWidthPixels() && scrollX != 0)
    ScrollToPixels(0, scrollY);
  if (height < GetPageHeightPixels() && scrollY != 0)
    ScrollToPixels(scrollX, 0);
  if (scrollX > GetHScrollbarMaxPosition())
    ScrollToPixels(GetHScrollbarMaxPosition(), scrollY);
  if (scrollY > GetVScrollbarMaxPosition())
    ScrollToPixels(scrollX, GetVScrollbarMaxPosition());
}

void LScrollView::SetScrollBarsAutoHide(bool on) {
  if (View::IsValid(scrollView))
    scrollView->SetScrollBarsAutoHide(on);
}

void LScrollView::MoveScrollViewPixels(int x, int y, int width, int height) {
  if (View::IsValid(scrollView) && owner != nullptr)
    owner->_MoveControlPixels(scrollView, x, y, width, height);
}

void LScrollView::_MoveControlPixels(ControlRef control, int x, int y, int width, int height) {
  if (View::IsValid(control))
    control->SetFrame({x, y, width, height});
}

// Without a scroll view the page counts as 0, which makes the largest position equal to the whole
// content size.
int LScrollView::GetPageWidthPixels() { return View::IsValid(scrollView) ? scrollView->GetFrame().width : 0; }

int LScrollView::GetPageHeightPixels() { return View::IsValid(scrollView) ? scrollView->GetFrame().height : 0; }

int LScrollView::GetHScrollbarMaxPosition() { return std::max(0, contentWidth - GetPageWidthPixels()); }

int LScrollView::GetVScrollbarMaxPosition() { return std::max(0, contentHeight - GetPageHeightPixels()); }
