/*
 * Both loaders open the file with a bounded wait, take its size and read it once. One reads
 * straight into the string's own buffer, the other into a byte array that the decoder turns into
 * text.
 */
#include "llib/unix/load_text.h"

#include <cstdint>
#include <new>

#include "llib/gen/arrays.h"
#include "llib/gen/byte_order_mark.h"

#include "llib/unix/open_file.h"

namespace {

constexpr unsigned kLockWaitMs = 1000;

}  // namespace

bool LLoadText(const char* path, LStringLongTemplate<char>& text) {
  LReadFile file(path, kLockWaitMs);
  if (!file.IsOpen()) return false;
  uint64_t size = file.GetFileSizeBytes64();
  // The size plus one for the terminator must fit 32 bits.
  if (size >= UINT32_MAX) size = 0;
  // A text too large for memory is a file that cannot be loaded, not a crash.
  try {
    text.GrowToSize(static_cast<uint32_t>(size) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  char* buffer = text.GetBuffer();
  // The terminator follows the bytes really read, so a file that shrank meanwhile ends in the
  // right place.
  buffer[file._Read(buffer, static_cast<size_t>(size))] = 0;
  text.UpdateLength();
  return true;
}

bool LLoadTextAutoChar(const char* path, LStringLongTemplate<char>& text) {
  LReadFile file(path, kLockWaitMs);
  if (!file.IsOpen()) return false;
  uint64_t size = file.GetFileSizeBytes64();
  if (size >= UINT32_MAX) size = 0;
  LSizedArray<unsigned char> bytes;
  bytes.SetArrayCapacityLarge(static_cast<size_t>(size) + 1);
  // This allocation reports failure by a null pointer, while the decoding below may throw.
  if (bytes.GetData() == nullptr) return false;
  size_t got = file._Read(bytes.GetData(), static_cast<size_t>(size));
  try {
    LDecodeTextWithByteOrderMark(bytes.GetData(), got, text);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
