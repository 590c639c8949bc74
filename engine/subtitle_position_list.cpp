/*
 * Keeps sorted change times and an index to the next one; Sort must follow the additions before
 * Seek searches the list.
 */
#include "engine/subtitle_position_list.h"

#include <algorithm>

void QMSubtitlePositionList::Sort() {
  std::sort(items_.begin(), items_.end());
  items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
  current_ = SIZE_MAX;
}

int32_t QMSubtitlePositionList::GetPosition() const {
  if (HasCurrent()) return items_[current_];
  return items_.empty() ? 0 : items_.back();
}

void QMSubtitlePositionList::Next() {
  if (HasCurrent()) ++current_;
}

void QMSubtitlePositionList::Seek(int32_t position) {
  if (items_.empty()) {
    current_ = SIZE_MAX;
    return;
  }
  auto after = std::upper_bound(items_.begin(), items_.end(), position);
  // For 0, 1000 and 2000, position 1500 finds index 2 and steps back to 1.
  current_ = after == items_.begin() ? 0 : size_t(after - items_.begin()) - 1;
}
