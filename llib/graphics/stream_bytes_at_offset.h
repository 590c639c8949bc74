// Random-access reads of an input stream (memory or buffered file), through which the
// platform image decoder reads either kind: the bytes at an absolute position, without
// moving on from there.
#pragma once

#include <cstddef>
#include <cstdint>

// Moves the stream to position and copies up to count bytes from there without
// advancing; how many (fewer at the end, 0 when the stream cannot reach the position).
template <class S>
size_t GetBytesAtOffsetCallback(S& stream, void* destination, uint64_t position, size_t count) {
  if (position > uint64_t(INT64_MAX)) return 0;
  if (!stream.Seek64(int64_t(position)) || stream.Tell64() != int64_t(position)) {
    stream.Seek64(int64_t(stream.GetSize64()));
    return 0;
  }
  return stream.Peek(destination, count);
}
