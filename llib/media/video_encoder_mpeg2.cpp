/*
 * Turns planar 4:2:0 frames into MPEG-2 packets on the caller's own thread, and subtitle bitmaps
 * into DVD subpictures. Init sets up rate control and opens the codec; if it fails, Encode and
 * GetNextPacket return false. Encode sends a frame and queues its time, and GetNextPacket takes
 * one time off that queue as the decoding time of each packet. Flush only sets a flag, so the
 * codec is told of the end by the next GetNextPacket. Subpictures bypass the codec: InitSubtitles
 * allocates the buffer that EncodeSubtitle needs.
 */
#include "llib/media/video_encoder_mpeg2.h"

#include <cstring>

#include "llib/media/avi_format_probe.h"
#include "llib/media/dvd_sub_encoder.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_packet_flags.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/frame_rate_timebase.h"
#include "llib/sys/user_setting_values.h"

namespace {

// Compares the terms, not the value: 2/50 would not match 1/25.
bool IsTimeBase(const LRational& base, int num, int den) {
  return base.num == num && base.den == den;
}

}  // namespace

LVideoEncoderMPEG2::~LVideoEncoderMPEG2() {
  lff::av_packet_free(&coded_);
  lff::avcodec_free_frame(&picture_);
  lff::avcodec_free_context(&context_);
}

// Meant to succeed once: with a context open, a further call returns false and changes nothing.
bool LVideoEncoderMPEG2::Init(const LVideoFormat& format, int averageBitrate, int maximumBitrate,
                              bool dvdRules, int maxBFrames) {
  if (context_) return false;
  format_ = format;
  const LRational base = LConvertFPStoTimebase(format.frameRate);
  const int width = format.imageFormat.width, height = format.imageFormat.height;
  const bool pal = height == 576;
  if (dvdRules) {
    if (format.aspectRatio.num == 0 || format.aspectRatio.den == 0 || width != 720) return false;
    // The time base is the inverse of the rate, so 29.97 fps is 1001/30000. Height and rate must
    // match as a pair: 576 lines at 29.97 fps are refused.
    if (!(pal && IsTimeBase(base, 1, 25)) && !(height == 480 && IsTimeBase(base, 1001, 30000)))
      return false;
  }
  if (width <= 0 || height <= 0 || averageBitrate <= 0) return false;

  const AVCodec* codec = lff::avcodec_find_encoder(LFFMPEGCodecIDFromNumber(kLCodecMPEG2Video));
  picture_ = lff::avcodec_alloc_frame();
  coded_ = lff::av_packet_alloc();
  if (!codec || !picture_ || !coded_) return false;
  context_ = lff::avcodec_alloc_context(codec);
  if (!context_) return false;

  AVCodecContext& c = *context_;
  c.codec_type = AVMEDIA_TYPE_VIDEO;
  c.codec_id = codec->id;
  c.width = width;
  c.height = height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.bit_rate = int64_t(averageBitrate) * 1000;
  c.rc_min_rate = 0;
  c.rc_max_rate = int64_t(maximumBitrate) * 1000;
  // The buffer holds 0.7 seconds at the average rate and starts three quarters full: 4000 kbit/s
  // gives 2,800,000 bits, 2,100,000 of them filled.
  c.rc_buffer_size = int(0.7 * double(c.bit_rate));
  c.rc_initial_buffer_occupancy = c.rc_buffer_size * 3 / 4;
  c.bit_rate_tolerance = int(c.rc_max_rate);
  LRational sar = LAspectRatioToFFMPEGSampleAspectRatio(format.aspectRatio, width, height);
  c.sample_aspect_ratio = {sar.num, sar.den};
  c.max_b_frames = maxBFrames;
  c.time_base = {base.num, base.den};
  c.framerate = {base.den, base.num};
  // Bits of one frame at the average rate.
  int64_t perFrame = base.num != 0 && base.den != 0
                         ? c.bit_rate * base.num / base.den
                         : (c.bit_rate > c.rc_max_rate ? c.bit_rate : c.rc_max_rate);
  // The tolerance is kept at no less than one average frame. At 4000 kbit/s and 25 fps that is
  // 4,000,000 / 25 = 160,000 bits, which matters when the maximum rate is lower than that.
  if (perFrame > c.bit_rate_tolerance) c.bit_rate_tolerance = int(perFrame);
  if (dvdRules) {
    // Replaces the buffer derived from the bit rate, so the starting fill has to be worked out
    // again: 1,376,256 bits.
    c.rc_buffer_size = 1835008;
    c.rc_initial_buffer_occupancy = c.rc_buffer_size * 3 / 4;
    c.flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_INTERLACED_DCT;
    c.strict_std_compliance = 1;
    // Both lengths come to about 0.6 seconds: 15 frames at 25 fps, 18 at 29.97 fps.
    c.gop_size = pal ? 15 : 18;
  } else {
    c.gop_size = 12;
    // At very low frame rates one average frame outgrows 0.7 seconds of data: at 1 fps and 4000
    // kbit/s it takes 4,000,000 bits against 2,800,000.
    if (c.rc_buffer_size < perFrame) c.rc_buffer_size = int(perFrame);
  }
  c.thread_count = LFFMPEGManager::GetCodecThreadCount();
  if (lff::avcodec_open(context_, codec, nullptr) < 0) {
    // Clearing the context is what makes the other methods refuse to work after a failed open.
    lff::avcodec_free_context(&context_);
    return false;
  }
  return true;
}

bool LVideoEncoderMPEG2::Encode(const LVideoFrame& frame) {
  if (!context_ || flushing_ || !frame.IsValid()) return false;
  const LImageBuffer& image = frame.image;
  if (!LPixelFormatIsPlanar420(image.GetPixelFormat()) || image.GetWidth() != context_->width ||
      image.GetHeight() != context_->height)
    return false;
  const LRational base = {context_->time_base.num, context_->time_base.den};
  // Milliseconds become time base units, so close frames can fall on one unit: at 25 fps, 400 ms
  // and 410 ms both give 10. The second is dropped, because the codec needs rising times.
  // lastTime_ starts at -1, which lets time 0 through.
  int64_t time = LRescaleRational(frame.position, {1, 1000}, base, kLRoundNearest);
  if (time <= lastTime_) return true;

  // A picture over the frame's planes; the library copies it.
  picture_->format = AV_PIX_FMT_YUV420P;
  picture_->width = context_->width;
  picture_->height = context_->height;
  picture_->data[0] = const_cast<uint8_t*>(image.GetPictureRow(0));
  picture_->linesize[0] = image.GetPictureStride();
  picture_->data[1] = const_cast<uint8_t*>(image.GetFirstScanLineU());
  picture_->linesize[1] = int(image.GetStrideU());
  picture_->data[2] = const_cast<uint8_t*>(image.GetFirstScanLineV());
  picture_->linesize[2] = int(image.GetStrideV());
  picture_->pts = time;
  // A key frame is forced to I, and that flag wins if both are set. The frame before a key frame
  // becomes P, so the B-frames ahead of it can refer to it and not to the key frame. Otherwise the
  // codec chooses.
  picture_->pict_type = frame.flags & kLVideoFrameKey         ? AV_PICTURE_TYPE_I
                        : frame.flags & kLVideoFrameBeforeKey ? AV_PICTURE_TYPE_P
                                                              : AV_PICTURE_TYPE_NONE;
  int result = lff::avcodec_send_frame(context_, picture_);
  // The planes belong to the caller's frame, so no pointer to them is kept after the send.
  for (int i = 0; i < 3; ++i) picture_->data[i] = nullptr;
  if (result < 0) return false;
  // Queued only once the codec has taken the frame; a time without a packet would shift every
  // later decoding time.
  times_.push_back(time);
  lastTime_ = time;
  return true;
}

bool LVideoEncoderMPEG2::GetNextPacket(LMediaPacket& packet) {
  if (!context_) return false;
  // The null frame starts the draining of frames held back for reordering. It is sent once,
  // however often the caller polls.
  if (flushing_ && !endSent_) {
    endSent_ = true;
    lff::avcodec_send_frame(context_, nullptr);
  }
  // A negative result may just mean that more input is needed or that the stream has ended;
  // callers see false for these and for errors.
  if (lff::avcodec_receive_packet(context_, coded_) < 0) return false;
  // The added 1 keeps presentation from falling before decoding when B-frames are reordered.
  // Frames 0 to 3 coded as 0, 3, 1, 2 get presentation times 1, 4, 2, 3 and decoding times 0, 1,
  // 2, 3.
  packet.pts = coded_->pts + 1;
  packet.dts = kLMediaNoTime;
  if (!times_.empty()) {
    packet.dts = times_.front();
    times_.pop_front();
  }
  packet.timeBaseNum = context_->time_base.num;
  packet.timeBaseDen = context_->time_base.den;
  packet.SetPayload(coded_->data, size_t(coded_->size));
  packet.flags = LFFMPEGGetVideoPacketFlags(coded_);
  lff::av_free_packet(coded_);
  return packet.payloadSize > 0;
}

bool LVideoEncoderMPEG2::InitSubtitles() {
  if (!subtitles) return false;
  for (int j = 0; j < subtitles->GetStreamCount(); ++j) {
    int number = LSubtitleEncoderCodecNumber(subtitles->GetStream(j)->GetFormat());
    if (!lff::avcodec_find_encoder(LFFMPEGCodecIDFromNumber(number))) return false;
  }
  // Allocated only after every stream has passed; EncodeSubtitle takes an empty buffer to mean
  // that this call has not succeeded.
  subpicture_.assign(kSubpictureBufferSize, 0);
  return true;
}

bool LVideoEncoderMPEG2::EncodeSubtitle(int index, int position, LMediaPacket& packet) {
  LSubtitleStream* stream = subtitles ? subtitles->GetStream(index) : nullptr;
  if (!stream || subpicture_.empty() || stream->GetFormat() == kLSubtitlePlainText ||
      stream->GetFormat() == kLSubtitleSSA)
    return false;
  const int startY = LUserSettingGet<int>("VideoOutput", "SubtitleStartY", 0);
  const int endY = LUserSettingGet<int>("VideoOutput", "SubtitleEndY", format_.imageFormat.height);
  for (LSubtitleClip& clip : stream->GetClips()) {
    // Stopping here relies on the clips being sorted by start time.
    if (clip.start > position) break;
    // Clips already written or over are passed over, so later ones are reached.
    if (clip.written || clip.GetEnd() < position) continue;
    const LImageBuffer* bitmap = clip.bitmap;
    // Such a clip is not marked as written, so it is looked at again on later calls.
    if (!clip.hasBitmap || !bitmap || !bitmap->IsValid() || bitmap->GetPixelFormat() != LPF_I8)
      continue;
    // The rectangle stays inside the bitmap.
    int width = format_.imageFormat.width < bitmap->GetWidth() ? format_.imageFormat.width
                                                               : bitmap->GetWidth();
    int bottom = endY < bitmap->GetHeight() ? endY : bitmap->GetHeight();
    // The rows run from y up to but not including bottom. A 480-line bitmap in a 576-line picture
    // gives 480 rows with the default settings.
    int y = startY < 0 ? 0 : startY;
    if (width <= 0 || bottom - y <= 0) continue;

    uint32_t palette[256];
    // The first 16 entries are opaque and differ only in the lowest byte: entry 1 is 0xFF00000F,
    // entry 15 is 0xFF0000E1.
    for (int i = 0; i < 256; ++i)
      palette[i] = i < 16 ? 0xFF000000u + 15u * unsigned(i) : 0xFFFFFFFFu;
    AVSubtitleRect rect = {};
    rect.x = 0;
    rect.y = y;
    rect.w = width;
    rect.h = bottom - y;
    rect.nb_colors = 4;
    rect.type = SUBTITLE_BITMAP;
    // Starts at row y of the bitmap, since the rectangle's own first row is shown at y.
    rect.data[0] = const_cast<uint8_t*>(bitmap->GetPictureRow(y));
    rect.linesize[0] = bitmap->GetPictureStride();
    rect.data[1] = reinterpret_cast<uint8_t*>(palette);
    AVSubtitleRect* rects[1] = {&rect};
    AVSubtitle subtitle = {};
    subtitle.start_display_time = 0;
    subtitle.end_display_time = UINT32_MAX;
    subtitle.num_rects = 1;
    subtitle.rects = rects;
    // Marked before encoding, so a clip that fails is not tried again and the next call moves on
    // to later ones.
    clip.written = true;
    int size = LDVDSubEncoder::Encode(subpicture_.data(), int(subpicture_.size()), &subtitle);
    if (size <= 0) return false;
    packet.timeBaseNum = 1;
    packet.timeBaseDen = 1000;
    packet.pts = clip.start;
    packet.dts = kLMediaNoTime;
    packet.flags = kLMediaPacketKeyFrame;
    packet.SetPayload(subpicture_.data(), size_t(size));
    return true;
  }
  return false;
}
