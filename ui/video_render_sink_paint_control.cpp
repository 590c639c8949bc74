/*
 * Keeps the latest video frame and paints it centred in a control, while mouse actions go on to
 * the parent window. WriteFrame may run on a worker: it converts the frame into image_ under
 * imageLock_ and asks for a repaint. Prepaint later scales image_ into scaled_ under the same
 * lock, then draws without it. Frames written between two repaints replace each other, so only the
 * last is seen.
 */
#include "ui/video_render_sink_paint_control.h"

#include "llib/graphics/image_flip.h"
#include "llib/graphics/inscribe_rect.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/graphics/yuv_library.h"
#include "llib/gui/image_draw.h"
#include "platform/ui/input_state.h"

namespace {

using Event = LVideoDisplaySinkCallbackInterWins;

}  // namespace

QMVideoRenderSinkPaintControl::QMVideoRenderSinkPaintControl(
    LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
    const LGuiColorRef& background)
    : background_(background), callbacks_(callbacks) {
  // A placeholder: frames of any size are taken.
  format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, 160, 160), 30.0);
  Init(window, id);
}

QMVideoRenderSinkPaintControl::~QMVideoRenderSinkPaintControl() { DestroyPaintControl(); }

bool QMVideoRenderSinkPaintControl::WriteFrame(const LVideoFrame& frame) {
  if (!frame.IsValid()) return false;
  {
    LLockObjectScope hold(imageLock_);
    const LImageFormat& in = frame.image.GetFormat();
    LImageFormat wanted(LPF_B8G8R8A8, in.width, in.height, in.bottomUp);
    const LImageFormat& have = image_.GetFormat();
    // The buffer is allocated again only when the size or the row order changes, so a steady video
    // reuses it.
    if (!image_.IsValid() || have.width != wanted.width || have.height != wanted.height ||
        have.bottomUp != wanted.bottomUp)
      image_.AllocateNewBuffer(wanted);
    if (!image_.IsValid()) return false;
    LConvertPixelFormat(image_, frame.image);
    // Swapping the stored rows leaves the picture's top row first in memory, which is
    // the order the painting reads.
    if (image_.IsBottomUp() &&
        LImgProFlip(LImgProFlip::kVertical).ProcessImage(image_, image_) != kLProcessCompleted)
      return false;
  }
  position = frame.position;
  // Stored only after the picture is in place; a frame that was refused leaves the previous
  // position standing.
  shown_.store(frame.position);
  Update();
  return true;
}

void QMVideoRenderSinkPaintControl::Prepaint(LPaintContext& ctx) {
  const int width = surfaceWidth, height = surfaceHeight;
  PictureRect rect{0, 0, width, height};
  bool drawn = false;
  {
    // Held for the scaling only. The drawing below uses scaled_, which WriteFrame never touches,
    // so a writer does not wait for it.
    LLockObjectScope hold(imageLock_);
    if (image_.IsValid()) {
      int w = 0, h = 0;
      LInscribeRect(image_.GetWidth(), image_.GetHeight(), width, height, w, h);
      // A control without any area gives nothing to scale and falls through to the plain
      // background.
      if (w > 0 && h > 0) {
        if (scaled_.GetWidth() != w || scaled_.GetHeight() != h || !scaled_.IsValid())
          scaled_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, w, h));
        drawn = scaled_.IsValid() &&
                LARGBScale(image_.GetData(), int(image_.GetRowStride()), image_.GetWidth(),
                           image_.GetHeight(), scaled_.GetData(), int(scaled_.GetRowStride()), w, h,
                           true);
        // A picture of 200 x 38 in a control of 200 x 150 gets top (150 - 38) / 2 = 56 and bottom
        // 56 + 38 - 1 = 93.
        if (drawn) rect = PictureRect{(width - w) / 2, (height - h) / 2, 0, 0};
        rect.right = rect.left + w - 1;
        rect.bottom = rect.top + h - 1;
      }
    }
  }
  if (drawn) {
    LImageDraw(ctx.target, scaled_, rect.left, rect.top);
    // The bars: above and below, or left and right.
    FillRect(ctx, background_, 0, 0, width, rect.top);
    // With bottom 93 of 150 rows, this bar starts at row 94 and is 56 high. The side bars then
    // have no width.
    FillRect(ctx, background_, 0, rect.bottom + 1, width, height - rect.bottom - 1);
    FillRect(ctx, background_, 0, rect.top, rect.left, rect.bottom - rect.top + 1);
    FillRect(ctx, background_, rect.right + 1, rect.top, width - rect.right - 1,
             rect.bottom - rect.top + 1);
  } else {
    // Set again because a failed scaling has already changed right and bottom above.
    rect = PictureRect{0, 0, width, height};
    FillRect(ctx, background_, 0, 0, width, height);
  }
  // Both pointers travel as numbers, and rect is a local, so the receiver has to copy it before it
  // returns.
  Send(Event::kPainted, long(reinterpret_cast<intptr_t>(&ctx)),
       long(reinterpret_cast<intptr_t>(&rect)));
}

void QMVideoRenderSinkPaintControl::Send(LVideoDisplaySinkCallbackInterWins::Event event, long a,
                                         long b) {
  int id = callbacks_.Get(event);
  // -1 marks an event for which the creator wants no message.
  if (id != -1) SendParentInterWinMessage(id, a, b);
}

void QMVideoRenderSinkPaintControl::EvLButtonDown(int x, int y) {
  // With the mouse captured, a release outside the control still arrives here.
  SetCapture();
  leftPressed_ = true;
  Send(Event::kLeftButtonDown, x, y);
}

void QMVideoRenderSinkPaintControl::EvLButtonUp(int x, int y) {
  ReleaseCapture();
  // A release without a press seen here is not passed on, so the parent gets no button-up without
  // a down or double click before it.
  if (!leftPressed_) return;
  leftPressed_ = false;
  Send(Event::kLeftButtonUp, x, y);
}

void QMVideoRenderSinkPaintControl::EvDoubleClick(int x, int y) {
  // Counts as a press, otherwise the release that follows would be dropped.
  leftPressed_ = true;
  Send(Event::kDoubleClick, x, y);
}

void QMVideoRenderSinkPaintControl::EvRButtonDown(int x, int y) {
  // No capture is taken for the right button; a release outside is made up for by EvMouseMove.
  rightPressed_ = true;
  Send(Event::kRightButtonDown, x, y);
}

void QMVideoRenderSinkPaintControl::EvRButtonUp(int x, int y) {
  if (!rightPressed_) return;
  rightPressed_ = false;
  Send(Event::kRightButtonUp, x, y);
}

void QMVideoRenderSinkPaintControl::EvMouseMove(int x, int y) {
  // A release outside the control that no capture brought here.
  uint32_t buttons = platform::ui::GetCurrentMouseButtons();
  // While captured, the real release is still to come. Otherwise a button remembered as pressed
  // but no longer down is released at the current point, before the move itself is sent.
  if (leftPressed_ && !IsCaptured() && (buttons & platform::ui::kMouseButtonLeftBit) == 0)
    EvLButtonUp(x, y);
  if (rightPressed_ && !IsCaptured() && (buttons & platform::ui::kMouseButtonRightBit) == 0)
    EvRButtonUp(x, y);
  Send(Event::kMouseMove, x, y);
}

void QMVideoRenderSinkPaintControl::EvMouseIn() { Send(Event::kMouseEnter, 0, 0); }

void QMVideoRenderSinkPaintControl::EvMouseOut() { Send(Event::kMouseLeave, 0, 0); }
