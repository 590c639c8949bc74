/*
 * Takes sound from an opened container to queued samples. GetSoundSource fixes the rate, channel
 * count and layout from the decoder and creates the ring, so it has to succeed before blocks are
 * processed. After that, ProcessSoundData leaves each block in scratchBytes with its kind in
 * scratchFormat, and PutSoundDataIntoBucket takes both from there with the returned count. Samples
 * pass through the ring and then the overflow in waiting, and that order must hold. Nothing here
 * takes a lock, so calls that touch the ring must not overlap.
 */
#include "llib/media/ffmpeg_source_manager_base.h"

#include <algorithm>
#include <cstring>

#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_sound_source.h"
#include "llib/media/sample_codecs.h"

namespace {

bool IsAudio(const AVStream* st) { return st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO; }

// Judged by the container's parameters alone; no decoder is opened for it.
bool IsUsable(const AVStream* st) {
  const AVCodecParameters* p = st->codecpar;
  return p->bit_rate != 0 && p->ch_layout.nb_channels != 0 && p->sample_rate != 0;
}

// Signed 64-bit, native order: its top 20 bits.
struct S64 {
  uint8_t b[8];
  int Get() const {
    int64_t v;
    std::memcpy(&v, b, 8);
    return int(v >> 44);
  }
};

// count stored samples of type T from the scratch bytes; false when they hold fewer.
template <class T>
bool Convert(int* out, const std::vector<uint8_t>& in, int count) {
  // The size is checked before anything is read: 100 samples of S64 need 800 bytes. count must not
  // be negative, as the cast would make it huge.
  if (in.size() < size_t(count) * sizeof(T)) return false;
  ConvertSamplesIn(out, reinterpret_cast<const T*>(in.data()), count);
  return true;
}

}  // namespace

LFFMPEGSourceManagerBase::LFFMPEGSourceManagerBase() = default;

LFFMPEGSourceManagerBase::~LFFMPEGSourceManagerBase() {
  if (soundCodec) lff::avcodec_free_context(&soundCodec);
}

int64_t LFFMPEGSourceManagerBase::GetSamplesAvailable() { return 0; }
void LFFMPEGSourceManagerBase::Read(int*, int) {}
bool LFFMPEGSourceManagerBase::IsStreaming() { return false; }

int LFFMPEGSourceManagerBase::GetNumberOfSoundStreams() const {
  if (!formatContext) return 0;
  int count = 0;
  for (unsigned i = 0; i < formatContext->nb_streams; ++i) count += IsAudio(formatContext->streams[i]);
  return count;
}

// With usableOnly, ordinal 0 and the streams video, sound without a bit rate, complete sound, the
// result is 2: stream 1 has the right ordinal but is not usable, so the first usable one is taken.
// A negative ordinal leaves usableOnly out of account. Any negative result means no stream.
int LFFMPEGSourceManagerBase::GetSoundStreamIndex(int ordinal, bool usableOnly) const {
  if (!formatContext) return -1;
  if (ordinal < 0)
    return lff::av_find_best_stream(formatContext, AVMEDIA_TYPE_AUDIO, -1, GetMainVideoStream(formatContext), nullptr,
                                    0);
  int nth = 0, firstUsable = -1, first = -1;
  for (unsigned i = 0; i < formatContext->nb_streams; ++i) {
    const AVStream* st = formatContext->streams[i];
    if (!IsAudio(st)) continue;
    bool usable = !usableOnly || IsUsable(st);
    // nth counts unusable sound streams too, so an ordinal means the same stream with and without
    // usableOnly.
    if (nth++ == ordinal && usable) return int(i);
    if (usable && firstUsable < 0) firstUsable = int(i);
    if (first < 0) first = int(i);
  }
  return firstUsable >= 0 ? firstUsable : first;
}

int LFFMPEGSourceManagerBase::GetSoundDuration(int ordinal) const {
  int stream = GetSoundStreamIndex(ordinal, true);
  return stream < 0 ? 0 : GetEnd(formatContext, stream);
}

bool LFFMPEGSourceManagerBase::OpenSoundDecoder(int stream) {
  // An open decoder is kept whatever stream is passed.
  if (soundCodec) return true;
  const AVStream* st = formatContext->streams[stream];
  const AVCodec* decoder = lff::avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) return false;
  AVCodecContext* codec = lff::avcodec_alloc_context(decoder);
  if (!codec) return false;
  if (lff::avcodec_parameters_to_context(codec, st->codecpar) < 0 || lff::avcodec_open(codec, decoder, nullptr) < 0) {
    lff::avcodec_free_context(&codec);
    return false;
  }
  codec->pkt_timebase = st->time_base;
  // Stored only once it is open, so after a failure soundCodec stays null and a later call can try
  // again.
  soundCodec = codec;
  return true;
}

// True has two meanings: the decoder is now open, or name holds the component to ask for. A
// decoder that was open before the call gives false.
bool LFFMPEGSourceManagerBase::GetSoundStreamComponent(int ordinal,
                                                       LStringShortTemplate<char>& name,
                                                       bool usableOnly) {
  name.sprintf("");
  if (soundCodec) return false;
  int stream = GetSoundStreamIndex(ordinal, usableOnly);
  if (stream < 0) return false;
  if (OpenSoundDecoder(stream)) return true;
  switch (formatContext->streams[stream]->codecpar->codec_id) {
    case AV_CODEC_ID_AMR_NB:
      name.sprintf("amrread2");
      return true;
    case AV_CODEC_ID_AAC:
      name.sprintf("aacread3");
      return true;
    case AV_CODEC_ID_AC3:
      name.sprintf("ac3read3");
      return true;
    default: return false;
  }
}

LSoundSource LFFMPEGSourceManagerBase::GetSoundSource(const LFFMPEGManagerHandle& self, int ordinal, bool usableOnly) {
  int stream = GetSoundStreamIndex(ordinal, usableOnly);
  // An existing ring means a source was already made; a manager gives out one.
  if (stream < 0 || ring) return LSoundSource(kLSoundErrorNoSource);
  // Without a decoder nothing could be read but silence; say so instead.
  if (!OpenSoundDecoder(stream)) return LSoundSource(kLSoundErrorUnsupported);
  sampleRate = soundCodec->sample_rate;
  channels = soundCodec->ch_layout.nb_channels;
  // The mask is valid only in native channel order; for other orders the default layout for the
  // channel count stands in.
  if (soundCodec->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) channelLayout = soundCodec->ch_layout.u.mask;
  else channelLayout = uint64_t(lff::av_get_default_channel_layout(channels));
  // The channel count is passed on as an unsigned char, hence the limit of 255. This check comes
  // before the ring is made, since a ring would block later calls.
  if (sampleRate <= 0 || channels <= 0 || channels > 255) return LSoundSource(kLSoundErrorNoSource);
  ring = std::make_unique<LRingBufferBytesThreadUnsafe>(kRingBytes);
  // Both are in microseconds: a file that starts at 1.4 s gives -1400000.
  if (formatContext->start_time != AV_NOPTS_VALUE) soundTimeOffset = -formatContext->start_time;
  soundStream = stream;
  return LSoundSource(new LFFMPEGSoundSourceBase(self, sampleRate, static_cast<unsigned char>(channels)));
}

// The converter is made at the first block and keeps the output form fixed from then on. The
// result counts samples over all channels: 1024 stereo frames give 2048.
int LFFMPEGSourceManagerBase::ProcessSoundData(const AVFrame& frame) {
  if (!converter) converter = std::make_unique<LSoundFrameConverter>(channels, sampleRate, channelLayout);
  // Packed samples of the block's own kind, so that a block already in the ring's count
  // and rate is only interleaved.
  AVSampleFormat packed = lff::av_get_packed_sample_fmt(AVSampleFormat(frame.format));
  int frames = packed == AV_SAMPLE_FMT_NONE ? 0 : converter->Convert(frame, packed, scratchBytes);
  scratchFormat = packed;
  return frames * channels;
}

bool LFFMPEGSourceManagerBase::PutSoundDataIntoBucket(int count) {
  if (!ring || count <= 0) return ring != nullptr;
  // The buffer only grows and is reused, so its size says nothing about the current block; count
  // does.
  if (scratchSamples.size() < size_t(count)) scratchSamples.resize(size_t(count));
  int* out = scratchSamples.data();
  const std::vector<uint8_t>& in = scratchBytes;
  bool converted = false;
  switch (scratchFormat) {
    case AV_SAMPLE_FMT_U8: converted = Convert<LSFU8>(out, in, count); break;
    case AV_SAMPLE_FMT_S32: converted = Convert<LSF32>(out, in, count); break;
    case AV_SAMPLE_FMT_FLT: converted = Convert<LSFF32>(out, in, count); break;
    // Taken as 16-bit samples these would be noise.
    case AV_SAMPLE_FMT_DBL: converted = Convert<LSFF64>(out, in, count); break;
    case AV_SAMPLE_FMT_S64: converted = Convert<S64>(out, in, count); break;
    default: converted = Convert<LSF16>(out, in, count); break;
  }
  // Leaves before samplesToDrop is touched, so a block that is too short uses up none of it.
  if (!converted) return false;
  // With 5000 to drop and a block of 2048, the whole block goes and 2952 remain for the next ones.
  // A negative samplesToDrop drops nothing.
  int64_t dropped = std::clamp<int64_t>(samplesToDrop, 0, count);
  samplesToDrop -= dropped;
  int remaining = count - int(dropped);
  const int* from = out + dropped;
  // The ring is full when the sound consumer lags; the samples wait rather than
  // being lost, and the reading loops stop until they are in.
  MoveWaitingSamplesIntoRing();
  // While older samples still wait, the room counts as 0, or this block would overtake them. With
  // room for 1000 of 5000 samples, 4000 wait, and while the ring stays full a next block of 3000
  // joins them whole.
  uint32_t room = HasWaitingSamples() ? 0 : RingBytesFree() / 4;
  int now = std::min<int64_t>(remaining, room);
  if (now > 0) ring->Write(reinterpret_cast<const unsigned char*>(from), size_t(now) * 4);
  if (now < remaining) waiting.insert(waiting.end(), from + now, from + remaining);
  return true;
}

void LFFMPEGSourceManagerBase::MoveWaitingSamplesIntoRing() {
  if (!ring || !HasWaitingSamples()) return;
  size_t room = RingBytesFree() / 4;
  size_t now = std::min(room, waiting.size() - waitingRead);
  if (now > 0) ring->Write(reinterpret_cast<const unsigned char*>(waiting.data() + waitingRead), now * 4);
  // Moving an index saves shifting the vector after each partial move; the storage is reset once
  // all samples are out.
  waitingRead += now;
  if (waitingRead == waiting.size()) {
    waiting.clear();
    waitingRead = 0;
  }
}

// Takes the oldest samples first, refilling the ring from the waiting ones when it runs empty.
// Asked for 20000 with 5000 in the ring and 3000 waiting, it returns 8000.
int64_t LFFMPEGSourceManagerBase::DropQueuedSamples(int64_t count) {
  if (!ring || count <= 0) return 0;
  int64_t dropped = 0;
  unsigned char scratch[8192 * 4];
  while (dropped < count) {
    uint32_t filled = RingBytesFilled() / 4;
    if (filled == 0) {
      MoveWaitingSamplesIntoRing();
      if ((filled = RingBytesFilled() / 4) == 0) break;
    }
    // Blocks of 8192 samples per channel at most, as many as the scratch holds.
    int64_t block = std::min<int64_t>({count - dropped, int64_t(filled), int64_t(sizeof scratch / 4)});
    ring->Read(scratch, size_t(block) * 4);
    dropped += block;
  }
  return dropped;
}

// Moving the read index up to the write index discards the ring's content without copying. The
// waiting samples must go too, or the next move would put old sound into the emptied ring.
void LFFMPEGSourceManagerBase::EmptyRing() {
  if (ring) ring->SetReadIndex(ring->GetWriteIndex());
  waiting.clear();
  waitingRead = 0;
}
