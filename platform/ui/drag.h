// Drags over the program's windows: a window with drag handlers is told where a drag is
// (enter handler 1, enter window 2, in window 3, leave window 4, leave handler 5) and asked
// to take it on a drop. What is dragged is read through DragContent: flavours by pasteboard
// type, the local files of its URL list, and whether the drag started in this process, the
// only drag whose own-element flavours may be believed. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paint/picture.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

class QDropEvent;
class QMimeData;

namespace platform::ui {

enum DragTrackingMessage : int {
  kDragTrackingEnterHandler = 1,
  kDragTrackingEnterWindow = 2,
  kDragTrackingInWindow = 3,
  kDragTrackingLeaveWindow = 4,
  kDragTrackingLeaveHandler = 5,
};

class DragContent {
public:
  DragContent(const QMimeData* data, Point location, bool fromThisProcess);

  // In the window's content coordinates.
  Point GetLocation() const { return location_; }
  bool IsFromThisProcess() const { return fromThisProcess_; }
  // The paths of the local file:// entries of the URL list, in order; others are skipped.
  const std::vector<std::string>& GetFilePaths() const { return files_; }
  bool GetFlavor(std::string_view type, std::string& data) const;

private:
  const QMimeData* data_;
  Point location_;
  bool fromThisProcess_;
  std::vector<std::string> files_;
};

// What a Qt drag event brings, at location in the window's content. It is of this process
// when Qt names its source, or when it carries this run's mark (see MakeDragData).
DragContent MakeDragContent(const QDropEvent* event, Point location);

// True when the window takes the drag where it is now (shown to the user as a copy).
using DragTracker = std::function<bool(DragTrackingMessage, Window*, const DragContent&)>;
using DragReceiver = std::function<void(Window*, const DragContent&)>;

// Replaces the window's handlers; empty functions stop its drags.
void SetDragHandlers(Window* window, DragTracker tracker, DragReceiver receiver);
void RemoveDragHandlers(Window* window);

// The deepest view shown at the content point; null outside the window.
View* FindViewAt(Window* window, Point local);

// A drag that the program starts: its flavours (pasteboard type, data), and the picture
// shown under the pointer with its top-left corner at offset from it.
struct DragStart {
  std::vector<std::pair<std::string, std::string>> flavors;
  paint::Picture image;
  Point offset;
};
// Tracks the drag from the view until it ends (the desktop's own loop).
void RunDrag(View* source, const DragStart& drag);
// What a drag of the program carries: its flavours by MIME type and a mark that only this
// run of the program knows, so that its own drags are told from any other (the caller owns
// the data).
QMimeData* MakeDragData(const DragStart& drag);
// Tests track drags themselves: a runner replaces the desktop's loop (empty: back to it).
using DragRunner = std::function<void(View* source, const DragStart& drag)>;
void SetDragRunner(DragRunner runner);

}  // namespace platform::ui
