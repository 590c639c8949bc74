// Turns the application's input into the window stand-in's events: before a mouse press
// reaches a window, the window is asked whether a modal window blocks the press and whether
// the press activates it; focus changes of views and activation of the application are
// reported.
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>

#include "platform/ui/event.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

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
        return FilterPress(widget, static_cast<QInputEvent*>(event));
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
    if ((answer & kClickActivate) != 0)
      window->Select();
    return (answer & kClickHandle) == 0;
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
