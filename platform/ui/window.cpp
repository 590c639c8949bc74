/*
 * Implements Window on top of a Qt widget, NativeWindow. Calls on Window change the widget, and
 * Qt's events on the widget come back through NativeWindow as window events for the program's
 * handlers. A registry of live windows, ordered front to back, backs IsValid() and the
 * front-window queries. Handlers run synchronously and may dispose of the window, so code that
 * goes on after sending an event checks IsValid() first. Create() makes a window and Dispose()
 * ends it, deleting the object.
 */
#include "platform/ui/window.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/ui/native_widgets.h"
#include "platform/ui/view.h"

namespace platform::ui {
namespace {

// Both members hold the same windows: live answers whether a pointer is still good, order says
// which window is in front. The constructor and destructor keep them in step.
struct WindowRegistry {
  std::unordered_set<const Window*> live;
  std::vector<Window*> order;  // front first
};

WindowRegistry& Windows() {
  // Allocated and never deleted, so it stays usable for windows that go while the program is
  // shutting down.
  static WindowRegistry& registry = *new WindowRegistry;
  return registry;
}

// The others keep their order: with A, B, C, moving C gives C, A, B. A window not in the list
// changes nothing.
void MoveToFront(Window* window) {
  auto& order = Windows().order;
  auto it = std::find(order.begin(), order.end(), window);
  if (it != order.end())
    std::rotate(order.begin(), it, it + 1);
}

// Built in three layers: the class picks the window type, the group may override it, and the
// attributes add hints. The order matters, because the group step replaces the type the class has
// chosen.
Qt::WindowFlags FlagsFor(WindowClass windowClass, WindowClass group, uint32_t attributes) {
  Qt::WindowFlags flags;
  switch (windowClass) {
    case kFloatingWindowClass:
    case kUtilityWindowClass:
      flags = Qt::Tool;
      break;
    case kHelpWindowClass:
      // Shown over the active window, never activated itself.
      flags = Qt::ToolTip | Qt::FramelessWindowHint;
      break;
    case kPlainWindowClass:
      flags = Qt::Tool | Qt::FramelessWindowHint;
      break;
    case kAlertWindowClass:
    case kMovableAlertWindowClass:
    case kModalWindowClass:
    case kMovableModalWindowClass:
    case kSheetWindowClass:
      flags = Qt::Dialog;
      break;
    default:
      flags = Qt::Window;
      break;
  }
  // Just the type bits are exchanged and the hints stay: an alert class in the floating group
  // turns from Qt::Dialog to Qt::Tool.
  if (group == kFloatingWindowClass)
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
  if (group == kUtilityWindowClass)
    flags |= Qt::WindowStaysOnTopHint;
  if ((attributes & kWindowNoTitleBarAttribute) != 0)
    flags |= Qt::FramelessWindowHint;
  if ((attributes & kWindowNoShadowAttribute) != 0)
    flags |= Qt::NoDropShadowWindowHint;
  if ((attributes & kWindowNoActivatesAttribute) != 0)
    flags |= Qt::WindowDoesNotAcceptFocus;
  // The customize hint turns off Qt's default title bar buttons, so a window gets just the boxes
  // its attributes ask for below.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((attributes & kWindowCloseBoxAttribute) != 0)
    flags |= Qt::WindowCloseButtonHint;
  if ((attributes & kWindowCollapseBoxAttribute) != 0)
    flags |= Qt::WindowMinimizeButtonHint;
  if ((attributes & kWindowFullZoomAttribute) != 0)
    flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The handlers run before this returns, and one of them may dispose of the window. Check
// Window::IsValid() before using the pointer again.
void SendWindowEvent(Window* window, uint32_t kind) {
  Event event(kEventClassWindow, kind);
  event.SetPointer(kEventParamDirectObject, kTypeWindow, window);
  window->Send(event);
}

}  // namespace

NativeWindow::NativeWindow(Window* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {}

// Turns Qt's events into window events, and sends them before the base class handles the event. A
// handler of kEventWindowBoundsChanged therefore runs before resizeEvent() has laid out the
// content view for the new size.
bool NativeWindow::event(QEvent* event) {
  Window* window = owner_;
  // Cleared even while muted and before any handler runs, so IsActivatingForClick() is already
  // false in the activation handlers.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    activationPending = false;
  if (window != nullptr && !muted) {
    switch (event->type()) {
      case QEvent::WindowActivate:
        MoveToFront(window);
        SendWindowEvent(window, kEventWindowActivated);
        // A handler of the first event may have disposed of the window, and the second must not go
        // to it then.
        if (Window::IsValid(window))
          SendWindowEvent(window, kEventWindowFocusAcquired);
        break;
      case QEvent::WindowDeactivate:
        SendWindowEvent(window, kEventWindowDeactivated);
        if (Window::IsValid(window))
          SendWindowEvent(window, kEventWindowFocusRelinquished);
        break;
      case QEvent::Show:
        SendWindowEvent(window, kEventWindowShown);
        break;
      case QEvent::WindowStateChange: {
        bool wasCollapsed = (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
        // Qt sends this for every change of state. Comparing the old minimized bit with the
        // present one leaves out the others, such as maximizing.
        if (wasCollapsed != isMinimized())
          SendWindowEvent(window, isMinimized() ? kEventWindowCollapsing : kEventWindowExpanding);
        break;
      }
      case QEvent::Move:
      case QEvent::Resize:
        SendWindowEvent(window, kEventWindowBoundsChanged);
        break;
      default:
        break;
    }
    // If a handler disposed of the window, the widget is just waiting for its deferred deletion,
    // and the base class has nothing left to do for it.
    if (!Window::IsValid(window))
      return true;
  }
  return QWidget::event(event);
}

// The close box asks the window; only when nobody answers does the window just hide.
void NativeWindow::closeEvent(QCloseEvent* event) {
  // Refused first, so Qt does not close the widget itself on any path. What happens is up to the
  // handler, or to Hide() below.
  event->ignore();
  Window* window = owner_;
  if (window == nullptr || muted)
    return;
  Event close(kEventClassWindow, kEventWindowClose);
  close.SetPointer(kEventParamDirectObject, kTypeWindow, window);
  // A handler may dispose of the window and still report the event as not handled, hence the
  // second test.
  if (window->Send(close) == EventStatus::kNotHandled && Window::IsValid(window))
    window->Hide();
}

// A plain Return presses the default button and a plain Escape the cancel button. Any other key,
// and a button that is missing, hidden or disabled, goes to Qt's normal handling.
void NativeWindow::keyPressEvent(QKeyEvent* event) {
  Window* window = owner_;
  View* button = nullptr;
  if (window != nullptr && event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      button = window->GetDefaultButton();
    else if (event->key() == Qt::Key_Escape)
      button = window->GetCancelButton();
  }
  auto* pressable = button != nullptr ? qobject_cast<QAbstractButton*>(NativeWidget(button)) : nullptr;
  // isVisibleTo() also covers a button inside a hidden parent, which cannot be seen though it is
  // not hidden itself.
  if (pressable == nullptr || !pressable->isVisibleTo(this) || !pressable->isEnabled()) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // Comes last, because the click may run a handler that disposes of the window.
  pressable->click();
}

void NativeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (owner_ == nullptr)
    return;
  // The strips take the top of the widget and the content view the rest: with 300 pixels of height
  // and strips of 30, it starts at 30 and is 270 high.
  int bar = owner_->GetNative().ToolbarHeight();
  owner_->GetNative().PlaceStrips(width());
  if (owner_->GetContentView() != nullptr)
    NativeWidget(owner_->GetContentView())->setGeometry(0, bar, width(), height() - bar);
}

Window::Window(WindowClass windowClass, uint32_t attributes) : native_(std::make_unique<Native>()) {
  native_->windowClass = windowClass;
  native_->group = windowClass == kUtilityWindowClass ? kUtilityWindowClass : windowClass;
  native_->attributes = attributes;
  native_->widget = new NativeWindow(this, FlagsFor(windowClass, native_->group, attributes));
  // A window manager gives a new window the focus unless it is told the window does not want it.
  if ((attributes & kWindowNoActivatesAttribute) != 0)
    native_->widget->setAttribute(Qt::WA_ShowWithoutActivating);
  Windows().live.insert(this);
  // A new window counts as the front one before it is shown; the front-window queries skip it
  // while it is invisible.
  Windows().order.insert(Windows().order.begin(), this);
}

Window::~Window() {
  Windows().live.erase(this);
  std::erase(Windows().order, this);
}

// Returns null without a QApplication, since Qt cannot make widgets before there is one. The
// caller gets a plain pointer and ends the window with Dispose(), not with delete.
Window* Window::Create(WindowClass windowClass, uint32_t attributes, const Rect& contentBounds) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return nullptr;
  InstallInputFilter();
  auto* window = new Window(windowClass, attributes);
  // The content view has to exist before SetContentBounds(), which gives it its place in the
  // widget.
  window->native_->content = new View(nullptr, window, kViewKindContent, {0, 0, contentBounds.width, contentBounds.height});
  window->SetContentBounds(contentBounds);
  return window;
}

// Looks up the address without reading through it, so a pointer to a window already deleted may be
// passed.
bool Window::IsValid(const Window* window) { return window != nullptr && Windows().live.count(window) != 0; }

// Deletes the object, so the caller must not touch the window afterwards. A null content view
// marks a disposal under way, and a repeated call then returns at once.
void Window::Dispose() {
  if (!IsValid(this) || native_->content == nullptr)
    return;
  // A caller waiting in RunAppModalLoop() would otherwise go on waiting for a window that no
  // longer exists.
  QuitAppModalLoop();
  SendWindowEvent(this, kEventWindowClosed);
  // A handler of the closed event may itself have called Dispose() and finished the job.
  if (!IsValid(this) || native_->content == nullptr)
    return;
  View* content = native_->content;
  native_->content = nullptr;  // from here on the content view may go
  content->Dispose();
  NativeWindow* widget = native_->widget;
  widget->Detach();
  widget->hide();
  // Deferred, because Dispose() may have been called from inside one of this widget's own event
  // functions, which still has to return.
  widget->deleteLater();
  delete this;
}

Window* Window::GetFrontWindow() {
  for (Window* window : Windows().order) {
    if (window->IsVisible())
      return window;
  }
  return nullptr;
}

// The group decides, not the class: a document window put into the floating group is skipped.
Window* Window::GetFrontNonFloatingWindow() {
  for (Window* window : Windows().order) {
    if (window->IsVisible() && window->native_->group != kFloatingWindowClass)
      return window;
  }
  return nullptr;
}

void Window::CollapseAllWindows() {
  // Works on a copy, as collapsing can run handlers that reorder the list or dispose of windows.
  // The copy may then hold dead pointers, hence the check on each.
  std::vector<Window*> order = Windows().order;
  for (Window* window : order) {
    if (IsValid(window) && window->IsVisible())
      window->Collapse(true);
  }
}

Window* Window::GetUserFocusWindow() {
  // The active window may be a plain Qt one, such as a dialog, that belongs to no Window. The cast
  // then gives null and so does the method.
  auto* widget = dynamic_cast<NativeWindow*>(QApplication::activeWindow());
  return widget != nullptr ? widget->owner() : nullptr;
}

// What neither the window nor its handlers take goes on to the application.
EventTarget* Window::PropagationParent() const { return &ApplicationEventTarget(); }

View* Window::GetContentView() const { return native_->content; }
WindowClass Window::GetClass() const { return native_->windowClass; }

// The group stays as it was, so a window in the floating group remains a tool window whatever its
// new class.
void Window::SetClass(WindowClass windowClass) {
  native_->windowClass = windowClass;
  ApplyFlags();
}
uint32_t Window::GetAttributes() const { return native_->attributes; }

void Window::ChangeAttributes(uint32_t add, uint32_t remove) {
  // Adding comes first, so an attribute named in both arguments ends up removed.
  native_->attributes = (native_->attributes | add) & ~remove;
  ApplyFlags();
  // Whether the window is resizable may have changed, and the size limits are set there.
  SetContentBounds(GetContentBounds());
}

void Window::ApplyFlags() {
  NativeWindow* widget = native_->widget;
  Qt::WindowFlags flags = FlagsFor(native_->windowClass, native_->group, native_->attributes);
  // Setting even the same flags again could make the window flicker, so nothing is done when they
  // are equal.
  if (flags == widget->windowFlags())
    return;
  // Qt hides a window whose flags change; that is no hide or show the program should see.
  QRect bounds = widget->geometry();
  bool visible = widget->isVisible();
  bool active = widget->isActiveWindow();
  // While muted, event() passes nothing on to the program and closeEvent() does nothing. It covers
  // the whole hide, change and show below and ends with the last line.
  widget->muted = true;
  widget->setWindowFlags(flags);
  widget->setGeometry(bounds);
  // New flags may give the widget a new native window, which knows no owner yet.
  ApplyOwner();
  if (visible) {
    // Shown again as it was: a window in the background does not take the focus.
    bool quiet = widget->testAttribute(Qt::WA_ShowWithoutActivating);
    // Borrowed for this one show() and then put back, since the attribute also carries a lasting
    // choice made by the constructor or SetActivationScope().
    widget->setAttribute(Qt::WA_ShowWithoutActivating, !active);
    widget->show();
    widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    if (active) {
      widget->activateWindow();
      // Qt's focus window was this one all along, so no activation comes back: without
      // this the application would have no active window and the keys no target.
      if (!widget->isActiveWindow())
        QApplication::setActiveWindow(widget);
    }
  }
  widget->muted = false;
}

void Window::SetGroup(WindowClass group) {
  native_->group = group;
  ApplyFlags();
}

WindowClass Window::GetGroup() const { return native_->group; }

// Both values are just stored here. GetModalParent() checks the parent at each call, so one
// disposed of since reads as null.
void Window::SetModality(WindowModality modality, Window* parent) {
  native_->modality = modality;
  native_->modalParent = parent;
}

WindowModality Window::GetModality() const { return native_->modality; }
Window* Window::GetModalParent() const { return IsValid(native_->modalParent) ? native_->modalParent : nullptr; }
// A window of its own scope does not take the activation from the others by showing.
void Window::SetActivationScope(ActivationScope scope) {
  native_->scope = scope;
  native_->widget->setAttribute(Qt::WA_ShowWithoutActivating, scope == ActivationScope::kIndependent);
}
ActivationScope Window::GetActivationScope() const { return native_->scope; }

void Window::SetOwner(Window* owner) {
  // A window cannot own itself; passing it means no owner.
  native_->owner = owner != this ? owner : nullptr;
  ApplyOwner();
}

Window* Window::GetOwner() const { return IsValid(native_->owner) ? native_->owner : nullptr; }

// The owner is the native window's transient parent, which Qt forgets by itself when the
// owner's native window goes.
void Window::ApplyOwner() {
  Window* owner = GetOwner();
  NativeWindow* widget = native_->widget;
  // Without an owner and without a native window there is no old link to undo, so none is created
  // just for this.
  if (owner == nullptr && widget->windowHandle() == nullptr)
    return;
  // Asking for the id makes Qt create the native window, without which windowHandle() is null. The
  // owner needs the same below.
  widget->winId();
  QWindow* parent = nullptr;
  if (owner != nullptr) {
    owner->native_->widget->winId();
    parent = owner->native_->widget->windowHandle();
  }
  if (widget->windowHandle() != nullptr && widget->windowHandle()->transientParent() != parent)
    widget->windowHandle()->setTransientParent(parent);
}

void Window::SetTitle(const std::string& title) { native_->widget->setWindowTitle(QString::fromStdString(title)); }
std::string Window::GetTitle() const { return native_->widget->windowTitle().toStdString(); }
// Qt shows the mark only where the title holds its placeholder; a title without one has no mark.
void Window::SetModified(bool modified) {
  QString title = native_->widget->windowTitle();
  // Added once at most: "Report" becomes "Report[*]", and the next call finds the mark's place
  // already there.
  if (!title.contains(QStringLiteral("[*]")))
    native_->widget->setWindowTitle(title + QStringLiteral("[*]"));
  native_->widget->setWindowModified(modified);
}
bool Window::IsModified() const { return native_->widget->isWindowModified(); }

// Sends the showing event first, while the window is still hidden; the shown event follows from
// NativeWindow::event(). A window already visible sends nothing.
void Window::Show() {
  if (IsVisible())
    return;
  SendWindowEvent(this, kEventWindowShowing);
  if (!IsValid(this))
    return;
  // Done before show(), so the native window has its transient parent by the time it appears.
  ApplyOwner();
  native_->widget->show();
}

void Window::Hide() {
  if (!IsVisible())
    return;
  SendWindowEvent(this, kEventWindowHiding);
  if (IsValid(this))
    native_->widget->hide();
}

bool Window::IsVisible() const { return native_->widget->isVisible(); }

void Window::BringToFront() {
  // Raising alone brings no activation event, so the registry's order has to be changed here.
  MoveToFront(this);
  native_->widget->raise();
}

void Window::Select() {
  BringToFront();
  Activate(true);
}

// Asking for false does nothing, and neither does a hidden window or one with
// kWindowNoActivatesAttribute.
void Window::Activate(bool active) {
  // Qt deactivates a window only by activating another one.
  if (active && IsVisible() && (native_->attributes & kWindowNoActivatesAttribute) == 0)
    native_->widget->activateWindow();
}

bool Window::IsActive() const { return native_->widget->isActiveWindow(); }

bool Window::IsActivatingForClick() const { return native_->widget->activationPending; }

// Touches just the minimized bit, so a maximized window is still maximized when it is expanded
// again.
void Window::Collapse(bool collapsed) {
  Qt::WindowStates state = native_->widget->windowState();
  native_->widget->setWindowState(collapsed ? state | Qt::WindowMinimized : state & ~Qt::WindowMinimized);
}

bool Window::IsCollapsed() const { return native_->widget->isMinimized(); }

// The program is asked first. A handler that returns kHandled has done its own zoom, and Qt's
// maximizing is left out.
void Window::Zoom(bool toStandardState) {
  Event zoom(kEventClassWindow, kEventWindowZoom);
  zoom.SetPointer(kEventParamDirectObject, kTypeWindow, this);
  if (Send(zoom) == EventStatus::kHandled || !IsValid(this))
    return;
  Qt::WindowStates state = native_->widget->windowState();
  native_->widget->setWindowState(toStandardState ? state | Qt::WindowMaximized : state & ~Qt::WindowMaximized);
}

bool Window::IsZoomed() const { return native_->widget->isMaximized(); }

Rect Window::GetStructureBounds() const { return ToRect(native_->widget->frameGeometry()); }
// The widget's area without the strips: a widget at (100, 100) of 400 by 300 with strips of 30
// gives (100, 130), 400 by 270.
Rect Window::GetContentBounds() const {
  Rect bounds = ToRect(native_->widget->geometry());
  int bar = native_->ToolbarHeight();
  return {bounds.x, bounds.y + bar, bounds.width, bounds.height - bar};
}

// The reverse of GetContentBounds(): the strips are added on top of the wanted content. The limits
// are set before the geometry, because Qt fits a new geometry into the limits in force.
void Window::SetContentBounds(const Rect& bounds) {
  NativeWindow* widget = native_->widget;
  int bar = native_->ToolbarHeight();
  int width = std::max(0, bounds.width);
  int height = std::max(0, bounds.height);
  if ((native_->attributes & kWindowResizableAttribute) != 0) {
    width = std::max(width, native_->minimumWidth);
    height = std::max(height, native_->minimumHeight);
    widget->setMinimumSize(native_->minimumWidth, native_->minimumHeight + bar);
    // Lifts the limit that setFixedSize() leaves behind if the window was not resizable before.
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // The minimum content size is not applied here; a window of fixed size gets exactly the size
    // asked for, though not below 0.
    widget->setFixedSize(width, height + bar);
  }
  widget->setGeometry(bounds.x, bounds.y - bar, width, height + bar);
  // A hidden widget hears of its new size only when shown; the content view must now.
  native_->PlaceStrips(width);
  if (native_->content != nullptr)
    NativeWidget(native_->content)->setGeometry(0, bar, width, height);
}

void Window::SetFullScreen(bool on) {
  if (on)
    native_->widget->showFullScreen();
  else
    native_->widget->showNormal();
}

bool Window::IsFullScreen() const { return native_->widget->isFullScreen(); }

// Measures the present margins and takes them off the wanted frame. With a frame of (100, 100,
// 410, 340) and content of (105, 130, 400, 305) they are 5, 30, 5 and 5, so a wanted (0, 0, 300,
// 200) gives content of (5, 30, 290, 165).
void Window::SetStructureBounds(const Rect& bounds) {
  Rect frame = GetStructureBounds();
  Rect content = GetContentBounds();
  int left = content.x - frame.x;
  int top = content.y - frame.y;
  int right = frame.x + frame.width - (content.x + content.width);
  int bottom = frame.y + frame.height - (content.y + content.height);
  SetContentBounds({bounds.x + left, bounds.y + top, bounds.width - left - right, bounds.height - top - bottom});
}

// The distance from the top of the frame to the content, so the strips are counted in.
int Window::GetTitleBarHeight() const { return GetContentBounds().y - GetStructureBounds().y; }
int Window::GetStripsHeight() const { return native_->ToolbarHeight(); }

void Window::SetMinimumContentSize(int width, int height) {
  native_->minimumWidth = std::max(0, width);
  native_->minimumHeight = std::max(0, height);
  // Applies the new minimum at once: a resizable window smaller than it grows.
  SetContentBounds(GetContentBounds());
}

void Window::GetMinimumContentSize(int& width, int& height) const {
  width = native_->minimumWidth;
  height = native_->minimumHeight;
}

// Moves the window into the screen's usable area, which leaves out panels and docks, and shrinks
// it first if allowed.
void Window::ConstrainToScreen(bool allowResize) {
  QScreen* screen = native_->widget->screen();
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  Rect area = ToRect(screen->availableGeometry());
  Rect frame = GetStructureBounds();
  if (allowResize) {
    frame.width = std::min(frame.width, area.width);
    frame.height = std::min(frame.height, area.height);
  }
  // With an area from 0 to 1000, a frame 300 wide at 900 moves to 700. One 1200 wide gives -200
  // first and then 0: when it does not fit, the left edge wins, and below likewise the top.
  frame.x = std::max(area.x, std::min(frame.x, area.x + area.width - frame.width));
  frame.y = std::max(area.y, std::min(frame.y, area.y + area.height - frame.height));
  if (frame != GetStructureBounds())
    SetStructureBounds(frame);
}

// The parent may be null or already disposed of; the primary screen takes its place then. A parent
// at x 100 and 400 wide puts a window 300 wide at 100 + 50 = 150.
void Window::CenterOn(const Window* parent) {
  Rect around;
  if (IsValid(parent)) {
    around = parent->GetStructureBounds();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    around = ToRect(screen->availableGeometry());
  }
  Rect frame = GetStructureBounds();
  frame.x = around.x + (around.width - frame.width) / 2;
  frame.y = around.y + (around.height - frame.height) / 2;
  SetStructureBounds(frame);
  // Centering on a parent near the screen's edge can push the window out, so it is moved back
  // without changing its size.
  ConstrainToScreen(false);
}

double Window::GetBackingScaleFactor() const { return native_->widget->devicePixelRatioF(); }

void Window::SetFocus(View* view) {
  // A view of another window is ignored, so the focus cannot leave this window by mistake.
  if (View::IsValid(view) && view->GetWindow() == this)
    NativeWidget(view)->setFocus(Qt::OtherFocusReason);
}

View* Window::GetFocus() const {
  // The focus may sit in an inner widget that has no View of its own, so the search climbs to the
  // nearest parent that has one and stops at the window.
  for (QWidget* widget = native_->widget->focusWidget(); widget != nullptr && widget != native_->widget;
       widget = widget->parentWidget()) {
    if (View* view = ViewOfWidget(widget))
      return view;
  }
  return nullptr;
}

void Window::ClearFocus() {
  if (QWidget* focus = native_->widget->focusWidget())
    focus->clearFocus();
}

void Window::AdvanceFocus() {
  NativeWindow* top = native_->widget;
  QWidget* start = top->focusWidget() != nullptr ? top->focusWidget() : NativeWidget(native_->content);
  // Qt's focus chain is a ring, so coming back to the start means that nothing else can take the
  // focus, and it stays where it is.
  for (QWidget* widget = start->nextInFocusChain(); widget != start; widget = widget->nextInFocusChain()) {
    // The chain can hold widgets that Tab would pass over; the same conditions are applied here.
    if (widget->window() == top && (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled() &&
        widget->isVisibleTo(top)) {
      widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void Window::SetDefaultButton(View* button) {
  View* old = GetDefaultButton();
  // Taken from the old button first, so two buttons do not look like the default at once.
  if (old != nullptr && old != button)
    old->SetDefaultLook(false);
  // Null, a dead view or a view of another window clears the default button. The getter checks
  // again, as the button may go later.
  native_->defaultButton = View::IsValid(button) && button->GetWindow() == this ? button : nullptr;
  if (native_->defaultButton != nullptr)
    native_->defaultButton->SetDefaultLook(true);
}

View* Window::GetDefaultButton() const {
  return View::IsValid(native_->defaultButton) ? native_->defaultButton : nullptr;
}

void Window::SetCancelButton(View* button) {
  native_->cancelButton = View::IsValid(button) && button->GetWindow() == this ? button : nullptr;
}

View* Window::GetCancelButton() const { return View::IsValid(native_->cancelButton) ? native_->cancelButton : nullptr; }

void Window::RunAppModalLoop() {
  if (native_->modalLoop)
    return;
  // The loop lives on this call's stack and modalLoop is a guarded pointer, which turns null by
  // itself when the loop goes. IsAppModalLoopRunning() relies on that, and a second call during
  // the loop returns at once.
  QEventLoop loop;
  native_->modalLoop = &loop;
  loop.exec();
  // Nothing of the window is touched after the loop: it may have been disposed of in it.
}

// Only asks the loop to end; RunAppModalLoop() returns once control is back in the loop.
void Window::QuitAppModalLoop() {
  if (native_->modalLoop)
    native_->modalLoop->quit();
}

bool Window::IsAppModalLoopRunning() const { return !native_->modalLoop.isNull(); }

void Window::SetMouseTracking(bool on) { native_->widget->setMouseTracking(on); }

// Values outside the range are brought to its ends: 1.5 becomes 1.0.
void Window::SetOpacity(double opacity) { native_->widget->setWindowOpacity(std::clamp(opacity, 0.0, 1.0)); }

double Window::GetOpacity() const { return native_->widget->windowOpacity(); }

// Returns at once. The fade runs from the event loop, and the window stays valid until it ends.
void Window::FadeOutAndDispose(int milliseconds) {
  NativeWindow* widget = native_->widget;
  // Clicks pass through the fading window to whatever lies below.
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* fade = new QPropertyAnimation(widget, "windowOpacity", widget);
  // A duration of zero or less becomes 1 ms.
  fade->setDuration(std::max(milliseconds, 1));
  fade->setStartValue(widget->windowOpacity());
  fade->setEndValue(0.0);
  // The window may be disposed of while it fades, so this is checked against the registry before
  // use. The widget is both the context of the connection and the parent of the animation, so
  // neither outlives it.
  QObject::connect(fade, &QPropertyAnimation::finished, widget, [this] {
    if (IsValid(this))
      Dispose();
  });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Window::SaveImage(const std::string& path) const {
  // The picture holds the strips and the content but not the frame, and the result is false when
  // it cannot be written.
  return native_->widget->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::ui
