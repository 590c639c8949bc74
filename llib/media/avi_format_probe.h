// A look at an AVI file's headers without opening it as media: the main header and
// the first video stream's header, for the openers that treat some codecs apart
// (screen-capture codecs the decoders render badly).
#pragma once

#include <cstdint>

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
