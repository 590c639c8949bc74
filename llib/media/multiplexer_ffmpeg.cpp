/*
 * Feeds encoded packets to the library's muxers and routes the bytes they produce into the
 * caller's output stream. The constructor picks the format and creates the context, streams are
 * added next, and Init then attaches the I/O callbacks; adding a stream after Init is refused.
 * WritePacket passes packets to WriteOne, which converts their stamps, with WriteHeader run before
 * the first one. Finish writes the trailer, flushes and closes the output. The callbacks share
 * position_, size_ and readBack_, and a failure recorded in failed_ stops later packets.
 */
#include "llib/media/multiplexer_ffmpeg.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "llib/media/avi_format_probe.h"
#include "llib/media/ffmpeg_byte_io.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_video_time_base.h"
#include "llib/media/ffmpeg_shims.h"

namespace {

// The payload with the zero bytes the library's readers may run into after it.
constexpr size_t kPadding = 16;

}  // namespace

template <class Stream>
const char* LMultiplexerFFMPEG<Stream>::FormatName(const LVideoOutputSettings& s) {
  // The PSP and iPod switches win over the plain MP4 choice, PSP first. A null result leaves
  // format_ and context_ null, after which both Add calls return -1 and Init returns false.
  switch (s.GetType()) {
    case kLOutputTypeMP4:
      if (s.MP4.PSPMuxer) return "psp";
      if (s.MP4.iPodMuxer) return "ipod";
      return s.MP4.VideoCodec == kLCodecH264 ? "mp4" : nullptr;
    case kLOutputTypeMOV:
      return "mov";
    case kLOutputTypeFLV:
      return s.FLV.VideoCodec == kLCodecH264 ? "flv" : nullptr;
    case kLOutputTypeMKV:
      return s.MKV.VideoCodec == kLCodecH264 ? "matroska" : nullptr;
    default:
      return nullptr;
  }
}

template <class Stream>
LMultiplexerFFMPEG<Stream>::LMultiplexerFFMPEG(const LVideoOutputSettings& settings, Stream& stream,
                                               const char* path)
    : LMultiplexer<Stream>(stream), settings_(settings) {
  settings.GetFFMPEGCodecData(codecData_);
  const char* name = FormatName(settings);
  if (name) format_ = lff::guess_format(name, nullptr, nullptr);
  if (!format_) return;
  context_ = lff::av_alloc_format_context();
  if (!context_) return;
  context_->oformat = format_;
  std::string url = path ? path : "";
  if (url.size() > 1023) url.resize(1023);
  // The library's allocator is needed because avformat_free_context frees url along with the
  // context. The longest url takes 1023 bytes and a terminating zero.
  context_->url = static_cast<char*>(lff::av_malloc(url.size() + 1));
  if (context_->url) memcpy(context_->url, url.c_str(), url.size() + 1);
}

template <class Stream>
LMultiplexerFFMPEG<Stream>::~LMultiplexerFFMPEG() {
  // Finish comes first because the trailer still needs context_ and io_. pb is cleared below since
  // io_ is already freed by then.
  if (!finished_) Finish();
  LFFMPEGFreeByteIO(readBack_);
  LFFMPEGFreeByteIO(io_);
  if (context_) {
    context_->pb = nullptr;
    lff::avformat_free_context(context_);
  }
  lff::av_packet_free(&packet_);
}

template <class Stream>
int LMultiplexerFFMPEG<Stream>::AddVideoStream(const LVideoFormat& format) {
  if (video_ || !context_ || !format_ || !format_->name || initialised_) return -1;
  double fps = format.frameRate > 0 ? format.frameRate : 30.0;
  // Odd sizes are rounded up, 719 to 720 while 720 stays, because YUV 4:2:0 halves both dimensions
  // for its colour planes.
  const int width = (format.imageFormat.width + 1) & ~1, height = (format.imageFormat.height + 1) & ~1;
  AVStream* stream = lff::av_new_stream(context_, 0);
  if (!stream) return -1;
  const LRational sar = LAspectRatioToFFMPEGSampleAspectRatio(format.aspectRatio, width, height);
  AVRational timeBase = LFFMPEGFrameTimeBase(fps);
  // A rate whose time base has too large a denominator is cut to two decimals and converted again;
  // 23.976 would become 23.97.
  if (timeBase.den > 65535) {
    fps = double(int(fps * 100)) / 100;
    timeBase = LFFMPEGFrameTimeBase(fps);
  }
  AVCodecParameters* par = stream->codecpar;
  par->codec_type = AVMEDIA_TYPE_VIDEO;
  par->codec_id = AV_CODEC_ID_H264;
  par->format = AV_PIX_FMT_YUV420P;
  par->width = width;
  par->height = height;
  par->sample_aspect_ratio = {int(sar.num), int(sar.den)};
  stream->sample_aspect_ratio = par->sample_aspect_ratio;
  stream->time_base = timeBase;
  stream->avg_frame_rate = {timeBase.den, timeBase.num};
  video_ = stream;
  videoStream_ = sound_ ? 1 : 0;
  return videoStream_;
}

template <class Stream>
int LMultiplexerFFMPEG<Stream>::AddSoundStream(int sampleRate, int channels) {
  if (sound_ || !context_ || !format_ || initialised_) return -1;
  AVStream* stream = lff::av_new_stream(context_, 1);
  if (!stream) return -1;
  const int rate = codecData_.SampleRate > 0 ? codecData_.SampleRate : sampleRate;
  const int count = codecData_.Channels > 0 ? codecData_.Channels : channels;
  AVCodecParameters* par = stream->codecpar;
  par->codec_type = AVMEDIA_TYPE_AUDIO;
  par->codec_id = LFFMPEGCodecIDFromNumber(codecData_.AudioCodecId);
  par->bit_rate = int64_t(codecData_.AudioBitrate) * 1000;
  par->sample_rate = rate;
  lff::av_channel_layout_default(&par->ch_layout, count);
  if (count == 2) lff::av_channel_layout_from_mask(&par->ch_layout, AV_CH_LAYOUT_STEREO);
  soundFrameSize_ = codecData_.GetSoundFrameSize();
  par->frame_size = soundFrameSize_;
  // One tick per sample. The muxer may choose another time base when the header is written, so
  // WriteOne reads target->time_base for each packet.
  stream->time_base = {1, rate};
  sound_ = stream;
  soundStream_ = video_ ? 1 : 0;
  return soundStream_;
}

template <class Stream>
void LMultiplexerFFMPEG<Stream>::SetExtraData(AVStream* stream, const uint8_t* bytes, int size) {
  if (!stream || !format_ || !bytes || size <= 0) return;
  AVCodecParameters* par = stream->codecpar;
  // The size is zeroed before allocating, so a failed allocation leaves no extra data instead of a
  // size without bytes. The zeroed padding is not counted in extradata_size.
  lff::av_freep(&par->extradata);
  par->extradata_size = 0;
  par->extradata = static_cast<uint8_t*>(lff::av_malloc(size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!par->extradata) return;
  memcpy(par->extradata, bytes, size_t(size));
  memset(par->extradata + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  par->extradata_size = size;
}

template <class Stream>
void LMultiplexerFFMPEG<Stream>::SetExtraDataVideo(const uint8_t* bytes, int size) {
  SetExtraData(video_, bytes, size);
}

template <class Stream>
void LMultiplexerFFMPEG<Stream>::SetExtraDataSound(const uint8_t* bytes, int size) {
  SetExtraData(sound_, bytes, size);
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::HasExtraDataVideo() const {
  return video_ && video_->codecpar->extradata_size > 0;
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::Init() {
  if (!format_ || !context_ || initialised_ || !this->output.IsOpen()) return false;
  io_ = LFFMPEGMakeByteIO(this, kIOBufferSize, true, nullptr, &write_packet, &seek);
  packet_ = lff::av_packet_alloc();
  if (!io_ || !packet_) return false;
  // Some muxers go back to fill in sizes and offsets, which the seek callback serves. The custom
  // I/O flag tells the library that pb belongs to the caller and is not its to close.
  io_->seekable = AVIO_SEEKABLE_NORMAL;
  context_->pb = io_;
  context_->flags |= AVFMT_FLAG_CUSTOM_IO;
  context_->opaque = this;
  context_->io_open = &OpenFromMuxer;
  context_->io_close2 = &CloseFromMuxer;
  initialised_ = true;
  return true;
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::WriteHeader() {
  // A failed attempt also sets headerWritten_, but it clears initialised_, which stops WritePacket
  // and Finish before they call this again.
  if (headerWritten_) return true;
  AVDictionary* options = nullptr;
  // Faststart makes the muxer open the file for reading while the trailer is written, and that
  // request arrives at OpenFromMuxer.
  if (strcmp(format_->name, "mp4") == 0) lff::av_dict_set(&options, "movflags", "faststart", 0);
  const int result = lff::av_write_header(context_, &options);
  lff::av_dict_free(&options);
  headerWritten_ = true;
  // Without a header the library has nothing to close: no trailer then.
  if (result < 0) {
    failed_ = true;
    initialised_ = false;
  }
  return !failed_;
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::WritePacket(const LMediaPacket& packet, int stream) {
  AVStream* target = stream == videoStream_ ? video_ : stream == soundStream_ ? sound_ : nullptr;
  if (stream < 0 || !target || !initialised_ || finished_ || failed_ || !this->output.IsOpen())
    return false;
  if (packet.payloadSize <= 0) return true;
  if (!headerWritten_ && target == sound_ && video_ && !HasExtraDataVideo()) {
    // The sound runs ahead of the first picture; its packets wait for the header.
    auto& held = held_.emplace_back();
    held.pts = packet.pts;
    held.dts = packet.dts;
    held.timeBaseNum = packet.timeBaseNum;
    held.timeBaseDen = packet.timeBaseDen;
    held.flags = packet.flags;
    held.SetPayload(packet.payload.GetData(), size_t(packet.payloadSize));
    return true;
  }
  // The first packet that need not wait triggers the header. Held sound goes out before it, in
  // arrival order, because WriteOne counts sound packets as it receives them.
  if (!WriteHeader()) return false;
  while (!held_.empty()) {
    LMediaPacket waiting;
    waiting.TakeFrom(held_.front());
    held_.pop_front();
    if (!WriteOne(waiting, sound_)) return false;
  }
  return WriteOne(packet, target);
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::WriteOne(const LMediaPacket& packet, AVStream* target) {
  const AVRational from = {packet.timeBaseNum, packet.timeBaseDen};
  auto rescale = [&](int64_t t) {
    return t == kLMediaNoTime ? AV_NOPTS_VALUE : lff::av_rescale_q(t, from, target->time_base);
  };
  int64_t pts = rescale(packet.pts), dts = rescale(packet.dts);
  // With frames of 1024 samples and a time base of 1/48000, AAC packets are stamped -1024, 0, 1024
  // and so on; another codec with such frames starts at 0.
  if (target == sound_) {
    // Sound stamped by its samples: muxers refuse or garble repeated stamps. A codec of
    // fixed frames is counted exactly, any other taken from the encoder's estimate.
    // AAC's first frame is the encoder's priming: the sound proper starts one frame in.
    if (soundFrameSize_ > 0)
      pts = lff::av_rescale_q((soundPackets_ - (sound_->codecpar->codec_id == AV_CODEC_ID_AAC)) * soundFrameSize_,
                              {1, sound_->codecpar->sample_rate}, target->time_base);
    if (pts == AV_NOPTS_VALUE) pts = lastSoundTime_ == INT64_MIN ? 0 : lastSoundTime_ + 1;
    // Stamps must rise strictly: estimates of 500 and 500 become 500 and 501.
    if (lastSoundTime_ != INT64_MIN && pts <= lastSoundTime_) pts = lastSoundTime_ + 1;
    lastSoundTime_ = pts;
    dts = pts;
    ++soundPackets_;
  }
  const size_t size = size_t(packet.payloadSize);
  padded_.assign(size + kPadding, 0);
  memcpy(padded_.data(), packet.payload.GetData(), size);
  // packet_ borrows padded_ and has no reference-counted buffer. The interleaving call copies such
  // data before queueing it, so padded_ can be refilled for the next packet.
  packet_->data = padded_.data();
  packet_->size = int(size);
  packet_->stream_index = target->index;
  packet_->pts = pts;
  packet_->dts = dts;
  packet_->flags = (packet.flags & kLMediaPacketKeyFrame) ? AV_PKT_FLAG_KEY : 0;
  packet_->pos = -1;
  // FLV packets are queued by the library and sorted by decoding time; for the other formats the
  // order of the calls is the order in the file.
  const int result = strcmp(format_->name, "flv") == 0
                         ? lff::av_interleaved_write_frame(context_, packet_)
                         : lff::av_write_frame(context_, packet_);
  lff::av_free_packet(packet_);
  // Output is buffered, so a failed write can show in io_->error although the packet call itself
  // succeeded.
  if (result < 0 || (io_ && io_->error < 0)) failed_ = true;
  return !failed_;
}

template <class Stream>
bool LMultiplexerFFMPEG<Stream>::Finish() {
  if (finished_) return finishResult_;
  // If no packet has triggered the header yet, it is written now. A failed header clears
  // initialised_, and the trailer is then skipped.
  bool ok = initialised_ && WriteHeader();
  finished_ = true;
  if (initialised_ && headerWritten_ && lff::av_write_trailer(context_) < 0) ok = false;
  if (io_) {
    lff::avio_flush(io_);
    if (io_->error < 0) ok = false;
  }
  // write_packet closes the output after a short write, so a closed output here means failure. The
  // stored result answers repeated calls.
  ok = ok && !failed_ && this->output.IsOpen();
  this->output.Close();
  finishResult_ = ok;
  return ok;
}

template <class Stream>
int LMultiplexerFFMPEG<Stream>::write_packet(void* opaque, uint8_t* bytes, int size) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(opaque);
  Stream& out = self->output;
  if (!out.IsOpen()) return AVERROR(EIO);
  if (out.WriteBase(bytes, size_t(size)) != size_t(size)) {
    // A short write (a full disk) ends the file: every later packet is refused.
    self->failed_ = true;
    out.Close();
    return -1;
  }
  // size_ is the furthest byte reached: after 1000 bytes, going back to 40 and writing 4 leaves
  // position_ at 44 and size_ at 1000.
  self->position_ += size;
  if (self->position_ > self->size_) self->size_ = self->position_;
  return size;
}

template <class Stream>
int64_t LMultiplexerFFMPEG<Stream>::seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(opaque);
  if (!self || whence != SEEK_SET || !self->output.IsOpen()) return -1;
  if (lseek(self->output.GetDescriptor(), offset, SEEK_SET) < 0) return -1;
  self->position_ = offset;
  return offset;
}

template <class Stream>
int LMultiplexerFFMPEG<Stream>::read_packet(void* opaque, uint8_t* bytes, int size) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(opaque);
  // Reading keeps its own offset, so it leaves position_ alone.
  const size_t done = self->output._ReadAt(self->readPosition_, bytes, size_t(size));
  if (done == 0) return AVERROR_EOF;
  self->readPosition_ += int64_t(done);
  return int(done);
}

template <class Stream>
int64_t LMultiplexerFFMPEG<Stream>::seek_read(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(opaque);
  if (whence == AVSEEK_SIZE) return self->size_;
  // The force bit is masked off; what remains must be an absolute seek to a non-negative offset.
  if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) return -1;
  self->readPosition_ = offset;
  return offset;
}

// MP4's "faststart" reads back what was written to move the index to the front; any
// other file the muxer would open is refused.
template <class Stream>
int LMultiplexerFFMPEG<Stream>::OpenFromMuxer(AVFormatContext* context, AVIOContext** pb,
                                              const char*, int flags, AVDictionary**) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(context->opaque);
  if (!self || !pb || (flags & AVIO_FLAG_WRITE) || self->readBack_) return AVERROR(EPERM);
  // Bytes still buffered in io_ would be absent from what the muxer reads back, so they are
  // flushed first.
  lff::avio_flush(self->io_);
  self->readBack_ = LFFMPEGMakeByteIO(self, kIOBufferSize, false, &read_packet, nullptr, &seek_read);
  if (!self->readBack_) return AVERROR(ENOMEM);
  self->readPosition_ = 0;
  *pb = self->readBack_;
  return 0;
}

template <class Stream>
int LMultiplexerFFMPEG<Stream>::CloseFromMuxer(AVFormatContext* context, AVIOContext* pb) {
  auto* self = static_cast<LMultiplexerFFMPEG*>(context->opaque);
  if (!self || pb != self->readBack_) return AVERROR(EINVAL);
  LFFMPEGFreeByteIO(self->readBack_);
  return 0;
}

// The member bodies are in this file, so another Stream type needs its own instantiation line
// here.
template class LMultiplexerFFMPEG<LOutputStreamFileNotify>;
