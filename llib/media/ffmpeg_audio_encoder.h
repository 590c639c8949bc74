// LFFMPEGAudioEncoder: one of the library's sound encoders (AC-3, AAC) fed with frames
// of interleaved float samples, which it de-interleaves into the planar form those
// encoders take. The sound encoders of the writers stand on it; it keeps no packets of
// its own: each received packet is handed out at once.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/ffmpeg_types.h"
#include "llib/media/media_packet.h"

class LFFMPEGAudioEncoder {
public:
  LFFMPEGAudioEncoder() = default;
  LFFMPEGAudioEncoder(const LFFMPEGAudioEncoder&) = delete;
  LFFMPEGAudioEncoder& operator=(const LFFMPEGAudioEncoder&) = delete;
  ~LFFMPEGAudioEncoder();

  // The context of the codec's encoder for that rate and channel count, with planar
  // float samples, for the caller to set its rates on before Open; null when the
  // library has no such encoder or it takes no planar float.
  AVCodecContext* Allocate(AVCodecID codec, int sampleRate, int channels);
  bool Open();
  bool IsOpen() const { return open_; }
  AVCodecContext* GetContext() const { return context_; }
  // Samples per channel of one frame.
  int GetFrameSize() const { return open_ ? context_->frame_size : 0; }

  // One frame of GetFrameSize() x channels interleaved samples, rearranged in place
  // into planar form.
  bool EncodeInterleaved(float* samples);
  // No more frames: the encoder gives up what it holds.
  bool SendEnd();
  // The next encoded packet's bytes become the packet's payload (nothing else of it is
  // set); false when none is ready.
  bool ReceivePacket(LMediaPacket& packet);

private:
  const AVCodec* codec_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  LArray<float> planar_;
  LArray<float> scratch_;
  int64_t samplesSent_ = 0;
  bool open_ = false;
  bool ended_ = false;
};
