#include "engine/video_index_source.h"

#include <climits>
#include <cstdlib>

#include "llib/gen/rational.h"
#include "llib/gen/rectangle.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/roto_clip_source.h"
#include "llib/media/video_fix_aspect.h"

namespace {

constexpr int64_t kNone = AV_NOPTS_VALUE;
constexpr int64_t kRebaseLimit = 20000000;  // µs, as the index build has it
constexpr int kRetries = 2;
constexpr LRational kMicro = {1, 1000000};
constexpr LRational kMilli = {1, 1000};

LRational Rational(AVRational r) { return LRational{r.num, r.den}; }

}  // namespace

LVideoIndexSourceBase::LVideoIndexSourceBase() = default;

LVideoIndexSourceBase::~LVideoIndexSourceBase() {
  if (packet_) lff::av_packet_free(&packet_);
  if (savedPicture_) lff::avcodec_free_frame(&savedPicture_);
}

bool LVideoIndexSourceBase::Open(const char* path, const LVideoFileIndex& index) {
  indexDuration_ = index.duration;
  entries_.CopyFrom(index);
  if (entries_.count != index.count) return false;
  if (!(packet_ = lff::av_packet_alloc())) return false;
  return LFFMPEGSourceManagerVideoBase::Open(path);
}

bool LVideoIndexSourceBase::Init() {
  SetPendingVideoSourceLength(indexDuration_);
  // Frame times follow the index's start, not the decoder's own rebasing.
  firstFrameSeen = true;
  currentTimeMs = INT32_MIN;
  currentTimeUs = int64_t(INT32_MIN) * 1000;
  if (!LFFMPEGSourceManagerVideoBase::Init()) return false;
  return Seek(0);
}

int64_t LVideoIndexSourceBase::IndexTime(int64_t dts) const {
  return dts == kNone ? kNone : dts + VideoOffsetInStream();
}

int LVideoIndexSourceBase::GetPacketIndex(int64_t t, int mode) const {
  const int n = entries_.count;
  if (n <= 0) return 0;
  const LVideoFileIndexEntry* e = entries_.entries.GetData();
  int lo = -1, hi = n;
  while (hi - lo > 1) {
    int mid = lo + (hi - lo) / 2;
    if (t > e[mid].timeStamp) {
      lo = mid;
    } else if (t == e[mid].timeStamp) {
      lo = hi = mid;
    } else {
      hi = mid;
    }
  }
  int at = lo;
  if (mode == 1) {
    while (at > 0 && !e[at].keyFrame) --at;
  } else if (mode == 2) {
    at = lo + 1;
    while (at < n && !e[at].keyFrame) ++at;
  }
  if (at < 0) return 0;
  return at >= n ? n - 1 : at;
}

// Rounded as the decoded pictures' times are, so that the picture wanted is met exactly.
int64_t LVideoIndexSourceBase::EntryMs(int entry) const {
  const AVStream* st = formatContext->streams[videoStream];
  return LRescaleRational(entries_.entries[size_t(entry)].timeStamp, Rational(st->time_base), kMilli,
                          kLRoundNearest);
}

bool LVideoIndexSourceBase::SeekToEntry(int entry, bool readPast) {
  const int64_t key = entries_.entries[size_t(entry)].timeStamp;  // a copy: the entries are packed
  const int64_t at = key - VideoOffsetInStream();
  ++librarySeeks;
  if (lff::av_seek_frame(formatContext, videoStream, at, AVSEEK_FLAG_BACKWARD) < 0) return false;
  FlushVideoDecoder();
  // A library seek may land a key frame early (the one before, when the demuxer's times for
  // key frames run ahead of their decode times): the packets before the key frame wanted
  // are read past, not decoded.
  readPastEntry_ = entry;
  readPast_ = readPast ? key : kNone;
  packetsReadPast_ = 0;
  frameReady = false;
  frameDecoded_ = false;
  expectedVideoTime = kNone;
  // Every picture after the seek is looked at, whatever its time.
  currentTimeMs = INT32_MIN;
  currentTimeUs = int64_t(INT32_MIN) * 1000;
  return true;
}

bool LVideoIndexSourceBase::DecodeNextFrame(int64_t skipBefore) {
  frameReady = false;
  for (;;) {
    if (decoderHasOutput) {
      if (!ReceiveVideoFrames(PacketTimes(), false, nullptr)) decoderHasOutput = false;
      if (frameReady) return true;
      continue;
    }
    if (lff::av_read_frame(formatContext, packet_) < 0) {
      AVPacket* flush = lff::av_packet_alloc();
      if (!flush) return false;
      flush->stream_index = videoStream;
      bool got = false;
      ProcessVideoPacket(*flush, false, true, &got);
      lff::av_packet_free(&flush);
      if (frameReady) {
        lastTimeStamp_ = MicrosecondsToStream(currentTimeUs, kLRoundNearest);
        frameDecoded_ = true;
        return true;
      }
      frameDecoded_ = false;
      endOfFile = true;
      return false;
    }
    if (packet_->stream_index != videoStream) {
      lff::av_free_packet(packet_);
      continue;
    }
    if (!firstPacketRead_) {
      firstPacketRead_ = true;
      // The index starts a stream far from the file's start at zero: so do its frames.
      if (packet_->dts != kNone) {
        const int64_t firstUs = StreamToMicroseconds(packet_->dts) + videoTimeOffset;
        if (std::llabs(firstUs) > kRebaseLimit) videoTimeOffset = -StreamToMicroseconds(packet_->dts);
      }
    }
    const int64_t dts = packet_->dts;
    if (readPast_ != kNone) {
      if (dts != kNone && IndexTime(dts) < readPast_) {
        ++packetsReadPast_;
        lff::av_free_packet(packet_);
        continue;
      }
      readPast_ = kNone;
      // Times that disagree with the index: decode from where the library lands instead.
      if (packetsReadPast_ > 0 && !(packet_->flags & AV_PKT_FLAG_KEY)) {
        lff::av_free_packet(packet_);
        if (!SeekToEntry(readPastEntry_, false)) return false;
        continue;
      }
    }
    ++decodedPackets_;
    // On the way to a seek's target the pictures nothing refers to are left out.
    const bool skippable = skipBefore != kNone && packet_->pts != kNone && IndexTime(packet_->pts) < skipBefore;
    videoCodec->skip_frame = skippable ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    ProcessVideoPacket(*packet_, false, true, nullptr);
    lff::av_free_packet(packet_);
    if (frameReady) {
      lastTimeStamp_ = dts != kNone ? IndexTime(dts) : MicrosecondsToStream(currentTimeUs, kLRoundNearest);
      frameDecoded_ = true;
      return true;
    }
  }
}

bool LVideoIndexSourceBase::PrepareFrame(unsigned, bool, LTranscodePacket*) {
  if (!formatContext || !videoCodec || videoStream < 0) return false;
  if (frameReady) return true;
  if (endOfFile) return false;
  return DecodeNextFrame();
}

bool LVideoIndexSourceBase::Seek(int ms) {
  if (!formatContext || !videoCodec || videoStream < 0 || entries_.count <= 0) return false;
  endOfFile = false;
  const AVStream* st = formatContext->streams[videoStream];
  const int64_t target = LRescaleRational(int64_t(ms) * 1000, kMicro, Rational(st->time_base),
                                          kLRoundTowardMinusInfinity);
  const LVideoFileIndexEntry* e = entries_.entries.GetData();
  const int targetEntry = GetPacketIndex(target, 0);
  const int32_t wanted = int32_t(EntryMs(targetEntry));
  // The picture on hand is the one wanted.
  if (frameDecoded_ && currentTimeMs == wanted) {
    frameReady = true;
    wantedTime_ = wanted;
    return true;
  }
  const int currentEntry = lastTimeStamp_ == kNone ? -1 : GetPacketIndex(lastTimeStamp_, 0);
  // Pictures come out in showing order, so a later one is still to come from where the
  // decoder stands, unless a key frame lies before its packet. Its packet may be in the
  // decoder already: pictures that are left out on the way to a target are never later.
  bool decodeForward = frameDecoded_ && currentTimeMs < wanted && currentEntry >= 0;
  for (int i = currentEntry + 1; decodeForward && i <= targetEntry; ++i)
    if (e[i].keyFrame) decodeForward = false;

  int keyEntry = GetPacketIndex(e[targetEntry].timeStamp, 1);
  const int64_t keyPresentation = e[keyEntry].presentationTimeStamp;
  if (keyEntry > 0 && (keyPresentation == kNone || keyPresentation > e[targetEntry].timeStamp))
    keyEntry = GetPacketIndex(e[keyEntry].timeStamp - 1, 1);

  if (!decodeForward && !SeekToEntry(keyEntry)) {
    if (ms > 1000 || !SeekToEntry(0)) return false;
  }
  wantedTime_ = wanted;
  hasSaved_ = false;
  for (int retries = 0;;) {
    if (frameReady && currentTimeMs >= wanted) {
      // Already there from the decoding on.
    } else if (!DecodeNextFrame(e[targetEntry].timeStamp)) {
      return false;
    }
    if (currentTimeMs < wanted) {
      if (retries == kRetries) {
        if (!savedPicture_ && !(savedPicture_ = lff::avcodec_alloc_frame())) return false;
        lff::av_frame_unref(savedPicture_);
        if (lff::av_frame_ref(savedPicture_, currentFrame) < 0) return false;
        savedTime_ = currentTimeMs;
        hasSaved_ = true;
      }
      frameReady = false;
      continue;
    }
    // A later picture than wanted: the decoder started too late; begin a key frame earlier.
    if (currentTimeMs > wanted && retries < kRetries && (decodeForward || keyEntry > 0)) {
      if (!decodeForward || retries > 0) keyEntry = keyEntry > 0 ? GetPacketIndex(e[keyEntry].timeStamp - 1, 1) : 0;
      ++retries;
      decodeForward = false;
      if (!SeekToEntry(keyEntry)) return false;
      continue;
    }
    if (currentTimeMs > wanted && hasSaved_) {
      // The frame before the target is the nearest there is.
      lff::av_frame_unref(currentFrame);
      lff::av_frame_ref(currentFrame, savedPicture_);
      if (!OutputVideoFrame()) return false;
      currentTimeMs = savedTime_;
      currentTimeUs = int64_t(savedTime_) * 1000;
    }
    break;
  }
  wantedTime_ = currentTimeMs;
  frameReady = true;
  return true;
}

bool LVideoIndexSourceBase::ReadFrame(LProcessInterface&, const LFFMPEGManagerHandle&, LVideoFrame& frame, unsigned) {
  if (!(wantedTime_ >= 0 && frameReady && currentTimeMs == wantedTime_) && !PrepareFrame(kLWaitForever, false, nullptr))
    return false;
  wantedTime_ = -1;
  AVFrame* picture = GetAVFrame();
  if (!picture) {
    frameReady = false;
    return false;
  }
  UpdateFormatForLinesize(outputFormat, picture->linesize);
  SetFrame(frame, picture);
  frameDecoded_ = true;
  return true;
}

LVideoSource LVideoIndexSource::OpenSource(const char* path, const LVideoFileIndex& index) {
  auto* base = new LVideoIndexSourceBase;
  LFFMPEGManagerHandle handle(base);
  if (!base->Open(path, index)) return LVideoSource();
  LVideoSource source = base->GetVideoSource(handle);
  if (source.Error() || !base->Init()) return LVideoSource();
  if (int angle = base->GetVideoRotationAngle()) {
    LVideoSource square = LQMFixAspect::OpenSource(source, LAspectRatio(0, 0), false);
    if (square.Error()) return LVideoSource();
    source = LVideoSource(new LRotoClipSource(square, angle, LRectangle()));
  }
  return source;
}
