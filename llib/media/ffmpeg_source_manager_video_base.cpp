/*
 * Decodes the main video stream of one media file into timed pictures of a fixed format. Open
 * fills formatContext, GetVideoSource then opens the decoder and chooses the output format, and
 * Init (or InitVideoTranscode for packet copying) settles that format and announces it to the
 * source. After that a packet runs through ProcessVideoPacket, ReceiveVideoFrames,
 * ProcessVideoTimes and OutputVideoFrame, which share the current time, the time offset and the
 * seek frames. The chain stops once frameReady is set; GetAVFrame names the finished picture, and
 * SetFrame puts a picture into a frame and clears the flag.
 */
#include "llib/media/ffmpeg_source_manager_video_base.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "llib/gen/rational.h"
#include "llib/graphics/image_block_pool.h"
#include "llib/graphics/yuv_library.h"
#include "llib/media/avi_format_probe.h"
#include "llib/media/ffmpeg_image_store.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_video_source.h"
#include "llib/media/swf_header.h"
#include "llib/unix/file.h"
#include "llib/unix/free_heap_size.h"
#include "llib/unix/open_file.h"

namespace {

constexpr int64_t kTenSeconds = 10000000;  // µs
constexpr uint64_t kHeapForThreads = 734003200;

LRational Rational(AVRational r) { return LRational{r.num, r.den}; }
constexpr LRational kMicro = {1, 1000000};
constexpr LRational kMilli = {1, 1000};

bool IsNoTime(int64_t t) { return t == AV_NOPTS_VALUE; }

// An open video decoder is counted while it lives, for the thread share of the next.
void FreeVideoCodec(AVCodecContext*& codec) {
  // A null codec must leave the counter alone: the decrement below pairs with the increment in
  // GetVideoSource, which runs only once a decoder has really opened.
  if (!codec) return;
  lff::avcodec_free_context(&codec);
  LFFMPEGManager::iVideoDecodersOpen.fetch_sub(1);
}

// Milliseconds as an int; a damaged file's claim beyond that (24 days) is cut there.
int Milliseconds(double ms) {
  // The negated comparison also catches NaN, for which every ordering is false: NaN gives 0, and
  // anything at or below INT_MIN gives INT_MIN. Casting such values straight to int would be
  // undefined.
  if (!(ms > INT_MIN)) return ms < 0 ? INT_MIN : 0;
  return ms < INT_MAX ? int(ms) : INT_MAX;
}

struct PixelFormatId {
  AVPixelFormat library;
  int32_t image;
};
// Searched linearly in both directions, so an entry added here serves the decoder-to-image and the
// image-to-decoder lookup alike; the first match wins.
constexpr PixelFormatId kPixelFormats[] = {
    {AV_PIX_FMT_YUV420P, LPF_YUV420P}, {AV_PIX_FMT_YUYV422, LPF_YUYV422},   {AV_PIX_FMT_BGR24, LPF_B8G8R8},
    {AV_PIX_FMT_YUVJ420P, LPF_YUVJ420P}, {AV_PIX_FMT_RGBA, LPF_R8G8B8A8}, {AV_PIX_FMT_BGRA, LPF_B8G8R8A8},
    {AV_PIX_FMT_RGB565LE, LPF_B5G6R5},  {AV_PIX_FMT_RGB555LE, LPF_B5G5R5X1},
};

// A picture of its own buffer (never one that a delivered frame still holds), rows
// from the bottom up when asked.
void GiveBackBlock(void* opaque, uint8_t* block) {
  // The opaque pointer is no address but the block's byte count, stored there by GetPooledBuffer,
  // because the pool wants the size back. The library calls this when the last reference to the
  // buffer goes.
  LImageBlockPool::Give(block, reinterpret_cast<size_t>(opaque));
}

// A packed picture's buffer from the picture stores' pool: while the stages after the
// decoder still show the last converted picture, the next one goes into a block that a
// picture before it let go of, not into fresh pages. False leaves the frame without one.
bool GetPooledBuffer(AVFrame& picture, AVPixelFormat format, int width, int height) {
  if (format != AV_PIX_FMT_BGRA && format != AV_PIX_FMT_RGBA && format != AV_PIX_FMT_BGR24 &&
      format != AV_PIX_FMT_RGB24)
    return false;
  const int bytesPerPixel = format == AV_PIX_FMT_BGR24 || format == AV_PIX_FMT_RGB24 ? 3 : 4;
  // Rows on 64 bytes, as the library lays out its own, and room for its vector tails.
  const size_t stride = (size_t(width) * size_t(bytesPerPixel) + 63) & ~size_t(63);
  // The 15 spare bytes pay for the alignment shift below. For BGR24 at 100 by 10, a row of 300
  // bytes becomes 320, and the block is 3200 + 64 + 15 = 3279 bytes.
  const size_t bytes = stride * size_t(height) + 64 + 15;
  // Small pictures are left to the library's own allocation, and a stride must fit the int that
  // linesize holds.
  if (bytes < kLImageBlockPoolSmallest || stride > size_t(INT32_MAX)) return false;
  unsigned char* block = LImageBlockPool::Take(bytes);
  if (!block) return false;
  picture.buf[0] =
      lff::av_buffer_create(block, bytes, GiveBackBlock, reinterpret_cast<void*>(bytes), 0);
  if (!picture.buf[0]) {
    // Without a buffer reference the release callback will never run, so the block has to go back
    // to the pool by hand.
    LImageBlockPool::Give(block, bytes);
    return false;
  }
  const uintptr_t address = reinterpret_cast<uintptr_t>(block);
  // Moves the first row up to the next multiple of 16: an address ending in 8 moves by 8, and an
  // aligned one by (16 - 0) % 16 = 0. The buffer reference still remembers the block's real start
  // for its release.
  picture.data[0] = block + (16 - address % 16) % 16;
  picture.linesize[0] = int(stride);
  picture.extended_data = picture.data;
  return true;
}

// Reuses the picture only if format and size match and nobody else references its buffer;
// otherwise it drops its own reference and takes a new buffer, so other holders keep their pixels.
// The row direction is not compared, so a given picture must be asked for with the same bottomUp
// each time.
bool MakeWritablePicture(AVFrame*& picture, AVPixelFormat format, int width, int height, bool bottomUp) {
  if (!picture && !(picture = lff::avcodec_alloc_frame())) return false;
  if (picture->buf[0] && picture->format == format && picture->width == width && picture->height == height &&
      lff::av_frame_is_writable(picture))
    return true;
  lff::av_frame_unref(picture);
  picture->format = format;
  picture->width = width;
  picture->height = height;
  if (!GetPooledBuffer(*picture, format, width, height) && lff::av_frame_get_buffer(picture, 0) < 0)
    return false;
  if (bottomUp) {
    // Points at the last row and walks backwards: with 4 rows of 64 bytes, data[0] moves on by 192
    // and linesize becomes -64. A reused picture returned earlier is already flipped and must not
    // be flipped again.
    picture->data[0] += ptrdiff_t(height - 1) * picture->linesize[0];
    picture->linesize[0] = -picture->linesize[0];
  }
  return true;
}

void FreePicture(AVFrame*& picture) {
  if (picture) lff::avcodec_free_frame(&picture);
}

}  // namespace

int32_t LFFMPEGPixelFormatToImage(AVPixelFormat format) {
  for (const PixelFormatId& entry : kPixelFormats)
    if (entry.library == format) return entry.image;
  return LPF_NONE;
}

AVPixelFormat LFFMPEGPixelFormatFromImage(int32_t id) {
  // This id has no table entry of its own, so the mapping does not round-trip: RGB555LE comes back
  // as LPF_B5G5R5X1.
  if (id == LPF_B5G5R5A1) return AV_PIX_FMT_RGB555LE;
  for (const PixelFormatId& entry : kPixelFormats)
    if (entry.image == id) return entry.library;
  return AV_PIX_FMT_NONE;
}

LFFMPEGSourceManagerVideoBase::LFFMPEGSourceManagerVideoBase() = default;

// Opening can stop at any step, so any of these members may still be null, and each release has to
// tolerate that. FreeVideoCodec also takes this decoder out of the shared count.
LFFMPEGSourceManagerVideoBase::~LFFMPEGSourceManagerVideoBase() {
  FreePicture(outputPicture);
  FreePicture(deinterlacedPicture);
  FreePicture(intermediatePicture);
  FreePicture(heldFrame);
  FreePicture(nextFrame);
  FreePicture(decodeFrame);
  FreePicture(currentFrame);
  if (outputConverter) lff::sws_freeContext(outputConverter);
  if (intermediateConverter) lff::sws_freeContext(intermediateConverter);
  FreeVideoCodec(videoCodec);
  if (formatContext) lff::av_close_input_file(&formatContext);
}

bool LFFMPEGSourceManagerVideoBase::ReadFrame(LProcessInterface&, const LFFMPEGManagerHandle&, LVideoFrame&, unsigned) {
  return false;
}
bool LFFMPEGSourceManagerVideoBase::Seek(int) { return false; }
bool LFFMPEGSourceManagerVideoBase::IsEnd() { return endOfFile; }
// The base class reads no packets. Init calls PrepareFrame, so with a video decoder open it
// succeeds only through an override.
bool LFFMPEGSourceManagerVideoBase::PrepareFrame(unsigned, bool, LTranscodePacket*) { return false; }

bool LFFMPEGSourceManagerVideoBase::IsFileSupported(const char* path) {
  LFilePathBuffer extension;
  if (!path || !LFile::_GetFileExtensionFromPath(extension, path)) return false;
  // Lowers ASCII letters in place, independent of the locale, so ".AVI" and ".avi" meet the same
  // comparisons below.
  for (char* c = extension; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
  if (!std::strcmp(extension, ".ktv") || !std::strcmp(extension, ".jp2") || !std::strcmp(extension, ".tif"))
    return false;
  if (!std::strcmp(extension, ".avi")) {
    LAviFormat avi;
    LGetAviFormat(avi, path);
    return avi.videoHandler != LAviFourCC("TSCC");
  }
  if (!std::strcmp(extension, ".ram")) {
    LSharedReadFile file(path);
    unsigned char head[4];
    // A file shorter than four bytes is refused, although only its first two bytes are compared.
    return file.IsOpen() && file.Read(head, 4) == 4 && head[0] == '.' && (head[1] == 'r' || head[1] == 'R');
  }
  return true;
}

bool LFFMPEGSourceManagerVideoBase::Open(const char* path) {
  // The libraries open a named pipe or a device as they find it, and wait in the open for
  // as long as nobody writes: only regular files are read.
  if (formatContext || !LFile::IsFile(path) || !IsFileSupported(path)) return false;
  if (lff::av_open_input_file(&formatContext, path, nullptr, 0, nullptr) < 0) {
    // Keeps IsOpen false and the destructor away from a context that the failed open has not left
    // usable.
    formatContext = nullptr;
    return false;
  }
  if (lff::av_find_stream_info(formatContext) < 0) return false;
  if (formatContext->iformat && formatContext->iformat->name && !std::strcmp(formatContext->iformat->name, "swf")) {
    int stream = GetMainVideoStream(formatContext);
    if (stream < 0) return false;
    LSharedReadFile file(path);
    LSWFHeader header;
    LSWFMovieHeader movie;
    if (file.IsOpen() && header.Read(file) && movie.Read(file)) {
      double fps = movie.GetFramesPerSecond();
      // The context's duration is in microseconds: 250 frames at 25 per second give 250 * 1000000
      // / 25 = 10000000, ten seconds. The stream's own duration is set too, since GetEnd looks at
      // that first.
      formatContext->duration = int64_t(double(movie.frameCount) * 1000000.0 / fps);
      AVStream* st = formatContext->streams[stream];
      st->duration = movie.frameCount;
      st->nb_frames = 1;
      // Adds one keyframe at position 0 and timestamp 0, so an index lookup in this stream has its
      // start as a target.
      lff::av_add_index_entry(st, 0, 0, 0, 0, AVINDEX_KEYFRAME);
    }
  }
  return true;
}

int LFFMPEGSourceManagerVideoBase::GetMainVideoStream(AVFormatContext* context) {
  if (!context) return -1;
  int stream = lff::av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  return stream < 0 ? -1 : stream;
}

bool LFFMPEGSourceManagerVideoBase::IsVideoSourceAvailable() const { return GetMainVideoStream(formatContext) >= 0; }

int LFFMPEGSourceManagerVideoBase::GetEnd(AVFormatContext* context, int stream) {
  if (!context || stream < 0 || stream >= int(context->nb_streams)) return 0;
  const AVStream* st = context->streams[stream];
  // Zero counts as unknown, just like the missing-time marker, and falls through to the duration
  // of the whole file.
  if (st->duration != 0 && !IsNoTime(st->duration)) {
    // Without a usable time base the value is read as microseconds: 5000000 becomes 5000 ms.
    if (st->time_base.num == 0 || st->time_base.den == 0)
      return Milliseconds(double(st->duration) * 1000.0 * 1e-6);
    // Multiplying in double avoids integer overflow for long streams. With a 1/90000 time base,
    // 900000 ticks give 900000 * 1000 / 90000 = 10000 ms.
    return Milliseconds(double(st->duration) * 1000.0 * st->time_base.num / st->time_base.den);
  }
  if (!IsNoTime(context->duration)) return Milliseconds(double(context->duration) / 1000.0);
  return 0;
}

double LFFMPEGSourceManagerVideoBase::GetFramesPerSecond(AVFormatContext* context, int stream,
                                                        const AVCodecContext* codec) {
  if (!context || stream < 0 || stream >= int(context->nb_streams)) return 30.0;
  const AVStream* st = context->streams[stream];
  // An AVI stream's time base is one frame long, so its inverse is the rate and comes before the
  // averages: 1001/30000 gives about 29.97. Other files try the average rate, the base rate, then
  // the decoder's values, and end at 30.
  if (context->iformat && context->iformat->name && !std::strcmp(context->iformat->name, "avi") &&
      st->time_base.num != 0 && st->time_base.den != 0)
    return double(st->time_base.den) / st->time_base.num;
  if (st->avg_frame_rate.num != 0 && st->avg_frame_rate.den != 0)
    return double(st->avg_frame_rate.num) / st->avg_frame_rate.den;
  if (st->r_frame_rate.num != 0 && st->r_frame_rate.den != 0) return double(st->r_frame_rate.num) / st->r_frame_rate.den;
  // The decoder's frame rate is what its time base once held.
  if (codec && codec->framerate.num != 0 && codec->framerate.den != 0)
    return double(codec->framerate.num) / codec->framerate.den;
  if (codec && codec->time_base.num != 0 && codec->time_base.den != 0)
    return double(codec->time_base.den) / codec->time_base.num;
  return 30.0;
}

LAspectRatio LFFMPEGSourceManagerVideoBase::GetAspectRatio(AVFormatContext* context, int stream, int width,
                                                          int height) {
  if (!context || stream < 0 || stream >= int(context->nb_streams)) return LAspectRatio();
  const AVStream* st = context->streams[stream];
  AVRational sar = st->sample_aspect_ratio;
  // The container's pixel shape takes precedence; the codec's is consulted only when the container
  // gives none.
  if (sar.num == 0 || sar.den == 0) sar = st->codecpar->sample_aspect_ratio;
  if (sar.num == 0 || sar.den == 0 || sar.num == sar.den) return LAspectRatio();
  if (width <= 0 || height <= 0 || sar.num < 0 || sar.den < 0) return LAspectRatio();
  // A damaged file can give terms whose products leave int: reduce in 64 bits and,
  // if still too large, keep the ratio in fewer digits (none if it cannot be).
  int64_t num = int64_t(width) * sar.num, den = int64_t(height) * sar.den;
  // Both products are positive here, so the divisor cannot be zero. For 720 by 576 with 16:15
  // pixels, 11520 and 8640 share 2880 and reduce to 4:3.
  int64_t g = std::gcd(num, den);
  num /= g;
  den /= g;
  if (num > INT32_MAX || den > INT32_MAX) {
    // Rounds the divisor up so that the larger term fits: 6000000000:7 gives 2 + 1 = 3 and becomes
    // 2000000000:2. With 1 in place of 7 the small term would drop to 0, and the default ratio is
    // returned. The division can create a new common factor, hence the Simplify below.
    int64_t scale = std::max(num, den) / INT32_MAX + 1;
    num /= scale;
    den /= scale;
    if (num == 0 || den == 0) return LAspectRatio();
  }
  LAspectRatio aspect{int32_t(num), int32_t(den)};
  aspect.Simplify();
  return aspect;
}

int LFFMPEGSourceManagerVideoBase::GetVideoStreamRotationAngle(AVFormatContext* context, int stream) {
  if (!context || stream < 0 || stream >= int(context->nb_streams)) return 0;
  const AVStream* st = context->streams[stream];
  size_t size = 0;
  const uint8_t* matrix = lff::av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // The matrix is nine 32-bit values; shorter side data is ignored and the "rotate" entry is tried
  // instead. Once a full matrix is present, that entry is not consulted, even if the matrix yields
  // 0.
  if (matrix && size >= 9 * sizeof(int32_t)) {
    // The matrix turns counter-clockwise; the angle wanted is the clockwise turn.
    double angle = -lff::av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // A degenerate matrix has no angle and gives NaN, which lround cannot turn into a meaningful
    // integer.
    if (std::isnan(angle)) return 0;
    int turn = int(std::lround(angle)) % 360;
    // The remainder keeps its sign in C++: a quarter turn counter-clockwise arrives as -90 and
    // becomes 270. Angles off the right-angle grid, such as 45, are reported as 0.
    if (turn < 0) turn += 360;
    return turn == 90 || turn == 180 || turn == 270 ? turn : 0;
  }
  const AVDictionaryEntry* entry = lff::av_dict_get(st->metadata, "rotate", nullptr, AV_DICT_MATCH_CASE);
  if (!entry || !entry->value) return 0;
  if (!std::strcmp(entry->value, "90")) return 90;
  if (!std::strcmp(entry->value, "180")) return 180;
  if (!std::strcmp(entry->value, "270")) return 270;
  return 0;
}

int LFFMPEGSourceManagerVideoBase::GetVideoRotationAngle() const {
  return GetVideoStreamRotationAngle(formatContext, videoStream);
}

bool LFFMPEGSourceManagerVideoBase::IsRawVideo() const {
  return videoCodec && videoCodec->codec_id == AV_CODEC_ID_RAWVIDEO;
}

int64_t LFFMPEGSourceManagerVideoBase::StreamToMicroseconds(int64_t timestamp) const {
  // The missing-time marker has to pass through unscaled; rescaled, it would look like a real and
  // very negative time.
  if (IsNoTime(timestamp)) return AV_NOPTS_VALUE;
  return LRescaleRational(timestamp, Rational(formatContext->streams[videoStream]->time_base), kMicro,
                          kLRoundNearest);
}

// Unlike StreamToMicroseconds this has no test for a missing time, so callers must pass a known
// one. Both need videoStream to be set, which GetVideoSource does.
int64_t LFFMPEGSourceManagerVideoBase::MicrosecondsToStream(int64_t microseconds, int rounding) const {
  return LRescaleRational(microseconds, kMicro, Rational(formatContext->streams[videoStream]->time_base), rounding);
}

int64_t LFFMPEGSourceManagerVideoBase::VideoOffsetInStream() const {
  return MicrosecondsToStream(videoTimeOffset, kLRoundNearest);
}

LVideoSource LFFMPEGSourceManagerVideoBase::GetVideoSource(const LFFMPEGManagerHandle& self) {
  int stream = GetMainVideoStream(formatContext);
  // A manager runs one video decoder, so a second request while it is open gets the empty source.
  if (stream < 0 || videoCodec) return LVideoSource();
  AVStream* st = formatContext->streams[stream];
  const AVCodec* decoder = lff::avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) return LVideoSource();
  AVCodecContext* codec = lff::avcodec_alloc_context(decoder);
  if (!codec) return LVideoSource();
  // Used until the decoder is counted as open; it therefore frees the context directly and leaves
  // iVideoDecodersOpen untouched.
  auto fail = [&codec]() {
    lff::avcodec_free_context(&codec);
    return LVideoSource();
  };
  if (lff::avcodec_parameters_to_context(codec, st->codecpar) < 0) return fail();
  // Tells the decoder the unit of the packet timestamps it will receive.
  codec->pkt_timebase = st->time_base;
  // Frame and slice threads for every decoder that has them (4K HEVC, VP9, AV1 and ProRes
  // as much as H.264), where the process may use the memory they take; within an export,
  // their share beside the other decoders open.
  const bool threaded =
      decoder->capabilities &
      (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_OTHER_THREADS);
  // The number of open decoders is read before this one is added, so it means the others. A
  // decoder without threading, or a free heap below the limit, gets a single thread.
  codec->thread_count = threaded && LMemoryGetFreeHeapSize() >= kHeapForThreads
                            ? LFFMPEGManager::CappedDecoderThreads(LFFMPEGManager::DecoderThreadCount(
                                  LFFMPEGManager::iThreadsCount.load(), LFFMPEGManager::iVideoDecodersOpen.load()))
                            : 1;
  codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  // Taken before the decoder opens, because opening may change them. The container's size wins,
  // and the decoder's fills in only for a dimension that is missing.
  int width = codec->width, height = codec->height;
  if (lff::avcodec_open(codec, decoder, nullptr) < 0 || codec->pix_fmt == AV_PIX_FMT_NONE) return fail();
  if (width < 1 && codec->width > 0) width = codec->width;
  if (height < 1 && codec->height > 0) height = codec->height;
  videoCodec = codec;
  LFFMPEGManager::iVideoDecodersOpen.fetch_add(1);
  videoStream = stream;
  // From here on the decoder is counted, so failures must go through FreeVideoCodec to take the
  // count back, and videoStream returns to its unset value.
  auto failOpen = [this]() {
    FreeVideoCodec(videoCodec);
    videoStream = -1;
    return LVideoSource();
  };

  double fps = GetFramesPerSecond(formatContext, stream, codec);
  LAspectRatio aspect = GetAspectRatio(formatContext, stream, width, height);
  if (!(decodeFrame = lff::avcodec_alloc_frame()) || !(currentFrame = lff::avcodec_alloc_frame()) ||
      !(heldFrame = lff::avcodec_alloc_frame()) || !(nextFrame = lff::avcodec_alloc_frame()))
    return failOpen();

  int32_t id7 = LFFMPEGPixelFormatToImage(codec->pix_fmt);
  intermediateFormat = converterSourceFormat = codec->pix_fmt;
  bool convert = false;
  // A format the image layer cannot hold is converted to BGRA: YUV444P takes this way, while
  // decoded YUV420P is handed over as it is. Raw video is converted even in a known format, which
  // brings its packed RGB kinds into bottom-up rows.
  if (width != 0 && height != 0 && id7 == LPF_NONE) {
    id7 = LPF_B8G8R8A8;
    convert = true;
  } else if (IsRawVideo()) {
    convert = true;
    outputBottomUp = id7 == LPF_B8G8R8 || id7 == LPF_R8G8B8A8 || id7 == LPF_B8G8R8A8 || id7 == LPF_B5G6R5 ||
                     id7 == LPF_B5G5R5X1;
  }
  if ((width == 0 || height == 0) && id7 == LPF_NONE) return failOpen();
  outputFormat = LVideoFormat(LImageFormat(id7, width, height, outputBottomUp), fps, aspect);
  if (convert) {
    AVPixelFormat target = LFFMPEGPixelFormatFromImage(id7);
    // A non-null outputPicture is what marks conversion as needed: Init, OutputVideoFrame and
    // GetAVFrame all test it, so it must stay null for pictures handed over unchanged.
    if (!MakeWritablePicture(outputPicture, target, width, height, outputBottomUp)) return failOpen();
    outputConverter = lff::sws_getContext(width, height, codec->pix_fmt, width, height, target, SWS_FAST_BILINEAR,
                                          nullptr, nullptr, nullptr);
    if (!outputConverter) return failOpen();
  }
  if (!(intermediatePicture = lff::avcodec_alloc_frame())) return failOpen();
  // The container's start time is in microseconds too: a start of 1400000 gives an offset of
  // -1400000, which brings a first picture at 1.4 s to 0.
  if (!IsNoTime(formatContext->start_time)) videoTimeOffset = -formatContext->start_time;

  auto* source = new LFFMPEGVideoSourceBase(self, GetEnd(formatContext, stream));
  // A plain pointer that this class does not delete, held until the format is announced. While it
  // is set, OutputVideoFrame records strides instead of enforcing them and may still switch
  // deinterlacing on.
  pendingVideoSource = source;
  return LVideoSource(source);
}

bool LFFMPEGSourceManagerVideoBase::Init() {
  if (!formatContext) return false;
  endOfFile = false;
  soundEnded = false;
  if (!videoCodec) return true;
  if (!pendingVideoSource || !PrepareFrame(kLWaitForever, false, nullptr)) return false;
  LImageFormat& image = outputFormat.imageFormat;
  // The decoder may learn a smaller size from the first picture, for example 1080 rows where the
  // container said 1088. The size is only ever reduced here, and the aspect ratio is computed
  // again from the result.
  if (videoCodec->width > 0 && videoCodec->width < image.width) image.width = videoCodec->width;
  if (videoCodec->height > 0 && videoCodec->height < image.height) image.height = videoCodec->height;
  outputFormat.aspectRatio = GetAspectRatio(formatContext, videoStream, image.width, image.height);
  AVFrame* picture = GetAVFrame();
  if (!picture) return false;
  // Pictures handed over unchanged must themselves cover the announced size. With conversion the
  // output picture was allocated at the opening size, so no such cut is needed.
  if (!outputPicture) {
    if (picture->width < image.width) image.width = picture->width;
    if (picture->height < image.height) image.height = picture->height;
  }
  UpdateFormatForLinesize(outputFormat, picture->linesize);
  // The format carries the picture's own strides, so raw rows need no default layout.
  uint32_t bits = LPixelFormatBitsPerPixel(image.pf);
  // A row must hold all its pixels: 1920 at 32 bits needs 7680 bytes. The product is taken in 64
  // bits so a huge width cannot wrap; YUYV422 and formats under 16 bits per pixel are exempt.
  if (image.pf != LPF_YUYV422 && bits >= 16 && uint64_t(image.stride) < uint64_t(image.width) * bits / 8) return false;
  // Announce only after the size, aspect and stride corrections above. Clearing the pointer then
  // makes later pictures answer to the recorded strides.
  pendingVideoSource->SetAnnouncedFormat(outputFormat);
  pendingVideoSource = nullptr;
  return true;
}

void LFFMPEGSourceManagerVideoBase::SetPendingVideoSourceLength(int lengthMs) {
  if (pendingVideoSource) pendingVideoSource->SetLength(lengthMs);
}

bool LFFMPEGSourceManagerVideoBase::InitVideoTranscode(LFFMPEGStreamCopyHeader& header, AVCodecParserContext** parser) {
  if (videoStream < 0 || !videoCodec || !pendingVideoSource) return false;
  if (!header.CopyFrom(*formatContext->streams[videoStream])) return false;
  endOfFile = false;
  soundEnded = false;
  // Nothing has been decoded on this path, so the format announced is the one GetVideoSource
  // derived from the stream and decoder parameters.
  pendingVideoSource->SetAnnouncedFormat(outputFormat);
  pendingVideoSource = nullptr;
  if (parser) *parser = lff::av_stream_get_parser(formatContext->streams[videoStream]);
  return true;
}

void LFFMPEGSourceManagerVideoBase::UpdateFormatForLinesize(LVideoFormat& format,
                                                            const int linesize[AV_NUM_DATA_POINTERS]) const {
  LImageFormat& image = format.imageFormat;
  // The format stores the stride without its sign; for raw video the direction goes into bottomUp
  // instead.
  image.stride = uint32_t(std::abs(linesize[0]));
  image.bottomUp = IsRawVideo() && linesize[0] < 0;
  if (LPixelFormatIsPlanar420(image.pf)) {
    image.strideU = uint32_t(linesize[1]);
    image.strideV = uint32_t(linesize[2]);
    image.planesByReference = 1;
  } else {
    image.planesByReference = 0;
  }
}

bool LFFMPEGSourceManagerVideoBase::ProcessVideoPacket(AVPacket& packet, bool checkDiscontinuity, bool decode,
                                                       bool* gotPicture) {
  if (gotPicture) *gotPicture = false;
  PacketTimes times{packet.dts, packet.pts};
  if (!decode) {
    // An emptied frame has no best-effort timestamp, so ProcessVideoTimes falls back on the
    // packet's own dts. The corrected times are written back, so that the copied packet carries
    // the shifted timestamps.
    lff::av_frame_unref(decodeFrame);
    bool done = ProcessVideoTimes(times, checkDiscontinuity, false, false);
    packet.dts = times.dts;
    packet.pts = times.pts;
    return done;
  }
  bool flush = packet.size == 0 || !packet.data;
  if (flush) {
    // The null packet starts draining and is sent once. A drained decoder takes no further packets
    // until FlushVideoDecoder resets it.
    if (!videoDraining) lff::avcodec_send_packet(videoCodec, nullptr);
    videoDraining = true;
  } else {
    int sent = lff::avcodec_send_packet(videoCodec, &packet);
    if (sent == AVERROR(EAGAIN)) {
      // Pictures were left in the decoder: take them, then offer the packet again.
      decoderHasOutput = true;
      bool got = false;
      // The pictures left over belong to earlier packets, so they are received with empty times
      // rather than with those of the packet at hand.
      if (!ReceiveVideoFrames(PacketTimes(), checkDiscontinuity, &got)) return false;
      if (gotPicture) *gotPicture = got;
      if (frameReady) return true;
      sent = lff::avcodec_send_packet(videoCodec, &packet);
    }
    if (sent < 0) return false;
  }
  decoderHasOutput = true;
  return ReceiveVideoFrames(times, checkDiscontinuity, gotPicture);
}

bool LFFMPEGSourceManagerVideoBase::ReceiveVideoFrames(PacketTimes times, bool checkDiscontinuity, bool* gotPicture) {
  // Stopping at a ready frame leaves decoderHasOutput set, so the pictures still in the decoder
  // can be fetched by a later call.
  while (decoderHasOutput && !frameReady) {
    lff::av_frame_unref(decodeFrame);
    int received = lff::avcodec_receive_frame(videoCodec, decodeFrame);
    if (received < 0) {
      decoderHasOutput = false;
      // Wanting more input and having reached the end are both normal ways to run out of pictures;
      // any other code is a decoding failure.
      return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
    }
    if (gotPicture) *gotPicture = true;
    if (!ProcessVideoTimes(times, checkDiscontinuity, true, true)) return false;
    // Later pictures of the same packet carry only their own times.
    times = PacketTimes();
  }
  return true;
}

// Works out when a picture is shown, repairs jumps in the timestamps, and decides whether it is
// dropped, kept for a seek or made ready. It changes the caller's times in place, which the
// packet-copy path relies on.
bool LFFMPEGSourceManagerVideoBase::ProcessVideoTimes(PacketTimes& times, bool checkDiscontinuity, bool decoding,
                                                      bool picture) {
  const AVStream* st = formatContext->streams[videoStream];
  int64_t best = lff::av_frame_get_best_effort_timestamp(decodeFrame);
  // The decoder's estimate replaces the packet's dts when it is not negative. While deinterlacing
  // it replaces it even when missing, and the picture is then timed from expectedVideoTime.
  if (deinterlacedPicture || best >= 0) times.dts = best;
  int64_t offset = VideoOffsetInStream();
  if (!IsNoTime(times.dts)) times.dts += offset;
  if (!IsNoTime(times.pts)) times.pts += offset;

  if (checkDiscontinuity && !IsNoTime(times.dts) && !IsNoTime(expectedVideoTime) && formatContext->iformat &&
      (formatContext->iformat->flags & AVFMT_TS_DISCONT)) {
    int64_t t = StreamToMicroseconds(times.dts);
    int64_t diff = t - expectedVideoTime;
    // How far a timestamp may fall behind the current time before it counts as a jump: ten seconds
    // for Matroska, one microsecond for the other formats with discontinuous times.
    int64_t slack = std::strstr(formatContext->iformat->name, "matroska") ? kTenSeconds : 1;
    if (std::llabs(diff) > kTenSeconds || t + slack < currentTimeUs) {
      // With 5000000 expected and 65000000 found, the difference of 60000000 comes off the offset
      // and this picture returns to 5 s. Later pictures pick up the new offset at the top of this
      // method, so the correction lasts.
      videoTimeOffset -= diff;
      int64_t shift = MicrosecondsToStream(diff, kLRoundNearest);
      times.dts -= shift;
      if (!IsNoTime(times.pts)) times.pts -= shift;
    }
  }

  int64_t frameUs;
  if (!IsNoTime(times.dts)) {
    frameUs = StreamToMicroseconds(times.dts);
    expectedVideoTime = frameUs;
  } else {
    // Without a timestamp the picture takes the time predicted from the one before it, or the
    // current time if there is no prediction yet.
    frameUs = IsNoTime(expectedVideoTime) ? currentTimeUs : expectedVideoTime;
  }
  if (decoding && !picture) return false;

  if (!firstFrameSeen) {
    firstFrameSeen = true;
    // A first time of up to ten seconds is kept. One of an hour is moved to 0, and the offset, the
    // pending times and the prediction all shift by the same amount to stay in step.
    if (!IsNoTime(times.dts) && std::llabs(frameUs) > kTenSeconds) {
      // A stream that starts far from zero starts at zero.
      videoTimeOffset -= frameUs;
      int64_t shift = MicrosecondsToStream(frameUs, kLRoundNearest);
      times.dts -= shift;
      if (!IsNoTime(times.pts)) times.pts -= shift;
      if (!IsNoTime(expectedVideoTime)) expectedVideoTime -= frameUs;
      frameUs = 0;
    }
  }

  // The picture's length, used to predict the next time: 25/1 frames per second give 1 * 1000000 /
  // 25 = 40000. It stays 0 when no rate is known, and the prediction then does not advance.
  int64_t durationUs = 0;
  if (IsNoTime(times.dts) && st->r_frame_rate.num != 0 && st->r_frame_rate.den != 0) {
    durationUs = int64_t(st->r_frame_rate.den) * 1000000 / st->r_frame_rate.num;
  } else if (videoCodec->framerate.num != 0 && videoCodec->framerate.den != 0) {
    durationUs = int64_t(videoCodec->framerate.den) * 1000000 / videoCodec->framerate.num;
  } else if (videoCodec->time_base.num != 0 && videoCodec->time_base.den != 0) {
    int64_t den = videoCodec->time_base.den;
    // Here the codec's time base counts fields: 1/50 with two ticks per frame makes den 25, hence
    // 40000 µs for a whole frame. This reads decodeFrame and so has to come before the swap below.
    if (videoCodec->codec_id == AV_CODEC_ID_MPEG2VIDEO && picture && decodeFrame->interlaced_frame &&
        videoCodec->ticks_per_frame > 0)
      den /= videoCodec->ticks_per_frame;
    if (den != 0) durationUs = int64_t(videoCodec->time_base.num) * 1000000 / den;
  }
  if (IsNoTime(expectedVideoTime)) expectedVideoTime = frameUs;
  expectedVideoTime += durationUs;

  // The time is rounded to the nearest millisecond: tick 1 of a 1001/30000 time base is 33.37 ms
  // and becomes 33. With no time known at all the current time is kept.
  int32_t frameMs = currentTimeMs;
  if (!IsNoTime(times.dts))
    frameMs = int32_t(LRescaleRational(times.dts, Rational(st->time_base), kMilli, kLRoundNearest));
  else if (!IsNoTime(frameUs))
    frameMs = int32_t((frameUs + 500) / 1000);

  // Makes the new picture current without copying. decodeFrame now holds the older one, which
  // ReceiveVideoFrames releases before it decodes again.
  if (picture) std::swap(decodeFrame, currentFrame);

  // A picture before the current time is not delivered, and outside a seek it is simply dropped.
  // During a seek it replaces the held one, so the last picture before the target survives.
  if (frameMs < currentTimeMs) {
    if (seeking) {
      if (picture) {
        lff::av_frame_unref(heldFrame);
        lff::av_frame_ref(heldFrame, currentFrame);
      }
      hasHeld = true;
      heldTime = frameMs;
    }
    return true;
  }
  if (seeking) {
    // A picture exactly on the target becomes the held one; a later one goes to nextFrame. Seeking
    // to 990 with pictures at 960 and 1000 holds 960, and the arrival of 1000 then releases 960
    // for delivery.
    if (frameMs == currentTimeMs) {
      if (picture) {
        lff::av_frame_unref(heldFrame);
        lff::av_frame_ref(heldFrame, currentFrame);
      }
      hasHeld = true;
      heldTime = frameMs;
    } else {
      if (picture) {
        lff::av_frame_unref(nextFrame);
        lff::av_frame_ref(nextFrame, currentFrame);
      }
      hasNext = true;
      nextTime = frameMs;
    }
  }
  if (decoding && !OutputVideoFrame()) return false;
  // The current time becomes that of the picture really shown, 960 in the seek to 990, not the
  // requested target. nextTime serves when nothing at or before the target was found.
  if (seeking && hasHeld) {
    currentTimeMs = heldTime;
  } else if (seeking) {
    currentTimeMs = nextTime;
  } else {
    currentTimeMs = frameMs;
  }
  currentTimeUs = int64_t(currentTimeMs) * 1000;
  frameReady = true;
  decodedSinceSeek = true;
  return true;
}

bool LFFMPEGSourceManagerVideoBase::OutputVideoFrame() {
  // The same preference as in GetAVFrame: during a seek the held picture comes before the next
  // one.
  AVFrame* picture = seeking ? (hasHeld ? heldFrame : nextFrame) : currentFrame;
  if (!picture || !picture->data[0]) return false;
  const LImageFormat& image = outputFormat.imageFormat;
  // The announced format carries the strides of the first picture, so once it is announced a
  // decoder picture with different strides is refused.
  if (pendingVideoSource || !stridesRecorded) {
    for (int i = 0; i < 4; ++i) recordedStrides[i] = picture->linesize[i];
    stridesRecorded = true;
  } else {
    for (int i = 0; i < 4; ++i)
      if (picture->linesize[i] != recordedStrides[i]) return false;
    // A picture handed over as it is must fill the announced size.
    if (!outputPicture && (picture->width < image.width || picture->height < image.height)) return false;
  }
  AVPixelFormat decoderFormat = AVPixelFormat(picture->format);
  // Deinterlacing can start only before the format is announced. If the frame cannot be allocated
  // it is given up, and decoding goes on with the pictures as they are.
  if (pendingVideoSource && picture->interlaced_frame && !deinterlacedPicture && !deinterlaceFailed &&
      !(deinterlacedPicture = lff::avcodec_alloc_frame()))
    deinterlaceFailed = true;

  AVPixelFormat f = decoderFormat;
  intermediateValid = false;
  pictureIsDecoderFrame = true;
  // Without a deinterlacer the output converter can take the changed format directly and is
  // rebuilt further down. Otherwise the picture first returns to the recorded format and the
  // announced size.
  if (f != intermediateFormat && !(outputPicture && !deinterlacedPicture)) {
    // The decoder changed its format: back into the one recorded at opening.
    if (!MakeWritablePicture(intermediatePicture, intermediateFormat, image.width, image.height, false)) return false;
    // The cached call may free the old context and return another, so its result has to replace
    // the stored pointer.
    intermediateConverter =
        lff::sws_getCachedContext(intermediateConverter, picture->width, picture->height, f, image.width, image.height,
                                  intermediateFormat, SWS_FAST_BILINEAR);
    if (!intermediateConverter ||
        lff::sws_scale(intermediateConverter, picture->data, picture->linesize, 0, picture->height,
                       intermediatePicture->data, intermediatePicture->linesize) < 0)
      return false;
    picture = intermediatePicture;
    intermediateValid = true;
    pictureIsDecoderFrame = false;
    f = intermediateFormat;
  }
  if (deinterlacedPicture) {
    // The two full-range formats share their plane layout with the plain ones, so the deinterlacer
    // is given the plain name while the picture keeps its own format.
    AVPixelFormat as = f == AV_PIX_FMT_YUVJ422P ? AV_PIX_FMT_YUV422P : f == AV_PIX_FMT_YUVJ420P ? AV_PIX_FMT_YUV420P : f;
    if (!MakeWritablePicture(deinterlacedPicture, f, picture->width, picture->height, false) ||
        lff::avpicture_deinterlace(deinterlacedPicture, picture, as, picture->width, picture->height) < 0) {
      // Freeing the picture switches deinterlacing off, and the flag keeps it from being tried
      // again; this picture continues without it.
      FreePicture(deinterlacedPicture);
      deinterlaceFailed = true;
    } else {
      picture = deinterlacedPicture;
      pictureIsDecoderFrame = false;
    }
  }
  if (!outputPicture) return true;
  // A scaler context is bound to its source format and size, so a changed input needs a new one.
  if (converterSourceFormat != f || picture->width != image.width || picture->height != image.height) {
    if (outputConverter) lff::sws_freeContext(outputConverter);
    outputConverter = lff::sws_getContext(picture->width, picture->height, f, image.width, image.height,
                                          AVPixelFormat(outputPicture->format), SWS_FAST_BILINEAR, nullptr, nullptr,
                                          nullptr);
    converterSourceFormat = f;
  }
  if (!outputConverter) return false;
  // If the last converted picture's buffer is still referenced elsewhere, this takes a new buffer
  // instead of overwriting pixels in use.
  if (!MakeWritablePicture(outputPicture, AVPixelFormat(outputPicture->format), outputPicture->width,
                           outputPicture->height, outputBottomUp))
    return false;
  // 4:4:4 and 4:2:2 pictures at the output's size through libyuv's vector rows, a
  // fraction of the scaler's time, with the same BT.601 video-range matrix and each
  // pixel's own chroma.
  auto direct = f == AV_PIX_FMT_YUV444P   ? LConvertYUV444PToARGB
                : f == AV_PIX_FMT_YUV422P ? LConvertYUV422PToARGB
                                          : nullptr;
  const bool converted =
      direct && outputPicture->format == AV_PIX_FMT_BGRA && !outputBottomUp && picture->width == image.width &&
      picture->height == image.height &&
      direct(picture->data[0], picture->linesize[0], picture->data[1], picture->linesize[1], picture->data[2],
             picture->linesize[2], outputPicture->data[0], outputPicture->linesize[0], image.width, image.height);
  // The scaler also serves when the direct routine does not apply or reports failure.
  if (!converted && lff::sws_scale(outputConverter, picture->data, picture->linesize, 0, picture->height,
                                   outputPicture->data, outputPicture->linesize) < 0)
    return false;
  pictureIsDecoderFrame = false;
  return true;
}

// Covers a seek past the last picture: with a target of 10000 and the final picture at 9960,
// nothing lands at or after the target, so the held picture is delivered with its own time.
bool LFFMPEGSourceManagerVideoBase::DeliverHeldFrameAtEnd() {
  if (!seeking || !hasHeld || frameReady) return false;
  currentTimeMs = heldTime;
  currentTimeUs = int64_t(heldTime) * 1000;
  if (!OutputVideoFrame()) return false;
  frameReady = true;
  decodedSinceSeek = true;
  return true;
}

AVFrame* LFFMPEGSourceManagerVideoBase::GetAVFrame() {
  if (pictureIsDecoderFrame) {
    AVFrame* picture = seeking ? (hasHeld ? heldFrame : hasNext ? nextFrame : nullptr) : currentFrame;
    return picture && picture->data[0] ? picture : nullptr;
  }
  // Looks from the last processing stage back to the first, since a later stage's picture replaces
  // the one before it.
  if (outputPicture) return outputPicture;
  if (deinterlacedPicture) return deinterlacedPicture;
  return intermediateValid ? intermediatePicture : nullptr;
}

void LFFMPEGSourceManagerVideoBase::SetFrame(LVideoFrame& frame, AVFrame* picture) {
  const LImageFormat& image = outputFormat.imageFormat;
  unsigned char* key = picture->data[0];
  // With rows stored upwards, data[0] is the highest row in memory. Four rows at -64 move the key
  // back by 192 to the lowest address, which identifies the store whatever the row direction.
  if (picture->linesize[0] < 0) key += ptrdiff_t(image.height - 1) * picture->linesize[0];
  // The frame's store is kept when it already refers to this key with an equal format; otherwise a
  // new store is made around the picture.
  if (!frame.image.IsCompatibleStore(kLImageStoreLibraryFrame, LImageBufferStoreFFMPEG::KeyOf(key)) ||
      !(frame.image.GetFormat() == image))
    frame.image.AllocateNewStore(image, new LImageBufferStoreFFMPEG(picture, image.planesByReference != 0, key));
  frame.position = currentTimeMs;
  frameReady = false;
}

void LFFMPEGSourceManagerVideoBase::ForgetSeekFrames() {
  // The frames are null as long as no decoder has been opened. Their references are dropped
  // together with the flags, so that a picture from one seek cannot answer the next.
  if (heldFrame) lff::av_frame_unref(heldFrame);
  if (nextFrame) lff::av_frame_unref(nextFrame);
  hasHeld = false;
  hasNext = false;
}

void LFFMPEGSourceManagerVideoBase::FlushVideoDecoder() {
  // Discards the pictures and references the decoder still holds and ends draining, after which it
  // accepts packets again. Both flags are cleared with it, as they describe the state just thrown
  // away.
  if (videoCodec) lff::avcodec_flush_buffers(videoCodec);
  decoderHasOutput = false;
  videoDraining = false;
}
