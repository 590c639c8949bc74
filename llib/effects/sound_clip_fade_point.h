// LSoundClipFadePoint: one volume point of a clip's sound, kept in the clip's
// effect chain in order of position: a time in the clip's source, a level
// (0 leaves the sound unchanged, -1 is silence, 1 is a boost of 12 dB) and a
// fade type that the gain computation does not depend on.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_time.h"

// The level scale of fade and envelope points: 12 dB per unit above 0, 48 dB per
// unit below, -127 for silence (-1, or within 2^-52 of it when nearSilence);
// rounded half away from zero, clamped to -127..127.
LdB<signed char> LSoundLevelToDB(double level, bool nearSilence);

// A left and a right level, as the preview's waveform sets a fade point.
struct LPannedVolume {
  LPannedVolume() = default;
  explicit LPannedVolume(LdB<float> both) : left(both), right(both) {}

  LdB<float> left{0.0f};
  LdB<float> right{0.0f};
};

class LSoundClipFadePoint : public LListable {
public:
  enum FadeType : int32_t { kFadeTypeDefault = 1 };

  LSoundClipFadePoint() = default;
  LSoundClipFadePoint(const LSoundTime& at, double value, int32_t type)
    : fadeType(type), position(at), level(value) {}

  LdB<signed char> GetDB() const { return LSoundLevelToDB(level, true); }

  // Ordered lists keep points of equal position in the order they came.
  bool operator<(const LSoundClipFadePoint& other) const { return position < other.position; }

  int32_t fadeType = kFadeTypeDefault;
  LSoundTime position;
  double level = 0;
  // Held for the waveform view; the gain computation reads `level`.
  LPannedVolume volume;
};
