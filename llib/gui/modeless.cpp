/*
 * Runs a window without blocking: its events are caught by a handler on the window itself and
 * turned into calls on the LWindow. InitWindowModeless has to come before _Run, since it stores
 * the window and installs the handler; LModelessDialog::_Run does both. OK, Cancel and the close
 * box first ask CmOk or CmCancel, and the window closes only if that agrees. LModelessDialog adds
 * its own Close, which clears the shared modelessWindow_ pointer, and optional closing when the
 * focus is lost.
 */
#include "llib/gui/modeless.h"

#include "llib/gui/tool_bar.h"

#include "llib/gui/current_command.h"

using platform::ui::CommandRecord;
using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Window;
namespace ui = platform::ui;

// The handler captures this, so it must not outlive the object.
LModeless::~LModeless() { EventTarget::RemoveHandler(handler_); }

void LModeless::InitWindowModeless(LWindow& window) {
  modelessWindow_ = &window;
  window.SetModeless();
  WindowRef ref = window.GetWindowRef();
  if (!Window::IsValid(ref))
    return;
  // A repeated run would otherwise leave two handlers, and each event would be treated twice.
  EventTarget::RemoveHandler(handler_);
  handler_ = ref->InstallHandler({{ui::kEventClassWindow, ui::kEventWindowExpanding},
                                  {ui::kEventClassWindow, ui::kEventWindowCollapsing},
                                  {ui::kEventClassWindow, ui::kEventWindowShowing},
                                  {ui::kEventClassWindow, ui::kEventWindowHiding},
                                  {ui::kEventClassWindow, ui::kEventWindowClose},
                                  {ui::kEventClassWindow, ui::kEventWindowClosed},
                                  {ui::kEventClassWindow, ui::kEventWindowActivated},
                                  {ui::kEventClassWindow, ui::kEventWindowFocusAcquired},
                                  {ui::kEventClassWindow, ui::kEventWindowFocusRelinquished},
                                  {ui::kEventClassWindow, ui::kEventWindowGetClickActivation},
                                  {ui::kEventClassWindow, ui::kEventWindowZoom},
                                  {ui::kEventClassCommand, ui::kEventCommandProcess},
                                  {ui::kEventClassWindow, ui::kEventWindowCursorChange},
                                  {ui::kEventClassMouse, ui::kEventMouseMoved}},
                                 [this](Event& event) { return ModelessEventHandler(event); });
}

bool LModeless::_Run() {
  LWindow* window = modelessWindow_;
  if (window == nullptr || !window->IsWindowValid())
    return false;
  window->result_ = false;
  window->InitCommon();
  window->InitDialog();
  // InitDialog may have closed the window. That still counts as a run, so the result is true,
  // while false means there was no valid window to start with.
  if (!window->IsWindowValid())
    return true;
  LWindow* parent = window->GetParent();
  // A parent that stays on top would cover this window, so the window is raised to the same level.
  if (parent != nullptr && parent->IsWindowAlwaysOnTop() && window->IsTopLevel())
    window->SetWindowAlwaysOnTop(true);
  window->initialised_ = true;
  if (window->IsWindowVisible())
    window->EnableControls();
  if (showOnRun_)
    window->ShowWindow(true);
  window->EnableWindow(true);
  window->SetFocusOnFirstControl();
  return true;
}

EventStatus LModeless::CloseCommand(int command) {
  LWindow* window = modelessWindow_;
  LCurrentCommandScope current(command);
  // A false answer from CmOk or CmCancel keeps the window open, for instance when the input is not
  // accepted.
  if (command == kLCommandCancel ? window->CmCancel() : window->CmOk()) {
    window->result_ = command == kLCommandOk;
    window->Close();
  }
  // Reads the member again instead of the local pointer, because Close may have cleared it and
  // destroyed the window.
  if (modelessWindow_ != nullptr && modelessWindow_->IsWindowValid())
    modelessWindow_->EnableWindow(true);
  return EventStatus::kHandled;
}

EventStatus LModeless::ModelessEventHandler(Event& event) {
  LWindow* window = modelessWindow_;
  if (window == nullptr || !window->IsWindowValid())
    return EventStatus::kNotHandled;
  if (event.GetClass() == ui::kEventClassCommand) {
    CommandRecord record;
    if (!event.GetCommand(&record))
      return EventStatus::kNotHandled;
    // While a pop-up menu is up, the command is its choice: the id is stored for whoever opened
    // the menu, and nothing is run here.
    if (LWindow::bIsUsingPopupMenu) {
      LWindow::idPopupMenuItemSelected = static_cast<int>(record.commandID);
      return EventStatus::kNotHandled;
    }
    // Commands chosen from a menu are passed on; only those from other sources, such as buttons,
    // are handled below.
    if ((record.attributes & ui::kCommandFromMenu) != 0)
      return EventStatus::kNotHandled;
    int id = static_cast<int>(record.commandID);
    if (id == kLCommandCancel || id == kLCommandOk)
      return CloseCommand(id);
    return window->HandleCommandEvent(record.commandID);
  }
  if (event.GetClass() != ui::kEventClassWindow)
    return EventStatus::kNotHandled;
  auto* about = event.GetPointer<Window>(ui::kEventParamDirectObject, ui::kTypeWindow);
  // An event about another window is not ours; one that names no window is accepted.
  if (about != nullptr && about != window->GetWindowRef())
    return EventStatus::kNotHandled;
  switch (event.GetKind()) {
    case ui::kEventWindowActivated:
      window->OnActivate();
      return EventStatus::kHandled;
    case ui::kEventWindowGetClickActivation:
      event.SetParameter(ui::kEventParamClickActivation, ui::kTypeUInt32, ui::kClickActivate | ui::kClickHandle);
      return EventStatus::kHandled;
    case ui::kEventWindowClose:
      window->OnClosing();
      if (window->CmCancel()) {
        window->result_ = true;
        // Fetched before Close, since the window can no longer be asked afterwards.
        WindowRef parent = window->GetParentHandle();
        window->Close();
        LToolBar::UpdateDropdownItems(parent, true);
      }
      return EventStatus::kHandled;
    case ui::kEventWindowClosed:
      window->CheckAndHandleWindowEvent(kLHookClosed);
      return EventStatus::kHandled;
    case ui::kEventWindowFocusAcquired:
      hasFocus_ = true;
      return EventStatus::kHandled;
    case ui::kEventWindowFocusRelinquished:
      // Reports one deactivation for each focus gained; a second loss in a row, or a loss during
      // closing, calls nothing.
      if (hasFocus_) {
        hasFocus_ = false;
        if (!window->IsClosing() && window->IsWindowValid())
          window->OnDeactivate();
      }
      return EventStatus::kHandled;
    case ui::kEventWindowShowing:
    case ui::kEventWindowExpanding:
    case ui::kEventWindowHiding:
    case ui::kEventWindowCollapsing:
    case ui::kEventWindowZoom:
      // As for every window; the event goes on.
      return window->WindowEventHandler(event);
    default:
      return EventStatus::kNotHandled;
  }
}

// ---- LModelessDialog ----

LModelessDialog::~LModelessDialog() {
  // Inside a destructor the call reaches this class's Close, not one overridden in a derived
  // class.
  if (IsWindowValid())
    Close();
}

bool LModelessDialog::_Run() {
  InitWindowModeless(*this);
  return LModeless::_Run();
}

void LModelessDialog::Close(int code) {
  (void)code;
  if (!IsWindowValid())
    return;
  // Auto-close goes off with the window: giving back a title bar to a window about to go
  // would only change its frame, and the desktop may hand it the focus for that.
  autoClose_ = false;
  classChanged_ = false;
  if (modelessWindow_ != nullptr) {
    LWindow* window = modelessWindow_;
    // Cleared before the window is destroyed, so events that arrive meanwhile find no window in
    // ModelessEventHandler and a nested Close does not destroy it twice.
    modelessWindow_ = nullptr;
    window->DestroyCommon();
  }
}

void LModelessDialog::Close() { Close(kLCommandCancel); }

namespace {

WindowRef ParentWindowOf(WindowRef window) {
  if (!Window::IsValid(window))
    return nullptr;
  // The parent is kept as a number in a window property, 0 when there is none. It may have gone
  // since, so it is checked before use.
  auto* parent = reinterpret_cast<Window*>(window->GetPropertyOr(kLPropertyCreator, kLTagParentWindow, 0));
  return Window::IsValid(parent) ? parent : nullptr;
}

}  // namespace

void LModelessDialog::EvDeactivate() {
  if (!autoClose_)
    return;
  // A window opened from this one (or from one opened from it) is in front: stay.
  WindowRef parent = ParentWindowOf(Window::GetFrontWindow());
  // Walks up from the front window. If C is in front, opened from B, which was opened from this
  // dialog, the first step gives B and the second this window, so it stays open. The limit of 64
  // ends a chain that loops.
  for (int depth = 0; parent != nullptr && depth < 64; ++depth, parent = ParentWindowOf(parent)) {
    if (parent == GetWindowRef())
      return;
  }
  Close();
}

void LModelessDialog::SetAutoCloseOnFocusLost(bool on) {
  WindowRef window = GetWindowRef();
  // Setting the same state again must not overwrite savedClass_ with the changed class.
  if (!Window::IsValid(window) || on == autoClose_)
    return;
  autoClose_ = on;
  if (on) {
    // A window that has no title bar already is left alone; classChanged_ stays false, so turning
    // auto-close off gives it none.
    if ((window->GetAttributes() & ui::kWindowNoTitleBarAttribute) == 0) {
      savedClass_ = window->GetClass();
      classChanged_ = true;
      window->SetClass(ui::kDocumentWindowClass);
      window->ChangeAttributes(ui::kWindowNoTitleBarAttribute, 0);
    }
  } else if (classChanged_) {
    classChanged_ = false;
    // Undoes the two changes in reverse order: first the title bar, then the saved class.
    window->ChangeAttributes(0, ui::kWindowNoTitleBarAttribute);
    window->SetClass(savedClass_);
  }
}
