// The FFmpeg libraries' data types (contexts, packets, frames, rationals, pixel and
// sample format numbers), the only part of their headers that the program uses:
// their functions are reached through the shims of ffmpeg_shims.h, never linked.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// AV_TIME_BASE_Q is a C compound literal.
constexpr AVRational kLFFMicroseconds = {1, AV_TIME_BASE};
