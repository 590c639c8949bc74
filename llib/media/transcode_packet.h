// LTranscodePacket: a compressed packet copied out of a media file, for the paths
// that copy a stretch of a file without decoding it: the library's packet (its own
// reference to the data, with time stamps, stream, flags, duration and byte
// position) and the position in ms of the frame it holds.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

class LTranscodePacket {
public:
  LTranscodePacket() = default;
  LTranscodePacket(const LTranscodePacket&) = delete;
  LTranscodePacket& operator=(const LTranscodePacket&) = delete;
  ~LTranscodePacket();

  // Takes a reference to the source's data (replacing what was held); false when it
  // could not, leaving the packet empty.
  bool CopyFrom(const AVPacket& source, int32_t framePosition);
  // Null until a packet was copied in.
  const AVPacket* GetPacket() const { return packet_; }
  AVPacket* GetPacket() { return packet_; }

  int32_t position = 0;  // ms

private:
  AVPacket* packet_ = nullptr;
};
