/*
 * Decodes one sound stream in blocks: ReadFrame pulls packets from the container into the decoder
 * and leaves one converted block in decoded_, and Read copies from there until index_ reaches
 * fill_. Seek either reopens the file or repositions the container, then uses ReadFrame to decode
 * up to the target. CloseSource resets the shared decoding state and can run on a half-opened
 * source, so failed openings end there too.
 */
#include "llib/media/qt_decode_sound_source.h"

#include <algorithm>
#include <cstring>

#include "llib/media/ffmpeg_shims.h"
#include "llib/media/sample_codecs.h"
#include "llib/unix/file.h"

namespace {

constexpr size_t kDecodedValues = 65536;
constexpr int kPreRollPackets = 6;
constexpr int kDefaultPacketFrames = 1152;

// The argument is the address of openStop_, not the interface itself, so clearing that member
// disarms the callback for the rest of the reading.
int StopRequested(void* stop) {
  auto* const* asked = static_cast<LProcessInterface* const*>(stop);
  return asked && *asked && (*asked)->IsToStop() ? 1 : 0;
}

// A layout without a native channel mask gets the default one for its channel count.
uint64_t LayoutMask(const AVChannelLayout& layout, int channels) {
  if (layout.order == AV_CHANNEL_ORDER_NATIVE && layout.u.mask) return layout.u.mask;
  return uint64_t(lff::av_get_default_channel_layout(channels));
}

}  // namespace

LQTDecodeSoundSourceBase::LQTDecodeSoundSourceBase(const char* path, LProcessInterface* stop)
    : LSoundSourceBase(44100, 1, kLSoundMaxSample16), path_(path ? path : "") {
  if (!OpenSource(stop)) {
    CloseSource();
    SetErrorCode(kLSoundErrorInputFailed);
  }
}

LQTDecodeSoundSourceBase::~LQTDecodeSoundSourceBase() { CloseSource(); }

bool LQTDecodeSoundSourceBase::OpenSource(LProcessInterface* stop) {
  CloseSource();
  // A named pipe or a device would hold the opening in open(), beyond any stop.
  if (!LFile::IsFile(path_.c_str())) return false;
  format_ = lff::av_alloc_format_context();
  if (!format_) return false;
  openStop_ = stop;
  format_->interrupt_callback = {StopRequested, &openStop_};
  if (lff::av_open_input_file(&format_, path_.c_str(), nullptr, 0, nullptr) < 0) {
    // The pointer is dropped after a failed open so that CloseSource does not close the context
    // again.
    format_ = nullptr;
    openStop_ = nullptr;
    return false;
  }
  bool probed = lff::av_find_stream_info(format_) >= 0;
  openStop_ = nullptr;
  if (!probed) return false;
  for (unsigned i = 0; i < format_->nb_streams && stream_ < 0; ++i)
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream_ = int(i);
  if (stream_ < 0) return false;
  AVStream* st = format_->streams[stream_];
  const AVCodec* decoder = lff::avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder || !(codec_ = lff::avcodec_alloc_context(decoder))) return false;
  if (lff::avcodec_parameters_to_context(codec_, st->codecpar) < 0 || lff::avcodec_open(codec_, decoder, nullptr) < 0)
    return false;
  codec_->pkt_timebase = st->time_base;
  int channels = codec_->ch_layout.nb_channels;
  SetFormat(codec_->sample_rate, static_cast<unsigned char>(std::clamp(channels, 0, 255)));
  // Returning true keeps the constructor from replacing this error with code 2. No converter
  // exists then, so ReadFrame fails and Read delivers silence.
  if (Error()) return true;  // the base's error 3 with its stand-in format
  converter_ = std::make_unique<LSoundFrameConverter>(GetChannels(), GetSampleRate(),
                                                      LayoutMask(codec_->ch_layout, channels));
  packet_ = lff::av_packet_alloc();
  frame_ = lff::avcodec_alloc_frame();
  if (!packet_ || !frame_) return false;
  AVRational perFrame = {1, GetSampleRate()};
  // The stream's own duration comes first, then the container's, which counts in AV_TIME_BASE
  // units: 2000000 at 44100 Hz gives 88200 frames.
  if (st->duration > 0 && st->duration != AV_NOPTS_VALUE)
    end_ = lff::av_rescale_q(st->duration, st->time_base, perFrame);
  else if (format_->duration > 0)
    end_ = lff::av_rescale_q(format_->duration, AVRational{1, AV_TIME_BASE}, perFrame);
  decoded_.assign(kDecodedValues * sizeof(int16_t), 0);
  return true;
}

void LQTDecodeSoundSourceBase::CloseSource() {
  if (packet_) lff::av_packet_free(&packet_);
  if (frame_) lff::avcodec_free_frame(&frame_);
  converter_.reset();
  if (codec_) lff::avcodec_free_context(&codec_);
  if (format_) lff::av_close_input_file(&format_);
  packet_ = nullptr;
  frame_ = nullptr;
  codec_ = nullptr;
  format_ = nullptr;
  stream_ = -1;
  fill_ = index_ = 0;
  endOfStream_ = draining_ = false;
}

int64_t LQTDecodeSoundSourceBase::FrameOfDecoded(const AVFrame& frame) const {
  int64_t pts = frame.best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) return -1;
  const AVStream* st = format_->streams[stream_];
  // Times are counted from the stream's start. With a time base of 1/1000, a start of 25 and a
  // timestamp of 525, the block begins 500 ms in, which is frame 22050 at 44100 Hz.
  if (st->start_time != AV_NOPTS_VALUE) pts -= st->start_time;
  return lff::av_rescale_q(pts, st->time_base, AVRational{1, GetSampleRate()});
}

// The decoder is asked for output first and fed only when it answers EAGAIN, since one packet may
// yield several blocks or none. When the container gives no more packets, a null packet makes the
// decoder hand out what it still holds; only after that does endOfStream_ stop further calls.
bool LQTDecodeSoundSourceBase::ReadFrame() {
  index_ = fill_ = 0;
  decodedFrame_ = -1;
  if (!codec_ || !converter_ || endOfStream_) return false;
  int channels = GetChannels();
  for (;;) {
    int received = lff::avcodec_receive_frame(codec_, frame_);
    if (received == 0) {
      int got = converter_->Convert(*frame_, AV_SAMPLE_FMT_S16, decoded_);
      // The time has to be taken before av_frame_unref resets the frame's fields.
      decodedFrame_ = FrameOfDecoded(*frame_);
      lff::av_frame_unref(frame_);
      if (got > 0) {
        fill_ = size_t(got) * size_t(channels);
        return true;
      }
      continue;
    }
    if (received == AVERROR_EOF) break;
    if (received != AVERROR(EAGAIN)) break;
    if (draining_) break;
    int read = lff::av_read_frame(format_, packet_);
    if (read < 0) {
      draining_ = true;
      lff::avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == stream_) lff::avcodec_send_packet(codec_, packet_);
    lff::av_free_packet(packet_);
  }
  endOfStream_ = true;
  return false;
}

void LQTDecodeSoundSourceBase::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  // The position advances by the full request even where the stream ends early and the rest is
  // filled with zeros, so it can pass end_.
  position_ += frames;
  size_t wanted = size_t(frames) * GetChannels();
  size_t done = 0;
  while (done < wanted && codec_) {
    if (index_ >= fill_ && !ReadFrame()) break;
    size_t n = std::min(wanted - done, fill_ - index_);
    const int16_t* values = reinterpret_cast<const int16_t*>(decoded_.data());
    // Multiplying by 16 lifts 16-bit values to the 20-bit scale: 32767 becomes 524272.
    for (size_t i = 0; i < n; ++i) buffer[done + i] = int(values[index_ + i]) * 16;
    done += n;
    index_ += n;
  }
  std::fill(buffer + done, buffer + wanted, 0);
}

void LQTDecodeSoundSourceBase::Seek(int64_t frame) {
  if (!codec_) {
    position_ = frame;
    return;
  }
  int rate = GetSampleRate();
  int packetFrames = codec_->frame_size > 0 ? codec_->frame_size : kDefaultPacketFrames;
  int64_t target = std::max<int64_t>(frame, 0);
  // With 1152-frame packets the pre-roll is 6912 frames: a target of 30000 starts decoding at
  // 23088, while one of 5000 would start below zero and reopens the file instead.
  int64_t start = target - int64_t(kPreRollPackets) * packetFrames;
  if (start <= 0) {
    // Near the start only a fresh opening decodes as the first reading did: the libraries
    // drop a coder's priming samples only there.
    int64_t end = end_;
    // No stop is passed, as the opener may be gone by now. If reopening fails, the codec stays
    // null and later reads give silence.
    if (!OpenSource(nullptr)) {
      CloseSource();
      position_ = frame;
      return;
    }
    // Opening works the length out again; the one reported before the seek is kept.
    end_ = end;
  } else {
    AVStream* st = format_->streams[stream_];
    int64_t ts = lff::av_rescale_q(start, AVRational{1, rate}, st->time_base);
    if (st->start_time != AV_NOPTS_VALUE) ts += st->start_time;
    lff::av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD);
    // Decoder and converter may still hold sound from the old position. Clearing the end flags
    // below lets a source that was read to its end play again.
    lff::avcodec_flush_buffers(codec_);
    converter_->Reset();
    endOfStream_ = draining_ = false;
    fill_ = index_ = 0;
  }
  // Decode from where the decoding stands and drop what lies before the target.
  int64_t at = 0;
  while (ReadFrame()) {
    int64_t first = start > 0 && decodedFrame_ >= 0 ? decodedFrame_ : at;
    int64_t frames = int64_t(fill_) / GetChannels();
    at = first + frames;
    if (at <= target) continue;
    // After a reopening, blocks are counted from zero. For target 5000 and blocks of 1152 frames,
    // four end at 4608 and are dropped; the fifth ends at 5760, so reading starts 392 frames into
    // it. If the block begins after the target, it is played from its start.
    index_ = size_t(std::max<int64_t>(target - first, 0)) * GetChannels();
    break;
  }
  position_ = frame;
}

LSoundSource LQTDecode::OpenSource(const char* path) { return LSoundSource(new LQTDecodeSoundSourceBase(path)); }

// The thread must have ended before source, path and openedEvent are destroyed, because
// ThreadFunction uses them.
LQTDecode::OpenSourceThread::~OpenSourceThread() { StopThreadNow(); }

void LQTDecode::OpenSourceThread::ThreadFunction() {
  // The thread passes itself as the stop, so a request to stop it can cut the opening short.
  source = LSoundSource(new LQTDecodeSoundSourceBase(path.c_str(), this));
  openedEvent.Set();
}
