// LFFMPEGStreamCopyHeader: what a writer needs to set up a stream that takes packets
// copied from a media file without decoding: the codec parameters (with their extra
// data) and the stream's time bases, rates, aspect and disposition. A record of our
// own, so that it never depends on the layout of the library's stream records.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

class LFFMPEGStreamCopyHeader {
public:
  LFFMPEGStreamCopyHeader() = default;
  LFFMPEGStreamCopyHeader(const LFFMPEGStreamCopyHeader&) = delete;
  LFFMPEGStreamCopyHeader& operator=(const LFFMPEGStreamCopyHeader&) = delete;
  ~LFFMPEGStreamCopyHeader();

  // Copies from the stream, replacing what was held; false when the parameters
  // could not be copied (the header is then empty).
  bool CopyFrom(const AVStream& stream);
  bool IsValid() const { return parameters != nullptr; }

  AVCodecParameters* parameters = nullptr;  // owned
  AVRational timeBase = {0, 1};
  AVRational averageFrameRate = {0, 1};
  AVRational realFrameRate = {0, 1};
  AVRational sampleAspectRatio = {0, 1};
  int disposition = 0;
  int64_t startTime = AV_NOPTS_VALUE;  // in the time base
  int64_t duration = AV_NOPTS_VALUE;   // in the time base
};
