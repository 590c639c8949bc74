// LMediaPacketQueue: the packets an encoder has finished and a writer has not taken
// yet, oldest first. Not locked: encoders used from two threads lock around it.
#pragma once

#include <deque>
#include <memory>

#include "llib/media/media_packet.h"

class LMediaPacketQueue {
public:
  void Add(std::unique_ptr<LMediaPacket> packet) { packets_.push_back(std::move(packet)); }
  // The oldest packet moves into packet; false when there is none.
  bool TakeOldest(LMediaPacket& packet) {
    if (packets_.empty()) return false;
    packet.TakeFrom(*packets_.front());
    packets_.pop_front();
    return true;
  }
  bool IsEmpty() const { return packets_.empty(); }

private:
  std::deque<std::unique_ptr<LMediaPacket>> packets_;
};
