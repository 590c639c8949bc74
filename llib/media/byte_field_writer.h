// LByteFieldWriter: lays the fixed-width fields of a container structure (a pack, a
// transport packet, a header) one after another into a buffer the caller owns, in the
// byte order each field asks for. A field that would run past the buffer is not
// written and marks the writer as overrun, so a layout error never writes out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class LByteFieldWriter {
public:
  LByteFieldWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}

  void U8(uint32_t value) {
    if (uint8_t* at = Take(1)) at[0] = uint8_t(value);
  }
  void BE16(uint32_t value) { Store<2>(value, true); }
  void BE24(uint32_t value) { Store<3>(value, true); }
  void BE32(uint32_t value) { Store<4>(value, true); }
  void BE64(uint64_t value) { Store<8>(value, true); }
  void LE16(uint32_t value) { Store<2>(value, false); }
  void LE32(uint32_t value) { Store<4>(value, false); }
  void LE64(uint64_t value) { Store<8>(value, false); }
  void Bytes(const void* bytes, size_t count) {
    if (uint8_t* at = Take(count); at && count) memcpy(at, bytes, count);
  }
  // The characters of a text without its terminator ("RIFF", "HDMV0100").
  void Text(const char* text) { Bytes(text, strlen(text)); }
  void Fill(uint8_t value, size_t count) {
    if (uint8_t* at = Take(count); at && count) memset(at, value, count);
  }
  // An MPEG PES time stamp: the 4-bit prefix and 33 bits of value with their marker bits
  // in 5 bytes.
  void PESTimeStamp(uint32_t prefix, int64_t value) {
    const uint64_t v = uint64_t(value) & ((uint64_t(1) << 33) - 1);
    U8(prefix << 4 | uint32_t((v >> 30) & 7) << 1 | 1);
    BE16(uint32_t((v >> 15) & 0x7FFF) << 1 | 1);
    BE16(uint32_t(v & 0x7FFF) << 1 | 1);
  }

  size_t GetSize() const { return used_; }
  uint8_t* GetData() const { return data_; }
  bool IsOverrun() const { return overrun_; }

private:
  uint8_t* Take(size_t count) {
    if (overrun_ || count > size_ - used_) {
      overrun_ = true;
      return nullptr;
    }
    uint8_t* at = data_ + used_;
    used_ += count;
    return at;
  }
  template <size_t N>
  void Store(uint64_t value, bool bigEndian) {
    uint8_t* at = Take(N);
    if (!at) return;
    for (size_t i = 0; i < N; ++i) at[bigEndian ? N - 1 - i : i] = uint8_t(value >> (8 * i));
  }

  uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
  bool overrun_ = false;
};
