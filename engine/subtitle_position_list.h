// QMSubtitlePositionList: the times at which a subtitle layer's picture changes (every
// subtitle's start and end, and 0), each once, in order, with the one of the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QMSubtitlePositionList {
public:
  // Duplicates go at Sort.
  void AddPositionUnique(int32_t position) { items_.push_back(position); }
  // Ascending, each value once; no current item until the first Seek.
  void Sort();
  // The current item's value, or the last value when there is none.
  int32_t GetPosition() const;
  bool HasCurrent() const { return current_ < items_.size(); }
  // The following item; none after the last.
  void Next();
  // The last item at or before the position, or the first when it lies before all.
  void Seek(int32_t position);
  size_t GetCount() const { return items_.size(); }

private:
  std::vector<int32_t> items_;
  size_t current_ = SIZE_MAX;
};
