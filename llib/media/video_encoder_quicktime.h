// LVideoEncoderQuickTime: H.264 ('avc1') through the library's x264 encoder, standing
// in for a platform compression session: key-frame interval, quality, average data
// rate and temporal compression (P and B pictures) as the session options gave them.
// Packets come as length-prefixed AVC samples with their 'avcC' record, or converted
// to start-code form with the parameter sets before every key frame. Where frames
// are more than 100 ms apart the previous picture is repeated, so that players that
// expect a steady rate keep one. Created, used and destroyed on one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/rational.h"
#include "llib/media/avc_decoder_configuration.h"
#include "llib/media/ffmpeg_types.h"
#include "llib/media/media_packet_queue.h"
#include "llib/media/video_encoder.h"
#include "llib/media/video_format.h"

constexpr unsigned long kLCodecTypeAVC1 = 0x61766331;  // 'avc1'

class LVideoEncoderQuickTime : public LVideoEncoder {
public:
  // The platform's quality scale: 512 normal, 768 high, 1024 lossless.
  static constexpr unsigned long kQualityNormal = 512;
  static constexpr unsigned long kQualityHigh = 768;
  static constexpr unsigned long kQualityLossless = 1024;

  // averageBitrate in kbit/s, 0 for none (the quality decides); maximumBitrate in kbit/s
  // caps it over one second's buffer, 0 for no cap; maxKeyFrameInterval in frames, 0 for
  // the encoder's own.
  LVideoEncoderQuickTime(const LVideoFormat& format, unsigned long codecType, bool lengthPrefixed,
                         unsigned long quality, int averageBitrate, int maxKeyFrameInterval,
                         int maximumBitrate = 0);
  ~LVideoEncoderQuickTime() override;

  bool IsError() const { return error_; }
  bool Encode(const LVideoFrame& frame) override { return Encode(frame, false); }
  // A B8G8R8 frame is left converted to R8G8B8 in the caller's buffer.
  bool Encode(const LVideoFrame& frame, bool forceKeyFrame);
  bool Flush() override;
  bool GetNextPacket(LMediaPacket& packet) override;

  // The 'avcC' record; null and 0 until the first frame has been encoded.
  const uint8_t* GetExtraData() const { return extraData_.empty() ? nullptr : extraData_.data(); }
  int GetExtraDataSize() const { return int(extraData_.size()); }

  // The constant rate factor that stands for a quality: 23 at 512, 18 at 768, 5 per
  // 256 beyond, within 0..51; 1024 and more is lossless (-1).
  static double QualityToCRF(unsigned long quality);

private:
  bool SendPicture(int64_t time);
  bool ConvertPicture(const LImageBuffer& image);
  void QueuePackets();

  unsigned long codecType_;
  bool lengthPrefixed_;
  bool error_ = false;
  LMediaPacketQueue finished_;
  int64_t lastTime_ = -1;
  int64_t repeatStep_ = 0;
  LRational timeBase_;
  AVCodecContext* context_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* coded_ = nullptr;
  SwsContext* scaler_ = nullptr;
  bool endSent_ = false;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> extraData_;
  LAVCParameterSets parameterSets_;
  std::vector<uint8_t> sample_;
  std::vector<uint8_t> converted_;
};
