/*
 * Passes samples to the LAME sink and collects the bytes it returns until a packet is asked for.
 * Encode and Flush both move the sink's output into pending_, which GetNextPacket hands over
 * whole. Calling Encode several times without taking a packet therefore merges their bytes into
 * one.
 */
#include "llib/media/sound_encoder_mp3.h"

#include <cstring>

// A channel count outside 1 to 255 becomes 0 rather than wrapping in the narrowing cast: 258 would
// otherwise pass as 2.
LSoundEncoderMP3::LSoundEncoderMP3(int sampleRate, int channels, int bitrate,
                                   const LMp3EncodeSettings& settings, bool& failed)
    : sampleRate_(sampleRate),
      sink_(nullptr, settings, sampleRate,
            static_cast<unsigned char>(channels > 0 && channels < 256 ? channels : 0)),
      bytesPerSecond_(int64_t(bitrate) * 125) {
  failed = sink_.IsFailed();
}

// The sink keeps only the bytes of its last call, so they are taken at once.
void LSoundEncoderMP3::TakeOutput() {
  int count = sink_.GetOutputCount();
  if (count > 0) pending_.insert(pending_.end(), sink_.GetOutput(), sink_.GetOutput() + count);
  sink_.ResetOutputCount();
}

bool LSoundEncoderMP3::Encode(const int* samples, int frames) {
  if (IsError() || closed_) return false;
  sink_.Write(samples, frames);
  if (sink_.IsFailed()) return false;
  TakeOutput();
  return true;
}

bool LSoundEncoderMP3::Flush() {
  if (IsError()) return false;
  // The sink is closed once; a repeated Flush succeeds without adding bytes, and Encode refuses
  // from here on.
  if (!closed_) {
    sink_.Close();
    closed_ = true;
    if (sink_.IsFailed()) return false;
    TakeOutput();
  }
  return true;
}

bool LSoundEncoderMP3::GetNextPacket(LMediaPacket& packet) {
  if (IsError() || pending_.empty()) return false;
  packet.SetPayload(pending_.data(), pending_.size());
  LSoundEncoderStampPacket(
      packet, LSoundEncoderEstimateTime(bytesEmitted_, sampleRate_, bytesPerSecond_), sampleRate_);
  bytesEmitted_ += packet.payloadSize;
  pending_.clear();
  return true;
}
