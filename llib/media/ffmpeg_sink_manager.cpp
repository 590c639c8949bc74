// The library writer's life: its codec choices, the container, the header, the packets
// into the container and the finishing of the file.
#include "llib/media/ffmpeg_sink_manager.h"

#include <cerrno>
#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/real_media_header.h"
#include "llib/media/video_error.h"
#include "llib/unix/file.h"

namespace {

// A null text matches nothing, while the prefix must not be null. An empty container name, as
// before InitFile, matches none of the prefixes used here.
bool StartsWith(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

LFFMPEGSinkManager::LFFMPEGSinkManager(const LVideoOutputSettings& settings, int64_t vobFileBytes)
    : choices_(LFFMPEGGetSinkCodecChoices(settings)), vobFileBytes_(vobFileBytes) {}

LFFMPEGSinkManager::~LFFMPEGSinkManager() {
  // The file is finished by the last release when nobody finished it before.
  if (!finished_) Finish();
  // Comes after Finish, which still needs the encoders, the packets and the output.
  FreeAll();
}

// The encoder thread goes first, since it delivers into threadPacket_ and output_. The streams
// belong to output_ and go with it, so only the encoder contexts are freed one by one. Pointers
// whose free call does not clear them are cleared by hand.
void LFFMPEGSinkManager::FreeAll() {
  thread_.reset();
  for (SubtitleStream& s : subtitleStreams_) lff::avcodec_free_context(&s.context);
  subtitleStreams_.clear();
  if (output_) lff::avformat_free_context(output_);
  output_ = nullptr;
  lff::avcodec_free_context(&video_);
  lff::avcodec_free_context(&audio_);
  lff::avcodec_free_frame(&picture_);
  lff::avcodec_free_frame(&converted_);
  lff::avcodec_free_frame(&audioFrame_);
  lff::av_packet_free(&videoPacket_);
  lff::av_packet_free(&audioPacket_);
  lff::av_packet_free(&threadPacket_);
  if (scaler_) lff::sws_freeContext(scaler_);
  scaler_ = nullptr;
  lff::av_dict_free(&videoOptions_);
  lff::av_dict_free(&headerOptions_);
}

// Never null, so callers can compare the result directly.
const char* LFFMPEGSinkManager::GetContainerName() const {
  return container_ && container_->name ? container_->name : "";
}

// Touches no file yet; Init opens it. A second call is refused because output_ is already set.
bool LFFMPEGSinkManager::InitFile(const char* path) {
  if (!choices_.usable || output_ || !path || path[0] == 0) return false;
  // A path is taken whole or not at all: a cut one would name another file.
  if (std::strlen(path) >= kLFilePathSize) return false;
  path_ = path;
  container_ = lff::guess_format(LFFMPEGGetSinkContainerName(choices_), path, nullptr);
  if (!container_) return false;
  output_ = lff::av_alloc_format_context();
  if (!output_) return false;
  output_->oformat = container_;
  return true;
}

// Interleaved writing lets FFmpeg hold packets back and order them by time across the streams. The
// other kinds get their packets in the order in which they arrive here.
bool LFFMPEGSinkManager::UsesInterleavedWrite() const {
  const char* name = GetContainerName();
  return StartsWith(name, "swf") || StartsWith(name, "flv") || StartsWith(name, "avi") ||
         choices_.videoCodec == kLCodecDVVideo || choices_.videoCodec == kLCodecWMV2;
}

bool LFFMPEGSinkManager::Init() {
  if (!choices_.usable || !output_ || !container_ || headerWritten_ || finished_) return false;
  // The header fixes the set of streams, so the subtitle streams have to exist before it is
  // written.
  if (subtitles && subtitles->GetStreamCount() > 0) InitSubtitles();
  // VOB mode brings its own byte output. A format flagged AVFMT_NOFILE does its own input and
  // output, so no file is opened for it.
  if (choices_.vobMode) {
    if (!OpenVOBOutput()) return false;
  } else if (!(container_->flags & AVFMT_NOFILE) && !file_.Open(output_, path_.c_str())) {
    return false;
  }
  // The container chooses its own tag, except AVI, where players go by it.
  if (videoStream_ && !StartsWith(GetContainerName(), "avi")) videoStream_->codecpar->codec_tag = 0;
  // AVI times sound by its chunks; shifting every stream by the sound encoder's delay
  // would only put a skipped picture at the start.
  if (StartsWith(GetContainerName(), "avi"))
    output_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
  // Has the multiplexer move the index to the front of the file when the trailer is written, so
  // that playback can begin before the whole file is there.
  if (choices_.videoCodec == kLCodecMPEG4 && StartsWith(GetContainerName(), "mp4"))
    lff::av_dict_set(&headerOptions_, "movflags", "faststart", 0);
  // A failed header closes the output without committing it, so the target stays as it was.
  if (lff::av_write_header(output_, &headerOptions_) < 0) {
    bool ok = false;
    CloseByteIOContext(false, ok);
    return false;
  }
  // No samples can reach the thread yet, because Write refuses them until headerWritten_ is set.
  // If the start fails the flag stays false, and Finish then writes no trailer and commits
  // nothing.
  if (thread_ && !thread_->Start(kEncoderThreadPriority)) {
    failed_ = true;
    return false;
  }
  headerWritten_ = true;
  return true;
}

int LFFMPEGSinkManager::WritePacket(AVPacket* packet) {
  // The conversion loop and an encoder thread both write here. WriteSoundPacket already holds this
  // lock when it calls, so the lock must be one that its owner can take again.
  LLockObjectScope guard(lock_);
  if (!output_ || !headerWritten_ || !packet) return -1;
  const int64_t packsBefore = packCount_;
  // Read before the write, because the interleaved call takes over the packet's contents and
  // leaves it blank.
  const bool video = videoStream_ && packet->stream_index == videoStream_->index;
  const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
  int result = UsesInterleavedWrite() ? lff::av_interleaved_write_frame(output_, packet)
                                      : lff::av_write_frame(output_, packet);
  if (choices_.vobMode) NoteNavReference(packsBefore, video, key);
  // Stays set for good: Finish then refuses to put the file in place, even if later packets
  // succeed.
  if (result < 0) failed_ = true;
  // What a muxer answers for a packet its format has no room for (RealMedia's 64 KiB).
  if (result == AVERROR_PATCHWELCOME || result == AVERROR(ENOSYS)) beyondFormat_ = true;
  return result;
}

// Moves the times into the stream's units: 3 in 1/25 becomes 10800 in 1/90000. The stream's time
// base is read anew for each packet since writing the header may change it. Missing stamps stay
// missing, and the packet is emptied whether or not the write worked.
bool LFFMPEGSinkManager::WriteEncoded(AVPacket* packet, AVRational from, AVStream* stream) {
  const AVRational to = stream->time_base;
  if (packet->pts != AV_NOPTS_VALUE) packet->pts = lff::av_rescale_q(packet->pts, from, to);
  if (packet->dts != AV_NOPTS_VALUE) packet->dts = lff::av_rescale_q(packet->dts, from, to);
  if (packet->duration > 0) packet->duration = lff::av_rescale_q(packet->duration, from, to);
  packet->stream_index = stream->index;
  bool written = WritePacket(packet) >= 0;
  lff::av_free_packet(packet);
  return written;
}

// Every packet the encoder has ready into the container.
bool LFFMPEGSinkManager::Drain(AVCodecContext* context, AVStream* stream, AVPacket* packet) {
  for (;;) {
    int result = lff::avcodec_receive_packet(context, packet);
    // Neither is a failure: the encoder wants more input, or it has been flushed to its end.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      failed_ = true;
      return false;
    }
    // Only the library's sound encoder is shifted. With a lead of 1105 sample frames, a packet
    // stamped -1105 moves to 0.
    if (context == audio_ && soundLead_ != 0) {
      const int64_t lead = lff::av_rescale_q(soundLead_, {1, audioRate_}, context->time_base);
      if (packet->pts != AV_NOPTS_VALUE) packet->pts += lead;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts += lead;
    }
    if (!WriteEncoded(packet, context->time_base, stream)) return false;
  }
}

// Patches the finished file in place, so it has to run after the trailer and before the close. For
// example, 16000 sample frames at 8000 make 2000 ms, stored high byte first as 00 00 07 D0.
bool LFFMPEGSinkManager::SetRealMediaSoundDuration() {
  uint8_t head[4096];
  const size_t n = file_.ReadWritten(0, head, sizeof head);
  const int64_t at = LRealMediaStreamDurationOffset(head, n, audioStream_->index);
  // A head this reading does not know keeps the multiplexer's own field.
  if (at < 0 || audioRate_ <= 0) return true;
  const int64_t ms = samplesEncoded_ * 1000 / audioRate_;
  const uint8_t field[4] = {uint8_t(ms >> 24), uint8_t(ms >> 16), uint8_t(ms >> 8), uint8_t(ms)};
  return file_.Overwrite(at, field, sizeof field);
}

// Closes on success and failure alike; ok comes in as the result so far and can only go from true
// to false. In VOB mode the buffer is freed separately, as FFmpeg's context does not free it, and
// output_->pb is cleared so that nothing later follows a dangling pointer.
void LFFMPEGSinkManager::CloseByteIOContext(bool commit, bool& ok) {
  if (choices_.vobMode) {
    if (vobOutput_) {
      lff::av_freep(&vobOutput_->buffer);
      lff::avio_context_free(&vobOutput_);
      if (output_) output_->pb = nullptr;
    }
    if (vobFiles_) {
      ok = commit && ok && vobFiles_->Commit();
      vobFiles_->Abandon();
    }
    return;
  }
  // Close stands first so that it runs even after an earlier failure; it is then told not to
  // commit.
  ok = file_.Close(commit && ok) && ok;
}

unsigned char LFFMPEGSinkManager::WriteErrorCode() const {
  // The single file's error comes first; the VOB series is asked only when that gives 0.
  const unsigned char code = LVideoWriteErrorCode(file_.GetWriteError());
  return code != 0 || !vobFiles_ ? code : LVideoWriteErrorCode(vobFiles_->GetWriteError());
}

// Later calls just repeat the first result. Pending sound and the encoders' last packets must go
// in before the trailer. Each step stands left of "&& ok", so it runs even when one before it
// failed.
bool LFFMPEGSinkManager::Finish() {
  if (finished_) return finishResult_;
  finished_ = true;
  // Without a header there is nothing to complete: the result is false and the target is left
  // alone.
  bool ok = headerWritten_;
  if (headerWritten_) {
    ok = FinishSound() && ok;
    if (videoOpened_) ok = SendVideo(nullptr) && ok;
    if (lff::av_write_trailer(output_) < 0) ok = false;
    if (ok && audioStream_ && StartsWith(GetContainerName(), "rm")) ok = SetRealMediaSoundDuration();
    if (choices_.vobMode) {
      ok = VOBAppendPacketData(nullptr, 0) && ok;
      // A last position of 2000 gives 180000. It is widened before multiplying, as an int would
      // overflow past position 23860929.
      if (NAVPackData* nav = CurrentNav()) nav->endTime = int64_t(lastVideoPosition_) * 90;
    }
  }
  // Catches failures that no step above returned, such as a packet refused earlier or an Abandon.
  ok = ok && !HasFailed();
  CloseByteIOContext(ok, ok);
  finishResult_ = ok;
  return ok;
}
