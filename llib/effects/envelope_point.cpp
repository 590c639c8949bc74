/*
 * Turns envelope levels into decibels and the keys of an animation into a list of timed points. A
 * key's value goes through scale and offset to become a level, which the point classes convert
 * when asked for their dB.
 */
#include "llib/effects/envelope_point.h"

#include <cmath>

#include "llib/effects/sound_clip_fade_point.h"
#include "llib/gen/rounding.h"

LdB<signed char> LEnvelopePointVol::GetDB() const { return LSoundLevelToDB(value, false); }

namespace {

// The lowered side of a pan: 48 dB per unit, -127 at a full turn.
LdB<signed char> PanSideDB(double magnitude) {
  // Without this case a full turn would come out as -48 dB and not as silence.
  if (magnitude == 1) return LdB<signed char>(kLdBSilence);
  double db = Round(-48 * magnitude);
  // NaN passes both comparisons below and would reach the conversion to int, which is undefined
  // for it.
  if (std::isnan(db)) return LdB<signed char>(0);
  // The bounds keep the result inside a signed char: a magnitude of 3 gives -144 and is held at
  // -127.
  return LdB<signed char>(db < -127 ? -127 : db > 127 ? 127 : int(db));
}

}  // namespace

LDBMultiChannel<LdB<signed char>> LEnvelopePointPan::GetPanDB() const {
  LDBMultiChannel<LdB<signed char>> levels;
  levels.SetChannelCount(2);
  levels[0] = LdB<signed char>(0);
  levels[1] = LdB<signed char>(0);
  // Zero and NaN satisfy neither test and leave both sides at 0 dB.
  if (value > 0) levels[1] = PanSideDB(value);
  if (value < 0) levels[0] = PanSideDB(-value);
  return levels;
}

template <class Point>
void AnimationKeysToEnvelopePoints(LList<Point>& points, const LAnimation<double>& animation, int length,
                                   double scale, double offset, int start) {
  points.Clear();
  auto level = [&](double v) { return scale * v + offset; };
  bool keyAtStart = false, keyAtEnd = false;
  if (animation.IsAnimated()) {
    const auto& keys = animation.GetKeys();
    // The point at start already takes that millisecond, so a key at position 0 lands on start +
    // 1.
    int64_t last = start;
    points.AddBottom(new Point(level(keys.GetFirst()->value), LSoundTime(start)));
    for (const auto& key : keys) {
      int64_t at = start + int64_t(LTruncateToInt(double(length) * key.position));
      if (at < last + 1) at = last + 1;
      points.AddBottom(new Point(level(key.value), LSoundTime(at)));
      last = at;
      // The key's position decides this, not its millisecond: a key just after 0 may truncate to
      // start and still leaves keyAtStart false.
      keyAtStart = keyAtStart || LAnimationSamePosition(key.position, 0);
      keyAtEnd = keyAtEnd || LAnimationSamePosition(key.position, 1);
    }
  }
  if (!keyAtStart) points.AddTop(new Point(level(animation.GetValue(0)), LSoundTime(0)));
  if (!keyAtEnd) points.AddTop(new Point(level(animation.GetValue(1)), LSoundTime(int64_t(start) + length - 1)));
  // AddTop put the end point ahead of earlier ones, so the list is out of order until here.
  points.Sort();
}

// The template body is visible in this source file alone, so another point type needs its own
// instantiation here.
template void AnimationKeysToEnvelopePoints<LEnvelopePointVol>(LList<LEnvelopePointVol>&, const LAnimation<double>&,
                                                               int, double, double, int);
template void AnimationKeysToEnvelopePoints<LEnvelopePointPan>(LList<LEnvelopePointPan>&, const LAnimation<double>&,
                                                               int, double, double, int);
