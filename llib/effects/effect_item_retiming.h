// Re-timing one keyframed value with its clip: splitting at a fraction x of
// the clip keeps one side with keys pinned at x and at the kept end; offset
// and multiply then stretch that side back over 0..1. Every item re-times its
// parameters with these.
#pragma once

#include "llib/effects/animation.h"

// Splitting a clip at x: the first part takes split(x, keep before) and a
// factor of 1 / x; the second split(x, keep after), an offset of -x and a
// factor of 1 / (1 - x). A value without keys is left as it is.
template <class T>
void LEffectItemSplitAnimationAtPosition(LAnimation<T>& value, double position, bool keepBefore) {
  if (!value.IsAnimated()) return;
  value.AddKeyUnique(0, value.GetValue(0));
  value.AddKeyUnique(1, value.GetValue(1));
  T atSplit = value.GetValue(position);
  value.DeleteKeysWhere([&](const LAnimationKey<T>& key) {
    return keepBefore ? key.position >= position : key.position <= position;
  });
  value.AddKeyUnique(position, atSplit);
}

// Neither re-sorts: an offset or a positive factor keeps the order.
template <class T>
void LEffectItemOffsetAnimationPositions(LAnimation<T>& value, double offset) {
  for (auto& key : value.GetKeys()) key.position += offset;
}

template <class T>
void LEffectItemMultiplyAnimationPositions(LAnimation<T>& value, double factor) {
  for (auto& key : value.GetKeys()) key.position *= factor;
}
