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
  unsigned char bytes[kKeptBytes + kFrameBytes];
};

// Bits of the reservoir, most significant first; reads past `end` give zeros and do not
// move the position, so no walk leaves the bytes its granule owns.
class LMP3MainDataBits {
public:
  LMP3MainDataBits(const LMP3MainData& data, int startBit, int endBit);
  uint32_t GetBits(int count);
  int GetBit() { return int(GetBits(1)); }
  int GetPosition() const { return position_; }
  int GetEnd() const { return end_; }
  bool AtEnd() const { return position_ >= end_; }
  // A read asked for bits beyond the end.
  bool Overran() const { return overran_; }

private:
  const unsigned char* bytes_;
  int position_;
  int end_;
  bool overran_ = false;
};
