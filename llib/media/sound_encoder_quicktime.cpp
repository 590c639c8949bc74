/*
 * Turns interleaved integer samples into floats, cuts them into encoder frames through a ring and
 * queues the packets that come out. Encode writes a piece and calls RunConverter, which encodes
 * the full frames waiting; Flush calls it once more for the remainder and the packets the library
 * still holds. GetNextPacket just takes from the queue and does no encoding. The ring, the encoder
 * and the counters have no lock and belong to the feeding thread; the queue and drained_ are what
 * another thread may use.
 */
#include "llib/media/sound_encoder_quicktime.h"

#include <algorithm>
#include <cstring>
#include <memory>


LSoundEncoderQuickTime::LSoundEncoderQuickTime(uint32_t formatId, uint32_t formatFlags,
                                               int sampleRate, int channels, int bitrate,
                                               int bitRateMode, int quality, bool lockedQueue)
    : sampleRate_(sampleRate),
      channels_(channels),
      bytesPerSecond_(int64_t(bitrate) * 125),
      formatId_(formatId),
      formatFlags_(formatFlags),
      quality_(quality),
      bitRateMode_(bitRateMode),
      ring_(uint32_t(channels > 0 && channels <= 8 ? channels : 1) * 16384 * sizeof(float)),
      lockedQueue_(lockedQueue) {
  // Called in the body because Init uses floats_ and encoder_, which are constructed after error_.
  error_ = !Init();
}

LSoundEncoderQuickTime::~LSoundEncoderQuickTime() = default;

bool LSoundEncoderQuickTime::Init() {
  if (formatId_ != kLSoundFormatAAC || sampleRate_ <= 0 || channels_ < 1 || channels_ > 8)
    return false;
  AVCodecContext* context = encoder_.Allocate(AV_CODEC_ID_AAC, sampleRate_, channels_);
  if (!context) return false;
  // The format flags are the MPEG-4 audio object type; the library counts from 0.
  context->profile = int(formatFlags_) - 1;
  // Quality 0 to 127 maps linearly to a scale of 0.1 to 2.0, with larger values held at 127.
  // Variable mode without a quality falls to the bit rate below.
  if (bitRateMode_ == kLQTBitRateVariable && quality_ >= 0) {
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality =
        int(FF_QP2LAMBDA * (0.1 + 1.9 * (quality_ > 127 ? 127 : quality_) / 127.0));
  } else if (bitRateMode_ != kLQTBitRateNotSet && bytesPerSecond_ > 0) {
    // Back from bytes to bits: 128 kbit/s was stored as 16000 bytes per second and gives 128000.
    context->bit_rate = bytesPerSecond_ * 8;
  }
  if (!encoder_.Open()) return false;
  floats_.SetArrayCapacityLarge(size_t(encoder_.GetFrameSize()) * channels_);
  return floats_.GetData() != nullptr;
}

bool LSoundEncoderQuickTime::Encode(const int* samples, int frames) {
  if (error_ || endOfInput_ || frames < 0) return false;
  // Room for the whole block is required up front, although the loop empties the ring as it goes,
  // so a refused block leaves nothing behind.
  if ((unsigned long)frames * channels_ * sizeof(float) > ring_.GetItemsWriteAvailable()) return false;
  // In pieces of one encoder frame, so the float array is enough; full scale is 2^19,
  // and louder samples are held at it as a 16-bit sample would be.
  const int perFrame = encoder_.GetFrameSize();
  float* out = floats_.GetData();
  // With 1024 frames per encoder frame, a block of 2500 goes in as 1024, 1024 and 452.
  for (int done = 0; done < frames; done += perFrame) {
    const size_t n = size_t(frames - done < perFrame ? frames - done : perFrame) * channels_;
    const int* in = samples + size_t(done) * channels_;
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(float(in[i]) * (1.0f / 524288.0f), -1.0f, 1.0f);
    ring_.Write(reinterpret_cast<const unsigned char*>(out), n * sizeof(float));
    // Leaves less than one encoder frame in the ring. It also reuses floats_, which is fine once
    // the piece has been written to the ring.
    if (!RunConverter()) return false;
  }
  return true;
}

bool LSoundEncoderQuickTime::Flush() {
  if (error_) return false;
  // Set before the converter runs, since it is what lets a part frame be encoded; Encode refuses
  // afterwards.
  endOfInput_ = true;
  return RunConverter();
}

bool LSoundEncoderQuickTime::RunConverter() {
  if (error_) return false;
  const unsigned long needed = (unsigned long)encoder_.GetFrameSize() * channels_ * sizeof(float);
  while (ring_.GetItemsReadAvailable() >= needed)
    if (!EncodeFrame(needed)) return false;
  // The tail runs once: after drained_ is set, another Flush does not send the end again.
  if (endOfInput_ && !drained_.load(std::memory_order_relaxed)) {
    unsigned long rest = ring_.GetItemsReadAvailable();
    if (rest > 0 && !EncodeFrame(rest)) return false;
    encoder_.SendEnd();
    QueuePackets();
    // Stored last, with release order: a thread that sees IsDrained true can rely on the final
    // packets being in the queue already.
    drained_.store(true, std::memory_order_release);
  }
  return true;
}

// One frame from the ring (bytes of it, the rest silence), and the packets it frees.
bool LSoundEncoderQuickTime::EncodeFrame(unsigned long bytes) {
  const size_t frameSamples = size_t(encoder_.GetFrameSize()) * channels_;
  float* out = floats_.GetData();
  ring_.Read(reinterpret_cast<unsigned char*>(out), bytes);
  // Zero bytes are 0.0f, so a short frame ends in silence.
  memset(reinterpret_cast<unsigned char*>(out) + bytes, 0, frameSamples * sizeof(float) - bytes);
  if (!encoder_.EncodeInterleaved(out)) return false;
  QueuePackets();
  return true;
}

void LSoundEncoderQuickTime::QueuePackets() {
  // One frame sent may free no packet or several, so the encoder is asked until it has none.
  for (;;) {
    auto packet = std::make_unique<LMediaPacket>();
    if (!encoder_.ReceivePacket(*packet)) return;
    // Every packet holds one encoder frame: its time is the frames before it, which
    // stays exact where the encoder's output rate wanders around the nominal one.
    LSoundEncoderStampPacket(*packet, framesEmitted_, sampleRate_);
    framesEmitted_ += encoder_.GetFrameSize();
    // Held just for the add, so a reader on another thread does not wait for encoding.
    if (lockedQueue_) queueLock_.Lock();
    queue_.Add(std::move(packet));
    if (lockedQueue_) queueLock_.Unlock();
  }
}

const uint8_t* LSoundEncoderQuickTime::GetLibraryExtraData(int& size) const {
  // Usable from a derived constructor, because the base constructor has already tried to open the
  // encoder.
  const AVCodecContext* context = encoder_.IsOpen() ? encoder_.GetContext() : nullptr;
  size = context ? context->extradata_size : 0;
  return context ? context->extradata : nullptr;
}

bool LSoundEncoderQuickTime::HasQueuedPackets() {
  // Locks whatever lockedQueue_ says, unlike the add and the take.
  LLockObjectScope guard(queueLock_);
  return !queue_.IsEmpty();
}

bool LSoundEncoderQuickTime::GetNextPacket(LMediaPacket& packet) {
  if (error_) return false;
  if (lockedQueue_) queueLock_.Lock();
  bool taken = queue_.TakeOldest(packet);
  if (lockedQueue_) queueLock_.Unlock();
  // An empty packet is taken off the queue but reported as false, like an empty queue.
  return taken && packet.payloadSize > 0;
}
