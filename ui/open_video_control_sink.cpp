/*
 * Replaces a window's placeholder control with a paint control under the same id and wraps that
 * control in a video sink.
 */
#include "ui/open_video_control_sink.h"

#include "llib/gui/gui_color.h"
#include "llib/gui/window.h"
#include "ui/video_render_sink_paint_control.h"

LVideoSink QMOpenVideoControlSink(LWindow& window, int id,
                                  const LVideoDisplaySinkCallbackInterWins& callbacks) {
  int x = 0, y = 0, width = 0, height = 0;
  bool placed = window.FindControlHandle(id) != nullptr;
  if (placed) {
    // Place and size have to be read before the removal; afterwards there is no control left to
    // ask.
    window.GetControlPositionPixels(id, x, y);
    window.GetControlSize(id, width, height);
    window.RemoveControl(id);
  }
  if (placed)
    window.AddPaintControl(id, x, y, width, height);
  else
    window.AddPaintControl(id);
  return LVideoSink(new QMVideoRenderSinkPaintControl(
      window, id, callbacks, LGuiColor::FromChannels(0x2000, 0x2000, 0x2000)));
}
