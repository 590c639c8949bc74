// LMP3FrameSplitter: MPEG audio layer III frames out of an encoder's byte runs, which
// begin and end anywhere in a frame: containers want one frame a packet, each timed by
// the samples before it. The "Xing" or "Info" frame that LAME puts first (a silent
// frame that only tells file readers the stream's length, left empty when LAME writes
// to memory) is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LMP3FrameHeader {
  int bytes = 0;    // the whole frame, header included
  int samples = 0;  // per channel: 1152 (MPEG-1) or 576 (MPEG-2 and 2.5)
  int sampleRate = 0;
  int channels = 0;
};

// False for anything but a layer III header of a known bit rate and rate.
bool LParseMP3FrameHeader(const uint8_t* header, LMP3FrameHeader& out);

class LMP3FrameSplitter {
public:
  void Append(const uint8_t* data, size_t size);
  // The next whole frame; false until one is complete. Bytes that are no frame are
  // passed over.
  bool Next(std::vector<uint8_t>& frame, LMP3FrameHeader& header);

private:
  bool IsTagFrame(const uint8_t* frame, const LMP3FrameHeader& header) const;

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  bool first_ = true;
};
