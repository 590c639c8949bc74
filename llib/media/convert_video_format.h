// Fitting a stream to a required format: the aspect, size and pixel-format stages
// put between a source and the format a consumer wants, or between a producer and a
// sink that wants another format. Only the stages that change something are put in;
// the frame rate is not touched. An error handle in gives an error handle out.
#pragma once

#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

// Square pixels when the aspect differs, the largest picture of the source's
// proportions inside the target size, the target's pixel format, then a canvas of
// the target size. useLibraryScaler goes to the aspect and scaling stages.
LVideoSource LConvertVideoFormat(const LVideoSource& source, const LVideoFormat& target,
                                 bool useLibraryScaler);
// A sink that accepts the input format and writes into the sink.
LVideoSink LConvertVideoFormat(const LVideoFormat& input, const LVideoSink& sink);
