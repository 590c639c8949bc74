// QMVideoRenderSinkPaintControl: the preview panes' display. A video sink that any thread
// writes frames of any size and pixel format to; each is kept as an upright BGRA copy and
// shown at the next repaint scaled to the control with its aspect kept, the bars in the
// background colour. Mouse actions and each paint go to the parent window as the messages
// the creator chose.
#pragma once

#include <atomic>

#include "llib/gen/gui_color.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/video_sink.h"
#include "llib/unix/lock_object.h"

class QMVideoRenderSinkPaintControl : public LPaintControlPrePaint, public LVideoSinkBase {
public:
  // The rectangle that message 13 points to: the picture's pixels, right and bottom the
  // last ones inside.
  struct PictureRect {
    int left, top, right, bottom;
  };

  QMVideoRenderSinkPaintControl(LWindow& window, int id,
                                const LVideoDisplaySinkCallbackInterWins& callbacks,
                                const LGuiColorRef& background);
  ~QMVideoRenderSinkPaintControl() override;

  bool WriteFrame(const LVideoFrame& frame) override;
  void Prepaint(LPaintContext& ctx) override;
  // The position of the last frame written (ms), -1 before the first; any thread.
  int GetShownPosition() const { return shown_.load(); }

  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvMouseIn() override;
  void EvMouseOut() override;

private:
  void Send(LVideoDisplaySinkCallbackInterWins::Event event, long a, long b);

  LGuiColorRef background_;
  LImageBuffer image_;   // rows top first, whatever the frame's order
  LImageBuffer scaled_;  // main thread only
  LVideoDisplaySinkCallbackInterWins callbacks_;
  LLockObject imageLock_;
  std::atomic<int> shown_{-1};
  bool leftPressed_ = false;
  bool rightPressed_ = false;
};
