/*
 * Turns mouse events on a list's control into hover events for the window. LVHoverInit installs
 * one event handler, through which TrackEventHandler maps the mouse position to a row and column
 * and calls the matching virtual method. LVHoverDestroy undoes the installation; the destructor
 * and LVHoverInit both call it, so a handler follows one list at a time.
 */
#include "llib/gui/list_view_hover_handler.h"

#include "llib/gui/list_view.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

LListviewMouseHoverHandler::~LListviewMouseHoverHandler() { LVHoverDestroy(); }

void LListviewMouseHoverHandler::LVHoverInit(LWindow& window, int id) {
  // Comes before the look-up, so an id without a list still detaches the handler from its former
  // one.
  LVHoverDestroy();
  ControlRef control = window.FindControlHandle(id);
  LListView* list = LListView::GetListView(control);
  if (list == nullptr)
    return;
  window_ = &window;
  listViewId = id;
  control_ = control;
  control->SetProperty(kLPropertyCreator, kLTagListHoverHandler, reinterpret_cast<intptr_t>(this));
  control->SetTrackingArea(true);
  // No item help tags while the list's flag is off.
  list->GetBrowser().itemHelp = [list](uint32_t, uint32_t, std::string&) { return list->HasItemHelp(); };
  handler_ = control->InstallHandler({{ui::kEventClassControl, kLEventListHitTest},
                                      {ui::kEventClassControl, ui::kEventControlSetCursor},
                                      {ui::kEventClassControl, ui::kEventControlTrackingAreaExited}},
                                     [this](ui::Event& event) { return TrackEventHandler(event); });
}

void LListviewMouseHoverHandler::LVHoverDestroy() {
  // Only a live control has anything to undo. The fields are cleared either way, so a second call
  // does nothing.
  if (ui::View::IsValid(control_)) {
    if (LListView* list = LListView::GetListView(control_))
      list->GetBrowser().itemHelp = nullptr;
    ui::EventTarget::RemoveHandler(handler_);
    control_->SetTrackingArea(false);
    if (control_->GetPropertyOr(kLPropertyCreator, kLTagListHoverHandler, 0) == reinterpret_cast<intptr_t>(this))
      control_->RemoveProperty(kLPropertyCreator, kLTagListHoverHandler);
  }
  handler_ = 0;
  control_ = nullptr;
  window_ = nullptr;
  listViewId = imageSelectionListId = -1;
}

ui::EventStatus LListviewMouseHoverHandler::TrackEventHandler(ui::Event& event) {
  LListView* list = LListView::GetListView(control_);
  if (list == nullptr || window_ == nullptr)
    return ui::EventStatus::kNotHandled;
  if (event.GetKind() == ui::kEventControlTrackingAreaExited) {
    // An exit that arrives while the list is hidden is not reported.
    if (control_->IsVisible() && window_->IsControlVisible(listViewId)) {
      window_->BubbleTipHide();
      EvLVMouseHoverExit();
    }
    // Each path returns kNotHandled: watching the mouse never claims the event.
    return ui::EventStatus::kNotHandled;
  }
  ui::Point inWindow{};
  if (!event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow))
    return ui::EventStatus::kNotHandled;
  ui::Point origin = control_->GetOriginInContent();
  // With the list at (10, 10) and the mouse at (130, 50) in the window, the local point is (120,
  // 40).
  LPoint local(inWindow.x - origin.x, inWindow.y - origin.y);
  list->SetHitTestPoint(local);
  int position = list->GetItemAtPoint(local);
  int column = list->GetColumnAtMouseLocation(local.x);
  if (position < 0) {
    window_->BubbleTipHide();
    EvLVMouseHoverListView();
  } else {
    ui::Point screen = ui::View::GetMouseLocation();
    LPoint global(screen.x, screen.y);
    EvLVMouseHoverRow(position, column, global);
  }
  return ui::EventStatus::kNotHandled;
}
