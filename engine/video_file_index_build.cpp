/*
 * Builds the index of a video file in one pass over its packets, without decoding them. Process
 * first opens the file as a source to learn its length for the progress, then reads the packets
 * and gives those of the main video stream to AddPacket, which shifts their times towards zero,
 * passes over those that do not fit the rising order and appends the others. After the last packet
 * Finish adds the presentation-only entries and the duration. A stop or a failure leaves the index
 * without entries.
 */
#include "engine/video_file_index_build.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "llib/gen/rational.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/video_file.h"

namespace {

// The comparisons rest on that: dts > lastTimeStamp_ holds for the first real decode time and
// fails for a packet that has none.
constexpr int64_t kNone = AV_NOPTS_VALUE;  // below every other value
constexpr int64_t kTenSeconds = 10000000;     // µs
constexpr int64_t kRebaseLimit = 20000000;    // µs
constexpr size_t kInitialEntries = 100000;
constexpr LRational kMicro = {1, 1000000};

LRational Rational(AVRational r) { return LRational{r.num, r.den}; }

struct InputFile {
  AVFormatContext* context = nullptr;
  AVPacket* packet = nullptr;
  ~InputFile() {
    if (packet) lff::av_packet_free(&packet);
    if (context) lff::av_close_input_file(&context);
  }
};

// The state of the one pass.
class IndexBuilder {
public:
  IndexBuilder(LVideoFileIndex& index, AVFormatContext* context, int stream)
      : index_(index), stream_(context->streams[stream]), tb_(Rational(stream_->time_base)) {
    // The average rate comes first, the other is the fallback. A rate of 25/1 gives 40000 µs a
    // frame, 30000/1001 gives 33366; with neither, frameUs_ stays 0 and the expected time does not
    // move ahead of the current one.
    const AVRational rate = stream_->avg_frame_rate.num > 0 && stream_->avg_frame_rate.den > 0
                                ? stream_->avg_frame_rate
                                : stream_->r_frame_rate;
    // The decoders' old time base was one frame at the stream's rate.
    if (rate.num > 0 && rate.den > 0) frameUs_ = int64_t(rate.den) * 1000000 / rate.num;
    if (context->start_time != kNone) startOffset_ = -context->start_time;
    isMatroska_ = context->iformat && context->iformat->name && std::strstr(context->iformat->name, "matroska");
    matroskaStart_ = isMatroska_;
    discontinuous_ = context->iformat && (context->iformat->flags & AVFMT_TS_DISCONT);
  }

  int64_t CurrentUs() const { return currentUs_; }
  bool WroteAny() const { return wroteAny_; }

  // False when the time stamps jump so that the file cannot be indexed.
  bool AddPacket(const AVPacket& packet) {
    int64_t dts = packet.dts, pts = packet.pts;
    Shift(dts, pts, +1);
    // Only for formats whose time stamps may jump. With 5 s expected, a decode time beyond 15 s
    // gives up; so does one that falls back by more than 1 µs, or by more than 10 s in Matroska.
    if (discontinuous_ && expectedUs_ != kNone && dts != kNone) {
      const int64_t dtsUs = ToUs(dts, kLRoundNearest);
      const int64_t slack = isMatroska_ ? kTenSeconds : 1;
      if (std::llabs(dtsUs - expectedUs_) > kTenSeconds || dtsUs + slack < currentUs_) return false;
    }
    if (!firstPacketSeen_) {
      if (dts != kNone) {
        const int64_t firstUs = ToUs(dts, kLRoundTowardPlusInfinity);
        if (firstUs < -kRebaseLimit || firstUs > kRebaseLimit) {
          // Undone with the old offset before the new one is set, as Shift reads startOffset_. If
          // the container's start is 0 and the first decode time is 30 s, the offset becomes -30 s
          // and the packet lands at 0.
          Shift(dts, pts, -1);
          startOffset_ = -ToUs(packet.dts, kLRoundTowardPlusInfinity);
          Shift(dts, pts, +1);
        }
      }
      firstPacketSeen_ = true;
      if (isMatroska_) matroskaStart_ = (packet.flags & AV_PKT_FLAG_KEY) && packet.pts != kNone;
    }
    if (expectedUs_ != kNone) currentUs_ = expectedUs_;
    if (dts != kNone) currentUs_ = ToUs(dts, kLRoundNearest);
    expectedUs_ = currentUs_;

    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    // Nothing is kept before the first key frame, and a decode time must exceed the last one: a
    // second packet at 40 is passed over, which is no error. matroskaStart_ lifts the rising rule
    // until the first decode time comes.
    if (!((dts > lastTimeStamp_ || matroskaStart_) && (wroteAny_ || key))) return true;
    if (frameUs_ > 0) expectedUs_ = currentUs_ + frameUs_;
    LVideoFileIndexEntry entry;
    const bool started = dts > lastTimeStamp_;
    if (started) {
      entry.timeStamp = dts;
      matroskaStart_ = false;
    } else {
      entry.timeStamp = dts != kNone ? dts : pts != kNone ? pts : maxPresentation_;
      ++timedByPresentation_;
    }
    entry.presentationTimeStamp = pts;
    entry.keyFrame = key ? 1 : 0;
    if (!Append(entry)) return false;
    if (started) KeepStartRising();
    maxTimeStamp_ = std::max(maxTimeStamp_, dts);
    if (pts >= maxPresentation_) maxPresentation_ = pts;
    // Only a candidate, since a later packet's decode time may still reach it; Finish compares it
    // with the final maximum.
    if (pts != kNone && pts > maxTimeStamp_) pending_.push_back(pts);
    wroteAny_ = true;
    lastTimeStamp_ = dts;
    return true;
  }

  // The presentation-only entries and the duration.
  bool Finish() {
    // Has to come before the extra entries, because it counts its range back from the end of the
    // index.
    KeepStartRising();
    int64_t endTime = stream_->duration != kNone && stream_->duration != 0 ? stream_->duration
                      : maxPresentation_ != kNone                          ? maxPresentation_
                                                                           : maxTimeStamp_;
    std::vector<int64_t> extra;
    for (int64_t pts : pending_)
      if (pts > maxTimeStamp_) extra.push_back(pts);
    std::sort(extra.begin(), extra.end());
    for (int64_t pts : extra) {
      LVideoFileIndexEntry entry;
      entry.timeStamp = entry.presentationTimeStamp = pts;
      if (!Append(entry)) return false;
    }
    // Rounded up, so 90001 ticks of 1/90000 s give 1001 ms.
    int64_t ms = LRescaleRational(endTime, tb_, LRational{1, 1000}, kLRoundTowardPlusInfinity);
    index_.duration = int(std::clamp<int64_t>(ms, 0, INT32_MAX));
    return true;
  }

  int64_t StartOffsetInStream() const { return LRescaleRational(startOffset_, kMicro, tb_, kLRoundNearest); }

private:
  int64_t ToUs(int64_t t, int rounding) const { return LRescaleRational(t, tb_, kMicro, rounding); }

  void Shift(int64_t& dts, int64_t& pts, int sign) const {
    const int64_t offset = sign * StartOffsetInStream();
    // A missing time stamp stays missing; adding the offset would turn it into an ordinary number.
    if (dts != kNone) dts += offset;
    if (pts != kNone) pts += offset;
  }

  // The entries at the start that took presentation times (packets of a Matroska file
  // before its first decode time) come in decode order, so their times may fall: each
  // takes no more than the one after it, and so none more than the first decode time.
  void KeepStartRising() {
    if (timedByPresentation_ == 0) return;
    const size_t last = size_t(index_.count) - 1;
    // For presentation times 0, 120, 40 followed by a decode time of 80, last is 3 and first is 0,
    // and the walk backwards gives 0, 40, 40, 80. If no decode time ever came, the range is the
    // whole index.
    const size_t first = last >= timedByPresentation_ ? last - timedByPresentation_ : 0;
    // Copied out: the entries are packed.
    for (size_t i = last; i-- > first;) {
      const int64_t own = index_.entries[i].timeStamp, next = index_.entries[i + 1].timeStamp;
      if (next < own) index_.entries[i].timeStamp = next;
    }
    timedByPresentation_ = 0;
  }

  bool Append(const LVideoFileIndexEntry& entry) {
    if (size_t(index_.count) >= index_.GetCapacity()) {
      // Half as much again: a full array of 100000 grows to 150001. Past INT32_MAX it gives up,
      // since count is an int.
      uint64_t grown = std::min<uint64_t>(uint64_t(double(index_.count + 1) * 1.5), UINT32_MAX);
      if (grown > uint64_t(INT32_MAX) || !index_.Reserve(size_t(grown))) return false;
    }
    index_.entries[size_t(index_.count++)] = entry;
    return true;
  }

  LVideoFileIndex& index_;
  AVStream* stream_;
  LRational tb_;
  int64_t frameUs_ = 0;
  int64_t startOffset_ = 0;  // µs
  bool isMatroska_ = false;
  bool discontinuous_ = false;
  int64_t currentUs_ = 0;
  int64_t expectedUs_ = kNone;
  int64_t lastTimeStamp_ = kNone;
  int64_t maxTimeStamp_ = kNone;
  int64_t maxPresentation_ = kNone;
  bool wroteAny_ = false;
  bool firstPacketSeen_ = false;
  bool matroskaStart_ = false;
  // Entries written since the start that took presentation times.
  size_t timedByPresentation_ = 0;
  std::vector<int64_t> pending_;
};

}  // namespace

LProcessResult Process(LProcessInterface& process, BuildVideoFileIndexData& data) {
  process.SetProgressIndeterminateOff();
  process.SetStatus(data.path, 0);
  LVideoFileIndex& index = *data.index;
  index.Clear();

  int lengthMs = 0;
  {
    LVideoSource length = LVideoFile::OpenFFMPEGSource(process, data.path, nullptr);
    if (length.Error()) return kLProcessFailed;
    lengthMs = length.GetLength();
  }

  InputFile input;
  if (lff::av_open_input_file(&input.context, data.path, nullptr, 0, nullptr) < 0) {
    input.context = nullptr;
    return kLProcessFailed;
  }
  if (lff::av_find_stream_info(input.context) < 0) return kLProcessFailed;
  const int stream = LFFMPEGSourceManagerVideoBase::GetMainVideoStream(input.context);
  if (stream < 0) return kLProcessFailed;
  const AVCodecID codec = input.context->streams[stream]->codecpar->codec_id;
  if (codec == AV_CODEC_ID_NONE || !lff::avcodec_find_decoder(codec)) return kLProcessFailed;
  if (!index.Reserve(kInitialEntries) || !(input.packet = lff::av_packet_alloc())) return kLProcessFailed;

  IndexBuilder builder(index, input.context, stream);
  double reported = -1;
  for (;;) {
    if (process.IsToStop()) {
      index.Clear();
      return kLProcessStopped;
    }
    double progress = double(builder.CurrentUs() / 1000) / std::max(lengthMs, 1);
    if (std::abs(progress - reported) >= 0.01) {
      process.SetProgress(progress);
      reported = progress;
    }
    if (lff::av_read_frame(input.context, input.packet) < 0) break;
    // The packet is released before ok is looked at, so the failing return does not leak it.
    const bool ok = input.packet->stream_index != stream || builder.AddPacket(*input.packet);
    lff::av_free_packet(input.packet);
    if (!ok) {
      index.Clear();
      return kLProcessFailed;
    }
  }
  // The offset negated is the start time in the file's own time stamps; a file that cannot be
  // sought there is refused, although its packets were read.
  if (!builder.WroteAny() || !builder.Finish() ||
      lff::av_seek_frame(input.context, stream, -builder.StartOffsetInStream(), AVSEEK_FLAG_ANY) < 0) {
    index.Clear();
    return kLProcessFailed;
  }
  index.Shrink();
  return kLProcessCompleted;
}
