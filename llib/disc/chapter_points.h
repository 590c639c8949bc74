// ChapterPoints: the chapter marks of a disc title, in milliseconds from its start, shared
// by the export job that gathers them and the authoring job that uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/gen/counted_ptr.h"

class ChapterPoints : public LCountable {
public:
  // A negative position is dropped; order and repeats are sorted out by GetChapters.
  void AddChapter(long long position);
  void Clear() { points_.clear(); }
  bool IsEmpty() const { return points_.empty(); }

  // The chapters of a title of length ms: 0 first (always a chapter), then every
  // position before the end, in order, each once; at most limit of them.
  std::vector<int64_t> GetChapters(int64_t length, size_t limit) const;

private:
  std::vector<int64_t> points_;
};
