// The user's resize and frame-rate choices of an export (the "EditOutput_" block)
// applied to a stream: the frame rate limited to the chosen one, then the picture
// letterboxed or put on a canvas of the chosen size with square pixels.
#pragma once

#include "llib/media/video_output_settings.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

LVideoSource LApplyEditOutputSettings(const LVideoSource& source,
                                      const LVideoOutputSettings::tagEditOutput& edit);
// A sink that takes frames of the block's size (when Resize is set) and writes them into
// the given sink at its own size.
LVideoSink LApplyEditOutputSettings(const LVideoOutputSettings::tagEditOutput& edit, const LVideoSink& sink);
