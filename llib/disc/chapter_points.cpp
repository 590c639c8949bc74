/*
 * Collects chapter positions as they come; sorting is left to a copy in GetChapters, so points_
 * keeps its order.
 */
#include "llib/disc/chapter_points.h"

#include <algorithm>

void ChapterPoints::AddChapter(long long position) {
  if (position >= 0) points_.push_back(position);
}

std::vector<int64_t> ChapterPoints::GetChapters(int64_t length, size_t limit) const {
  std::vector<int64_t> sorted = points_;
  sorted.push_back(0);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Zero stays even when length is 0.
  std::erase_if(sorted, [length](int64_t p) { return p > 0 && p >= length; });
  if (sorted.size() > limit) sorted.resize(limit);
  return sorted;
}
