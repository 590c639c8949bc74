#include "export/video_lossless_export.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "export/video_export_target.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_video_time_base.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/ffmpeg_stream_copy_header.h"
#include "llib/media/transcode_packet.h"
#include "llib/unix/file.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int kSoundBlockFrames = 8192;
constexpr int kProgressStepMs = 1000;

// One source file opened for reading its video packets.
class CopiedFile {
public:
  ~CopiedFile() { lff::av_close_input_file(&context_); }
  bool Open(const char* path) {
    // Only regular files: the libraries would wait in the open of a named pipe.
    if (!LFile::IsFile(path) || lff::av_open_input_file(&context_, path, nullptr, 0, nullptr) < 0 ||
        lff::av_find_stream_info(context_) < 0)
      return false;
    stream_ = lff::av_find_best_stream(context_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) return false;
    const AVStream& s = *context_->streams[stream_];
    startTime_ = s.start_time == AV_NOPTS_VALUE ? 0 : s.start_time;
    return s.time_base.num > 0 && s.time_base.den > 0;
  }
  const AVStream& GetStream() const { return *context_->streams[stream_]; }
  // The next packet of the video stream; false at the end or on a read error.
  bool Read(AVPacket* packet) {
    for (;;) {
      lff::av_free_packet(packet);
      if (lff::av_read_frame(context_, packet) < 0) return false;
      if (packet->stream_index == stream_) return true;
    }
  }
  // ms from the stream's first frame: when the packet is shown, and when it is decoded.
  int64_t GetTime(const AVPacket& packet) const {
    const int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts != AV_NOPTS_VALUE ? packet.dts : startTime_;
    return lff::av_rescale_q(time - startTime_, GetStream().time_base, {1, 1000});
  }
  int64_t GetDecodeTime(const AVPacket& packet) const {
    if (packet.dts == AV_NOPTS_VALUE) return GetTime(packet);
    return lff::av_rescale_q(packet.dts - startTime_, GetStream().time_base, {1, 1000});
  }

private:
  AVFormatContext* context_ = nullptr;
  int stream_ = -1;
  int64_t startTime_ = 0;
};

class PacketHolder {
public:
  PacketHolder() : packet(lff::av_packet_alloc()) {}
  ~PacketHolder() { lff::av_packet_free(&packet); }
  PacketHolder(const PacketHolder&) = delete;
  PacketHolder& operator=(const PacketHolder&) = delete;
  AVPacket* packet;
};

class Writer {
public:
  Writer(LProcessInterface& process, const LSoundSource& sound, int64_t total)
      : process_(process), sound_(sound), total_(total) {}

  // The sound up to ms of output time, in blocks, until the source has no more.
  void WriteSoundUpTo(int64_t ms) {
    if (!soundSink_.Get() || soundSink_.IsFailed()) return;
    const int rate = sound_.GetSampleRate(), channels = sound_.GetChannels();
    const int64_t target = std::min(ms * rate / 1000, sound_.GetEndSample());
    samples_.resize(size_t(kSoundBlockFrames) * channels);
    for (int64_t at = sound_.GetPositionSample(); at < target; at = sound_.GetPositionSample()) {
      const int frames = int(std::min<int64_t>(kSoundBlockFrames, target - at));
      sound_.Read(LArrayRef<int>(samples_.data()), frames);
      soundSink_.Write(samples_.data(), frames);
      if (sound_.GetPositionSample() <= at) break;
    }
  }

  // Progress at most once a second of position; false when asked to stop.
  bool Report(int64_t done) {
    if (process_.IsToStop()) return false;
    if (done - reported_ < kProgressStepMs && done < total_) return true;
    reported_ = done;
    const long seconds = long(done / 1000);
    process_.SetStatusF(1, "Video position: %ld:%.2ld:%.2d", seconds / 3600, (seconds / 60) % 60, int(seconds % 60));
    process_.SetProgress(total_ > 0 ? double(done) / double(total_) : 0);
    return true;
  }

  LFFMPEGSinkManager::Handle manager;
  LVideoSink videoSink;
  LSoundSink soundSink_;

private:
  LProcessInterface& process_;
  LSoundSource sound_;
  int64_t total_;
  int64_t reported_ = -kProgressStepMs;
  std::vector<int> samples_;
};

// The x264 profile names of FFmpeg's profile numbers; null for one it cannot follow.
const char* X264Profile(int profile) {
  // Constrained Baseline (FFmpeg's flag 1 << 9) is what x264's baseline writes.
  switch (profile == (66 | 1 << 9) ? 66 : profile) {
    case 66: return "baseline";
    case 77: return "main";
    case 100: return "high";
    case 110: return "high10";
    case 122: return "high422";
    case 244: return "high444";
    default: return nullptr;
  }
}

// Encodes a stretch between copied ones so that it can stand in the copied stream: the
// same profile, level and size, its own parameter sets (id 1, so that the copied
// stream's id 0 stays valid) repeated in-band at its key frame, no B-frames, packets
// in the copied stream's form. Below High 4:4:4 no H.264 encoding is lossless: kGapCRF
// is x264's finest rate factor short of that.
class GapEncoder {
public:
  static constexpr const char* kGapCRF = "1";

  ~GapEncoder() {
    lff::avcodec_free_context(&context_);
    lff::avcodec_free_frame(&picture_);
  }
  bool Open(const LVideoFormat& format, int profile, int level, bool startCodes) {
    const char* name = X264Profile(profile);
    const AVCodec* codec = lff::avcodec_find_encoder_by_name("libx264");
    if (!name || !codec || !(context_ = lff::avcodec_alloc_context(codec)) || !(picture_ = lff::avcodec_alloc_frame()))
      return false;
    context_->width = int(format.imageFormat.width);
    context_->height = int(format.imageFormat.height);
    context_->pix_fmt = AV_PIX_FMT_YUV420P;
    context_->time_base = {1, 1000};
    const AVRational frame = LFFMPEGFrameTimeBase(format.frameRate, 100000);
    context_->framerate = {frame.den, frame.num};
    context_->max_b_frames = 0;
    context_->gop_size = 1 << 30;
    context_->level = level;
    AVDictionary* options = nullptr;
    lff::av_dict_set(&options, "profile", name, 0);
    lff::av_dict_set(&options, "crf", kGapCRF, 0);
    lff::av_dict_set(&options, "x264-params", startCodes ? "sps-id=1:repeat-headers=1:annexb=1"
                                                         : "sps-id=1:repeat-headers=1:annexb=0", 0);
    const bool opened = lff::avcodec_open(context_, codec, &options) >= 0;
    lff::av_dict_free(&options);
    return opened;
  }
  // A frame (null: the end) in; false when the encoder refused it.
  bool Send(const LVideoFrame* frame, int64_t pts) {
    if (!frame) return lff::avcodec_send_frame(context_, nullptr) >= 0;
    const LImageBuffer& image = frame->image;
    if (image.GetPixelFormat() != LPF_YUV420P || int(image.GetWidth()) != context_->width ||
        int(image.GetHeight()) != context_->height)
      return false;
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = context_->width;
    picture_->height = context_->height;
    picture_->data[0] = const_cast<uint8_t*>(image.GetPictureRow(0));
    picture_->linesize[0] = image.GetPictureStride();
    picture_->data[1] = const_cast<uint8_t*>(image.GetFirstScanLineU());
    picture_->linesize[1] = int(image.GetStrideU());
    picture_->data[2] = const_cast<uint8_t*>(image.GetFirstScanLineV());
    picture_->linesize[2] = int(image.GetStrideV());
    picture_->pts = pts;
    const bool sent = lff::avcodec_send_frame(context_, picture_) >= 0;
    for (uint8_t*& plane : picture_->data) plane = nullptr;
    return sent;
  }
  // The next packet ready; false when none is (yet).
  bool Receive(AVPacket* packet) { return lff::avcodec_receive_packet(context_, packet) >= 0; }

private:
  AVCodecContext* context_ = nullptr;
  AVFrame* picture_ = nullptr;
};

}  // namespace

void QMVideoLosslessExportProcessData::AddVideoSource(const LVideoSource& source, int timelineStart, int timelineEnd) {
  QMVideoLosslessExportProcessDataItem item;
  item.source = source;
  item.timelineStart = timelineStart;
  item.timelineEnd = timelineEnd;
  items_.push_back(std::move(item));
}

void QMVideoLosslessExportProcessData::AddVideoFileRegion(const char* path, int start, int end, int timelineStart,
                                                          int timelineEnd) {
  QMVideoLosslessExportProcessDataItem item;
  item.path = path;
  item.start = start;
  item.end = end;
  item.timelineStart = timelineStart;
  item.timelineEnd = timelineEnd;
  items_.push_back(std::move(item));
}

LProcessResult Process(LProcessInterface& process, QMVideoLosslessExportProcessData& data) {
  const std::vector<QMVideoLosslessExportProcessDataItem>& items = data.GetItems();
  const auto firstCopied =
      std::find_if(items.begin(), items.end(), [](const auto& item) { return item.IsCopied(); });
  if (firstCopied == items.end()) return kLProcessFailed;
  const LSoundSource& sound = data.GetSoundSource();
  if (!sound.Get() || sound->Error()) return kLProcessFailed;

  process.SetStatus("Converting video file...", 0);
  LVideoOutputSettings output;
  LVideoFormat format;
  data.exportSettings.GetVideoOutputSettings(output, format);
  // Resampling is not done here: an AVI whose rate is not the sequence's falls back.
  if (output.GetType() == kLOutputTypeAVI && output.AVI.FFMPEG.Samplerate != sound.GetSampleRate())
    return kLProcessFailed;
  if (format.frameRate <= 0) return kLProcessFailed;
  const int frame = std::max(1, int(1000 / format.frameRate));

  // Declared first, so that the writer is gone before an unfinished work file is deleted.
  LVideoExportTarget target;
  if (!target.PrepareFile(data.exportSettings.Computer.FilePath)) return kLProcessFailed;
  CopiedFile first;
  LFFMPEGStreamCopyHeader header;
  if (!first.Open(firstCopied->path.c_str()) || !header.CopyFrom(first.GetStream())) return kLProcessFailed;

  int64_t total = 0;
  for (const auto& item : items)
    total += item.IsCopied() ? item.end - item.start : item.timelineEnd - item.timelineStart;
  Writer writer(process, sound, total);
  writer.manager = LFFMPEGSinkManager::Handle(new LFFMPEGSinkManager(output));
  const LRational milliseconds{1, 1000};
  if (!writer.manager->InitFile(target.GetWorkPath())) return kLProcessFailed;
  writer.videoSink = writer.manager->GetVideoSink(writer.manager, header, format, &milliseconds);
  if (writer.videoSink.Error()) return kLProcessFailed;
  writer.soundSink_ = writer.manager->GetSoundSink(writer.manager, sound.GetSampleRate(), sound.GetChannels());
  if (writer.soundSink_.IsFailed() || !writer.manager->Init()) return kLProcessFailed;

  PacketHolder read;
  if (!read.packet) return kLProcessFailed;
  // How far the copied files decode ahead of what they show (B-frames), at their first
  // copied key frame; every part is written that far ahead, so that decoding times rise
  // across the joins and the first picture is shown at 0.
  std::vector<int64_t> ahead(items.size(), 0);
  int64_t maxAhead = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].IsCopied()) continue;
    CopiedFile file;
    if (!file.Open(items[i].path.c_str())) return kLProcessFailed;
    while (file.Read(read.packet)) {
      const int64_t time = file.GetTime(*read.packet);
      if (time < items[i].start || !(read.packet->flags & AV_PKT_FLAG_KEY)) continue;
      ahead[i] = std::max<int64_t>(0, time - file.GetDecodeTime(*read.packet));
      break;
    }
    maxAhead = std::max(maxAhead, ahead[i]);
  }
  int64_t t = 0, done = 0, lastWritten = INT64_MIN, partLast = INT64_MIN;
  // Written at pts and dts (ms); decoding times must rise, so a packet that would not is
  // left out rather than written out of order.
  const auto write = [&](const AVPacket& packet, int64_t pts, int64_t dts) {
    if (dts <= lastWritten || dts > pts) return true;
    LTranscodePacket copy;
    if (!copy.CopyFrom(packet, int32_t(std::min<int64_t>(pts, INT_MAX)))) return false;
    AVPacket* p = copy.GetPacket();
    p->pts = pts;
    p->dts = dts;
    p->duration = frame;
    p->pos = -1;
    if (!writer.manager->WriteVideoPacket(copy, nullptr)) return false;
    lastWritten = dts;
    partLast = std::max(partLast, pts);
    writer.WriteSoundUpTo(dts + maxAhead);
    return true;
  };
  for (size_t index = 0; index < items.size(); ++index) {
    const QMVideoLosslessExportProcessDataItem& item = items[index];
    partLast = INT64_MIN;
    bool keyFrameSeen = false;
    if (item.IsCopied()) {
      CopiedFile other;
      CopiedFile* file = &*firstCopied == &item ? &first : &other;
      if (file == &other && !other.Open(item.path.c_str())) return kLProcessFailed;
      const int64_t shift = t - item.start;
      while (file->Read(read.packet)) {
        const int64_t time = file->GetTime(*read.packet);
        const bool key = read.packet->flags & AV_PKT_FLAG_KEY;
        // A stretch of a reordered file ends at a key frame: the pictures shown before it
        // all come before it.
        if (time >= item.end && (key || ahead[index] == 0)) break;
        if (time < item.start || time >= item.end) continue;
        if (!keyFrameSeen && !key) continue;
        keyFrameSeen = true;
        const int64_t decode = file->GetDecodeTime(*read.packet) - (maxAhead - ahead[index]);
        if (!write(*read.packet, shift + time, shift + decode)) return kLProcessFailed;
        if (!writer.Report(done + time - item.start)) return kLProcessStopped;
      }
      done += item.end - item.start;
    } else {
      GapEncoder encoder;
      if (!encoder.Open(format, data.GetProfile(), data.GetLevel(), data.HasStartCodes())) return kLProcessFailed;
      const auto drain = [&] {
        while (encoder.Receive(read.packet)) {
          const bool key = read.packet->flags & AV_PKT_FLAG_KEY;
          if ((keyFrameSeen || key) && !write(*read.packet, read.packet->pts, read.packet->pts - maxAhead))
            return false;
          keyFrameSeen = keyFrameSeen || key;
          lff::av_free_packet(read.packet);
        }
        return true;
      };
      LVideoFrame picture;
      LVideoSource source = item.source;
      if (!source.Get()) return kLProcessFailed;
      while (source.ReadFrame(process, picture, kLWaitForever)) {
        // A frame at the stretch's end belongs to what follows.
        if (picture.position >= item.timelineEnd - item.timelineStart) break;
        if (!encoder.Send(&picture, t + picture.position) || !drain()) return kLProcessFailed;
        if (!writer.Report(done + picture.position)) return kLProcessStopped;
      }
      if (process.IsToStop()) return kLProcessStopped;
      if (!encoder.Send(nullptr, 0) || !drain()) return kLProcessFailed;
      done += item.timelineEnd - item.timelineStart;
    }
    if (partLast == INT64_MIN) return kLProcessFailed;
    t = partLast + frame;
    writer.WriteSoundUpTo(t);
    if (!writer.Report(done)) return kLProcessStopped;
  }
  writer.WriteSoundUpTo(t);
  const bool finished = writer.videoSink.Finish() && !writer.soundSink_.IsFailed();
  writer.videoSink.Close();
  writer.soundSink_.Close();
  writer.manager = LFFMPEGSinkManager::Handle();
  if (!finished || !target.Commit()) return kLProcessFailed;
  return kLProcessCompleted;
}

int LFFmpegProfileToLVideoProfile(int profile) {
  switch (profile) {
    case 66: case 77: case 100: case 110: case 122: return profile;
    case 144: return 244;
    default: return 0;
  }
}

int LFFmpegLevelToLVideoLevel(int level) {
  for (int known : {9, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52})
    if (level == known) return level;
  return 0;
}
