/*
 * Routes the drags over a window to the handlers of its panels. One holder per window, found
 * through a static map, registers the platform's drag callbacks and keeps records that pair a view
 * with a handler. Track and Receive choose the handler for the view under the pointer, which then
 * sorts the drag into list element, image element or files and calls the matching Ev method.
 * Install and Uninstall need the same view and handler, because the holder lives until its last
 * record is gone.
 */
#include "llib/gui/drag_drop_handler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "llib/gui/application.h"
#include "llib/gui/gui_cursor.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_queue.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

std::map<WindowRef, LDragDropHandlerHolder*>& Holders() {
  static std::map<WindowRef, LDragDropHandlerHolder*> holders;
  return holders;
}

// Climbs from the view through its superviews. A view encloses itself, and a null outer encloses
// nothing, as the loop ends before comparing null.
bool Encloses(ControlRef outer, ControlRef view) {
  for (ControlRef v = view; v != nullptr; v = v->GetSuperview()) {
    if (v == outer) return true;
  }
  return false;
}

void RedrawControls(WindowRef window) {
  if (ui::Window::IsValid(window)) window->GetContentView()->SetNeedsDisplay();
}

}  // namespace

// ---- Handler ----

LDragDropHandler::~LDragDropHandler() = default;

void LDragDropHandler::DragDropInit(LWindow& window) {
  LDragDropHandlerHolder::Install(window.GetWindowRef(), window.GetRootControl(), this);
}

// Records are matched by window, view and handler, so this has to run while the window still gives
// the references that DragDropInit used.
void LDragDropHandler::DragDropDestroy(LWindow& window) {
  LDragDropHandlerHolder::Uninstall(window.GetWindowRef(), window.GetRootControl(), this);
}

bool LDragDropHandler::IsFilePathsData(LDroppedFileData& data) {
  LDroppedFilesIterator files(data);
  // Looks at the first path only; a drag whose first path is empty does not count as files.
  return files.IsValid() && files.GetFilePath()[0] != 0;
}

bool LDragDropHandler::GetListViewElementFromDrag(LDroppedListViewElement& element, LDroppedFileData& data) {
  // Reset first, so an element used again carries nothing over from an earlier drag.
  element = LDroppedListViewElement{};
  std::string token;
  std::string value;
  // The token is looked up among this process's own sources, so drags from elsewhere are turned
  // away first.
  if (!data.drag->IsFromThisProcess() || !data.drag->GetFlavor(kLDragFlavorListView, token)) return false;
  // The element points at the caller's data, which therefore has to outlive it.
  element.drag = &data;
  element.source = LDragSourceList::FindByDragToken(token);
  // A value of any other size is ignored and the default stays. The bytes are copied because
  // string data need not be aligned for a uint32_t.
  if (data.drag->GetFlavor(kLDragFlavorListViewValue, value) && value.size() == sizeof(uint32_t))
    std::memcpy(&element.value, value.data(), sizeof(uint32_t));
  return element.IsValid();
}

bool LDragDropHandler::GetImageSelectionListElementFromDrag(LDroppedImageSelectionListElement& element,
                                                            LDroppedFileData& data) {
  element = LDroppedImageSelectionListElement{};
  std::string token;
  if (!data.drag->IsFromThisProcess() || !data.drag->GetFlavor(kLDragFlavorImageSelectionList, token))
    return false;
  element.drag = &data;
  element.source = LDragSourceList::FindByDragToken(token);
  return element.IsValid();
}

bool LDragDropHandler::DragTrackingHandler(int message, WindowRef window, const ui::DragContent& drag) {
  if (!CanAcceptDragDropEvent(window) || ui::FindViewAt(window, drag.GetLocation()) == nullptr) return false;
  LDroppedFileData data(drag);
  LDroppedListViewElement listElement;
  LDroppedImageSelectionListElement imageElement;
  bool isList = GetListViewElementFromDrag(listElement, data);
  bool isImage = GetImageSelectionListElementFromDrag(imageElement, data);
  switch (message) {
    case ui::kDragTrackingLeaveWindow:
      RedrawControls(window);
      LGuiCursor::SetCursor(ui::kThemeArrowCursor);
      return false;
    case ui::kDragTrackingLeaveHandler:
      RedrawControls(window);
      // Sent only after an accepted start, and the flag is cleared so the same drag is not stopped
      // twice here.
      if (accepted_) EvDragStopped();
      accepted_ = false;
      LGuiCursor::SetCursor(ui::kThemeArrowCursor);
      return false;
    case ui::kDragTrackingInWindow:
      // The order decides when a drag carries several flavours: list element, then image element,
      // then files.
      if (isList) {
        // Asked again on each such message and not just the first, so the answer can change as the
        // pointer moves; EvDragging follows only a yes.
        accepted_ = EvDragStarted(listElement);
        if (accepted_) EvDragging(listElement);
      } else if (isImage) {
        accepted_ = EvDragStarted(imageElement);
        if (accepted_) EvDragging(imageElement);
      } else if (IsFilePathsData(data)) {
        accepted_ = EvDragStarted(data);
        if (accepted_) EvDragging(data);
      } else {
        accepted_ = false;
      }
      LGuiCursor::SetCursor(accepted_ ? ui::kThemeCopyArrowCursor : ui::kThemeNotAllowedCursor);
      return accepted_;
    default:
      return false;
  }
}

void LDragDropHandler::DragReceivingHandler(WindowRef window, const ui::DragContent& drag) {
  if (!CanAcceptDragDropEvent(window)) return;
  LGuiCursor::SetCursor(ui::kThemeArrowCursor);
  LDroppedFileData data(drag);
  LDroppedListViewElement listElement;
  LDroppedImageSelectionListElement imageElement;
  // Same order as in tracking, so a drag is dropped as the kind it was tracked as.
  if (GetListViewElementFromDrag(listElement, data)) {
    EvDropListViewElement(listElement);
  } else if (GetImageSelectionListElementFromDrag(imageElement, data)) {
    EvDropImageSelectionListElement(imageElement);
  } else if (IsFilePathsData(data)) {
    EvDropFiles(data);
  }
}

// ---- Holder ----

LDragDropHandlerHolder* LDragDropHandlerHolder::Get(WindowRef window) {
  auto found = Holders().find(window);
  return found != Holders().end() ? found->second : nullptr;
}

bool LDragDropHandlerHolder::Install(WindowRef window, ControlRef view, LDragDropHandler* handler) {
  if (!ui::Window::IsValid(window) || handler == nullptr) return false;
  LDragDropHandlerHolder* holder = Get(window);
  if (holder == nullptr) {
    holder = new LDragDropHandlerHolder(window);
    Holders()[window] = holder;
    // The callbacks hold the bare holder pointer, so they must be removed before the holder is
    // deleted, as Uninstall does.
    ui::SetDragHandlers(
        window, [holder](ui::DragTrackingMessage message, WindowRef, const ui::DragContent& drag) {
          return holder->Track(message, drag);
        },
        [holder](WindowRef, const ui::DragContent& drag) { holder->Receive(drag); });
  }
  for (const Record& record : holder->records_) {
    // Registering the same pair again succeeds without a second record, so one Uninstall is enough
    // to undo it.
    if (record.view == view && record.handler == handler) return true;
  }
  // A window of more panels than this is a mistake; the registration is refused.
  if (holder->records_.size() >= kMaxRecords) return false;
  // Appended at the end: the order of registration decides which handler wins in
  // GetDragDropHandler.
  holder->records_.push_back({view, handler});
  return true;
}

void LDragDropHandlerHolder::Uninstall(WindowRef window, ControlRef view, LDragDropHandler* handler) {
  LDragDropHandlerHolder* holder = Get(window);
  if (holder == nullptr) return;
  holder->UnregisterRecord(view, handler);
  // Other panels of the window are still registered, so the holder and its callbacks stay.
  if (!holder->records_.empty()) return;
  // Callbacks first, then the map entry, then the holder, so that neither can lead to a deleted
  // holder.
  ui::RemoveDragHandlers(window);
  Holders().erase(window);
  delete holder;
}

void LDragDropHandlerHolder::UnregisterRecord(ControlRef view, LDragDropHandler* handler) {
  std::erase_if(records_, [&](const Record& r) { return r.view == view && r.handler == handler; });
  // Otherwise a message that reuses current_ would reach a handler that has gone.
  if (current_ == handler) current_ = nullptr;
}

bool LDragDropHandlerHolder::IsFileDragDrop(const ui::DragContent& drag) {
  return !drag.GetFilePaths().empty();
}

void LDragDropHandlerHolder::SetupDefaultCursor(int message) {
  // Relies on the message values being ordered, with kDragTrackingEnterHandler not above
  // kDragTrackingInWindow.
  bool inside = message >= ui::kDragTrackingEnterHandler && message <= ui::kDragTrackingInWindow;
  LGuiCursor::SetCursor(inside ? ui::kThemeNotAllowedCursor : ui::kThemeArrowCursor);
}

LDragDropHandler* LDragDropHandlerHolder::GetDragDropHandler(int message, WindowRef window,
                                                             const ui::DragContent& drag) {
  // File drags choose again on every message. Other drags do so only on these three, and for the
  // rest, such as kDragTrackingLeaveWindow, keep the handler chosen last.
  bool chooseAnew = message == ui::kDragTrackingEnterHandler || message == ui::kDragTrackingInWindow ||
                    message == ui::kDragTrackingLeaveHandler || IsFileDragDrop(drag);
  if (!chooseAnew) return current_;
  LDragDropHandler* previous = current_;
  // Cleared before the search, so leaving early with no view under the pointer leaves no handler
  // behind.
  current_ = nullptr;
  ControlRef view = ui::FindViewAt(window, drag.GetLocation());
  if (view == nullptr) {
    if (previous != nullptr) previous->EvDragStopped();
    return nullptr;
  }
  LDragDropHandler* chosen = nullptr;
  for (const Record& record : records_) {
    // A record for the very view under the pointer is preferred, and the first such record is
    // kept.
    if (record.view == view) chosen = chosen != nullptr ? chosen : record.handler;
  }
  if (chosen == nullptr) {
    // Otherwise the first registered view that encloses it wins, not the nearest. With the root
    // registered before a panel, a button inside the panel goes to the root's handler.
    for (const Record& record : records_) {
      if (Encloses(record.view, view)) {
        chosen = record.handler;
        break;
      }
    }
  }
  // The old handler is told before the new one gets the message; moving between views of the same
  // handler tells it nothing.
  if (previous != nullptr && previous != chosen) previous->EvDragStopped();
  current_ = chosen;
  return chosen;
}

bool LDragDropHandlerHolder::Track(int message, const ui::DragContent& drag) {
  if (!CanAcceptDragDropEvent(window_)) return false;
  LDragDropHandler* handler = GetDragDropHandler(message, window_, drag);
  if (handler == nullptr) {
    // With no handler here, the cursor still has to show that a drop is not possible, or return to
    // the arrow on leaving.
    SetupDefaultCursor(message);
    return false;
  }
  return handler->DragTrackingHandler(message, window_, drag);
}

void LDragDropHandlerHolder::Receive(const ui::DragContent& drag) {
  // The drop is looked up as kDragTrackingInWindow, which forces a fresh choice at the drop point
  // whatever handler tracked last.
  if (LDragDropHandler* handler = GetDragDropHandler(ui::kDragTrackingInWindow, window_, drag))
    handler->DragReceivingHandler(window_, drag);
}

// ---- Window tests ----

ControlRef LDragDropHandlerFindControl(ui::Point point, WindowRef window) {
  if (!ui::Window::IsValid(window)) return nullptr;
  // With no view at the point, the window object's root control is returned, or the content view
  // when there is no object or root.
  if (ControlRef view = ui::FindViewAt(window, point)) return view;
  LWindow* object = LWindow::GetThisProperty(window);
  return object != nullptr && object->GetRootControl() != nullptr ? object->GetRootControl()
                                                                  : window->GetContentView();
}

// A window without an LWindow object, or with a disabled root control, refuses every drag. One
// that IsModalWindowAvailable turns down can still accept, provided it is not modal itself.
bool CanAcceptDragDropEvent(WindowRef window) {
  LWindow* object = ui::Window::IsValid(window) ? LWindow::GetThisProperty(window) : nullptr;
  if (object == nullptr) return false;
  ControlRef root = object->GetRootControl();
  if (root != nullptr && !root->IsEnabled()) return false;
  if (LApplication::IsModalWindowAvailable(window)) return true;
  return !object->IsModal();
}
