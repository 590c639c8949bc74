// LDBMultiChannel: one level per channel (up to 256) for the level meters of
// players, recorders and tracks; only the first GetChannelCount levels count.
#pragma once

#include <cstdint>

#include "llib/media/decibel.h"

template <class T>
class LDBMultiChannel {
public:
  LDBMultiChannel() = default;
  // Levels past the count are left at their defaults, so two copies of one
  // reading compare and store alike whatever lay beyond the count before.
  LDBMultiChannel(const LDBMultiChannel& other) { CopyFrom(other); }
  LDBMultiChannel& operator=(const LDBMultiChannel& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  uint8_t GetChannelCount() const { return count; }
  void SetChannelCount(uint8_t channels) { count = channels; }
  const T& operator[](int channel) const { return levels[channel & 0xFF]; }
  T& operator[](int channel) { return levels[channel & 0xFF]; }

  T GetMaxDBFromChannels() const {
    T best(kLdBSilence);
    for (int i = 0; i < count; ++i)
      if (levels[i].GetDB() > best.GetDB()) best = levels[i];
    return best;
  }
  T GetMinDBFromChannels() const {
    if (count == 0) return T(kLdBSilence);
    T least(127);
    for (int i = 0; i < count; ++i)
      if (levels[i].GetDB() < least.GetDB()) least = levels[i];
    return least;
  }
  // The level of a mono meter: the louder of the first two channels.
  T GetMonoDB() const {
    if (count == 0) return T(kLdBSilence);
    if (count == 1) return levels[0];
    return levels[1].GetDB() > levels[0].GetDB() ? levels[1] : levels[0];
  }

  bool operator==(const LDBMultiChannel& other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; ++i)
      if (!(levels[i] == other.levels[i])) return false;
    return true;
  }

private:
  void CopyFrom(const LDBMultiChannel& other) {
    for (T& level : levels) level = T();
    count = other.count;
    for (int i = 0; i < count; ++i) levels[i] = other.levels[i];
  }

  uint8_t count = 0;
  T levels[256] = {};
};
