/*
 * Keeps plain pointers to the overlay handlers of a preview and passes the picture's messages to
 * them. Adding a handler does not attach it: AttachAll binds those listed at the time, and
 * Dispatch skips any that is detached. Remove both unlists and detaches.
 */
#include "ui/paint_control_overlay_list.h"

#include <algorithm>

#include "ui/video_render_sink_paint_control.h"

bool QMPaintControlOverlayList::Remove(QMPaintControlOverlayHandler& handler) {
  auto at = std::find(handlers_.begin(), handlers_.end(), &handler);
  if (at == handlers_.end()) return false;
  handlers_.erase(at);
  handler.Destroy();
  return true;
}

void QMPaintControlOverlayList::AttachAll(LWindow& window, int controlId) {
  for (QMPaintControlOverlayHandler* h : handlers_) h->Init(window, controlId);
}

bool QMPaintControlOverlayList::Dispatch(LVideoDisplaySinkCallbackInterWins::Event event, intptr_t value1,
                                         intptr_t value2) {
  using E = LVideoDisplaySinkCallbackInterWins;
  int x = int(value1), y = int(value2);
  // A copy: handlers may add or remove handlers while they run; removing detaches.
  std::vector<QMPaintControlOverlayHandler*> pass = handlers_;
  if (event == E::kPainted) {
    auto* ctx = reinterpret_cast<LPaintContext*>(value1);
    const auto* shown = reinterpret_cast<const QMVideoRenderSinkPaintControl::PictureRect*>(value2);
    // Both values of a paint message are addresses, so neither is followed when null.
    if (ctx == nullptr || shown == nullptr) return false;
    for (auto it = pass.rbegin(); it != pass.rend(); ++it) {
      // Asked at each handler's turn, not once for the pass, so one detached by an earlier handler
      // is left out. The pass holds bare pointers: a handler removed meanwhile must stay alive
      // until it ends.
      if (!(*it)->IsAttached()) continue;
      // Built anew for each handler, because EvPaint takes it by reference and could change it for
      // the next one.
      LRectangle picture(shown->left, shown->top, shown->right, shown->bottom);
      (*it)->EvPaint(*ctx, picture);
    }
    return false;
  }
  for (QMPaintControlOverlayHandler* h : pass) {
    if (!h->IsAttached()) continue;
    switch (event) {
      // Enter and leave go on to the next handler without a result, so the dispatch ends in false
      // for them.
      case E::kMouseEnter: h->EvMouseIn(); continue;
      case E::kMouseLeave: h->EvMouseOut(); continue;
      // A handler that returns true ends the pass, and the handlers added after it do not see the
      // event.
      case E::kLeftButtonDown: if (h->EvLButtonDown(x, y)) return true; break;
      case E::kLeftButtonUp: if (h->EvLButtonUp(x, y)) return true; break;
      case E::kDoubleClick: if (h->EvDoubleClick(x, y)) return true; break;
      case E::kRightButtonDown: if (h->EvRButtonDown(x, y)) return true; break;
      case E::kRightButtonUp: if (h->EvRButtonUp(x, y)) return true; break;
      case E::kMouseMove: if (h->EvMouseMove(x, y)) return true; break;
      default: return false;
    }
  }
  return false;
}
