/*
 * Connects Qt's drag and drop to the tracker and receiver functions of a window, and starts drags
 * out of a view. For incoming drags, a filter on the window's native widget wraps each event in a
 * DragContent with content view coordinates, asks the tracker, and on a drop calls the receiver.
 * For outgoing ones, RunDrag packs the flavors into mime data together with a mark of this run, by
 * which a drag that comes back is recognised as the program's own.
 */
#include "platform/ui/drag.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <random>

#include "platform/paint/picture_qt.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/pasteboard_types.h"

namespace platform::ui {

// Null data is allowed and gives a content with a location but no files or flavors, as told on a
// leave. The data is kept by pointer, so the content is for use during the event only. URLs that
// are not local files are left out of the file list.
DragContent::DragContent(const QMimeData* data, Point location, bool fromThisProcess)
    : data_(data), location_(location), fromThisProcess_(fromThisProcess) {
  if (data_ == nullptr) return;
  for (const QUrl& url : data_->urls()) {
    if (url.isLocalFile()) files_.push_back(url.toLocalFile().toStdString());
  }
}

// When false, data is left as it was: there is no mime data, the type has no mime name, or the
// drag lacks that format. A format that is there but empty still gives true.
bool DragContent::GetFlavor(std::string_view type, std::string& data) const {
  std::string mime = MimeTypeOfPasteboardType(type);
  if (data_ == nullptr || mime.empty() || !data_->hasFormat(QString::fromStdString(mime))) return false;
  data = data_->data(QString::fromStdString(mime)).toStdString();
  return true;
}

namespace {

constexpr char kOriginMime[] = "application/x-orvane-drag-origin";

// Drawn once per run; another program, or an earlier run, cannot know it.
const QByteArray& RunMark() {
  static const QByteArray mark = [] {
    std::random_device device;
    QByteArray bytes;
    for (int n = 0; n < 4; ++n) bytes += QByteArray::number(quint32(device()), 16) + '.';
    return bytes;
  }();
  return mark;
}

// Qt names a source only for drags begun in this application; when it names none, the mark in the
// data decides.
bool IsOfThisProcess(const QDropEvent* event) {
  if (event->source() != nullptr) return true;
  const QMimeData* data = event->mimeData();
  return data != nullptr && data->hasFormat(kOriginMime) && data->data(kOriginMime) == RunMark();
}

}  // namespace

DragContent MakeDragContent(const QDropEvent* event, Point location) {
  return DragContent(event->mimeData(), location, IsOfThisProcess(event));
}

// The caller owns the result; RunDrag passes it on to its QDrag. Flavors without a mime name are
// skipped. The mark is set last, so no flavor can replace it.
QMimeData* MakeDragData(const DragStart& drag) {
  auto* data = new QMimeData;
  for (const auto& [type, value] : drag.flavors) {
    std::string mime = MimeTypeOfPasteboardType(type);
    if (!mime.empty()) data->setData(QString::fromStdString(mime), QByteArray(value.data(), qsizetype(value.size())));
  }
  data->setData(kOriginMime, RunMark());
  return data;
}

namespace {

// Owned by the widget it watches, so it goes away with it. The window is held as a plain pointer
// and checked with IsValid before each use.
class DragFilter : public QObject {
public:
  static constexpr char kName[] = "qm-drag-filter";
  DragFilter(Window* window, QWidget* widget) : QObject(widget), window_(window), widget_(widget) {
    setObjectName(kName);
  }
  DragTracker tracker;
  DragReceiver receiver;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != widget_) return false;
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // All three messages are sent on entering, from the outermost inward, but only the answer
        // to the last one decides whether the drag is taken here.
        Track(kDragTrackingEnterHandler, enter);
        Track(kDragTrackingEnterWindow, enter);
        const bool taken = Track(kDragTrackingInWindow, enter);
        // Taken always, even where nothing may land yet: Qt forwards the moves that follow
        // only to a widget that took the enter, and they say where the drag may land.
        enter->setDropAction(taken ? Qt::CopyAction : Qt::IgnoreAction);
        enter->accept();
        return true;
      }
      case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        Answer(move, Track(kDragTrackingInWindow, move));
        return true;
      }
      case QEvent::DragLeave:
        Leave(nullptr);
        return true;
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The tracker hears that the drag left the window before the receiver runs, and that it
        // left the handler after. The receiver's result is not used: a drop handed to it counts as
        // a copy.
        Track(kDragTrackingLeaveWindow, drop);
        if (receiver && Window::IsValid(window_)) {
          receiver(window_, Content(drop));
          drop->setDropAction(Qt::CopyAction);
          drop->accept();
        }
        Track(kDragTrackingLeaveHandler, drop);
        return true;
      }
      default:
        return false;
    }
  }

private:
  // The event's position is relative to the window's widget, the handlers' to the content view.
  // With the content 30 below the widget's top, an event at (50, 80) becomes (50, 50). The window
  // must be valid, which both callers check first.
  DragContent Content(const QDropEvent* event) const {
    QWidget* content = NativeWidget(window_->GetContentView());
    QPoint local = content->mapFrom(widget_, event->position().toPoint());
    return MakeDragContent(event, Point{local.x(), local.y()});
  }

  // False when there is no tracker or the window is gone. A null event means a leave: the tracker
  // then gets no data, the last location, and false for the process even if the drag began here.
  bool Track(DragTrackingMessage message, const QDropEvent* event) {
    if (!tracker || !Window::IsValid(window_)) return false;
    if (event == nullptr) return tracker(message, window_, DragContent(nullptr, lastLocation_, false));
    DragContent content = Content(event);
    lastLocation_ = content.GetLocation();
    return tracker(message, window_, content);
  }

  void Answer(QDragMoveEvent* event, bool accepted) {
    if (accepted) {
      event->setDropAction(Qt::CopyAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

  void Leave(const QDropEvent* event) {
    Track(kDragTrackingLeaveWindow, event);
    Track(kDragTrackingLeaveHandler, event);
  }

  Window* window_;
  QWidget* widget_;
  // A leave carries no data, and the drag's may be gone by then: it is told only where the
  // drag was last.
  Point lastLocation_;
};

DragFilter* FilterOf(Window* window) {
  QWidget* widget = NativeWidget(window);
  // No meta-object of its own: found by name, and only this class takes that name.
  QObject* filter = widget != nullptr ? widget->findChild<QObject*>(DragFilter::kName, Qt::FindDirectChildrenOnly) : nullptr;
  return static_cast<DragFilter*>(filter);
}

}  // namespace

// A second call replaces both functions in the filter already there, so a window never has two.
// Either function may be empty.
void SetDragHandlers(Window* window, DragTracker tracker, DragReceiver receiver) {
  if (!Window::IsValid(window)) return;
  QWidget* widget = NativeWidget(window);
  DragFilter* filter = FilterOf(window);
  if (filter == nullptr) {
    filter = new DragFilter(window, widget);
    widget->installEventFilter(filter);
  }
  filter->tracker = std::move(tracker);
  filter->receiver = std::move(receiver);
  widget->setAcceptDrops(true);
}

void RemoveDragHandlers(Window* window) {
  if (!Window::IsValid(window)) return;
  if (DragFilter* filter = FilterOf(window)) {
    NativeWidget(window)->setAcceptDrops(false);
    // Qt drops a deleted filter from the widget's list by itself, so no separate removal is
    // needed.
    delete filter;
  }
}

// The point is in content view coordinates; outside the content the result is null. Where no child
// lies under the point, or none that belongs to a view, the content view itself is the answer.
View* FindViewAt(Window* window, Point local) {
  if (!Window::IsValid(window)) return nullptr;
  QWidget* content = NativeWidget(window->GetContentView());
  QPoint point(local.x, local.y);
  if (!content->rect().contains(point)) return nullptr;
  QWidget* child = content->childAt(point);
  View* view = child != nullptr ? ViewAtOrAbove(child) : nullptr;
  return view != nullptr ? view : window->GetContentView();
}

namespace {
// Empty until SetDragRunner gives one, and while it is empty RunDrag makes a real Qt drag.
DragRunner& Runner() {
  static DragRunner runner;
  return runner;
}
}  // namespace

void SetDragRunner(DragRunner runner) { Runner() = std::move(runner); }

void RunDrag(View* source, const DragStart& drag) {
  if (!View::IsValid(source)) return;
  if (Runner()) {
    Runner()(source, drag);
    return;
  }
  QDrag qdrag(NativeWidget(source));
  qdrag.setMimeData(MakeDragData(drag));
  if (const QImage* image = paint::PictureImage(drag.image)) {
    qdrag.setPixmap(QPixmap::fromImage(*image));
    // The offset runs from the pointer to the picture's corner, Qt's hot spot from the corner to
    // the pointer, hence the signs: an offset of (-8, -4) gives the hot spot (8, 4).
    qdrag.setHotSpot(QPoint(-drag.offset.x, -drag.offset.y));
  }
  // Returns only when the drag has ended. Copy is the one action offered, the same one the filter
  // sets when it accepts.
  qdrag.exec(Qt::CopyAction);
}

}  // namespace platform::ui
