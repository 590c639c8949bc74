// The library writer's video stream: the encoder set up from the settings and the
// frames' format, stream copy, and the frames and copied packets on their way in.
#include <cstring>
#include <vector>

#include "llib/media/avi_format_probe.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/ffmpeg_sinks.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/ffmpeg_video_time_base.h"
#include "llib/media/output_display_frame.h"
#include "llib/media/video_fix_aspect.h"

namespace {

constexpr double kNTSCRate = 30000.0 / 1001.0;
// In bits: 60 KiB is 491520 bits, which leaves 4 KiB below the format's limit of 64 KiB.
constexpr int64_t kRealMediaLargestPictureBits = 60 * 1024 * 8;
// In bits, as rc_buffer_size counts them: 1835008 / 8 is 224 KiB.
constexpr int kVOBBufferBits = 1835008;
// Text rather than a number because it reaches the multiplexer through an option dictionary.
constexpr const char* kVOBMuxRate = "10080000";
constexpr int kVOBPacketSize = 2048;

// Codecs that are not named here are encoded on a single thread.
bool UsesCodecThreads(int codec) {
  return codec == kLCodecMPEG4 || codec == kLCodecMPEG1Video || codec == kLCodecMPEG2Video ||
         codec == kLCodecH263P || codec == kLCodecH264;
}

// The tags AVI players know these codecs by.
uint32_t AviTag(AVCodecID codec) {
  switch (codec) {
    case AV_CODEC_ID_HUFFYUV:
      return LAviFourCC("HFYU");
    case AV_CODEC_ID_H264:
      return LAviFourCC("H264");
    case AV_CODEC_ID_H263:
      return LAviFourCC("H263");
    default:
      // Any codec without a case above, MPEG-4 among them, is tagged XVID.
      return LAviFourCC("XVID");
  }
}

double Seconds(AVRational r) { return r.den != 0 ? double(r.num) / r.den : 0; }

// The rate-control and motion fields of the old interface that x264 reads, zeroed and
// then set as the program always encoded H.264; what x264 keeps only as its own options
// goes through the dictionary.
void SetH264(AVCodecContext& c, AVDictionary** options) {
  c.bit_rate = 0;
  c.bit_rate_tolerance = 0;
  c.flags = 0;
  c.flags2 = 0;
  c.gop_size = 0;
  c.qcompress = 0;
  c.qblur = 0;
  c.qmin = 0;
  c.qmax = 0;
  c.max_qdiff = 0;
  c.b_quant_factor = 0;
  c.b_quant_offset = 0;
  c.i_quant_factor = 0;
  c.rc_max_rate = 0;
  c.rc_buffer_size = 0;
  c.rc_initial_buffer_occupancy = 0;
  c.rc_max_available_vbv_use = 0;
  c.rc_min_vbv_overflow_use = 0;
  c.me_subpel_quality = 0;
  c.mb_lmin = 0;
  c.mb_lmax = 0;
  c.bidir_refine = 0;
  c.keyint_min = 0;
  c.refs = 0;
  c.mv0_threshold = 0;
  c.profile = 0;
  c.level = 0;

  lff::av_dict_set(options, "coder", "cabac", 0);
  c.refs = 3;
  c.flags |= AV_CODEC_FLAG_LOOP_FILTER;
  lff::av_dict_set(options, "motion-est", "hex", 0);
  c.me_subpel_quality = 7;
  c.me_range = 16;
  // Added to whatever comparison the context already holds, since me_cmp is not among the fields
  // zeroed above.
  c.me_cmp |= FF_CMP_CHROMA;
  c.trellis = 1;
  lff::av_dict_set(options, "chromaoffset", "-2", 0);
  c.max_b_frames = 0;
  // Key frames are at most 250 pictures apart, 10 seconds at 25 frames per second, and normally at
  // least 25.
  c.gop_size = 250;
  c.keyint_min = 25;
  lff::av_dict_set(options, "sc_threshold", "40", 0);
  c.qcompress = 0.6f;
  c.qmin = 0;
  c.qmax = 69;
  c.max_qdiff = 4;
  c.i_quant_factor = 0.71428573f;
}

// A picture of our own that the encoder may still hold a reference to gets a buffer of
// its own again before it is overwritten.
bool MakeWritable(AVFrame* picture) {
  if (lff::av_frame_is_writable(picture)) return true;
  const int format = picture->format, width = picture->width, height = picture->height;
  lff::av_frame_unref(picture);
  picture->format = format;
  picture->width = width;
  picture->height = height;
  return lff::av_frame_get_buffer(picture, 0) >= 0;
}

}  // namespace

// Gives the bytes per row. Packed formats are rounded up to a multiple of 4: a row of 321 pixels
// in B8G8R8 takes 963 bytes and is stored as 964. Four-byte pixels need no rounding. For the
// planar formats this is the brightness row alone, without padding. An unknown format gives 0.
int LGetScanLineSize(int width, int32_t pixelFormat) {
  switch (pixelFormat) {
    case LPF_B8G8R8A8:
    case LPF_R8G8B8A8:
      return width * 4;
    case LPF_B8G8R8:
      return (width * 3 + 3) & ~3;
    case LPF_B5G6R5:
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1:
    case LPF_YUYV422:
      return (width * 2 + 3) & ~3;
    case LPF_YUV420P:
    case LPF_YUVJ420P:
      return width;
    case LPF_I4:
    case LPF_I8:
      return (width + 3) & ~3;
    default:
      return 0;
  }
}

// Settles size, aspect and rate first, because the time base, buffer sizes and key frame distance
// are all computed from them. The format is adjusted in videoFormat_ along the way, and that is
// what the sink finally asks its caller for, so it may differ from the one passed in. Any failure
// returns an empty sink.
LVideoSink LFFMPEGSinkManager::GetVideoSink(const Handle& self, const LVideoFormat& format) {
  // A manager has one video stream. Once video_ is allocated, a further call is refused even if
  // the first one failed later on. The handle must refer to this very object, since the sink is
  // built on it.
  if (!choices_.usable || !output_ || video_ || videoStream_ || self.Get() != this)
    return LVideoSink();
  videoFormat_ = format;
  if (videoFormat_.frameRate == 0) videoFormat_.frameRate = 30.0;
  const int codecNumber = choices_.videoCodec;
  videoEncoder_ = lff::avcodec_find_encoder(LFFMPEGCodecIDFromNumber(codecNumber));
  if (!videoEncoder_ || !(video_ = lff::avcodec_alloc_context(videoEncoder_))) return LVideoSink();

  AVCodecContext& c = *video_;
  c.codec_id = videoEncoder_->id;
  c.codec_type = AVMEDIA_TYPE_VIDEO;
  c.thread_count = UsesCodecThreads(codecNumber) ? LFFMPEGManager::GetCodecThreadCount() : 1;
  // The settings count in thousands of bits. The cast comes before the multiplication, so large
  // rates do not overflow an int.
  c.bit_rate = int64_t(choices_.averageBitrate) * 1000;
  c.rc_min_rate = 0;
  c.rc_max_rate = int64_t(choices_.maximumBitrate) * 1000;
  // A buffer of 0.7 seconds: an average of 2000 gives 2000000 bits per second and a buffer of
  // 1400000 bits. The steps below may replace or enlarge it.
  c.rc_buffer_size = int(0.7 * double(c.bit_rate));
  c.bit_rate_tolerance = int(c.rc_max_rate);
  if (choices_.vobMode) {
    c.rc_buffer_size = kVOBBufferBits;
    lff::av_dict_set(&headerOptions_, "muxrate", kVOBMuxRate, 0);
    output_->packet_size = kVOBPacketSize;
    c.strict_std_compliance = FF_COMPLIANCE_STRICT;
  }

  LImageFormat& image = videoFormat_.imageFormat;
  if (choices_.forcedWidth > 0 && choices_.forcedHeight > 0) {
    image.width = choices_.forcedWidth;
    image.height = choices_.forcedHeight;
    // Stored as decoders will show it anyway, so that the container says the same.
    videoFormat_.aspectRatio =
        codecNumber == kLCodecH263 ? LH263DisplayAspect(image.width, image.height) : LAspectRatio();
  }
  // These formats have fixed frames, so the source's size and rate, and any forced size, are
  // overridden: 720x576 at 25 for PAL, 720x480 at 30000/1001 otherwise.
  if (choices_.vobMode || codecNumber == kLCodecDVVideo) {
    videoFormat_.aspectRatio = choices_.wideScreen ? LAspectRatio(16, 9) : LAspectRatio(4, 3);
    image.width = 720;
    image.height = choices_.pal ? 576 : 480;
    videoFormat_.frameRate = choices_.pal ? 25.0 : kNTSCRate;
  }
  const char* name = GetContainerName();
  // For these two containers the shape goes into the width of the picture itself. The aspect is
  // then cleared so that it is not applied a second time as a pixel aspect.
  if (std::strcmp(name, "flv") == 0 || std::strcmp(name, "avi") == 0) {
    if (videoFormat_.aspectRatio.num > 0 && videoFormat_.aspectRatio.den > 0) {
      image.width = LApplyAspectRatio(image.width, image.height, videoFormat_.aspectRatio);
      videoFormat_.aspectRatio = LAspectRatio();
    }
  }
  if (choices_.psp) {
    videoFormat_.aspectRatio = LAspectRatio();
    image.width = 320;
    image.height = 240;
    videoFormat_.frameRate = kNTSCRate;
  }
  if (std::strcmp(name, "rm") == 0) videoFormat_.aspectRatio = LAspectRatio();
  // Has to follow all the steps that choose a size, as it adjusts their result. The check for an
  // empty picture comes after it for the same reason.
  LFFMPEGFitSinkFrameSize(choices_, image.width, image.height);
  if (image.width <= 0 || image.height <= 0) return LVideoSink();
  c.width = image.width;
  c.height = image.height;

  const LAspectRatio aspect = videoFormat_.aspectRatio;
  // Compares the shapes by cross multiplication, in 64 bits and without rounding. 640x480 at 4:3
  // gives 640 * 3 = 480 * 4 = 1920, so the pixels are square and nothing is stored. 720x576 at 4:3
  // gives 2160 against 2304 and needs a pixel aspect of 16:15.
  if (aspect.num > 0 && aspect.den > 0 &&
      int64_t(c.width) * aspect.den != int64_t(c.height) * aspect.num) {
    LRational sar = LAspectRatioToFFMPEGSampleAspectRatio(aspect, c.width, c.height);
    // A ratio the encoders cannot store is dropped rather than stored wrongly.
    if (sar.num == 1 && sar.den == 1)
      videoFormat_.aspectRatio = LAspectRatio();
    else
      c.sample_aspect_ratio = {sar.num, sar.den};
  }
  if (choices_.vobMode && choices_.interlaced)
    c.flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;

  // The encoder's own list of rates, where it has one, limits the choice, so the result can differ
  // from the rate asked for. GetVideoSinkBase later reports the rate that was really chosen.
  c.time_base = LFFMPEGChooseVideoTimeBase(codecNumber, videoFormat_.frameRate,
                                           videoEncoder_->supported_framerates);
  c.framerate = {c.time_base.den, c.time_base.num};
  if (codecNumber == kLCodecHuffYUV) c.rc_buffer_size = c.width * c.height * 4;
  // The bits of an average picture: 2000000 bits per second at a time base of 1/25 gives 80000.
  int64_t perFrame = int64_t(double(c.bit_rate) * Seconds(c.time_base));
  if (std::strcmp(name, "rm") == 0) {
    // RealMedia holds no packet of 64 KiB or more: the encoder's buffer keeps every picture
    // below that, the average rate within what such pictures carry.
    if (perFrame > kRealMediaLargestPictureBits * 3 / 4) {
      perFrame = kRealMediaLargestPictureBits * 3 / 4;
      c.bit_rate = int64_t(double(perFrame) / Seconds(c.time_base));
    }
    c.rc_buffer_size = int(kRealMediaLargestPictureBits);
    // The average may exceed the chosen peak, and a peak below the average is a contradiction for
    // the rate control.
    if (c.rc_max_rate < c.bit_rate) c.rc_max_rate = c.bit_rate;
  }
  // The buffer must hold at least one average picture. This matters at very low rates: at 1 frame
  // per second a picture takes 2000000 bits, more than the 0.7 seconds set above.
  if (c.rc_buffer_size < perFrame) c.rc_buffer_size = int(perFrame);
  // Computed last, because it depends on the final buffer size.
  c.rc_initial_buffer_occupancy = c.rc_buffer_size * 3 / 4;

  // The first format in the encoder's list is used. SetUpPictureConversion later works out how the
  // caller's frames get there.
  c.pix_fmt = videoEncoder_->pix_fmts ? videoEncoder_->pix_fmts[0] : AV_PIX_FMT_YUV420P;
  // The distance between key frames. A value of 1 makes each picture a key frame. H.264 gets its
  // own value in the switch below.
  if (choices_.vobMode)
    c.gop_size = choices_.pal ? 15 : 18;
  else if (codecNumber < 6)
    c.gop_size = 12;
  else if (codecNumber == 6 || codecNumber == 7)
    c.gop_size = 1;
  else if (codecNumber == kLCodecMPEG4)
    c.gop_size = 300;
  else
    c.gop_size = 12;

  switch (codecNumber) {
    case kLCodecMPEG1Video:
      c.mb_decision = FF_MB_DECISION_RD;
      break;
    case kLCodecMPEG2Video:
      c.max_b_frames = 2;
      break;
    case kLCodecH264:
      SetH264(c, &videoOptions_);
      break;
    case kLCodecTheora:
      // Quality instead of bit rate: the flag makes the encoder use global_quality, which counts
      // in lambda units, hence the factor.
      c.flags |= AV_CODEC_FLAG_QSCALE;
      c.global_quality = choices_.videoQuality * FF_QP2LAMBDA;
      break;
    case kLCodecVP8:
      c.qmin = 4;
      c.qmax = 63;
      break;
    default:
      break;
  }
  if (c.bit_rate > 0) {
    const double den = Seconds(c.time_base);
    // Allows a deviation of at least one average picture, and only ever raises the tolerance,
    // which started out as the peak rate.
    const int64_t tolerance = den > 0 ? int64_t(double(c.bit_rate) * den)
                                      : (c.bit_rate > c.rc_max_rate ? c.bit_rate : c.rc_max_rate);
    if (tolerance > c.bit_rate_tolerance) c.bit_rate_tolerance = int(tolerance);
  }
  videoTimeBase_ = c.time_base;
  return GetVideoSinkBase(self, false);
}

// Everything in the context and in videoOptions_ must be set before this call, since the encoder
// reads them when it opens.
bool LFFMPEGSinkManager::OpenVideoEncoder() {
  AVCodecContext& c = *video_;
  if (choices_.videoCodec == kLCodecVP8) {
    lff::av_dict_set(&videoOptions_, "quality", "good", 0);
    // The dictionary keeps its own copy of the text, so the temporary string may end with the
    // statement.
    lff::av_dict_set(&videoOptions_, "cpu-used", std::to_string(choices_.videoQuality).c_str(), 0);
  }
  if (lff::avcodec_open(&c, videoEncoder_, &videoOptions_) < 0) return false;
  videoOpened_ = true;
  // The picture gets no pixel buffer here: WriteFrame points it at the caller's image for the
  // length of one call.
  return (picture_ = lff::avcodec_alloc_frame()) && (videoPacket_ = lff::av_packet_alloc());
}

// The sink takes a system format the encoder's own maps to; for an encoder format with
// none it takes BGRA, which the library's scaler converts, tried once here so that a
// conversion it cannot make fails now rather than at the first frame.
bool LFFMPEGSinkManager::SetUpPictureConversion() {
  LImageFormat& image = videoFormat_.imageFormat;
  if (LFFMPEGPixelFormatFromImage(image.pf) == AV_PIX_FMT_NONE) return false;
  const AVPixelFormat encoderFormat = video_->pix_fmt;
  if (LFFMPEGPixelFormatFromImage(image.pf) == encoderFormat) return true;
  const int32_t id = LFFMPEGPixelFormatToImage(encoderFormat);
  if (id != LPF_NONE) {
    image.pf = id;
    return true;
  }
  image.pf = LPF_B8G8R8A8;
  converted_ = lff::avcodec_alloc_frame();
  if (!converted_) return false;
  converted_->format = encoderFormat;
  converted_->width = image.width;
  converted_->height = image.height;
  if (lff::av_frame_get_buffer(converted_, 0) < 0) return false;
  // The size is the same on both sides, so the scaler changes only the pixel format.
  scaler_ =
      lff::sws_getContext(image.width, image.height, AV_PIX_FMT_BGRA, image.width, image.height,
                          encoderFormat, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  const int stride = LGetScanLineSize(image.width, LPF_B8G8R8A8);
  std::vector<uint8_t> scratch(size_t(stride) * size_t(image.height));
  const uint8_t* planes[1] = {scratch.data()};
  return lff::sws_scale(scaler_, planes, &stride, 0, image.height, converted_->data,
                        converted_->linesize) > 0;
}

// The copy path already has its stream and only tags it; the encoder path opens the encoder and
// then creates the stream. Either way the sink gets the format it should accept, with a rate taken
// from the time base.
LVideoSink LFFMPEGSinkManager::GetVideoSinkBase(const Handle& self, bool streamCopy) {
  if (streamCopy) {
    const char* name = GetContainerName();
    if (std::strcmp(name, "avi") == 0)
      videoStream_->codecpar->codec_tag = AviTag(videoStream_->codecpar->codec_id);
    LVideoFormat accepted = videoFormat_;
    accepted.frameRate = 1.0 / Seconds(videoTimeBase_);
    return LVideoSink(new LFFMPEGVideoSinkBase(accepted, self));
  }
  AVCodecContext& c = *video_;
  // Both the flag and the tag must be in place before the encoder opens. With the flag, the
  // encoder puts its headers in the context's extradata, where such containers expect them,
  // instead of repeating them in the packets.
  if (container_->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (std::strcmp(GetContainerName(), "avi") == 0) c.codec_tag = AviTag(c.codec_id);
  if (!OpenVideoEncoder() || !SetUpPictureConversion()) return LVideoSink();
  videoStream_ = lff::av_new_stream(output_, 0);
  // The parameters are copied after opening, because the encoder fills in its extradata only then.
  if (!videoStream_ || lff::avcodec_parameters_from_context(videoStream_->codecpar, &c) < 0)
    return LVideoSink();
  // Only a wish: the multiplexer may choose another time base when it writes the header.
  videoStream_->time_base = c.time_base;
  videoStream_->avg_frame_rate = c.framerate;
  videoStream_->sample_aspect_ratio = c.sample_aspect_ratio;
  // The encoder's buffer and peak rate, which MPEG multiplexers schedule their packs by.
  for (int i = 0; i < c.nb_coded_side_data; ++i) {
    const AVPacketSideData& data = c.coded_side_data[i];
    uint8_t* copy = lff::av_stream_new_side_data(videoStream_, data.type, data.size);
    if (copy) std::memcpy(copy, data.data, data.size);
  }
  // The rate really used and not the one asked for: 26 in MPEG-2 ends up here as about 29.97.
  videoFormat_.frameRate = 1.0 / Seconds(c.time_base);
  videoFormat_.imageFormat.SetDefaultAlignment();
  return LVideoSink(new LFFMPEGVideoSinkBase(videoFormat_, self));
}

// Adds a stream that takes finished packets. No encoder is created, so video_ stays null and
// WriteFrame refuses pictures on such a manager. The codec parameters are copied from the header.
LVideoSink LFFMPEGSinkManager::GetVideoSink(const Handle& self,
                                            const LFFMPEGStreamCopyHeader& header,
                                            const LVideoFormat& format, const LRational* timeBase) {
  if (!choices_.usable || !output_ || video_ || videoStream_ || !header.IsValid() ||
      self.Get() != this)
    return LVideoSink();
  videoFormat_ = format;
  if (videoFormat_.frameRate == 0) videoFormat_.frameRate = 30.0;
  const AVRational streamBase = header.timeBase;
  // The average rate is preferred and the real one stands in when it is missing. If neither is
  // usable, the stream's own time base serves as the frame's.
  AVRational rate =
      header.averageFrameRate.num > 0 ? header.averageFrameRate : header.realFrameRate;
  const AVRational frameBase =
      rate.num > 0 && rate.den > 0 ? AVRational{rate.den, rate.num} : streamBase;
  // A frame's time base where the stream counts finer than a millisecond, else the stream's.
  videoTimeBase_ = Seconds(frameBase) > Seconds(streamBase) && Seconds(streamBase) < 0.001
                       ? frameBase
                       : streamBase;
  // The unit of the timestamps in the packets to come. A caller that passes its own time base
  // overrides the header's, and WriteVideoPacket hands this value on with each packet.
  copyTimeBase_ = timeBase ? AVRational{timeBase->num, timeBase->den} : streamBase;
  if (copyTimeBase_.num <= 0 || copyTimeBase_.den <= 0) return LVideoSink();

  videoStream_ = lff::av_new_stream(output_, 0);
  if (!videoStream_ || lff::avcodec_parameters_copy(videoStream_->codecpar, header.parameters) < 0)
    return LVideoSink();
  videoStream_->time_base = copyTimeBase_;
  videoStream_->avg_frame_rate = header.averageFrameRate;
  videoStream_->r_frame_rate = header.realFrameRate;
  videoStream_->sample_aspect_ratio = header.sampleAspectRatio;
  videoStream_->disposition = header.disposition;
  // Set only once the stream is complete, since WriteVideoPacket takes it as its permission to
  // write.
  streamCopy_ = true;
  return GetVideoSinkBase(self, true);
}

// The position is in milliseconds. A true result means that the frame was written or left out on
// purpose; false means that it was refused or that encoding failed.
bool LFFMPEGSinkManager::WriteFrame(const LVideoFrame& frame, int position) {
  if (!started_) {
    // Set before the inner call, which would otherwise call itself again without end. A first
    // frame at 1000 ms is thus written at 0 and then at 1000.
    started_ = true;
    if (position > 0 && !WriteFrame(frame, 0)) return false;
  }
  if (!choices_.usable || !video_ || !videoOpened_ || !output_ || !picture_ || !headerWritten_ ||
      finished_ || HasFailed())
    return false;
  const LImageBuffer& image = frame.image;
  const LImageFormat& accepted = videoFormat_.imageFormat;
  // Only frames of the accepted format: another size would be read past its end.
  if (!frame.IsValid() || image.GetPixelFormat() != accepted.pf ||
      image.GetWidth() != accepted.width || image.GetHeight() != accepted.height)
    return false;

  // At 25 frames per second, 40 ms is tick 1, and 50 ms is 1.25 and rounds to tick 1 as well, so
  // the second of the two is dropped. The encoder needs timestamps that rise strictly, so a frame
  // that goes back in time is left out the same way.
  const int64_t pts = lff::av_rescale_q(position, {1, 1000}, video_->time_base);
  // Two frames in one tick of the time base: the later is left out.
  if (pts <= lastVideoPts_) return true;

  AVFrame* picture = picture_;
  picture->format = LFFMPEGPixelFormatFromImage(accepted.pf);
  picture->width = accepted.width;
  picture->height = accepted.height;
  // The picture borrows the caller's pixels without a reference. The cast only satisfies the
  // field's type, as the pixels are just read.
  picture->data[0] = const_cast<uint8_t*>(image.GetPictureRow(0));
  picture->linesize[0] = image.GetPictureStride();
  if (LPixelFormatIsPlanar420(accepted.pf)) {
    picture->data[1] = const_cast<uint8_t*>(image.GetFirstScanLineU());
    picture->linesize[1] = int(image.GetStrideU());
    picture->data[2] = const_cast<uint8_t*>(image.GetFirstScanLineV());
    picture->linesize[2] = int(image.GetStrideV());
  }
  if (converted_) {
    if (!MakeWritable(converted_) ||
        lff::sws_scale(scaler_, picture->data, picture->linesize, 0, accepted.height,
                       converted_->data, converted_->linesize) <= 0) {
      // Cleared on failure too, so that no pointer into the caller's image outlives this call.
      for (uint8_t*& plane : picture->data) plane = nullptr;
      return false;
    }
    picture = converted_;
  }
  picture->pts = pts;
  // A key frame flag forces a key picture and wins over the other flag. A frame just before a key
  // frame is held to a predicted picture, so that two key pictures do not follow each other.
  // Otherwise the encoder decides.
  picture->pict_type = frame.flags & kLVideoFrameKey         ? AV_PICTURE_TYPE_I
                       : frame.flags & kLVideoFrameBeforeKey ? AV_PICTURE_TYPE_P
                                                             : AV_PICTURE_TYPE_NONE;
  bool sent = SendVideo(picture);
  // This has to name picture_, because the local pointer may by now stand for converted_, whose
  // buffer must stay.
  for (uint8_t*& plane : picture_->data) plane = nullptr;
  if (!sent) return false;
  // Moved on only after success, so a failed frame does not count as written.
  lastVideoPts_ = pts;
  lastVideoPosition_ = position;
  return true;
}

// A picture (null: the end) into the encoder and its packets into the container.
bool LFFMPEGSinkManager::SendVideo(AVFrame* picture) {
  if (lff::avcodec_send_frame(video_, picture) < 0) {
    failed_ = true;
    return false;
  }
  return Drain(video_, videoStream_, videoPacket_);
}

// The parser argument is not used. Packets pass through with their content unchanged, and only the
// stream copy set up by GetVideoSink is accepted here.
bool LFFMPEGSinkManager::WriteVideoPacket(LTranscodePacket& packet, AVCodecParserContext*) {
  if (!streamCopy_ || !videoStream_ || !headerWritten_ || finished_ || !packet.GetPacket())
    return false;
  if (!videoPacket_ && !(videoPacket_ = lff::av_packet_alloc())) return false;
  // The writer works on a packet of its own, allocated on the first call and used again for later
  // ones, so the one passed in remains the caller's.
  if (lff::av_copy_packet(videoPacket_, packet.GetPacket()) < 0) return false;
  if (!WriteEncoded(videoPacket_, copyTimeBase_, videoStream_)) return false;
  lastVideoPosition_ = packet.position;
  return true;
}
