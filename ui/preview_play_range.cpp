#include "ui/preview_play_range.h"

namespace {

// A start this close before the end of the range is a replay of the range.
constexpr int kReplayWindow = 40;

}  // namespace

QMPreviewPlayRange QMGetPlaybackPositions(int kind, int start, int rangeStart, int rangeEnd) {
  if (kind != 1 && kind != 2) return {start, -1};
  int a = rangeStart, b = rangeEnd;
  if (kind == 2 && (b == 0 || b == a)) b = -1;
  if (b < 0) return {start, -1};
  if (start >= a && start < b) return {start, b};
  if (b - start <= kReplayWindow && b - start >= 0) return {a, b};
  return {start, -1};
}
