// LSoundEncoder: what the own writers feed interleaved engine samples (32-bit integers
// holding 20-bit values) into and take encoded packets from: Encode, then
// GetNextPacket until it is false; at the end Flush, then GetNextPacket until false.
// Packets carry the time base 1 / sample rate and the key flag; their presentation
// times are estimated from the bytes produced before them at the nominal bit rate.
#pragma once

#include <cstdint>

#include "llib/media/media_packet.h"

class LSoundEncoder {
public:
  LSoundEncoder() = default;
  LSoundEncoder(const LSoundEncoder&) = delete;
  LSoundEncoder& operator=(const LSoundEncoder&) = delete;
  virtual ~LSoundEncoder() = default;

  // False, keeping nothing, when there is no room for all frames.
  virtual bool Encode(const int* samples, int frames) = 0;
  virtual bool Flush() = 0;
  virtual bool GetNextPacket(LMediaPacket& packet) = 0;
};

// A sound packet's stamp: time in 1 / rate, no decoding time, a key frame.
inline void LSoundEncoderStampPacket(LMediaPacket& packet, int64_t time, int rate) {
  packet.pts = time;
  packet.dts = kLMediaNoTime;
  packet.timeBaseNum = 1;
  packet.timeBaseDen = rate;
  packet.flags = kLMediaPacketKeyFrame;
}

// bytes x rate / bytesPerSecond, the time of the byte that follows them.
inline int64_t LSoundEncoderEstimateTime(int64_t bytes, int rate, int64_t bytesPerSecond) {
  return bytesPerSecond > 0 ? int64_t((__int128)bytes * rate / bytesPerSecond) : kLMediaNoTime;
}
