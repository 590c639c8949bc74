/*
 * Cuts interleaved samples into fixed-size packets of big-endian PCM. Encode stores into the ring,
 * and GetNextPacket takes one packet's worth, converts it and writes the optional header. Until
 * Init succeeds bits_ is 0, which makes both refuse.
 */
#include "llib/media/sound_encoder_pcm.h"

#include <cstring>

#include "llib/media/sample_codecs.h"

bool LSoundEncoderPCM::Init(int sampleRate, unsigned char channels, int bits, bool blurayHeader) {
  if (sampleRate != 48000 && sampleRate != 96000 && sampleRate != 192000) return false;
  if (channels != 1 && channels != 2) return false;
  if (bits != 16 && bits != 24) return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  // 48000 Hz stereo at 24 bits gives 288000 bytes per second, so 2880 bytes last 480 sample
  // frames.
  bytesPerSecond_ = int64_t(channels) * sampleRate * bits / 8;
  blurayHeader_ = blurayHeader;
  return true;
}

bool LSoundEncoderPCM::Encode(const int* samples, int frames) {
  if (bits_ == 0 || frames < 0) return false;
  unsigned long count = (unsigned long)frames * channels_;
  if (count > ring_.GetItemsWriteAvailable()) return false;
  ring_.Write(samples, count);
  return true;
}

bool LSoundEncoderPCM::GetNextPacket(LMediaPacket& packet) {
  if (bits_ == 0) return false;
  const int bytesPerSample = bits_ / 8;
  // 1440 samples at 16 bits or 960 at 24; both are even, so a stereo frame is not split between
  // packets.
  const unsigned long perPacket = kPayloadBytes / bytesPerSample;
  unsigned long waiting = ring_.GetItemsReadAvailable();
  if (waiting == 0) return false;
  unsigned long n = waiting < perPacket ? waiting : perPacket;
  if (n < perPacket && !flushing_) return false;

  // Sized for 16 bits, the depth with the most samples per packet.
  int samples[kPayloadBytes / 2];
  ring_.Read(samples, n);
  const int header = blurayHeader_ ? 4 : 0;
  packet.payload.SetArraySize(header + kPayloadBytes);
  unsigned char* out = packet.payload.GetData();
  // Clearing first leaves zeros, which are silence, behind the samples of a short last packet.
  memset(out, 0, header + kPayloadBytes);
  if (blurayHeader_) {
    int frequency = sampleRate_ == 48000 ? 1 : sampleRate_ == 96000 ? 4 : 5;
    // The size is big-endian and leaves out the 4 header bytes: 2880 is 0B 40.
    out[0] = kPayloadBytes >> 8;
    out[1] = kPayloadBytes & 0xFF;
    // Channel assignment 3 (stereo): authoring passes stereo.
    out[2] = uint8_t(0x30 | frequency);
    out[3] = uint8_t((bits_ == 16 ? 0x40 : 0xC0) | (bytesEmitted_ == 0 ? 0x20 : 0));
  }
  if (bits_ == 16)
    ConvertSamplesOut(reinterpret_cast<LSFBE16*>(out + header), samples, int(n));
  else
    ConvertSamplesOut(reinterpret_cast<LSFBE24*>(out + header), samples, int(n));

  packet.payloadSize = header + kPayloadBytes;
  LSoundEncoderStampPacket(
      packet, LSoundEncoderEstimateTime(bytesEmitted_, sampleRate_, bytesPerSecond_), sampleRate_);
  // Header bytes are not counted, as they take no playing time; padding is.
  bytesEmitted_ += kPayloadBytes;
  return true;
}
