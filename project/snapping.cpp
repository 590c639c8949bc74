/*
 * Collects the edges of the selected clips and finds the shift that brings one of a set of moving
 * points onto a target. The two functions share no state: a caller can pass the points gathered by
 * the second to the first as moving points. Sums and differences are formed in 64 bits, so extreme
 * positions do not overflow on the way.
 */
#include "project/snapping.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

int PerformSnapping(const LSizedArray<int>& targets, const LSizedArray<int>& moving, int& chosen, int snapDistance) {
  if (targets.GetSize() == 0 || moving.GetSize() == 0) return 0;
  bool found = false;
  int target = 0;
  int correction = 0;
  for (size_t m = 0; m < moving.GetSize(); ++m) {
    const int64_t point = moving[m];
    for (size_t t = 0; t < targets.GetSize(); ++t) {
      const int64_t d = std::llabs(int64_t(targets[t]) - point);
      if (d > snapDistance) continue;
      // At equal distance the earlier target stays: for a point at 95 and targets 90 and 100, the
      // result is 90.
      if (found && d >= std::llabs(point - target)) continue;
      found = true;
      target = targets[t];
      correction = int(int64_t(target) - point);
    }
  }
  if (found) chosen = target;
  return correction;
}

void GetSnapPointsFromSelectedClips(const QMSequence& sequence, LSizedArray<int>& out, bool startOnly, bool addOffset,
                                    int offset) {
  std::vector<int> points;
  // Limits the sum to the int range, so 2147483000 + 1000 gives 2147483647 and does not turn
  // negative.
  auto shifted = [](int value, int by) {
    int64_t sum = int64_t(value) + by;
    return int(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
  };
  for (const QMHandle& selected : sequence.selection) {
    const QMTrackClip* clip = sequence.GetTrackClip(selected.handle);
    // A selected handle without a track clip in this sequence adds no points.
    if (!clip) continue;
    const int start = clip->offset, end = clip->GetOffsetEnd(true);
    if (addOffset) {
      if (!startOnly) points.push_back(shifted(end, offset));
      points.push_back(shifted(start, offset));
    } else if (offset == 0) {
      if (!startOnly) points.push_back(end);
      points.push_back(start);
    } else {
      points.push_back(startOnly ? shifted(start, offset) : shifted(end, offset));
    }
  }
  out.SetArrayCapacity(points.size());
  out.SetSize(points.size());
  for (size_t i = 0; i < points.size(); ++i) out[i] = points[i];
}
