// Turns the application's input into the window stand-in's events: before a mouse press
// reaches a window, the window is asked whether a modal window blocks the press and whether
// the press activates it; mouse buttons, moves and the wheel are told to the window, which
// may take them; keys go to the focused view as raw key and text-input events; focus
// changes of views and activation of the application are reported.
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <memory>

#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/key_events.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

constexpr uint32_t kEventParamDefaultDelivery = FourCharCode("kdfl");

// The view under the mouse at the last mouse event.
View* gViewUnderMouse = nullptr;

// Set while a key goes to its widget on a handler's request: the filter lets it pass.
bool gDeliveringKey = false;

// The key as it would have reached the widget, kept for a handler's default handling.
struct KeyDelivery {
  QPointer<QWidget> target;
  std::unique_ptr<QKeyEvent> key;
  bool done = false;
  EventStatus result = EventStatus::kNotHandled;
};

Window* WindowOfWidget(QWidget* widget) {
  auto* top = dynamic_cast<NativeWindow*>(widget->window());
  return top != nullptr && !top->muted ? top->owner() : nullptr;
}

void SetKeyParameters(Event& event, const QKeyEvent* key) {
  uint32_t modifiers = MacModifiersForQt(int(key->modifiers()));
  QString text = key->text();
  char32_t typed = text.isEmpty() ? 0 : text.toUcs4().value(0);
  // The key's place on the keyboard names it, whatever the layout makes it type.
  uint32_t code = MacKeyCodeForScanCode(key->nativeScanCode());
  if (code == kUnknownKeyCode)
    code = MacKeyCodeForQtKey(key->key(), (key->modifiers() & Qt::KeypadModifier) != 0);
  event.SetParameter(kEventParamKeyCode, kTypeUInt32, code);
  event.SetParameter(kEventParamKeyModifiers, kTypeUInt32, modifiers);
  event.SetParameter(kEventParamKeyUnicode, kTypeUInt32, MacCharacterForKey(key->key(), modifiers, typed));
}

uint32_t MacButtonsForQt(Qt::MouseButtons buttons) {
  uint32_t bits = 0;
  if ((buttons & Qt::LeftButton) != 0)
    bits |= kMouseButtonLeftBit;
  if ((buttons & Qt::RightButton) != 0)
    bits |= kMouseButtonRightBit;
  if ((buttons & Qt::MiddleButton) != 0)
    bits |= kMouseButtonMiddleBit;
  return bits;
}

int MacButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 3;
    default:
      return 1;
  }
}

// A wheel turn in whole notches (Qt's 120 each); a part of one counts as one.
int Notches(int angle) {
  if (angle == 0)
    return 0;
  int notches = angle / 120;
  return notches != 0 ? notches : (angle > 0 ? 1 : -1);
}

// The point in the content view, where views' origins are counted from: below the menu bar
// and the toolbar strip when the window has them.
Point InContent(Window* window, QPoint global) {
  View* content = window->GetContentView();
  QWidget* widget = content != nullptr ? NativeWidget(content) : NativeWidget(window);
  QPoint local = widget->mapFromGlobal(global);
  return {local.x(), local.y()};
}

// The view under the window point: the deepest one shown there, the content view over none.
View* ViewUnder(Window* window, QPoint local) {
  QWidget* top = NativeWidget(window);
  QWidget* child = top->childAt(local);
  View* view = child != nullptr ? ViewAtOrAbove(child) : nullptr;
  return view != nullptr ? view : window->GetContentView();
}

class InputFilter : public QObject {
public:
  explicit InputFilter(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWidgetType())
      return false;
    auto* widget = static_cast<QWidget*>(object);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (FilterPress(widget, static_cast<QInputEvent*>(event)))
          return true;
        return FilterMouse(widget, static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return FilterMouse(widget, static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return FilterWheel(widget, static_cast<QWheelEvent*>(event));
      case QEvent::ShortcutOverride:
        // Qt asks this before every new key press, never before one passed on to a parent:
        // what follows is a new key, wherever it lies in memory.
        lastKey_ = LastInput();
        return false;
      case QEvent::KeyPress:
        return FilterKey(widget, static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease:
        return FilterKeyRelease(widget, static_cast<QKeyEvent*>(event));
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        ReportFocus(widget, static_cast<QFocusEvent*>(event));
        return false;
      default:
        return false;
    }
  }

private:
  // Returns true when the press must not reach the widget.
  bool FilterPress(QWidget* widget, QInputEvent* press) {
    auto* top = dynamic_cast<NativeWindow*>(widget->window());
    Window* window = top != nullptr ? top->owner() : nullptr;
    if (window == nullptr || top->muted)
      return false;
    // A press that no widget takes goes on to the parents: ask once per press.
    if (window == lastWindow_ && press->timestamp() == lastTimestamp_ && press->type() == lastType_)
      return false;
    lastWindow_ = window;
    lastTimestamp_ = press->timestamp();
    lastType_ = press->type();

    Event modality(kEventClassWindow, kEventWindowGetClickModality);
    modality.SetPointer(kEventParamDirectObject, kTypeWindow, window);
    modality.SetParameter(kEventParamModalClickResult, kTypeUInt32, 0);
    window->Send(modality);
    intptr_t modal = 0;
    modality.GetParameter(kEventParamModalClickResult, kTypeUInt32, &modal);
    if ((modal & kModalClickIsModal) != 0) {
      Window* blocker = modality.GetPointer<Window>(kEventParamModalWindow, kTypeWindow);
      if (Window::IsValid(blocker))
        blocker->Select();
      return true;
    }
    if (!Window::IsValid(window) || window->IsActive())
      return false;

    Event activation(kEventClassWindow, kEventWindowGetClickActivation);
    activation.SetPointer(kEventParamDirectObject, kTypeWindow, window);
    activation.SetParameter(kEventParamClickActivation, kTypeUInt32, kClickActivate | kClickHandle);
    window->Send(activation);
    intptr_t answer = kClickActivate | kClickHandle;
    activation.GetParameter(kEventParamClickActivation, kTypeUInt32, &answer);
    if (!Window::IsValid(window))
      return true;
    if ((answer & kClickActivate) != 0) {
      window->Select();
      top->activationPending = (answer & kClickHandle) != 0 && !window->IsActive();
    }
    return (answer & kClickHandle) == 0;
  }

  // The last input event seen of a family (mouse, keys), to tell a new event from one that
  // goes on to the parents of a widget that did not take it (Qt copies mouse events for
  // the parents, keys it passes on as they are).
  struct LastInput {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    QPointer<QWidget> receiver;
  };

  static bool IsPropagation(LastInput& last, QWidget* widget, QEvent* event, quint64 timestamp) {
    bool same = event == last.event || (event->type() == last.type && timestamp != 0 && timestamp == last.timestamp);
    bool again = same && last.receiver != nullptr && last.receiver != widget && widget->isAncestorOf(last.receiver);
    last.event = event;
    last.type = event->type();
    last.timestamp = timestamp;
    last.receiver = widget;
    return again;
  }

  // The window hears of the mouse first; what it takes goes no further.
  bool FilterMouse(QWidget* widget, QMouseEvent* mouse) {
    SetCurrentMouseButtons(MacButtonsForQt(mouse->buttons()));
    SetCurrentKeyModifiers(MacModifiersForQt(int(mouse->modifiers())));
    SetCurrentMouseLocation({int(mouse->globalPosition().x()), int(mouse->globalPosition().y())});
    Window* window = WindowOfWidget(widget);
    if (window == nullptr)
      gViewUnderMouse = nullptr;
    if (window == nullptr || IsPropagation(lastMouse_, widget, mouse, mouse->timestamp()))
      return false;
    uint32_t kind = kEventMouseMoved;
    if (mouse->type() == QEvent::MouseButtonPress || mouse->type() == QEvent::MouseButtonDblClick)
      kind = kEventMouseDown;
    else if (mouse->type() == QEvent::MouseButtonRelease)
      kind = kEventMouseUp;
    else if (mouse->buttons() != Qt::NoButton)
      kind = kEventMouseDragged;
    Event event(kEventClassMouse, kind);
    QPointF global = mouse->globalPosition();
    QPoint local = NativeWidget(window)->mapFromGlobal(global.toPoint());
    event.SetPoint(kEventParamMouseLocation, {int(global.x()), int(global.y())});
    event.SetPoint(kEventParamWindowMouseLocation, InContent(window, global.toPoint()));
    event.SetParameter(kEventParamMouseButton, kTypeUInt32, MacButtonNumber(mouse->button()));
    gViewUnderMouse = ViewUnder(window, local);
    event.SetPointer(kEventParamControl, kTypeControl, gViewUnderMouse);
    event.SetParameter(kEventParamKeyModifiers, kTypeUInt32, MacModifiersForQt(int(mouse->modifiers())));
    event.SetParameter(kEventParamClickCount, kTypeUInt32, mouse->type() == QEvent::MouseButtonDblClick ? 2 : 1);
    return window->Send(event) == EventStatus::kHandled;
  }

  bool FilterWheel(QWidget* widget, QWheelEvent* wheel) {
    SetCurrentKeyModifiers(MacModifiersForQt(int(wheel->modifiers())));
    Window* window = WindowOfWidget(widget);
    if (window == nullptr || IsPropagation(lastMouse_, widget, wheel, wheel->timestamp()))
      return false;
    Event event(kEventClassMouse, kEventMouseWheelMoved);
    QPointF global = wheel->globalPosition();
    QPoint local = NativeWidget(window)->mapFromGlobal(global.toPoint());
    event.SetPoint(kEventParamMouseLocation, {int(global.x()), int(global.y())});
    event.SetPoint(kEventParamWindowMouseLocation, InContent(window, global.toPoint()));
    event.SetPointer(kEventParamControl, kTypeControl, ViewUnder(window, local));
    QPoint angle = wheel->angleDelta();
    bool horizontal = angle.y() == 0 && angle.x() != 0;
    event.SetParameter(kEventParamMouseWheelAxis, kTypeUInt32, horizontal ? 1 : 0);
    event.SetParameter(kEventParamMouseWheelDelta, kTypeLong, Notches(horizontal ? angle.x() : angle.y()));
    event.SetParameter(kEventParamKeyModifiers, kTypeUInt32, MacModifiersForQt(int(wheel->modifiers())));
    return window->Send(event) == EventStatus::kHandled;
  }

  // The menu bar holds the focus it took for a walk of its menus (it keeps it when nothing
  // had it before): its arrows, letters, Return and Escape are the walk's, but once it walks
  // no more every key is the window's, and shortcuts (with Ctrl) are the window's all along,
  // as the desktop's own menu bars leave them.
  static bool IsWindowsKeyAtBar(QWidget* widget, const QKeyEvent* key) {
    auto* bar = qobject_cast<QMenuBar*>(widget);
    return bar != nullptr && (bar->activeAction() == nullptr || (key->modifiers() & Qt::ControlModifier) != 0);
  }

  // The view that keys of the widget go to, and its window; false when there is none.
  static bool KeyTarget(QWidget* widget, const QKeyEvent* key, Window** window, View** view) {
    *window = WindowOfWidget(widget);
    *view = ViewAtOrAbove(widget);
    // A window without a focused control takes its keys itself, through its content view.
    if (*view == nullptr && *window != nullptr && (widget == widget->window() || IsWindowsKeyAtBar(widget, key)))
      *view = (*window)->GetContentView();
    return *view != nullptr && *window != nullptr;
  }

  // A modifier key pressed or released alone changes the modifiers; nothing is typed.
  bool SendModifiersChanged(QWidget* widget, QKeyEvent* key, bool pressed) {
    uint32_t bit = MacModifierOfQtKey(key->key());
    uint32_t modifiers = MacModifiersForQt(int(key->modifiers()));
    modifiers = pressed ? modifiers | bit : modifiers & ~bit;
    SetCurrentKeyModifiers(modifiers);
    Window* window = nullptr;
    View* view = nullptr;
    if (!KeyTarget(widget, key, &window, &view))
      return false;
    Event changed(kEventClassKeyboard, kEventRawKeyModifiersChanged);
    changed.SetPointer(kEventParamDirectObject, kTypeControl, view);
    changed.SetParameter(kEventParamKeyModifiers, kTypeUInt32, modifiers);
    return view->Send(changed) == EventStatus::kHandled;
  }

  bool FilterKeyRelease(QWidget* widget, QKeyEvent* key) {
    if (gDeliveringKey || key->isAutoRepeat() || IsPropagation(lastKey_, widget, key, key->timestamp()))
      return false;
    if (MacModifierOfQtKey(key->key()) != 0)
      return SendModifiersChanged(widget, key, false);
    SetCurrentKeyModifiers(MacModifiersForQt(int(key->modifiers())));
    Window* window = nullptr;
    View* view = nullptr;
    if (!KeyTarget(widget, key, &window, &view))
      return false;
    Event up(kEventClassKeyboard, kEventRawKeyUp);
    up.SetPointer(kEventParamDirectObject, kTypeControl, view);
    SetKeyParameters(up, key);
    return view->Send(up) == EventStatus::kHandled;
  }

  // Raw key to the focused view, then its text input; see key_events.h.
  bool FilterKey(QWidget* widget, QKeyEvent* key) {
    if (gDeliveringKey || IsPropagation(lastKey_, widget, key, key->timestamp()))
      return false;
    if (MacModifierOfQtKey(key->key()) != 0) {
      if (key->isAutoRepeat())
        return true;
      return SendModifiersChanged(widget, key, true);
    }
    SetCurrentKeyModifiers(MacModifiersForQt(int(key->modifiers())));
    Window* window = nullptr;
    View* view = nullptr;
    if (!KeyTarget(widget, key, &window, &view))
      return false;
    Event raw(kEventClassKeyboard, key->isAutoRepeat() ? kEventRawKeyRepeat : kEventRawKeyDown);
    raw.SetPointer(kEventParamDirectObject, kTypeControl, view);
    SetKeyParameters(raw, key);
    if (view->Send(raw) == EventStatus::kHandled || !View::IsValid(view))
      return true;

    KeyDelivery delivery;
    delivery.target = widget;
    delivery.key = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                               key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                               key->isAutoRepeat(), key->count());
    Event text(kEventClassTextInput, kEventTextInputUnicodeForKeyEvent);
    text.SetPointer(kEventParamDirectObject, kTypeControl, view);
    SetKeyParameters(text, key);
    text.SetPointer(kEventParamDefaultDelivery, kTypePointer, &delivery);
    EventStatus status = view->Send(text);
    return delivery.done || status == EventStatus::kHandled;
  }

  void ReportFocus(QWidget* widget, QFocusEvent* focus) {
    // A window's activation moves Qt's focus, not the window's own focus.
    if (focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason)
      return;
    View* view = ViewOfWidget(widget);
    if (view == nullptr)
      return;
    bool gained = focus->type() == QEvent::FocusIn;
    Event changed(kEventClassControl, kEventControlFocusPartChanged);
    changed.SetPointer(kEventParamDirectObject, kTypeControl, view);
    changed.SetParameter(kEventParamControlPreviousPart, kTypeControlPart, gained ? 0 : 1);
    changed.SetParameter(kEventParamControlCurrentPart, kTypeControlPart, gained ? 1 : 0);
    view->Send(changed);
  }

  Window* lastWindow_ = nullptr;
  quint64 lastTimestamp_ = 0;
  QEvent::Type lastType_ = QEvent::None;
  LastInput lastMouse_;
  LastInput lastKey_;
};

QPointer<InputFilter>& TheFilter() {
  static QPointer<InputFilter>& filter = *new QPointer<InputFilter>;
  return filter;
}

void ReportApplicationState(Qt::ApplicationState state) {
  static bool active = false;
  bool nowActive = state == Qt::ApplicationActive;
  if (nowActive == active)
    return;
  active = nowActive;
  Event event(kEventClassApplication, nowActive ? kEventAppActivated : kEventAppDeactivated);
  ApplicationEventTarget().Send(event);
}

}  // namespace

View* View::GetViewUnderMouse() { return View::IsValid(gViewUnderMouse) ? gViewUnderMouse : nullptr; }

Point View::GetMouseLocation() { return GetCurrentMouseLocation(); }

EventStatus CallDefaultKeyHandling(Event& textInput) {
  auto* delivery = textInput.GetPointer<KeyDelivery>(kEventParamDefaultDelivery, kTypePointer);
  if (delivery == nullptr)
    return EventStatus::kNotHandled;
  if (delivery->done)
    return delivery->result;
  delivery->done = true;
  if (!delivery->target)
    return EventStatus::kNotHandled;
  bool wasDelivering = gDeliveringKey;
  gDeliveringKey = true;
  // Accepted, as the window system delivers a key: a widget that does not want it ignores
  // it and it goes on to the parent. Ignored from the start, every parent would take a Tab
  // that the first already used, each moving the focus one control further.
  delivery->key->setAccepted(true);
  QCoreApplication::sendEvent(delivery->target, delivery->key.get());
  gDeliveringKey = wasDelivering;
  delivery->result = delivery->key->isAccepted() ? EventStatus::kHandled : EventStatus::kNotHandled;
  return delivery->result;
}

void InstallInputFilter() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || TheFilter())
    return;
  auto* filter = new InputFilter(app);
  TheFilter() = filter;
  app->installEventFilter(filter);
  QObject::connect(app, &QGuiApplication::applicationStateChanged, filter, &ReportApplicationState);
}

}  // namespace platform::ui
