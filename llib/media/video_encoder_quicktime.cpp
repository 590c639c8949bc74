/*
 * Encodes H.264 through libx264 on a thread of its own, so the caller only converts pictures and
 * queues them. Encode turns a frame into a job, EncodeOnThread sends the jobs to the codec, and
 * QueuePackets puts the results in finished_, where GetNextPacket collects them. lock_ guards the
 * jobs, the reusable pictures, the finished packets and the stop and failure flags; jobReady_
 * wakes the thread and jobTaken_ wakes a caller waiting for room. Once the thread runs, it alone
 * sends to and receives from the codec. Flush queues an end job and joins the thread, after which
 * the remaining packets can be taken.
 */
#include "llib/media/video_encoder_quicktime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <pthread.h>

#include "llib/graphics/yuv420_filtered.h"
#include "llib/graphics/yuv_library.h"
#include "llib/media/avi_format_probe.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_packet_flags.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/frame_rate_timebase.h"

namespace {

// Totals over all encoders in the process: starved is the encoding thread waiting for pictures,
// blocked is the caller waiting for room in the queue.
std::atomic<int64_t> starvedNanoseconds{0}, blockedNanoseconds{0};

// Adds the time since start to the total on leaving the scope.
class TimeAdder {
public:
  // With counted false the scope is timed but nothing is added.
  explicit TimeAdder(std::atomic<int64_t>& total, bool counted = true) : total_(total), counted_(counted) {}
  ~TimeAdder() {
    if (!counted_) return;
    const auto spent = std::chrono::steady_clock::now() - start_;
    total_ += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
  }

private:
  std::atomic<int64_t>& total_;
  bool counted_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// How the scaler reads a picture of each pixel format; NONE for the indexed ones.
AVPixelFormat SourceFormat(int32_t pf) {
  switch (pf) {
    case LPF_B8G8R8A8:
      return AV_PIX_FMT_BGRA;
    case LPF_B8G8R8:
      return AV_PIX_FMT_RGB24;  // turned to R8G8B8 in place first
    case LPF_B5G6R5:
      return AV_PIX_FMT_RGB565LE;
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1:
      return AV_PIX_FMT_RGB555LE;
    case LPF_R8G8B8A8:
      return AV_PIX_FMT_RGBA;
    case LPF_YUYV422:
      return AV_PIX_FMT_YUYV422;
    case LPF_YUV420P:
      return AV_PIX_FMT_YUV420P;
    case LPF_YUVJ420P:
      return AV_PIX_FMT_YUVJ420P;
    default:
      return AV_PIX_FMT_NONE;
  }
}

// Works on packed three-byte pixels and fetches each row anew, as rows may be padded. A second
// call would restore the old order.
void SwapRedAndBlue(LImageBuffer& image) {
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int32_t x = 0; x < image.GetWidth(); ++x, row += 3) {
      uint8_t b = row[0];
      row[0] = row[2];
      row[2] = b;
    }
  }
}

}  // namespace

// Linear around the normal quality, which maps to 23: each 256 steps up lower the factor by 5, so
// normal + 256 gives 18. Lossless is reported as -1, outside the valid range of 0 to 51.
double LVideoEncoderQuickTime::QualityToCRF(unsigned long quality) {
  if (quality >= kQualityLossless) return -1;
  // Converted to double before subtracting, because an unsigned difference would wrap for
  // qualities below normal.
  double crf = 23.0 - (double(quality) - double(kQualityNormal)) * 5.0 / 256.0;
  return crf < 0 ? 0 : crf > 51 ? 51 : crf;
}

// The inverse of QualityToCRF: 18 gives normal + 256. The result stays one below lossless at most,
// so a factor of 0 never turns into the lossless setting.
unsigned long LVideoEncoderQuickTime::CRFToQuality(double crf) {
  const double quality = double(kQualityNormal) + (23.0 - std::clamp(crf, 0.0, 51.0)) * 256.0 / 5.0;
  return (unsigned long)std::clamp(std::lround(quality), 0L, long(kQualityLossless) - 1);
}

LVideoEncoderQuickTime::LVideoEncoderQuickTime(const LVideoFormat& format, unsigned long codecType,
                                               bool lengthPrefixed, unsigned long quality,
                                               int averageBitrate, int maxKeyFrameInterval,
                                               int maximumBitrate, StreamForm form)
    : codecType_(codecType), lengthPrefixed_(lengthPrefixed) {
  timeBase_ = LConvertFPStoTimebase(format.frameRate);
  // 100 ms in time base units, the longest gap before a picture is repeated: 3 at 30 fps. At 2 fps
  // it rounds to 0, which turns repeats off.
  repeatStep_ = LRescaleRational(100, {1, 1000}, timeBase_, kLRoundNearest);
  const int width = format.imageFormat.width, height = format.imageFormat.height;
  const AVCodec* codec =
      codecType == kLCodecTypeAVC1 ? lff::avcodec_find_encoder_by_name("libx264") : nullptr;
  last_ = lff::avcodec_alloc_frame();
  coded_ = lff::av_packet_alloc();
  // Any codec type other than AVC1 leaves codec null and ends here. The constructor reports
  // failure only through error_, which makes Encode and Flush return false.
  if (!codec || !last_ || !coded_ || width <= 0 || height <= 0 ||
      !(context_ = lff::avcodec_alloc_context(codec))) {
    error_ = true;
    return;
  }
  AVCodecContext& c = *context_;
  c.codec_type = AVMEDIA_TYPE_VIDEO;
  c.width = width;
  c.height = height;
  c.pix_fmt = format.imageFormat.pf == LPF_YUVJ420P ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  c.time_base = {timeBase_.num, timeBase_.den};
  c.framerate = {timeBase_.den, timeBase_.num};
  LRational sar = LAspectRatioToFFMPEGSampleAspectRatio(format.aspectRatio, width, height);
  c.sample_aspect_ratio = {sar.num, sar.den};
  if (maxKeyFrameInterval > 0) c.gop_size = maxKeyFrameInterval;
  // The parameter sets come once, in the extra data: the record is made from them.
  c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  c.thread_count = LFFMPEGManager::GetCodecThreadCount();
  AVDictionary* options = nullptr;
  // A bit rate takes precedence; quality is used only when none is given.
  if (averageBitrate > 0) {
    c.bit_rate = int64_t(averageBitrate) * 1000;
    if (maximumBitrate > 0) {
      // x264's VBV: its maximum rate over a buffer that holds one second of it.
      c.rc_max_rate = int64_t(std::max(maximumBitrate, averageBitrate)) * 1000;
      // The rate is 64-bit but the buffer size is an int, hence the cap.
      c.rc_buffer_size = int(std::min<int64_t>(c.rc_max_rate, INT_MAX));
    }
  } else {
    double crf = QualityToCRF(quality);
    char text[32];
    snprintf(text, sizeof text, "%.2f", crf < 0 ? 0.0 : crf);
    // Lossless is asked for as a constant quantizer of 0, not as a rate factor.
    lff::av_dict_set(&options, crf < 0 ? "qp" : "crf", text, 0);
  }
  // Marks the stream as interlaced while the pictures are still coded as whole frames.
  if (form == kFields) lff::av_dict_set(&options, "x264-params", "fake-interlaced=1:pic-struct=1", 0);
  // Without B-frames nothing is reordered, so packets leave in the order of the pictures.
  if (form == kInOrder) c.max_b_frames = 0;
  if (lff::avcodec_open(context_, codec, &options) < 0) error_ = true;
  // Needed whether or not the open succeeded, since entries the codec did not use stay in the
  // dictionary.
  lff::av_dict_free(&options);
  // The encoder's parameter sets are known once it is open; the record is handed out
  // from the first frame on.
  if (!error_ &&
      (!LAVCMakeDecoderConfigurationRecord(context_->extradata, size_t(context_->extradata_size),
                                           record_) ||
       !LAVCParseDecoderConfigurationRecord(record_.data(), record_.size(), parameterSets_)))
    error_ = true;
  if (error_) {
    lff::avcodec_free_context(&context_);
    return;
  }
  // Started last, because the thread reads the context and the parameter sets at once. After an
  // error there is no thread, and StopThread finds nothing to join.
  thread_ = std::thread([this] { EncodeOnThread(); });
  pthread_setname_np(thread_.native_handle(), "h264 encoder");
}

LVideoEncoderQuickTime::~LVideoEncoderQuickTime() {
  // The thread has to be gone before anything it uses is freed. Jobs it never took still own their
  // pictures, so these are freed next.
  StopThread();
  for (Job& job : jobs_) lff::avcodec_free_frame(&job.picture);
  for (AVFrame*& picture : free_) lff::avcodec_free_frame(&picture);
  lff::sws_freeContext(scaler_);
  lff::av_packet_free(&coded_);
  lff::avcodec_free_frame(&last_);
  lff::avcodec_free_context(&context_);
}

void LVideoEncoderQuickTime::StopThread() {
  // Not joinable after a failed construction or after Flush has joined it.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set under the lock so that the thread cannot miss it between checking its condition and
    // going to sleep.
    stop_ = true;
  }
  jobReady_.notify_one();
  thread_.join();
}

LVideoEncoderQuickTime::FeedTimes LVideoEncoderQuickTime::GetFeedTimes() {
  FeedTimes times;
  times.starvedSeconds = double(starvedNanoseconds.load()) / 1e9;
  times.blockedSeconds = double(blockedNanoseconds.load()) / 1e9;
  return times;
}

void LVideoEncoderQuickTime::EncodeOnThread() {
  // The wait for the first picture is the caller's setting up, not a stall.
  bool started = false;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> guard(lock_);
      {
        TimeAdder starved(starvedNanoseconds, started);
        // The wait gives up the lock while asleep, so the caller can add jobs.
        jobReady_.wait(guard, [this] { return stop_ || !jobs_.empty(); });
      }
      started = true;
      // Checked before taking a job: stopping abandons what is queued, while the end job from
      // Flush lets it finish.
      if (stop_) return;
      job = jobs_.front();
      jobs_.pop_front();
    }
    jobTaken_.notify_one();
    // The end job carries a null picture, which puts the codec into draining; QueuePackets then
    // collects everything it still holds.
    const bool sent = lff::avcodec_send_frame(context_, job.picture) >= 0;
    // Emptying the codec after each picture also keeps it ready to accept the next one.
    if (sent) QueuePackets();
    // A repeat shares the last picture's buffer: only pictures of their own are kept.
    if (job.repeat) lff::avcodec_free_frame(&job.picture);
    std::lock_guard<std::mutex> guard(lock_);
    // The codec or last_ may still refer to this buffer, so being in the list does not yet mean
    // that it can be overwritten.
    if (job.picture) free_.push_back(job.picture);
    if (!sent) threadFailed_ = true;
    if (!sent || job.end) {
      // The caller may be waiting for room that no one will make now.
      jobTaken_.notify_one();
      return;
    }
  }
}

AVFrame* LVideoEncoderQuickTime::TakeFreePicture() {
  {
    // A buffer that the last picture (kept for repeats) still shares is not written over;
    // it comes free once the next picture takes that place.
    std::lock_guard<std::mutex> guard(lock_);
    for (auto at = free_.begin(); at != free_.end(); ++at)
      if (lff::av_frame_is_writable(*at)) {
        AVFrame* picture = *at;
        free_.erase(at);
        return picture;
      }
  }
  // The pool grows only when no listed picture is writable, so it settles at the number in use at
  // one time.
  AVFrame* picture = lff::avcodec_alloc_frame();
  if (!picture) return nullptr;
  picture->format = context_->pix_fmt;
  picture->width = context_->width;
  picture->height = context_->height;
  // Freeing also clears the pointer, so the caller gets null when there is no memory for the
  // planes.
  if (lff::av_frame_get_buffer(picture, 0) < 0) lff::avcodec_free_frame(&picture);
  return picture;
}

bool LVideoEncoderQuickTime::ConvertPicture(const LImageBuffer& image, AVFrame& picture,
                                            bool asStored) {
  // The 24-bit format normally reaches the scaler with red and blue already swapped; asStored says
  // they were left alone.
  AVPixelFormat source = asStored ? AV_PIX_FMT_BGR24 : SourceFormat(image.GetPixelFormat());
  if (source == AV_PIX_FMT_NONE) return false;
  // The composited pictures of an export are B8G8R8A8 at the encoder's size: libyuv's
  // vector rows convert them in a fraction of the scaler's time, with the same BT.601
  // matrix and range, the video range with its chroma filtered down.
  if (image.GetPixelFormat() == LPF_B8G8R8A8 && image.GetWidth() == context_->width &&
      image.GetHeight() == context_->height) {
    auto convert =
        context_->pix_fmt == AV_PIX_FMT_YUVJ420P ? LConvertARGBToYUVJ420P : LConvertARGBToYUV420PFiltered;
    // If this conversion declines, the scaler below does the work instead.
    if (convert(image.GetPictureRow(0), image.GetPictureStride(), picture.data[0],
                picture.linesize[0], picture.data[1], picture.linesize[1], picture.data[2],
                picture.linesize[2], image.GetWidth(), image.GetHeight()))
      return true;
  }
  // The context is kept between calls and rebuilt only when the size or format of the source
  // changes.
  scaler_ =
      lff::sws_getCachedContext(scaler_, image.GetWidth(), image.GetHeight(), source,
                                context_->width, context_->height, context_->pix_fmt, SWS_BICUBIC);
  if (!scaler_) return false;
  const uint8_t* planes[4] = {image.GetPictureRow(0), nullptr, nullptr, nullptr};
  int strides[4] = {image.GetPictureStride(), 0, 0, 0};
  // Packed formats use the first plane only; planar ones need the two chroma planes as well.
  if (LPixelFormatIsPlanar420(image.GetPixelFormat())) {
    planes[1] = image.GetFirstScanLineU();
    planes[2] = image.GetFirstScanLineV();
    strides[1] = int(image.GetStrideU());
    strides[2] = int(image.GetStrideV());
  }
  return lff::sws_scale(scaler_, planes, strides, 0, image.GetHeight(), picture.data,
                        picture.linesize) > 0;
}

// Takes over the picture in every case: it goes into the queue, or is freed here on failure, so
// the caller must not touch it afterwards.
bool LVideoEncoderQuickTime::SendPicture(AVFrame* picture, int64_t time, bool key, bool repeat) {
  picture->pts = time;
  picture->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  std::unique_lock<std::mutex> guard(lock_);
  {
    TimeAdder blocked(blockedNanoseconds);
    // Holds the caller back while the queue is full, which bounds the memory in use. The failure
    // flag is part of the condition because a thread that has ended makes no more room.
    jobTaken_.wait(guard, [this] { return threadFailed_ || jobs_.size() < kQueuedPictures; });
  }
  if (threadFailed_) {
    guard.unlock();
    lff::avcodec_free_frame(&picture);
    error_ = true;
    return false;
  }
  jobs_.push_back({picture, repeat, false});
  guard.unlock();
  jobReady_.notify_one();
  return true;
}

bool LVideoEncoderQuickTime::Encode(const LVideoFrame& frame, bool forceKeyFrame) {
  if (error_ || endSent_ || !frame.IsValid()) return false;
  int64_t time = LRescaleRational(frame.position, {1, 1000}, timeBase_, kLRoundNearest);
  // A frame that rounds to a time already encoded, or to an earlier one, is dropped and counts as
  // success.
  if (time <= lastTime_) return true;
  // The caller's frame is changed in place, as the platform's encoder did, unless other
  // frames show the same pixels (a repeat kept, a decoder's picture): the scaler then
  // reads it as it lies.
  LImageBuffer& image = const_cast<LImageBuffer&>(frame.image);
  bool asStored = false;
  if (image.GetPixelFormat() == LPF_B8G8R8) {
    if (image.TakeSoleStore())
      SwapRedAndBlue(image);
    else
      asStored = true;
  }
  if (SourceFormat(image.GetPixelFormat()) == AV_PIX_FMT_NONE) return false;

  // Fills long gaps with the previous picture. With a step of 3, a last time of 0 and a new time
  // of 10, repeats go out at 3, 6 and 9. The bound is strict, so a repeat never takes the new
  // frame's time, and nothing is filled before the first frame.
  if (lastTime_ >= 0 && repeatStep_ > 0)
    for (int64_t repeat = lastTime_ + repeatStep_; repeat < time; repeat += repeatStep_) {
      AVFrame* again = lff::avcodec_alloc_frame();
      // Shares the buffer of the last picture, so a repeat copies no pixels.
      if (!again || lff::av_frame_ref(again, last_) < 0) {
        lff::avcodec_free_frame(&again);
        return false;
      }
      if (!SendPicture(again, repeat, false, true)) return false;
    }

  AVFrame* picture = TakeFreePicture();
  if (!picture || !ConvertPicture(image, *picture, asStored)) {
    lff::avcodec_free_frame(&picture);
    return false;
  }
  lff::av_frame_unref(last_);
  // Has to happen before SendPicture: from then on the thread owns the picture and may already
  // have recycled it.
  if (lff::av_frame_ref(last_, picture) < 0) {
    lff::avcodec_free_frame(&picture);
    return false;
  }
  if (!SendPicture(picture, time, forceKeyFrame, false)) return false;
  lastTime_ = time;
  // Stays empty until a first frame is accepted, then never changes.
  if (extraData_.empty()) extraData_ = record_;
  return true;
}

// Runs on the encoding thread only, so sample_, converted_ and coded_ need no lock.
void LVideoEncoderQuickTime::QueuePackets() {
  while (lff::avcodec_receive_packet(context_, coded_) >= 0) {
    bool key = (coded_->flags & AV_PKT_FLAG_KEY) != 0;
    // The codec writes start codes; the length-prefixed form is made first because the other form
    // is built from it.
    LAVCAnnexBToLengthPrefixed(coded_->data, size_t(coded_->size), sample_);
    const std::vector<uint8_t>* payload = &sample_;
    if (!lengthPrefixed_) {
      LAVCConvertFrameToBSF(converted_, parameterSets_, sample_.data(), sample_.size(), key);
      // If the conversion yields nothing, the length-prefixed sample is passed on.
      if (!converted_.empty()) payload = &converted_;
    }
    auto packet = std::make_unique<LMediaPacket>();
    packet->pts = coded_->pts;
    packet->dts = coded_->dts == AV_NOPTS_VALUE ? kLMediaNoTime : coded_->dts;
    packet->timeBaseNum = timeBase_.num;
    packet->timeBaseDen = timeBase_.den;
    packet->SetPayload(payload->data(), payload->size());
    packet->flags = LFFMPEGGetVideoPacketFlags(coded_);
    {
      // Held only while adding, so a caller fetching packets does not wait for the conversion.
      std::lock_guard<std::mutex> guard(lock_);
      finished_.Add(std::move(packet));
    }
    lff::av_free_packet(coded_);
  }
}

bool LVideoEncoderQuickTime::Flush() {
  if (error_) return false;
  if (!endSent_) {
    endSent_ = true;
    {
      std::lock_guard<std::mutex> guard(lock_);
      // Added without waiting for room, so the queue may briefly exceed its limit by one. Encode
      // refuses frames once endSent_ is set, so nothing can follow this job.
      jobs_.push_back({nullptr, false, true});
    }
    jobReady_.notify_one();
    // After the join every packet is in finished_. If the thread had already ended on a failure,
    // this returns at once and the flag below reports it.
    thread_.join();
  }
  std::lock_guard<std::mutex> guard(lock_);
  if (threadFailed_) error_ = true;
  return !error_;
}

// Never waits for the encoder: before Flush, false may only mean that nothing is ready yet; after
// it, a false with the queue empty is the end.
bool LVideoEncoderQuickTime::GetNextPacket(LMediaPacket& packet) {
  std::lock_guard<std::mutex> guard(lock_);
  return finished_.TakeOldest(packet) && packet.payloadSize > 0;
}
