// The window object and its life: creation, the modal run, closing and destruction,
// modality, visibility and the caption.
#include "llib/gui/window.h"

#include <unordered_map>

#include "llib/gui/alert.h"
#include "llib/gui/application.h"
#include "llib/gui/disk_event_listener.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/menu_event_queue_clearer.h"
#include "llib/gui/modal.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/window_number.h"
#include "llib/gui/window_services.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::View;
using platform::ui::Window;

namespace {

// Main thread: the window objects alive now, each with its life number.
struct LiveObjects {
  // The key is only an address, which a later window may reuse; the serial tells the two apart.
  std::unordered_map<const LWindow*, uint64_t> serials;
  // Starts at 1, which leaves 0 free to mean "no window" in LWindowGetNumber and
  // LWindowFromNumber.
  uint64_t next = 1;
};

LiveObjects& Live() {
  // Allocated once and not destroyed at exit, so a window with static lifetime can still take
  // itself off the list in its destructor.
  static LiveObjects& live = *new LiveObjects;
  return live;
}

}  // namespace

bool LWindow::bIsUsingPopupMenu = false;
int LWindow::idPopupMenuItemSelected = 0;
bool LWindow::bClearingEventQueue = false;

void LWindowInstallPostedEventHandler();  // window_events.cpp

LWindow::LWindow() : caption_(LStringPrintFormatTemplate<char>("%s"), "NO CAPTION") {
  // Serials are handed out in rising order and not given back when a window goes.
  serial_ = Live().next++;
  Live().serials[this] = serial_;
  LWindowInstallPostedEventHandler();
}

// The handlers go before the window is disposed, because they hold this object and disposal must
// not call back into it. The window or pane is disposed only while its tag still names this
// object. After DestroyCommon both handles are null, so nothing is disposed twice.
LWindow::~LWindow() {
  Live().serials.erase(this);
  EventTarget::RemoveHandler(appHandler_);
  EventTarget::RemoveHandler(windowHandler_);
  EventTarget::RemoveHandler(inlineHandler_);  // an embedded window's sits on its host
  if (topLevel_) {
    if (Window::IsValid(window_) && GetThisProperty(window_) == this)
      window_->Dispose();
  } else if (View::IsValid(root_) && root_->GetPropertyOr(kLPropertyCreator, kLTagThis, 0) == reinterpret_cast<intptr_t>(this)) {
    root_->Dispose();
  }
}

// Gives the low 32 bits of the serial, or 0 for an object that is not alive. The address is only
// looked up, so a stale reference is not read through.
uint32_t LWindowGetNumber(const LWindow& window) {
  auto it = Live().serials.find(&window);
  return it != Live().serials.end() ? uint32_t(it->second) : 0;
}

// Searches all live windows for the number, comparing the same low 32 bits that LWindowGetNumber
// hands out.
LWindow* LWindowFromNumber(uint32_t number) {
  if (number == 0) return nullptr;
  for (const auto& [object, serial] : Live().serials)
    if (uint32_t(serial) == number) return const_cast<LWindow*>(object);
  return nullptr;
}

// Both address and serial must match. If window 5 is deleted and window 9 is made at its address,
// asking for that address with serial 5 gives false. The pointer is not dereferenced, so it may
// dangle.
bool LWindow::IsLiveObject(const LWindow* object, uint64_t serial) {
  auto it = Live().serials.find(object);
  return it != Live().serials.end() && it->second == serial;
}

// ---- Creation ----

bool LWindow::CreateCarbonWindow(int width, int height, platform::ui::WindowClass windowClass, uint32_t attributes,
                                 int brush) {
  (void)brush;  // the theme's window background is Qt's own
  // The corner at 50, 50 is provisional; CenterDialog below places the window.
  window_ = Window::Create(windowClass, attributes | platform::ui::kWindowFrameworkScaledAttribute,
                           {50, 50, width, height});
  if (window_ == nullptr)
    return false;
  root_ = window_->GetContentView();
  // Needs window_ and root_ set, since it tags both; GetThisProperty and GetControlParent find the
  // object through these tags.
  SetThisProperty(this);
  CenterDialog();
  return true;
}

bool LWindow::CreateResizableModelessWindow(int width, int height) {
  return CreateCarbonWindow(width, height, platform::ui::kDocumentWindowClass, 0x1208001F, 49);
}

bool LWindow::CreateUtilityWindow(int width, int height) {
  if (!CreateCarbonWindow(width, height, platform::ui::kMovableModalWindowClass, 0x2080000, 49))
    return false;
  // Made with the movable modal class but put in the document windows' group.
  window_->SetGroup(platform::ui::kDocumentWindowClass);
  return true;
}

bool LWindow::CreateModalWindow(int width, int height, uint32_t attributes) {
  return CreateDialogWindow(width, height, attributes, 49, false);
}

bool LWindow::CreateNonResizableModalWindow(int width, int height) {
  return CreateModalWindow(width, height, 0x2080001);
}

bool LWindow::CreateResizableModalWindow(int width, int height) {
  return CreateModalWindow(width, height, 0x12080017);
}

bool LWindow::CreateSheetWindow(int width, int height, uint32_t attributes) {
  return CreateDialogWindow(width, height, attributes, 53, true);
}

// A sheet differs only in its background and in being made modal to its parent.
bool LWindow::CreateDialogWindow(int width, int height, uint32_t attributes, int brush, bool sheet) {
  // A second call on a living window brings it to the front and returns false, so false does not
  // always mean that creation failed.
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  if (!CreateCarbonWindow(width, height, platform::ui::kMovableModalWindowClass, attributes, brush))
    return false;
  SetCaption("No Caption");
  if (sheet)
    SetModal();
  else
    window_->SetGroup(platform::ui::kDocumentWindowClass);
  View* container = View::Create(root_, platform::ui::kViewKindRadioGroup, {0, 0, width, height});
  _SetControlID(container, -1);
  return true;
}

bool LWindow::CreateNonResizableSheetWindow(int width, int height) { return CreateSheetWindow(width, height, 0x2080000); }

// An embedded object borrows the host's window and owns just the pane it makes there, which
// becomes its root. Code that disposes or tags a window therefore asks topLevel_ first.
bool LWindow::CreateEmbeddedWindow(LWindow& host, int id) {
  // Must be cleared before SetThisProperty, which would otherwise put this object's tag on the
  // host's window and hide the host from GetThisProperty.
  topLevel_ = false;
  window_ = host.window_;
  int x = host.NextPlacementX();
  // With y = -300 and a height of 20 the pane ends at -280, above the host's visible area, until
  // it is moved into place.
  View* pane = View::Create(host.root_, platform::ui::kViewKindUserPane, {x, -300, 20, 20});
  if (pane == nullptr)
    return false;
  _SetControlID(pane, id);
  root_ = pane;
  SetThisProperty(this);
  caption_.sprintf("%s", "LEmbeddedWindow");
  return true;
}

// Disposes the pane but merely forgets window_, which belongs to the host.
void LWindow::DestroyEmbeddedWindow() {
  if (View::IsValid(root_))
    root_->Dispose();
  window_ = nullptr;
  root_ = nullptr;
}

bool LWindow::SetRootControlHandleFromHwndDlg() {
  if (!Window::IsValid(window_))
    return false;
  root_ = window_->GetContentView();
  return root_ != nullptr;
}

// A top-level object tags its window and its content view, an embedded one its pane alone. Passing
// null stores 0, which readers take as no object.
void LWindow::SetThisProperty(LWindow* object) {
  intptr_t value = reinterpret_cast<intptr_t>(object);
  if (topLevel_ && Window::IsValid(window_))
    window_->SetProperty(kLPropertyCreator, kLTagThis, value);
  if (View::IsValid(root_))
    root_->SetProperty(kLPropertyCreator, kLTagThis, value);
}

// Kept as a property of the window, so it needs a created window; without one the call does
// nothing.
void LWindow::SetParentHandle(WindowRef parent) {
  if (Window::IsValid(window_))
    window_->SetProperty(kLPropertyCreator, kLTagParentWindow, reinterpret_cast<intptr_t>(parent));
}

// Kept on the root view, separate from the parent window handle. GetParent prefers it and returns
// the pointer as stored, so the parent object has to outlive the tag.
void LWindow::SetParent(LWindow* parent) { SetPropertyOnRoot(kLTagParentObject, reinterpret_cast<intptr_t>(parent)); }

void LWindow::SetPropertyOnRoot(uint32_t tag, intptr_t value) {
  if (View::IsValid(root_))
    root_->SetProperty(kLPropertyCreator, tag, value);
}

// For an embedded object the parent handle is the window its pane sits in; for a top-level one it
// is the handle stored by SetParentHandle.
WindowRef LWindow::GetParentHandle() {
  if (!topLevel_)
    return View::IsValid(root_) ? root_->GetWindow() : nullptr;
  if (!Window::IsValid(window_))
    return nullptr;
  auto* parent = reinterpret_cast<Window*>(window_->GetPropertyOr(kLPropertyCreator, kLTagParentWindow, 0));
  // The stored handle may be older than the parent's end, so it is checked again at each reading.
  return Window::IsValid(parent) ? parent : nullptr;
}

// Tries the parent set with SetParent first. Failing that, an embedded object takes the nearest
// object above its pane, and a top-level one the object of its parent window.
LWindow* LWindow::GetParent() {
  if (View::IsValid(root_)) {
    if (auto* parent = reinterpret_cast<LWindow*>(root_->GetPropertyOr(kLPropertyCreator, kLTagParentObject, 0)))
      return parent;
  }
  // The search starts at the superview because the pane carries this object's own tag and would
  // find itself.
  if (!topLevel_)
    return View::IsValid(root_) && root_->GetSuperview() != nullptr ? GetControlParent(root_->GetSuperview()) : nullptr;
  return GetThisProperty(GetParentHandle());
}

LWindow* LWindow::GetThisProperty(WindowRef window) {
  if (!Window::IsValid(window))
    return nullptr;
  return reinterpret_cast<LWindow*>(window->GetPropertyOr(kLPropertyCreator, kLTagThis, 0));
}

// Climbs from the control to the nearest tagged view, so a control inside an embedded pane yields
// the embedded object, not the host. The window's own tag is the last resort.
LWindow* LWindow::GetControlParent(ControlRef control) {
  if (!View::IsValid(control))
    return nullptr;
  for (View* view = control; view != nullptr; view = view->GetSuperview()) {
    if (auto* object = reinterpret_cast<LWindow*>(view->GetPropertyOr(kLPropertyCreator, kLTagThis, 0)))
      return object;
  }
  return GetThisProperty(control->GetWindow());
}

void LWindow::SendRelayoutMessage(WindowRef window) {
  if (!Window::IsValid(window))
    return;
  Event relayout(platform::ui::kEventClassWindow, kLEventWindowRelayout, platform::ui::kEventAttributeUserEvent);
  relayout.SetPointer(platform::ui::kEventParamDirectObject, platform::ui::kTypeWindow, window);
  window->Send(relayout);
}

// ---- The run ----

void LWindow::InstallWindowEventHandler() {
  using namespace platform::ui;
  // A second installation would have each event handled twice.
  if (!Window::IsValid(window_) || EventTarget::IsHandlerInstalled(windowHandler_))
    return;
  // The handler captures this object, so it must be removed before the object goes; DestroyCommon
  // and the destructor both see to that.
  windowHandler_ = window_->InstallHandler(
      {{kEventClassWindow, kEventWindowExpanding},
       {kEventClassWindow, kEventWindowCollapsing},
       {kEventClassWindow, kEventWindowShowing},
       {kEventClassWindow, kEventWindowHiding},
       {kEventClassWindow, kEventWindowShown},
       {kEventClassWindow, kEventWindowClose},
       {kEventClassWindow, kEventWindowClosed},
       {kEventClassWindow, kEventWindowActivated},
       {kEventClassWindow, kEventWindowDeactivated},
       {kEventClassWindow, kEventWindowGetClickActivation},
       {kEventClassWindow, kEventWindowGetClickModality},
       {kEventClassWindow, kEventWindowZoom},
       {kEventClassCommand, kEventCommandProcess},
       {kEventClassWindow, kEventWindowCursorChange},
       {kEventClassMouse, kEventMouseMoved}},
      [this](Event& event) { return WindowEventHandler(event); });
}

// Runs the window as a modal dialog and returns true if it was closed with OK. The window is gone
// on return, because DestroyCommon runs even when the loop was not entered, so another run needs a
// new window.
bool LWindow::_Run() {
  if (!IsWindowValid())
    return false;
  // Cleared so that the OK of an earlier run does not count for this one.
  result_ = false;
  // Hidden while InitCommon and InitDialog fill it; it is shown once the modal state is set up.
  ShowWindow(false);
  InstallWindowEventHandler();
  HandleAppEvent(platform::ui::kEventAppActivated, 0, 0);
  window_->Activate(true);
  // Only windows that also derive from LTimerHandler have timers to start, hence the cast at run
  // time.
  if (auto* timers = dynamic_cast<LTimerHandler*>(this))
    timers->TimerInit(*this);
  InitCommon();
  InitDialog();
  // InitDialog may have destroyed the window, in which case there is nothing to show.
  if (IsWindowValid()) {
    // A focus that InitDialog has set is kept; the first control gets it only when there is none.
    if (window_->GetFocus() == nullptr)
      SetFocusOnFirstControl();
    initialised_ = true;

    LModal modal;
    modal.Init(window_, GetParent(), false);
    window_->Show();
    window_->Select();
    EnableControls();
    SendRelayoutMessage(window_);
    // Close may already have been called during the initialisation; the hook is then skipped as
    // well.
    if (!closing_)
      CheckAndHandleWindowEvent(kLHookBeforeModalLoop);
    // The hook may have closed the window already; a loop entered now would never end.
    if (!closing_ && IsWindowValid())
      window_->RunAppModalLoop();
    // Ended while window_ still exists, since DestroyCommon disposes it next.
    modal.Destroy();
  }
  DestroyCommon();
  return result_;
}

// Records the answer, true for kLCommandOk alone, then ends the modal loop. The window itself is
// not destroyed here; _Run does that after the loop returns.
void LWindow::Close(int code) {
  result_ = code == kLCommandOk;
  // A window of the floating class keeps just the result: it is not marked as closing and no loop
  // is stopped. The class is asked, not the group that SetFloating changes.
  if (Window::IsValid(window_) && window_->GetClass() == platform::ui::kFloatingWindowClass)
    return;
  closing_ = true;
  if (Window::IsValid(window_))
    window_->QuitAppModalLoop();
}

void LWindow::Close() {
  // Set here as well because Close(int) returns before its own assignment for a floating-class
  // window.
  closing_ = true;
  Close(kLCommandCancel);
}

// Takes the window down in an order that matters: DestroyDialog runs while the controls still
// exist, the parent is looked up while the window still holds its property, and the event handler
// is removed before the window is disposed. The object itself stays alive, with null handles.
void LWindow::DestroyCommon() {
  EventTarget::RemoveHandler(appHandler_);
  appHandler_ = 0;
  if (IsWindowValid())
    ShowWindow(false);
  DestroyDialog();
  initialised_ = false;
  if (modal_ && topLevel_) {
    LWindow* parent = GetThisProperty(GetParentHandle());
    // ShowWindow(true) would show a hidden parent and expand a minimised one, so those are left as
    // they are.
    if (parent != nullptr && parent->IsWindowVisible() && !parent->IsWindowMinimized())
      parent->ShowWindow(true);
  }
  UninstallScreenEventHandler();
  LDiskEventListener::DeleteForWindow(*this);
  if (topLevel_) {
    // Removed before Dispose, so the window's closing events do not come back to this object.
    EventTarget::RemoveHandler(windowHandler_);
    windowHandler_ = 0;
    if (Window::IsValid(window_))
      window_->Dispose();
    window_ = nullptr;
    root_ = nullptr;
  } else {
    DestroyEmbeddedWindow();
  }
  // Reset last, so that a window created later on this object does not start out as closing.
  closing_ = false;
}

void LWindow::CmHelp() { DisplayHelpPage("index"); }

void LWindow::DisplayHelpPage(const char* page) {
  // Without a help service installed the request is dropped silently.
  if (auto open = LWindowServices::Current().openHelpPage)
    open(page, window_);
}

void LWindow::PopupBoxInfo(const char* text, const char* headline) {
  LAlert::DisplayOkInfo(window_, text, headline);
}

void LWindow::PopupBoxWarning(const char* text, const char* headline) {
  LAlert::DisplayOkWarning(window_, text, headline);
}

void LWindow::PopupBoxError(const char* text) { LAlert::DisplayOkError(window_, text, "Qumara"); }

// ---- Modality ----

void LWindow::SetModal() {
  // Remembered even without a window; DestroyCommon and IsWindowEnabled read it later.
  modal_ = true;
  if (!Window::IsValid(window_))
    return;
  window_->SetModality(platform::ui::WindowModality::kWindowModal, GetParentHandle());
  window_->SetActivationScope(platform::ui::ActivationScope::kAll);
  window_->SetGroup(platform::ui::kDocumentWindowClass);
}

void LWindow::SetModeless() {
  modal_ = false;
  if (!Window::IsValid(window_))
    return;
  window_->SetModality(platform::ui::WindowModality::kNone, nullptr);
  window_->SetActivationScope(platform::ui::ActivationScope::kAll);
  window_->SetGroup(platform::ui::kDocumentWindowClass);
}

void LWindow::SetFloating(bool floating) {
  modal_ = false;
  if (!Window::IsValid(window_))
    return;
  window_->SetModality(platform::ui::WindowModality::kNone, nullptr);
  window_->SetActivationScope(floating ? platform::ui::ActivationScope::kAll : platform::ui::ActivationScope::kIndependent);
  window_->SetGroup(platform::ui::kFloatingWindowClass);
}

// Asks the group, which can change during the window's life, and not the class it was created
// with.
bool LWindow::IsWindowFloating() {
  return Window::IsValid(window_) && window_->GetGroup() == platform::ui::kFloatingWindowClass;
}

bool LWindow::IsWindowAlwaysOnTop() {
  return Window::IsValid(window_) && window_->GetGroup() == platform::ui::kUtilityWindowClass;
}

void LWindow::SetWindowAlwaysOnTop(bool onTop) {
  if (Window::IsValid(window_))
    window_->SetGroup(onTop ? platform::ui::kUtilityWindowClass : window_->GetClass());
}

// ---- Visibility and state ----

void LWindow::ShowWindow(bool show) {
  if (!Window::IsValid(window_))
    return;
  if (!show) {
    window_->Hide();
    return;
  }
  // Expanded first, since a collapsed window would otherwise be shown and raised without its
  // content.
  if (window_->IsCollapsed())
    window_->Collapse(false);
  window_->Show();
  window_->BringToFront();
  EnableWindow(true);
}

// Enables the root view and activates the window, two states that IsWindowEnabled both checks.
void LWindow::EnableWindow(bool enable) {
  if (View::IsValid(root_))
    root_->SetEnabled(enable);
  if (Window::IsValid(window_))
    window_->Activate(enable);
}

bool LWindow::IsWindowEnabled() {
  if (!IsWindowValid() || !View::IsValid(root_) || !root_->IsEnabled())
    return false;
  // In the foreground the window must be active, or about to be through a click. In the background
  // activity says nothing, so a modal window is judged by the application and others by being the
  // frontmost non-floating window.
  if (LApplication::IsApplicationForeground())
    return window_->IsActive() || window_->IsActivatingForClick();
  if (modal_)
    return LApplication::IsModalWindowAvailable(window_);
  return Window::GetFrontNonFloatingWindow() == window_;
}

// Either handle is enough, so code that needs a particular one must still test that one, as the
// methods here do.
bool LWindow::IsWindowValid() { return Window::IsValid(window_) || View::IsValid(root_); }

bool LWindow::IsWindowVisible() { return Window::IsValid(window_) && window_->IsVisible(); }

bool LWindow::IsWindowMinimized() { return IsWindowMinimized(window_); }

// A hidden window counts as minimised too. A false answer therefore means that the window is valid
// and visible, or not valid at all.
bool LWindow::IsWindowMinimized(WindowRef window) {
  if (!Window::IsValid(window))
    return false;
  // The collapsed state is asked only of windows that have a collapse box.
  return !window->IsVisible() ||
         ((window->GetAttributes() & platform::ui::kWindowCollapseBoxAttribute) != 0 && window->IsCollapsed());
}

bool LWindow::IsWindowMaximized() { return IsWindowMaximized(window_); }

bool LWindow::IsWindowMaximized(WindowRef window) {
  // A window without the full zoom attribute is not reported as maximised, whatever its size.
  return Window::IsValid(window) && (window->GetAttributes() & platform::ui::kWindowFullZoomAttribute) != 0 &&
         window->IsZoomed();
}

// Only undoes a minimise; the zoom state is left alone.
void LWindow::SizeWindowMaximize() {
  if (Window::IsValid(window_) && (window_->GetAttributes() & platform::ui::kWindowCollapseBoxAttribute) != 0 &&
      window_->IsCollapsed())
    window_->Collapse(false);
}

void LWindow::SizeWindowMinimize() {
  if (Window::IsValid(window_) && (window_->GetAttributes() & platform::ui::kWindowCollapseBoxAttribute) != 0)
    window_->Collapse(true);
}

void LWindow::RedrawWindow() { RedrawWindow(window_); }

void LWindow::RedrawWindow(WindowRef window) {
  if (!Window::IsValid(window))
    return;
  // Marks the content view first, then redraws the root of the object tagged on the window, if
  // there is one.
  window->GetContentView()->SetNeedsDisplay();
  if (LWindow* object = GetThisProperty(window); object != nullptr && View::IsValid(object->root_))
    _RedrawControl(object->root_);
}

// Sheets are not used on the systems this program targets.
bool LWindow::CanHostASheet() { return false; }

void LWindow::_SetWindowTop(WindowRef window) {
  if (!Window::IsValid(window))
    return;
  // With an object, ShowWindow also expands and enables the window; a window without one is just
  // shown and raised.
  if (LWindow* object = GetThisProperty(window)) {
    object->ShowWindow(true);
  } else {
    window->Show();
    window->BringToFront();
  }
}

void LWindow::SetFocus(WindowRef window) {
  if (!Window::IsValid(window))
    return;
  // Selects the window but leaves no control focused.
  window->Select();
  window->ClearFocus();
}

void LWindow::SetFocus(int id) { _SetFocus(FindControlHandle(id)); }

void LWindow::SetFocusOnFirstControl() {
  if (!Window::IsValid(window_))
    return;
  // Cleared first, so that the advance starts from no focus and lands on the first control instead
  // of the one after the current.
  window_->ClearFocus();
  window_->AdvanceFocus();
}

void LWindow::_SetFocus(ControlRef control) {
  if (!View::IsValid(control))
    return;
  // Uses the control's own window, not window_, so the control need not belong to this object. The
  // old focus is dropped before the new one is set.
  control->GetWindow()->ClearFocus();
  control->GetWindow()->SetFocus(control);
}

ControlRef LWindow::GetFocus() { return Window::IsValid(window_) ? window_->GetFocus() : nullptr; }

void LWindow::OnClosing() {
  if (Window::IsValid(window_) && !window_->IsActive())
    EnableWindow(true);
}

// ---- Caption ----

void LWindow::SetCaption(const char* text) {
  // An embedded object must not rename the window, which is its host's; it changes just its own
  // caption_.
  if (topLevel_ && Window::IsValid(window_))
    window_->SetTitle(text != nullptr ? text : "");
  // The copy is limited to the buffer's size, so caption_ may be shorter than the title the window
  // shows. A null text becomes an empty caption.
  LCopyTextCut(caption_.GetBuffer(), LStringShortTemplate<char>::kSize, text != nullptr ? text : "");
}

void LWindow::SetCaption(WindowRef window, const char* text) {
  if (!Window::IsValid(window))
    return;
  window->SetTitle(text != nullptr ? text : "");
  // Keeps the object's copy in step with the title; a window without an object has no copy to
  // update.
  if (LWindow* object = GetThisProperty(window))
    LCopyTextCut(object->caption_.GetBuffer(), LStringShortTemplate<char>::kSize, text != nullptr ? text : "");
}

void LWindow::GetCaption(char* buffer, int size) { GetCaption(window_, buffer, size); }

// Reads the window's real title, not caption_, and gives an empty string for an invalid window.
void LWindow::GetCaption(WindowRef window, char* buffer, int size) {
  LCopyTextCut(buffer, size, Window::IsValid(window) ? window->GetTitle() : std::string());
}

// Refreshes caption_ from the window's title. An embedded object takes a fixed name, as the title
// is its host's, and a top-level one without a valid window keeps the caption it has.
void LWindow::InitCaption() {
  if (!topLevel_)
    caption_.sprintf("%s", "LEmbeddedWindow");
  else if (Window::IsValid(window_))
    LCopyTextCut(caption_.GetBuffer(), LStringShortTemplate<char>::kSize, window_->GetTitle());
}
