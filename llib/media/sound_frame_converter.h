// Decoded sound blocks brought to the one format their source opened with. A stream may
// change its channel count, layout or rate between blocks (MP3s joined end to end, a
// broadcast that switches programmes, frame-sync garbage that decodes as another
// layout); each block is checked, and the resampler is rebuilt whenever the blocks
// change, so every block comes out as packed samples of the opened channel count and
// rate. A block that already has them is only interleaved, never remixed.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/ffmpeg_types.h"

class LSoundFrameConverter {
public:
  // layoutMask: the opened channel mask, 0 for the usual one of that many channels.
  LSoundFrameConverter(int channels, int rate, uint64_t layoutMask = 0);
  ~LSoundFrameConverter();
  LSoundFrameConverter(const LSoundFrameConverter&) = delete;
  LSoundFrameConverter& operator=(const LSoundFrameConverter&) = delete;

  // The block as packed samples of format in out (resized as needed); the sample frames
  // written, 0 for a block with nothing usable in it (no samples, no rate, no channels,
  // an unknown sample format, or a layout the resampler cannot take).
  int Convert(const AVFrame& frame, AVSampleFormat format, std::vector<uint8_t>& out);
  // Forgets what the resampler holds back, as after a seek.
  void Reset();

private:
  struct Input {
    int format = -1;
    int channels = 0;
    uint64_t mask = 0;
    int rate = 0;
    int outFormat = -1;
    bool operator==(const Input&) const = default;
  };
  bool Configure(const Input& input);

  int channels_;
  int rate_;
  uint64_t layoutMask_;
  SwrContext* resampler_ = nullptr;
  Input input_;
};
