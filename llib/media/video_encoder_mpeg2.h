// LVideoEncoderMPEG2: MPEG-2 video through the library's encoder, optionally within
// the DVD limits (PAL 720 x 576 at 25 fps or NTSC 720 x 480 at 29.97 fps, the DVD
// buffer and GOP), and the DVD subpictures of the sink's subtitle streams. Frames are
// planar YUV 4:2:0 of the format's size. Packets carry presentation time = coded time
// + 1 and decoding time = the input times in input order, in the codec's time base.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "llib/media/ffmpeg_types.h"
#include "llib/media/video_encoder.h"
#include "llib/media/video_format.h"

class LVideoEncoderMPEG2 : public LVideoEncoder {
public:
  static constexpr int kSubpictureBufferSize = 900000;

  LVideoEncoderMPEG2() = default;
  ~LVideoEncoderMPEG2() override;

  // Bit rates in kbit/s.
  bool Init(const LVideoFormat& format, int averageBitrate, int maximumBitrate, bool dvdRules,
            int maxBFrames);

  bool Encode(const LVideoFrame& frame) override;
  bool Flush() override {
    flushing_ = true;
    return true;
  }
  bool GetNextPacket(LMediaPacket& packet) override;

  // For each stream of the subtitle container, the library's encoder for its format
  // must exist; bitmap streams become DVD subpictures.
  bool InitSubtitles() override;
  bool EncodeSubtitle(int index, int position, LMediaPacket& packet) override;

  const AVCodecContext* GetContext() const { return context_; }

private:
  AVCodecContext* context_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* coded_ = nullptr;
  int64_t lastTime_ = -1;
  bool flushing_ = false;
  bool endSent_ = false;
  std::deque<int64_t> times_;
  std::vector<uint8_t> subpicture_;
  LVideoFormat format_;
};
