// A view's tracking area (the mouse entering, leaving and moving over the view's widget,
// told to the view) and the area of its help tag.
#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QToolTip>
#include <QWidget>

#include "platform/ui/event.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/view.h"

namespace platform::ui {
namespace {

// The widget is the filter's QObject parent, so the filter goes with it at the latest. Every path
// returns false: the filter just listens, and the widget still handles the event itself.
class TrackingFilter : public QObject {
public:
  TrackingFilter(View* view, QWidget* widget) : QObject(widget), view_(view) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    (void)object;
    uint32_t kind = 0;
    switch (event->type()) {
      case QEvent::Enter:
        kind = kEventControlTrackingAreaEntered;
        break;
      case QEvent::Leave:
        kind = kEventControlTrackingAreaExited;
        break;
      case QEvent::MouseMove:
        kind = kEventControlSetCursor;
        break;
      default:
        return false;
    }
    // The widget can still deliver events when the view is already gone, so the stored pointer is
    // checked before each use.
    if (!View::IsValid(view_))
      return false;
    Event told(kEventClassControl, kind);
    told.SetPointer(kEventParamDirectObject, kTypeControl, view_);
    // Without kDontPropagate an unhandled event would go on to the view's parents.
    view_->Send(told, SendOption::kDontPropagate);
    return false;
  }

private:
  View* view_;
};

// Qt shows a widget's tool tip anywhere over it; a tag with an area shows only over that.
class HelpTagAreaFilter : public QObject {
public:
  HelpTagAreaFilter(View::Native& native, QWidget* widget) : QObject(widget), native_(native) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    (void)object;
    if (event->type() != QEvent::ToolTip)
      return false;
    const Rect& area = native_.helpTagArea;
    // An empty area means no limit, and Qt shows the tag over the whole widget.
    if (area.width <= 0 || area.height <= 0)
      return false;
    // The event's point counts from the widget's corner and the area from the view's. With an
    // outset of 3, (5, 5) on the widget is (2, 2) in the view.
    QPoint at = static_cast<QHelpEvent*>(event)->pos() - QPoint(native_.outset, native_.outset);
    if (QRect(area.x, area.y, area.width, area.height).contains(at))
      return false;
    // A tag still showing from inside the area is taken down, and returning true keeps the widget
    // from showing it again.
    QToolTip::hideText();
    event->ignore();
    return true;
  }

private:
  View::Native& native_;
};

}  // namespace

void View::SetHelpTagArea(const Rect& area) {
  // One filter serves all later calls; an empty area leaves it installed, and it then lets
  // everything pass.
  if (native_->helpTagAreaFilter == nullptr) {
    native_->helpTagAreaFilter = new HelpTagAreaFilter(*native_, native_->widget);
    native_->widget->installEventFilter(native_->helpTagAreaFilter);
  }
  native_->helpTagArea = area;
}

Rect View::GetHelpTagArea() const { return native_->helpTagArea; }

void View::SetTrackingArea(bool on) {
  QWidget* widget = native_->widget;
  // Turning on twice must not install a second filter, or the view would hear each event twice.
  if (on == (native_->tracking != nullptr))
    return;
  if (on) {
    native_->tracking = new TrackingFilter(this, widget);
    widget->installEventFilter(native_->tracking);
    // Without this Qt reports moves only while a mouse button is held.
    widget->setMouseTracking(true);
  } else {
    // Deleting a QObject also removes it from the widget's event filters.
    delete native_->tracking;
    native_->tracking = nullptr;
  }
}

bool View::HasTrackingArea() const { return native_->tracking != nullptr; }

}  // namespace platform::ui
