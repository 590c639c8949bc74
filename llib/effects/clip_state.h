// QMClipState: the render identity of a clip, track, sequence or transition
// over a range: a text of every setting that changes the rendered result,
// the range (in and out, ms) and the speed factor. Equal states render
// equally, so caches and queued renders are keyed by them.
#pragma once

#include <cstdint>

#include "llib/gen/string_long.h"

class QMClipState {
public:
  QMClipState() = default;
  QMClipState(const QMClipState& other) = default;
  QMClipState& operator=(const QMClipState& other) = default;

  // Empty text, 0, 0 and speed 1.
  void Clear();

  // Texts byte for byte, the range, and the speeds as doubles (a speed that
  // is no number makes the states unequal).
  bool operator==(const QMClipState& other) const;
  bool operator!=(const QMClipState& other) const { return !(*this == other); }

  // The text followed by "&in=%d&out=%d&speedChange=%f" into to.
  void Serialise(LStringLongTemplate<char>& to) const;
  void SerialiseSelf() { Serialise(text); }
  // The text followed by "&speedChange=%f" only.
  void SerialiseSpeedChange(LStringLongTemplate<char>& to) const;
  void SerialiseSpeedChangeSelf() { SerialiseSpeedChange(text); }

  LStringLongTemplate<char> text;
  int32_t in = 0;
  int32_t out = 0;
  double speedChange = 1;
};

// The two states a view keeps for one clip: those its thumbnails and its sound picture
// were last drawn for, so that it knows when they are stale.
struct QMClipStateCache {
  QMClipState thumbnails;
  QMClipState waveform;
};
