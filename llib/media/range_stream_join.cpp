/*
 * Joins video files rendered range by range into one file by copying packets, without decoding
 * anything. LJoinRangeFiles opens the ranges, compares their codec parameters and runs a
 * VideoCursor over the packets once with no output, so that a bad stamp or a missing key frame
 * shows up early. It then reopens the inputs, and a second cursor feeds an Output, interleaved by
 * decode time with the other streams of the first range. The Output deletes its file unless Finish
 * succeeds, so each early return cleans up through destructors.
 */
#include "llib/media/range_stream_join.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>

#include "llib/media/ffmpeg_shims.h"

namespace {

// Falls back to the bare number when the library reports no text for the code: -1234 then reads
// "error -1234".
std::string LibraryWords(int code) {
  char text[128] = {};
  if (lff::av_strerror(code, text, sizeof text) < 0) snprintf(text, sizeof text, "error %d", code);
  return text;
}

// Owns one opened file. It cannot be copied, since two copies would close the same context twice,
// and the lists hold it by pointer so that they can grow.
struct Input {
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (context) lff::av_close_input_file(&context);
  }
  AVFormatContext* context = nullptr;
  int video = -1;
};

// On failure the input may be half filled; its destructor closes whatever was opened.
bool Open(const std::string& path, Input& input, std::string& error) {
  const int opened = lff::av_open_input_file(&input.context, path.c_str(), nullptr, 0, nullptr);
  if (opened < 0 || lff::av_find_stream_info(input.context) < 0) {
    error = "The part " + path + " of the export could not be read back: " + LibraryWords(opened);
    return false;
  }
  // The first video stream is the one joined. A later video stream counts as one of the other
  // streams and is copied from the first range.
  for (unsigned i = 0; i < input.context->nb_streams; ++i)
    if (input.context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      input.video = int(i);
      break;
    }
  if (input.video < 0) {
    error = "The part " + path + " of the export holds no video.";
    return false;
  }
  return true;
}

// The extradata holds the decoder's setup, so it must match byte for byte. The size test comes
// first, which keeps memcmp within both buffers and away from a null pointer when there is none.
bool SameVideo(const AVCodecParameters& a, const AVCodecParameters& b) {
  return a.codec_id == b.codec_id && a.width == b.width && a.height == b.height && a.format == b.format &&
         a.extradata_size == b.extradata_size &&
         (a.extradata_size == 0 || memcmp(a.extradata, b.extradata, size_t(a.extradata_size)) == 0);
}

// The allocation can fail and leave packet null, so the join checks it before use.
struct PacketHandle {
  PacketHandle() : packet(lff::av_packet_alloc()) {}
  ~PacketHandle() { lff::av_packet_free(&packet); }
  PacketHandle(const PacketHandle&) = delete;
  PacketHandle& operator=(const PacketHandle&) = delete;
  AVPacket* packet;
};

// The next packet of one stream of the input; false at its end.
bool NextOf(Input& input, int stream, AVPacket* packet) {
  for (;;) {
    if (lff::av_read_frame(input.context, packet) < 0) return false;
    if (packet->stream_index == stream) return true;
    // A packet passed over still holds its data, which must be let go before the next read fills
    // the same packet.
    lff::av_free_packet(packet);
  }
}

void CopyMetadata(AVDictionary** to, const AVDictionary* from) {
  // Handing the last entry back in continues the walk behind it, and null ends it. With flags 0,
  // an entry already in the target under the same key is replaced.
  const AVDictionaryEntry* entry = nullptr;
  while ((entry = lff::av_dict_get(from, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr)
    lff::av_dict_set(to, entry->key, entry->value, 0);
}

// Brings stamps of streams with different time bases to one unit, so that they can be compared.
int64_t Microseconds(int64_t t, AVRational base) { return lff::av_rescale_q(t, base, kLFFMicroseconds); }

// The calls go Open, then Write for each packet, then Finish. An object destroyed before a
// successful Finish takes its file with it.
class Output {
public:
  ~Output() {
    if (!context_) return;
    // The file is closed before the context that points to it is freed, and before it is unlinked.
    if (context_->pb) lff::url_fclose(context_->pb);
    context_->pb = nullptr;
    lff::avformat_free_context(context_);
    if (opened_ && !done_) unlink(path_.c_str());
  }

  bool Open(const char* formatName, const char* path, const Input& first, std::string& error) {
    path_ = path;
    const AVOutputFormat* format = lff::guess_format(formatName, nullptr, nullptr);
    context_ = format ? lff::av_alloc_format_context() : nullptr;
    if (!context_) {
      error = std::string("The export's format cannot be written: ") + formatName;
      return false;
    }
    context_->oformat = format;
    // The context frees its url itself with the library's allocator, so the copy must come from
    // av_malloc.
    context_->url = static_cast<char*>(lff::av_malloc(strlen(path) + 1));
    if (context_->url) memcpy(context_->url, path, strlen(path) + 1);
    CopyMetadata(&context_->metadata, first.context->metadata);
    // Streams are created in the input's order, so a stream's index is the same in the first range
    // and in the output. The join relies on this when it passes input indexes to Write.
    for (unsigned i = 0; i < first.context->nb_streams; ++i) {
      const AVStream* in = first.context->streams[i];
      AVStream* out = lff::av_new_stream(context_, 0);
      if (!out || lff::avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) {
        error = "The export's streams could not be set up.";
        return false;
      }
      // A tag from the input's container may not suit the output's; 0 lets the muxer choose.
      out->codecpar->codec_tag = 0;
      out->time_base = in->time_base;
      out->avg_frame_rate = in->avg_frame_rate;
      out->r_frame_rate = in->r_frame_rate;
      out->sample_aspect_ratio = in->sample_aspect_ratio;
      out->disposition = in->disposition;
      CopyMetadata(&out->metadata, in->metadata);
    }
    const int created = lff::url_fopen(&context_->pb, path, AVIO_FLAG_WRITE);
    if (created < 0) {
      error = std::string("The export could not write ") + path + ": " + LibraryWords(created);
      return false;
    }
    // From here on the destructor may delete the path. A failure before this point leaves whatever
    // stood there alone.
    opened_ = true;
    AVDictionary* options = nullptr;
    // The mp4 index goes to the front of the file, so playback can start before the whole file has
    // arrived.
    if (strcmp(formatName, "mp4") == 0) lff::av_dict_set(&options, "movflags", "faststart", 0);
    const int header = lff::av_write_header(context_, &options);
    lff::av_dict_free(&options);
    if (header < 0) {
      error = std::string("The export could not write ") + path + ": " + LibraryWords(header);
      return false;
    }
    headerWritten_ = true;
    return true;
  }

  // The packet, stamped in from, into stream.
  bool Write(AVPacket* packet, int stream, AVRational from, std::string& error) {
    // The muxer may change a stream's time base when it writes the header, so it is read from the
    // stream here and not taken from the input.
    const AVRational to = context_->streams[stream]->time_base;
    // A missing stamp is a marker value and must pass through unscaled.
    auto rescale = [&](int64_t t) { return t == AV_NOPTS_VALUE ? t : lff::av_rescale_q(t, from, to); };
    packet->pts = rescale(packet->pts);
    packet->dts = rescale(packet->dts);
    packet->duration = packet->duration > 0 ? lff::av_rescale_q(packet->duration, from, to) : 0;
    packet->stream_index = stream;
    // The byte position belonged to the source file; -1 means unknown.
    packet->pos = -1;
    // The muxer takes over the packet's data here, so the join refills the packet without freeing
    // it.
    const int written = lff::av_interleaved_write_frame(context_, packet);
    // Output is buffered, so a disk error can surface in pb at a later packet than the one that
    // caused it.
    if (written < 0 || (context_->pb && context_->pb->error < 0)) {
      error = "The export could not write " + path_ + ": " + LibraryWords(written < 0 ? written : context_->pb->error);
      return false;
    }
    return true;
  }

  bool Finish(std::string& error) {
    // The trailer goes first because it still writes through pb; then come the flush, the error
    // check and the close. Each result is kept, so the file is closed even when an earlier step
    // failed.
    const int ended = headerWritten_ ? lff::av_write_trailer(context_) : -1;
    if (context_->pb) lff::avio_flush(context_->pb);
    const int ioError = context_->pb ? context_->pb->error : 0;
    const int closed = context_->pb ? lff::url_fclose(context_->pb) : 0;
    // Cleared so that the destructor does not close the file a second time.
    context_->pb = nullptr;
    if (ended < 0 || ioError < 0 || closed < 0) {
      error = "The export could not write " + path_ + ": " + LibraryWords(ended < 0 ? ended : ioError < 0 ? ioError : closed);
      return false;
    }
    done_ = true;
    return true;
  }

private:
  AVFormatContext* context_ = nullptr;
  std::string path_;
  bool opened_ = false;
  bool headerWritten_ = false;
  bool done_ = false;
};

// One pass over the ranges' video packets in order, with each range's stamps moved on to
// follow the one before; dry, it only checks that they would.
class VideoCursor {
public:
  VideoCursor(std::vector<std::unique_ptr<Input>>& ranges, AVRational base) : ranges_(ranges), base_(base) {}

  // The next packet (stamped in the first range's base); false at the end or on a
  // mismatch (mismatch set).
  bool Next(AVPacket* packet) {
    // Steps to the next range when one has no more video. The loop lets the caller see one
    // continuous stream.
    while (range_ < ranges_.size()) {
      Input& input = *ranges_[range_];
      if (!NextOf(input, input.video, packet)) {
        ++range_;
        startOfRange_ = true;
        continue;
      }
      const AVRational from = input.context->streams[input.video]->time_base;
      auto rescale = [&](int64_t t) { return t == AV_NOPTS_VALUE ? t : lff::av_rescale_q(t, from, base_); };
      packet->pts = rescale(packet->pts);
      packet->dts = rescale(packet->dts);
      packet->duration = packet->duration > 0 ? lff::av_rescale_q(packet->duration, from, base_) : 0;
      if (packet->pts == AV_NOPTS_VALUE || packet->dts == AV_NOPTS_VALUE) return Mismatch(packet);
      if (startOfRange_) {
        // Each range opens on a key frame that is also its first picture shown.
        if (!(packet->flags & AV_PKT_FLAG_KEY)) return Mismatch(packet);
        // Places the range's first picture where the range before ended. If range 0 shows pts 1024
        // to 15872 with a duration of 512, end_ is 16384; a next range opening at pts 1024 gets
        // offset 15360, and its first dts of 0 becomes 15360.
        offset_ = range_ == 0 ? 0 : end_ - packet->pts;
        startOfRange_ = false;
        counts.push_back(0);
      }
      packet->pts += offset_;
      packet->dts += offset_;
      // Decode stamps must strictly rise over the whole output. B-frames put dts ahead of pts, so
      // a range's early dts could reach back into the range before.
      if (lastDts_ != INT64_MIN && packet->dts <= lastDts_) return Mismatch(packet);
      lastDts_ = packet->dts;
      // A packet without a duration counts as one tick, so the end still lies past its pts.
      const int64_t duration = packet->duration > 0 ? packet->duration : 1;
      // With B-frames the last packet read need not be the last one shown, so the end is a running
      // maximum.
      if (packet->pts + duration > end_) end_ = packet->pts + duration;
      ++counts.back();
      return true;
    }
    return false;
  }

  bool mismatch = false;
  std::vector<int64_t> counts;

private:
  bool Mismatch(AVPacket* packet) {
    lff::av_free_packet(packet);
    mismatch = true;
    // Skips all remaining ranges, so a further call to Next returns false too.
    range_ = ranges_.size();
    return false;
  }

  std::vector<std::unique_ptr<Input>>& ranges_;
  AVRational base_;
  size_t range_ = 0;
  bool startOfRange_ = true;
  int64_t offset_ = 0;
  int64_t end_ = INT64_MIN;
  int64_t lastDts_ = INT64_MIN;
};

bool OpenAll(const std::vector<std::string>& paths, std::vector<std::unique_ptr<Input>>& inputs, std::string& error) {
  // Closes the files of an earlier pass, so that reading starts at the beginning again.
  inputs.clear();
  for (const std::string& path : paths) {
    inputs.push_back(std::make_unique<Input>());
    if (!Open(path, *inputs.back(), error)) return false;
  }
  return true;
}

}  // namespace

LRangeJoinResult LJoinRangeFiles(const std::vector<std::string>& ranges, const char* formatName, const char* output,
                                 LRangeJoinReport& report) {
  report = {};
  if (ranges.empty()) {
    report.error = "The export has no parts to join.";
    return kLRangeJoinFailed;
  }
  std::vector<std::unique_ptr<Input>> inputs;
  if (!OpenAll(ranges, inputs, report.error)) return kLRangeJoinFailed;
  // Refers into inputs[0], which the second OpenAll destroys, so it must not be used after that
  // call. The base below is a copy and stays valid.
  const AVCodecParameters& first = *inputs[0]->context->streams[inputs[0]->video]->codecpar;
  for (const auto& input : inputs)
    if (!SameVideo(first, *input->context->streams[input->video]->codecpar)) return kLRangeJoinMismatch;
  const AVRational base = inputs[0]->context->streams[inputs[0]->video]->time_base;

  // A dry pass first: a mismatch found half-way must not leave a half-written file.
  PacketHandle packet, other;
  if (!packet.packet || !other.packet) {
    report.error = "Out of memory.";
    return kLRangeJoinFailed;
  }
  {
    VideoCursor dry(inputs, base);
    while (dry.Next(packet.packet)) lff::av_free_packet(packet.packet);
    if (dry.mismatch) return kLRangeJoinMismatch;
  }
  // The dry pass has read every input to its end.
  if (!OpenAll(ranges, inputs, report.error)) return kLRangeJoinFailed;
  // The other streams come from the first range's file, read beside its video.
  Input rest;
  // A second handle on the first file is needed because the cursor throws away the packets that
  // are not video on its own handle.
  if (!Open(ranges[0], rest, report.error)) return kLRangeJoinFailed;

  Output out;
  if (!out.Open(formatName, output, *inputs[0], report.error)) return kLRangeJoinFailed;
  const int video = inputs[0]->video;
  VideoCursor cursor(inputs, base);
  bool haveVideo = cursor.Next(packet.packet);
  auto nextOther = [&]() {
    for (;;) {
      if (lff::av_read_frame(rest.context, other.packet) < 0) return false;
      if (other.packet->stream_index != rest.video) return true;
      lff::av_free_packet(other.packet);
    }
  };
  bool haveOther = nextOther();
  while (haveVideo || haveOther) {
    const AVRational otherBase =
        haveOther ? rest.context->streams[other.packet->stream_index]->time_base : AVRational{1, 1};
    // The earlier decode time is written first, and video wins a tie. Video dts 512 at 1/15360 is
    // 33333 microseconds and sound dts 1024 at 1/44100 is 23220, so the sound goes first.
    const bool videoFirst =
        haveVideo && (!haveOther || Microseconds(packet.packet->dts, base) <=
                                        Microseconds(other.packet->dts != AV_NOPTS_VALUE ? other.packet->dts
                                                                                         : other.packet->pts,
                                                     otherBase));
    if (videoFirst) {
      if (!out.Write(packet.packet, video, base, report.error)) return kLRangeJoinFailed;
      haveVideo = cursor.Next(packet.packet);
    } else {
      if (!out.Write(other.packet, other.packet->stream_index, otherBase, report.error)) return kLRangeJoinFailed;
      haveOther = nextOther();
    }
  }
  // A mismatch also ends the loop, since Next returns false for it. Returning before Finish makes
  // the Output delete the partial file.
  if (cursor.mismatch) {
    report.error = "The export's parts changed while they were joined.";
    return kLRangeJoinFailed;
  }
  if (!out.Finish(report.error)) return kLRangeJoinFailed;
  report.rangePackets = cursor.counts;
  return kLRangeJoinDone;
}
