// The points of a keyframed amplify or pan effect over a clip's range of its source:
// a level (the scale of the fade points) at a time of the source. A working source
// scales the sound between them (sound_envelope.h).
#pragma once

#include "llib/effects/animation.h"
#include "llib/gen/owning_list.h"
#include "llib/media/db_multi_channel.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_time.h"

template <class Value, class Position>
class LEnvelopePointTemplate : public LListable {
public:
  LEnvelopePointTemplate() = default;
  LEnvelopePointTemplate(Value v, Position at) : value(v), position(at) {}
  bool operator<(const LEnvelopePointTemplate& other) const { return position < other.position; }

  Value value{};
  Position position{};
};

class LEnvelopePointVol : public LEnvelopePointTemplate<double, LSoundTime> {
public:
  using LEnvelopePointTemplate::LEnvelopePointTemplate;
  // Only a value of exactly -1 is silence.
  LdB<signed char> GetDB() const;
};

class LEnvelopePointPan : public LEnvelopePointTemplate<double, LSoundTime> {
public:
  using LEnvelopePointTemplate::LEnvelopePointTemplate;
  // Two channels: 1 silences the right, -1 the left; the other side stays at 0 dB.
  LDBMultiChannel<LdB<signed char>> GetPanDB() const;
};

// Points of scale x value + offset: one at start with the first key's value and one per
// key at start + length x its position (at least 1 ms after the one before), one at 0
// unless a key lies at 0 and one at start + length - 1 unless a key lies at 1; sorted
// by time. Without keys: the constant at 0 and at start + length - 1.
template <class Point>
void AnimationKeysToEnvelopePoints(LList<Point>& points, const LAnimation<double>& animation, int length,
                                   double scale, double offset, int start);

extern template void AnimationKeysToEnvelopePoints<LEnvelopePointVol>(LList<LEnvelopePointVol>&,
                                                                      const LAnimation<double>&, int, double,
                                                                      double, int);
extern template void AnimationKeysToEnvelopePoints<LEnvelopePointPan>(LList<LEnvelopePointPan>&,
                                                                      const LAnimation<double>&, int, double,
                                                                      double, int);
