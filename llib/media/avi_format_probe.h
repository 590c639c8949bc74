// A look at an AVI file's headers without opening it as media: the main header and
// the first video stream's header, for the openers that treat some codecs apart
// (screen-capture codecs the decoders render badly). Beside it the other small probe
// of the writers: the pixel aspect ratio that encoders and multiplexers store.
#pragma once

#include <cstdint>

#include "llib/gen/aspect_ratio.h"
#include "llib/gen/rational.h"

// Handler code of a file that is no AVI file or has no video stream.
constexpr uint32_t kLAviNoVideo = 0xFFFFFFFFu;

struct LAviFormat {
  // Main header.
  uint32_t microSecondsPerFrame = 0;
  uint32_t totalFrames = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // First video stream: its handler's four characters as read, upper-cased.
  uint32_t videoHandler = kLAviNoVideo;
  uint32_t scale = 0;
  uint32_t rate = 0;
  uint32_t length = 0;
};

// False (and the handler kLAviNoVideo) when the file is no AVI file or has no video
// stream.
bool LGetAviFormat(LAviFormat& out, const char* path);

// Four characters as a code in file order ("TSCC" is 'T' | 'S' << 8 ...).
constexpr uint32_t LAviFourCC(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

// The sample (pixel) aspect ratio of a width x height frame shown at the display aspect:
// 1:1 for an unset aspect, for one equal to width:height and when a reduced term would
// exceed 255 (what the encoders can store), else aspect / (width:height).
LRational LAspectRatioToFFMPEGSampleAspectRatio(LAspectRatio aspect, int width, int height);
