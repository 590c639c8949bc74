// The bit reservoir of an MP3 stream: the bytes a frame's main data may borrow from the
// frames before it, followed by the frame's own main data, and a reader of its bits that
// stops at the bytes held.
#pragma once

#include <cstdint>

class LMP3ReadFile;

struct LMP3MainData {
  static constexpr int kKeptBytes = 512;
  static constexpr int kFrameBytes = 1440;

  // Keeps the last min(mainDataBegin, held) bytes and reads `length` bytes of the file
  // behind them; the frame's main data then starts at byte 0 when enough were held.
  // Refuses (nothing read, the reservoir unchanged) a begin of 513 or more or a length
  // of 1440 or more. False too when the reservoir held fewer than mainDataBegin bytes or
  // the file ended first: such a frame cannot be decoded.
  bool Load(LMP3ReadFile& file, int mainDataBegin, int length);
  void Clear() { count = 0; }

  int16_t count = 0;  // valid bytes
  // Room behind what can be valid for a reader that takes bytes ahead of its end (up to
  // 12) and masks them off.
  unsigned char bytes[kKeptBytes + kFrameBytes + 16] = {};
};

// Bits of the reservoir, most significant first; reads past `end` give zeros and do not
// move the position, so no walk leaves the bytes its granule owns. The next bits wait in
// a 64-bit word, at least 32 of them, refilled four bytes at a time.
class LMP3MainDataBits {
public:
  LMP3MainDataBits(const LMP3MainData& data, int startBit, int endBit);
  // Up to 32 bits.
  uint32_t GetBits(int count) {
    const uint32_t value = Peek(count);
    Skip(count);
    return value;
  }
  int GetBit() { return int(GetBits(1)); }
  // The next count bits (at most 32) without reading them; zeros beyond the end.
  uint32_t Peek(int count) const {
    if (count <= 0) return 0;
    uint32_t value = uint32_t(word_ >> (64 - count));
    const int left = end_ - position_;
    if (left < count) value = left > 0 ? value >> (count - left) << (count - left) : 0;
    return value;
  }
  // Moves on over count bits (at most 32), never past the end.
  void Skip(int count) {
    if (count > end_ - position_) {
      overran_ = true;
      count = end_ - position_;
    }
    word_ <<= count;
    held_ -= count;
    position_ += count;
    if (held_ < 32) Refill();
  }
  int GetPosition() const { return position_; }
  int GetEnd() const { return end_; }
  int GetLeft() const { return end_ - position_; }
  bool AtEnd() const { return position_ >= end_; }
  // A read asked for bits beyond the end.
  bool Overran() const { return overran_; }

private:
  void Refill() {
    const unsigned char* b = bytes_ + next_;
    const uint32_t four = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    word_ |= uint64_t(four) << (32 - held_);
    held_ += 32;
    next_ += 4;
  }

  const unsigned char* bytes_;
  uint64_t word_ = 0;
  int held_ = 0;  // bits of word_ that are the file's
  int next_;      // the byte the next refill takes
  int end_;
  int position_;
  bool overran_ = false;
};
