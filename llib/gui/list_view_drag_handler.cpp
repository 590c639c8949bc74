/*
 * Makes the rows of a list draggable and lets the list take dropped rows. LVDragInit leaves the
 * handler's address in a property of the control and routes the browser's drag callbacks to it;
 * LVDragDestroy and the destructor undo both. AddDragItemCallback packs a row's id and its list's
 * token into a drag, AcceptDragCallback checks the same two flavors on the way in, and
 * ReceiveDragCallback turns the drop into EvLVDragFinish.
 */
#include "llib/gui/list_view_drag_handler.h"

#include <cstring>

#include "llib/gui/dropped_file_data.h"
#include "llib/gui/list_view.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"

namespace {

// Drags over the list reach the handler from now on; none with a null handler.
void RouteDrops(ControlRef control, LListViewDragHandler* handler) {
  LListView* list = platform::ui::View::IsValid(control) ? LListView::GetListView(control) : nullptr;
  if (list == nullptr)
    return;
  if (handler == nullptr) {
    list->GetBrowser().SetDragCallbacks({}, {});
    return;
  }
  // Both lambdas hold the bare handler pointer, so the callbacks must be cleared before the
  // handler dies.
  list->GetBrowser().SetDragCallbacks(
      [handler](const platform::ui::DragContent& drag, uint32_t) { return handler->AcceptDragCallback(drag); },
      [handler](const platform::ui::DragContent& drag, uint32_t item) { handler->ReceiveDragCallback(drag, item); });
}

}  // namespace

LListViewDragHandler::~LListViewDragHandler() {
  // Another handler may have taken over the control since; its property and callbacks are left
  // alone.
  if (platform::ui::View::IsValid(control_) &&
      control_->GetPropertyOr(kLPropertyCreator, kLTagListDragHandler, 0) == reinterpret_cast<intptr_t>(this)) {
    control_->RemoveProperty(kLPropertyCreator, kLTagListDragHandler);
    RouteDrops(control_, nullptr);
  }
}

void LListViewDragHandler::LVDragInit(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  if (control == nullptr)
    return;
  dragControlId = id;
  control_ = control;
  control->SetProperty(kLPropertyCreator, kLTagListDragHandler, reinterpret_cast<intptr_t>(this));
  RouteDrops(control, this);
}

void LListViewDragHandler::LVDragDestroy(LWindow&, int) {
  if (platform::ui::View::IsValid(control_)) {
    control_->RemoveProperty(kLPropertyCreator, kLTagListDragHandler);
    RouteDrops(control_, nullptr);
  }
  control_ = nullptr;
  dragControlId = -1;
}

bool LListViewDragHandler::AddDragItemCallback(uint32_t item, Flavors& flavors) {
  LListView* list = LListView::GetListView(control_);
  if (list == nullptr)
    return false;
  // The id travels as its raw bytes, which is why the receiving side checks the size before
  // copying it back.
  std::string value(sizeof item, '\0');
  std::memcpy(value.data(), &item, sizeof item);
  flavors.emplace_back(kLDragFlavorListViewValue, value);
  flavors.emplace_back(kLDragFlavorListView, list->GetDragToken());
  return true;
}

bool LListViewDragHandler::AcceptDragCallback(const platform::ui::DragContent& drag) {
  std::string token, value;
  if (!drag.IsFromThisProcess() || !drag.GetFlavor(kLDragFlavorListView, token) ||
      !drag.GetFlavor(kLDragFlavorListViewValue, value) || value.size() != sizeof(uint32_t))
    return false;
  uint32_t item = 0;
  std::memcpy(&item, value.data(), sizeof item);
  // The token must still name a live list, so a drag whose source list has been removed is
  // refused.
  return item != 0 && LDragSourceList::FindByDragToken(token) != nullptr;
}

bool LListViewDragHandler::ReceiveDragCallback(const platform::ui::DragContent&, uint32_t targetItem) {
  LListView* list = LListView::GetListView(control_);
  // The window hears a position, not an id: a drop below the rows, id 0, arrives as -1.
  if (list != nullptr && control_->GetPropertyOr(kLPropertyCreator, kLTagListDragHandler, 0) != 0)
    EvLVDragFinish(LWindow::_GetControlID(control_), list->GetIndexFromID(targetItem));
  return true;
}
