// LVideoEncoderQuickTime: H.264 ('avc1') through the library's x264 encoder, standing
// in for a platform compression session: key-frame interval, quality, average data
// rate and temporal compression (P and B pictures) as the session options gave them.
// Packets come as length-prefixed AVC samples with their 'avcC' record, or converted
// to start-code form with the parameter sets before every key frame. Where frames
// are more than 100 ms apart the previous picture is repeated, so that players that
// expect a steady rate keep one. Created, used and destroyed on one thread; x264 runs on
// a thread of its own, which takes each picture once the caller's thread has converted it
// (at most kQueuedPictures wait), so that the caller's other work (reading the next
// picture, the sound, the multiplexer) never holds the encoder up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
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
  // the encoder's own. form: kInOrder codes no picture ahead of one shown before it, for a
  // container that keeps no presentation times (AVI); kFields marks the stream interlaced
  // though its pictures are coded whole, as a disc's 1080i at 25 and 29.97 frames needs.
  enum StreamForm { kPlain, kInOrder, kFields };
  LVideoEncoderQuickTime(const LVideoFormat& format, unsigned long codecType, bool lengthPrefixed,
                         unsigned long quality, int averageBitrate, int maxKeyFrameInterval,
                         int maximumBitrate = 0, StreamForm form = kPlain);
  ~LVideoEncoderQuickTime() override;

  bool IsError() const { return error_; }
  // A frame flagged kLVideoFrameKey (a disc chapter's first) starts a closed group.
  bool Encode(const LVideoFrame& frame) override { return Encode(frame, (frame.flags & kLVideoFrameKey) != 0); }
  // A B8G8R8 frame in a store of its own is left converted to R8G8B8 in the caller's
  // buffer; one whose pixels other frames show is read as it lies.
  bool Encode(const LVideoFrame& frame, bool forceKeyFrame);
  bool Flush() override;
  bool GetNextPacket(LMediaPacket& packet) override;

  // The 'avcC' record; null and 0 until the first frame has been encoded.
  const uint8_t* GetExtraData() const { return extraData_.empty() ? nullptr : extraData_.data(); }
  int GetExtraDataSize() const { return int(extraData_.size()); }

  // The constant rate factor that stands for a quality: 23 at 512, 18 at 768, 5 per
  // 256 beyond, within 0..51; 1024 and more is lossless (-1).
  static double QualityToCRF(unsigned long quality);
  // The quality below lossless nearest a rate factor; the scale spans factors 13 to 33.
  static unsigned long CRFToQuality(double crf);

  // Pictures converted and waiting for the encoder's thread.
  static constexpr size_t kQueuedPictures = 3;

  // Seconds summed over every encoder of the process: how long the encoder's threads
  // waited for a picture between their first and their end (the work in front of the
  // encoder fell behind it), and how long callers waited for room in the queue (the
  // encoder was the slower). Benchmarks read the difference over a run.
  struct FeedTimes {
    double starvedSeconds = 0;
    double blockedSeconds = 0;
  };
  static FeedTimes GetFeedTimes();

private:
  // A picture for the encoder's thread, or the end of the stream (no picture).
  struct Job {
    AVFrame* picture = nullptr;
    bool repeat = false;  // sharing the last picture's buffer
    bool end = false;
  };

  // Hands the picture (owned) with its time to the encoder's thread.
  bool SendPicture(AVFrame* picture, int64_t time, bool key, bool repeat);
  // The caller's picture into a buffer of the encoder's own; asStored reads a B8G8R8
  // picture in its own byte order (one that could not be turned in place).
  bool ConvertPicture(const LImageBuffer& image, AVFrame& picture, bool asStored = false);
  AVFrame* TakeFreePicture();
  void EncodeOnThread();
  void QueuePackets();
  void StopThread();

  unsigned long codecType_;
  bool lengthPrefixed_;
  bool error_ = false;
  // The encoder's thread failed; read under the lock, taken into error_ by the caller.
  bool threadFailed_ = false;
  std::thread thread_;
  std::mutex lock_;  // jobs_, free_, finished_, threadFailed_, stop_
  std::condition_variable jobReady_, jobTaken_;
  std::deque<Job> jobs_;
  std::deque<AVFrame*> free_;  // sent, their buffers to be used again once writable
  bool stop_ = false;  // released unflushed: the thread ends at once
  LMediaPacketQueue finished_;
  int64_t lastTime_ = -1;
  int64_t repeatStep_ = 0;
  LRational timeBase_;
  AVCodecContext* context_ = nullptr;
  // The last picture sent, repeated over gaps.
  AVFrame* last_ = nullptr;
  AVPacket* coded_ = nullptr;
  SwsContext* scaler_ = nullptr;
  bool endSent_ = false;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> extraData_;
  LAVCParameterSets parameterSets_;
  std::vector<uint8_t> sample_;
  std::vector<uint8_t> converted_;
};
