// QMOpenVideoControlSink: turns the control with the id into the preview display, in the
// same place and size: the capture, narration, full-screen and clip preview windows lay out
// a placeholder and make it their video area here. The handle keeps the display alive.
#pragma once

#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/video_sink.h"

class LWindow;

// Dark grey bars: 0x2000 in each 16-bit channel.
LVideoSink QMOpenVideoControlSink(LWindow& window, int id,
                                  const LVideoDisplaySinkCallbackInterWins& callbacks);
