// LMediaPacket: one encoded unit (a video frame, a run of sound samples, a
// subpicture) on its way from an encoder to a multiplexer, with its time stamps in
// its own time base. Encoders reuse one packet for a run of GetNextPacket calls and
// overwrite what they fill; the payload is owned.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/arrays.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/rational.h"

// A time stamp that is not set.
constexpr int64_t kLMediaNoTime = INT64_MIN;

enum : int32_t {
  kLMediaPacketKeyFrame = 1,  // decoding can start here; every sound packet
  kLMediaPacketIntra = 2,
  kLMediaPacketPredicted = 4,
  kLMediaPacketBidirectional = 8,
};

class LMediaPacket : public LListable {
public:
  LMediaPacket() = default;
  LMediaPacket(const LMediaPacket&) = delete;
  LMediaPacket& operator=(const LMediaPacket&) = delete;

  // A copy of size bytes becomes the payload.
  void SetPayload(const unsigned char* data, size_t size) {
    payload.SetArraySize(size);
    if (size > 0) memcpy(payload.GetData(), data, size);
    payloadSize = int32_t(size);
  }
  // Everything of the other packet, whose payload moves here.
  void TakeFrom(LMediaPacket& other) {
    pts = other.pts;
    dts = other.dts;
    timeBaseNum = other.timeBaseNum;
    timeBaseDen = other.timeBaseDen;
    payload.Assign(other.payload);
    payloadSize = other.payloadSize;
    flags = other.flags;
  }

  int64_t pts = kLMediaNoTime;
  int64_t dts = kLMediaNoTime;
  int32_t timeBaseNum = 1;
  int32_t timeBaseDen = 1;
  LArray<unsigned char> payload;
  int32_t payloadSize = 0;
  int32_t flags = 0;
};

// One of the packet's times (its pts or dts) in another time base, rounded to nearest with
// halves away from zero; an unset time stays unset.
inline int64_t LMediaPacketTime(const LMediaPacket& packet, int64_t time, LRational to) {
  if (time == kLMediaNoTime) return kLMediaNoTime;
  if (packet.timeBaseNum == to.num && packet.timeBaseDen == to.den) return time;
  return LRescaleRational(time, {packet.timeBaseNum, packet.timeBaseDen}, to, kLRoundNearest);
}
