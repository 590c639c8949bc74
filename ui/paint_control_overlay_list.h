// QMPaintControlOverlayList: the overlay handlers of a preview in the order added (not
// owned), and the dispatch of its picture's messages to them: button and move events to the
// first added first until one takes it, enter and leave to all, painting last added first so
// that the first added is drawn on top.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gui/video_display_sink_callback.h"
#include "ui/paint_control_overlay_handler.h"

class QMPaintControlOverlayList {
public:
  // Listed again when added twice.
  void Add(QMPaintControlOverlayHandler& handler) { handlers_.push_back(&handler); }
  // The first reference only; the handler is detached. False when it was not listed.
  bool Remove(QMPaintControlOverlayHandler& handler);
  void AttachAll(LWindow& window, int controlId);
  // Forgets every handler without touching it.
  void Clear() { handlers_.clear(); }
  size_t GetCount() const { return handlers_.size(); }

  // The picture message of the record's event; true when a handler used it (the event then
  // has no other effect). value1 and value2 are the message's values: x and y, or for the
  // paint message the paint context and the picture's rectangle.
  bool Dispatch(LVideoDisplaySinkCallbackInterWins::Event event, intptr_t value1, intptr_t value2);

private:
  std::vector<QMPaintControlOverlayHandler*> handlers_;
};
