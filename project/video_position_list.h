// LVideoPositionList: a growable list of positions in ms (the cut points that a lossless
// export collects), with sorting and removal of repeated positions.
#pragma once

#include <cstddef>

#include "llib/gen/arrays.h"

class LVideoPositionList {
public:
  explicit LVideoPositionList(size_t capacity = 0) : items_(capacity) {}
  LVideoPositionList(const LVideoPositionList& other) { *this = other; }
  LVideoPositionList& operator=(const LVideoPositionList& other);

  // Grows by 33 places (32 free after the new one) when full.
  void Add(int position);
  void SortAscending();
  // Keeps the first position and every one that differs from the last one kept: on a
  // sorted list, each position once.
  void RemoveDuplicates();

  size_t GetCount() const { return count_; }
  size_t GetCapacity() const { return items_.GetSize(); }
  int operator[](size_t i) const { return items_[i]; }

private:
  size_t count_ = 0;
  LVector<int> items_;
};
