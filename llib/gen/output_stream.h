// Typed output streams: LOutputStream adds fixed-width writes in an explicit byte order to
// a byte sink (its base), which decides where the bytes go: a growing byte array here, a
// file in llib/unix/file_stream.h. Each write is true only when all the value's bytes
// went out; nothing else is reported and the stream stays usable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "llib/gen/arrays.h"
#include "llib/gen/process_interface.h"

// The base supplies WriteBase (bytes, count) -> count written.
template <class Base>
class LOutputStream : public Base {
public:
  using Base::Base;
  // Owners may delete a stream through this type.
  virtual ~LOutputStream() = default;

  bool WriteUInt8(uint8_t value) { return this->WriteBase(&value, 1) == 1; }
  bool WriteUInt16LE(uint16_t value) { return WriteLE(value); }
  bool WriteUInt16BE(uint16_t value) { return WriteLE(__builtin_bswap16(value)); }
  bool WriteUInt32LE(uint32_t value) { return WriteLE(value); }
  bool WriteUInt32BE(uint32_t value) { return WriteLE(__builtin_bswap32(value)); }
  bool WriteSInt32LE(int32_t value) { return WriteLE(value); }
  bool WriteSInt32BE(int32_t value) { return WriteLE(__builtin_bswap32(static_cast<uint32_t>(value))); }
  bool WriteUInt64LE(uint64_t value) { return WriteLE(value); }
  bool WriteSInt64LE(int64_t value) { return WriteLE(value); }

  // A large block in pieces of 8192 bytes, reporting progress after each and honouring a
  // stop request while more is left: 0 written, 1 stopped, 2 a piece came up short.
  LProcessResult Write(LProcessInterface& process, const unsigned char* bytes, uint64_t count) {
    constexpr uint64_t kPiece = 8192;
    for (uint64_t remaining = count; remaining > 0;) {
      size_t piece = static_cast<size_t>(remaining < kPiece ? remaining : kPiece);
      if (this->WriteBase(bytes, piece) != piece) return kLProcessFailed;
      bytes += piece;
      remaining -= piece;
      process.SetProgress(1.0 - static_cast<double>(remaining) / static_cast<double>(count));
      if (remaining > 0 && process.IsToStop()) return kLProcessStopped;
    }
    return kLProcessCompleted;
  }
  using Base::Write;

private:
  // The processor is little-endian: LE writes the bytes as they are.
  template <typename T>
  bool WriteLE(T value) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    return this->WriteBase(&value, sizeof value) == sizeof value;
  }
};

// Writes into an LSizedArray of bytes owned elsewhere, growing it by half again (or to
// what a write needs) whenever it is full. Position and capacity are 32-bit.
class LOutputStreamByteArrayBase {
public:
  LOutputStreamByteArrayBase() = default;
  explicit LOutputStreamByteArrayBase(LSizedArray<unsigned char>& array) { Open(array); }

  // Empties the array and writes from its start.
  void Open(LSizedArray<unsigned char>& array) {
    array.reset();
    array_ = &array;
    capacity_ = 0;
    position_ = 0;
  }
  bool IsOpen() const { return array_ != nullptr; }

  // The count written; 0 when the array cannot grow.
  size_t WriteBase(const void* bytes, size_t count) {
    if (array_ == nullptr || count == 0) return 0;
    uint64_t end = uint64_t(position_) + count;
    if (end > UINT32_MAX) return 0;
    if (end > capacity_ && !Grow(end)) return 0;
    std::memcpy(array_->GetData() + position_, bytes, count);
    position_ = static_cast<uint32_t>(end);
    if (array_->GetSize() < position_) array_->SetSize(position_);
    return count;
  }
  size_t Write(const void* bytes, size_t count) { return WriteBase(bytes, count); }

  // Positions within what was written, so formats can patch a field written earlier.
  int64_t Tell64() const { return position_; }
  bool Seek64(int64_t position) {
    if (array_ == nullptr || position < 0 || static_cast<uint64_t>(position) > array_->GetSize()) return false;
    position_ = static_cast<uint32_t>(position);
    return true;
  }
  uint32_t GetCapacity() const { return capacity_; }

private:
  bool Grow(uint64_t needed) {
    // The old capacity taken as a single-precision number, times 1.5, cut toward zero.
    float grown = static_cast<float>(capacity_) * 1.5f;
    uint64_t capacity = grown >= 4294967295.0f ? UINT32_MAX : static_cast<uint64_t>(grown);
    if (capacity < needed) capacity = needed;
    LSizedArray<unsigned char> fresh;
    fresh.SetArrayCapacityLarge(static_cast<size_t>(capacity));
    if (fresh.GetData() == nullptr) return false;
    size_t used = array_->GetSize();
    if (used) std::memcpy(fresh.GetData(), array_->GetData(), used);
    fresh.SetSize(used);
    array_->Assign(fresh);
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
  }

  LSizedArray<unsigned char>* array_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t position_ = 0;
};

class LOutputStreamByteArray : public LOutputStream<LOutputStreamByteArrayBase> {
public:
  using LOutputStream<LOutputStreamByteArrayBase>::LOutputStream;
};
