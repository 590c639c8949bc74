/*
 * Reads a clip information file into the clip's start and end times and a list of its streams.
 * LBDReadClipInfo follows the offsets in the header to the sequence and program sections and
 * checks each range with Reader::Has before reading it. Info is reset first and may be partly
 * filled when the result is false.
 */
#include "llib/disc/bd_clip_info.h"

#include <cstring>

namespace {

struct Reader {
  const std::vector<uint8_t>& b;
  // Subtracting from the size, after at is known to be within it, avoids the overflow that at + n
  // could have. The read methods check nothing themselves.
  bool Has(size_t at, size_t n) const { return at <= b.size() && n <= b.size() - at; }
  uint32_t U8(size_t at) const { return b[at]; }
  uint32_t BE16(size_t at) const { return uint32_t(b[at]) << 8 | b[at + 1]; }
  uint32_t BE32(size_t at) const { return BE16(at) << 16 | BE16(at + 2); }
};

constexpr uint8_t kVideoCodingTypes[] = {0x01, 0x02, 0x1B, 0xEA};

}  // namespace

// The pointer leads into streams and lasts only as long as that vector is unchanged.
const LBDClipStream* LBDClipInfo::Video() const {
  for (const LBDClipStream& s : streams)
    for (uint8_t t : kVideoCodingTypes)
      if (s.codingType == t) return &s;
  return nullptr;
}

bool LBDClipInfo::HasVideo() const { return Video() != nullptr; }

bool LBDReadClipInfo(const std::vector<uint8_t>& bytes, LBDClipInfo& info) {
  info = LBDClipInfo();
  Reader r{bytes};
  if (!r.Has(0, 40) || std::memcmp(bytes.data(), "HDMV", 4) != 0) return false;
  const size_t sequence = r.BE32(8), program = r.BE32(12);

  // One ATC sequence holding one STC sequence: the times of the whole clip.
  if (!r.Has(sequence, 26) || r.U8(sequence + 5) != 1 || r.U8(sequence + 10) != 1) return false;
  info.start = r.BE32(sequence + 18);
  info.end = r.BE32(sequence + 22);
  if (info.end <= info.start) return false;

  if (!r.Has(program, 14) || r.U8(program + 5) != 1) return false;
  const uint32_t count = r.U8(program + 12);
  size_t at = program + 14;
  for (uint32_t i = 0; i < count; ++i) {
    if (!r.Has(at, 3)) return false;
    const uint32_t length = r.U8(at + 2);
    // The length counts from the coding type on; below 2 there would be no format byte.
    if (length < 2 || !r.Has(at + 3, length)) return false;
    LBDClipStream s;
    s.pid = uint16_t(r.BE16(at));
    s.codingType = uint8_t(r.U8(at + 3));
    s.formatRate = uint8_t(r.U8(at + 4));
    // The language ends at at + 7, the fifth byte counted from at + 3, hence the length of 5.
    if (length >= 5 && s.codingType == 0x80) std::memcpy(s.language, bytes.data() + at + 5, 3);
    // Graphics streams give their language straight after the coding type.
    if (length >= 4 && s.codingType == 0x91) std::memcpy(s.language, bytes.data() + at + 4, 3);
    info.streams.push_back(s);
    at += 3 + length;
  }

  return true;
}
