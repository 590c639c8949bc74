/*
 * Gathers interleaved samples in a ring and encodes them one AC-3 frame at a time when a packet is
 * asked for. Encode just stores; GetNextPacket reads a frame, converts it to floats, passes it to
 * the library and stamps the result. Flush lets a last part frame through. Init has to succeed
 * first.
 */
#include "llib/media/sound_encoder_ac3.h"

#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/sample_codecs.h"

bool LSoundEncoderAC3::Init(int sampleRate, int channels, int bitrate) {
  if (sampleRate <= 0 || channels <= 0 || bitrate <= 0 || encoder_.IsOpen()) return false;
  AVCodecContext* context =
      encoder_.Allocate(LFFMPEGCodecIDFromNumber(kLCodecAC3), sampleRate, channels);
  if (!context) return false;
  context->bit_rate = int64_t(bitrate) * 1000;
  context->bit_rate_tolerance = 0;
  // Equal minimum and maximum rates keep the rate constant, which the time estimate from bytes
  // relies on.
  context->rc_min_rate = context->rc_max_rate = context->bit_rate;
  if (!encoder_.Open()) return false;
  size_t samples = size_t(encoder_.GetFrameSize()) * channels;
  frame_.SetArrayCapacityLarge(samples);
  floats_.SetArrayCapacityLarge(samples);
  if (!frame_.GetData() || !floats_.GetData()) return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  // 1000 / 8 = 125 bytes per kbit: 192 kbit/s is 24000 bytes per second.
  bytesPerSecond_ = int64_t(bitrate) * 125;
  return true;
}

bool LSoundEncoderAC3::Encode(const int* samples, int frames) {
  if (!encoder_.IsOpen() || frames < 0) return false;
  unsigned long count = (unsigned long)frames * channels_;
  if (count > ring_.GetItemsWriteAvailable()) return false;
  ring_.Write(samples, count);
  return true;
}

bool LSoundEncoderAC3::GetNextPacket(LMediaPacket& packet) {
  if (!encoder_.IsOpen() || !frame_.GetData()) return false;
  const unsigned long frameSamples = (unsigned long)encoder_.GetFrameSize() * channels_;
  unsigned long waiting = ring_.GetItemsReadAvailable();
  // A part frame waits for more input until the flush; after it, an empty ring ends the stream.
  if (waiting < frameSamples && (!flushing_ || waiting == 0)) return false;
  unsigned long n = waiting < frameSamples ? waiting : frameSamples;
  ring_.Read(frame_.GetData(), n);
  // Silence fills the rest of a short last frame; for a full frame the length is 0.
  memset(frame_.GetData() + n, 0, (frameSamples - n) * sizeof(int));
  ConvertSamplesOut(reinterpret_cast<LSFF32*>(floats_.GetData()), frame_.GetData(),
                    int(frameSamples));
  if (!encoder_.EncodeInterleaved(floats_.GetData())) return false;
  if (!encoder_.ReceivePacket(packet) || packet.payloadSize <= 0) return false;
  LSoundEncoderStampPacket(
      packet, LSoundEncoderEstimateTime(bytesEmitted_, sampleRate_, bytesPerSecond_), sampleRate_);
  // Added after stamping, so a packet's time counts just the bytes before it: after one packet of
  // 768 bytes at 192 kbit/s and 48000 Hz the next time is 1536.
  bytesEmitted_ += packet.payloadSize;
  return true;
}
