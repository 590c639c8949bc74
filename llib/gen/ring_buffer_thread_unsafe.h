// A ring of fixed-size items with a read and a write index and one place always free, so a
// ring of capacity n has n + 1 places. Items are copied in and out as raw bytes; nothing
// is locked and nothing checks for room: callers count first.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace lringbuffer {

// Copies n items into data[at...], wrapping at slots; returns the index after the last.
template <typename T>
uint32_t CopyIn(T* data, uint32_t slots, uint32_t at, const T* source, unsigned long n) {
  while (n > 0) {
    unsigned long piece = n < slots - at ? n : slots - at;
    std::memcpy(data + at, source, piece * sizeof(T));
    at = static_cast<uint32_t>((at + piece) % slots);
    source += piece;
    n -= piece;
  }
  return at;
}

template <typename T>
uint32_t CopyOut(const T* data, uint32_t slots, uint32_t at, T* destination, unsigned long n) {
  while (n > 0) {
    unsigned long piece = n < slots - at ? n : slots - at;
    std::memcpy(destination, data + at, piece * sizeof(T));
    at = static_cast<uint32_t>((at + piece) % slots);
    destination += piece;
    n -= piece;
  }
  return at;
}

inline uint32_t ItemsReady(uint32_t readIndex, uint32_t writeIndex, uint32_t slots) {
  return writeIndex >= readIndex ? writeIndex - readIndex : writeIndex + slots - readIndex;
}

inline uint32_t FreePlaces(uint32_t readIndex, uint32_t writeIndex, uint32_t slots) {
  return slots - 1 - ItemsReady(readIndex, writeIndex, slots);
}

}  // namespace lringbuffer

template <typename T>
class LRingBufferThreadUnsafe {
  static_assert(std::is_trivially_copyable_v<T>, "ring items are copied as raw bytes");

public:
  explicit LRingBufferThreadUnsafe(uint32_t capacity)
      : slots_(capacity + 1), data_(new T[capacity + 1]()) {}
  LRingBufferThreadUnsafe(const LRingBufferThreadUnsafe&) = delete;
  LRingBufferThreadUnsafe& operator=(const LRingBufferThreadUnsafe&) = delete;

  void Write(const T* source, unsigned long n) {
    writeIndex_ = lringbuffer::CopyIn(data_.get(), slots_, writeIndex_, source, n);
  }
  void Read(T* destination, unsigned long n) {
    readIndex_ = lringbuffer::CopyOut(data_.get(), slots_, readIndex_, destination, n);
  }

  unsigned long GetItemsReadAvailable() const {
    return lringbuffer::ItemsReady(readIndex_, writeIndex_, slots_);
  }
  unsigned long GetItemsWriteAvailable() const {
    return lringbuffer::FreePlaces(readIndex_, writeIndex_, slots_);
  }

  uint32_t GetSlots() const { return slots_; }
  uint32_t GetReadIndex() const { return readIndex_; }
  uint32_t GetWriteIndex() const { return writeIndex_; }
  // Users cut or empty the ring by moving an index (0 to slots - 1).
  void SetReadIndex(uint32_t index) { readIndex_ = index % slots_; }
  void SetWriteIndex(uint32_t index) { writeIndex_ = index % slots_; }

private:
  uint32_t slots_;
  std::unique_ptr<T[]> data_;
  uint32_t readIndex_ = 0;
  uint32_t writeIndex_ = 0;
};

class LRingBufferBytesThreadUnsafe : public LRingBufferThreadUnsafe<unsigned char> {
public:
  explicit LRingBufferBytesThreadUnsafe(uint32_t capacity)
      : LRingBufferThreadUnsafe<unsigned char>(capacity) {}
};
