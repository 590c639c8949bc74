/*
 * Keeps the number of positions apart from the size of the array, so that adding seldom has to
 * grow it, while sorting and removal touch only the part in use.
 */
#include "project/video_position_list.h"

#include <algorithm>

LVideoPositionList& LVideoPositionList::operator=(const LVideoPositionList& other) {
  if (&other == this) return *this;
  // The copy gets exactly as many places as there are positions; spare capacity is not carried
  // over.
  items_.SetSizeNoCopy(other.count_);
  std::copy(other.items_.GetData(), other.items_.GetData() + other.count_, items_.GetData());
  count_ = other.count_;
  return *this;
}

void LVideoPositionList::Add(int position) {
  size_t old = count_++;
  if (items_.GetSize() < count_) items_.SetSize(old + 33);
  items_[old] = position;
}

void LVideoPositionList::SortAscending() { std::sort(items_.GetData(), items_.GetData() + count_); }

void LVideoPositionList::RemoveDuplicates() {
  if (count_ < 2) return;
  // As large as the source, so it fits even when nothing repeats.
  LVector<int> kept(items_.GetSize());
  size_t n = 0;
  kept[n++] = items_[0];
  for (size_t i = 1; i < count_; ++i) {
    if (items_[i] != kept[n - 1]) kept[n++] = items_[i];
  }
  items_.Assign(kept);
  count_ = n;
}
