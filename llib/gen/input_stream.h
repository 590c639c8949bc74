// Typed input streams: LInputStream adds fixed-width reads in an explicit byte order to a
// byte source (its base), which decides where the bytes come from: a block of memory here,
// a buffered file in llib/unix/file_stream.h. Each read is true only when all the value's
// bytes arrived; after a short read the value is undefined and the stream stays usable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The base supplies ReadBase (destination, count) -> count delivered.
template <class Base>
class LInputStream : public Base {
public:
  using Base::Base;

  bool ReadUInt8(uint8_t& value) { return this->ReadBase(&value, 1) == 1; }
  bool ReadUInt16LE(uint16_t& value) { return ReadLE(value); }
  bool ReadUInt16BE(uint16_t& value) { return ReadBE(value); }
  bool ReadUInt32LE(uint32_t& value) { return ReadLE(value); }
  bool ReadUInt32BE(uint32_t& value) { return ReadBE(value); }
  bool ReadSInt32LE(int32_t& value) { return ReadLE(value); }
  bool ReadSInt32BE(int32_t& value) { return ReadBE(value); }
  bool ReadUInt64LE(uint64_t& value) { return ReadLE(value); }
  bool ReadSInt64LE(int64_t& value) { return ReadLE(value); }

private:
  // The processor is little-endian: LE moves the bytes as they are, BE swaps them.
  template <typename T>
  bool ReadLE(T& value) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    return this->ReadBase(&value, sizeof value) == sizeof value;
  }
  template <typename T>
  bool ReadBE(T& value) {
    if (!ReadLE(value)) return false;
    if constexpr (sizeof(T) == 2) value = static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(value)));
    if constexpr (sizeof(T) == 4) value = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
    if constexpr (sizeof(T) == 8) value = static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
    return true;
  }
};

// A block of memory owned elsewhere: start, size, read pointer and the bytes left.
class LInputStreamBufferBase {
public:
  LInputStreamBufferBase() = default;
  LInputStreamBufferBase(const void* data, uint64_t size) { Open(data, size); }

  void Open(const void* data, uint64_t size) {
    start_ = current_ = static_cast<const unsigned char*>(data);
    size_ = remaining_ = data ? size : 0;
  }
  bool IsOpen() const { return start_ != nullptr; }

  // Copies up to count bytes and moves on; the count delivered.
  size_t ReadBase(void* destination, size_t count) {
    // The whole count first: a typed read then copies its fixed width in one move.
    if (count <= remaining_) return Take(destination, count);
    return Take(destination, static_cast<size_t>(remaining_));
  }
  size_t Read(void* destination, size_t count) { return ReadBase(destination, count); }
  // The same without moving.
  size_t Peek(void* destination, size_t count) const {
    if (count > remaining_) count = static_cast<size_t>(remaining_);
    if (count) std::memcpy(destination, current_, count);
    return count;
  }

  // Moves by delta, held within the block.
  void SeekOffset(int64_t delta) {
    uint64_t at = GetPosition();
    uint64_t to = delta < 0 ? (static_cast<uint64_t>(-delta) > at ? 0 : at - static_cast<uint64_t>(-delta))
                            : (static_cast<uint64_t>(delta) > remaining_ ? size_ : at + static_cast<uint64_t>(delta));
    current_ = start_ + to;
    remaining_ = size_ - to;
  }
  // The positions of a file, for the readers that take either: a seek outside the block
  // is refused.
  int64_t Tell64() const { return static_cast<int64_t>(GetPosition()); }
  bool Seek64(int64_t position) {
    if (position < 0 || static_cast<uint64_t>(position) > size_) return false;
    current_ = start_ + position;
    remaining_ = size_ - static_cast<uint64_t>(position);
    return true;
  }
  bool SeekOffset64(int64_t delta) {
    int64_t to;
    return !__builtin_add_overflow(Tell64(), delta, &to) && Seek64(to);
  }
  uint64_t GetSize64() const { return size_; }
  uint64_t GetPosition() const { return size_ - remaining_; }
  uint64_t GetRemaining() const { return remaining_; }

private:
  size_t Take(void* destination, size_t count) {
    if (count) std::memcpy(destination, current_, count);
    current_ += count;
    remaining_ -= count;
    return count;
  }

  const unsigned char* start_ = nullptr;
  const unsigned char* current_ = nullptr;
  uint64_t size_ = 0;
  uint64_t remaining_ = 0;
};

class LInputStreamBuffer : public LInputStream<LInputStreamBufferBase> {
public:
  using LInputStream<LInputStreamBufferBase>::LInputStream;
};
