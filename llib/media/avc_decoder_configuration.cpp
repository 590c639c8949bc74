/*
 * Converts H.264 parameter sets and samples between start-code streams and the length-prefixed
 * form. On the way in, one pass over the stream's units collects the sets for the record, and a
 * separate function rewrites each access unit with 4-byte lengths. On the way out, the record is
 * parsed into LAVCParameterSets, whose sets and length size then drive the conversion of each
 * sample. The parse therefore has to come before the frame conversion, and the length size has to
 * be the one the samples were written with.
 */
#include "llib/media/avc_decoder_configuration.h"

namespace {

constexpr int kNalSequenceSet = 7;
constexpr int kNalPictureSet = 8;

// Exp-Golomb reading over the unit's payload with the emulation-prevention bytes taken
// out; reading past the end gives zeros.
class BitReader {
public:
  BitReader(const uint8_t* unit, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      // The test looks at the raw input and not at what was kept, so 00 00 03 01 becomes 00 00 01.
      if (i >= 2 && unit[i] == 3 && unit[i - 1] == 0 && unit[i - 2] == 0) continue;
      bytes_.push_back(unit[i]);
    }
  }
  unsigned Bit() {
    // The position stops at the end, so further reads keep giving zeros and need no check by the
    // caller.
    if (bit_ >= bytes_.size() * 8) return 0;
    unsigned b = bytes_[bit_ / 8] >> (7 - bit_ % 8) & 1;
    ++bit_;
    return b;
  }
  unsigned Bits(int n) {
    unsigned v = 0;
    while (n-- > 0) v = v << 1 | Bit();
    return v;
  }
  unsigned Golomb() {
    int zeros = 0;
    while (Bit() == 0 && zeros < 32) ++zeros;
    // The loop has already taken the 1 bit that ends the zeros. For the bits 00101, zeros is 2 and
    // the result is 3 + 1 = 4. A run of 32 zeros, which is also what exhausted data looks like,
    // gives 0 and avoids a shift by the full width.
    return zeros >= 32 ? 0 : (1u << zeros) - 1 + Bits(zeros);
  }

private:
  std::vector<uint8_t> bytes_;
  size_t bit_ = 0;
};

void PutLength(std::vector<uint8_t>& out, size_t length, int bytes) {
  // Most significant byte first: length 7 in 4 bytes is 00 00 00 07.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(length >> (8 * i)));
}

}  // namespace

bool LAVCMakeDecoderConfigurationRecord(const uint8_t* annexB, size_t size,
                                        std::vector<uint8_t>& record) {
  std::vector<std::vector<uint8_t>> sequenceSets, pictureSets;
  LAVCForEachAnnexBUnit(annexB, size, [&](const uint8_t* unit, size_t length) {
    // The visitor is never called with an empty unit, so reading the first byte is valid. Its low
    // five bits are the type: 0x67 gives 7 and 0x68 gives 8.
    int type = unit[0] & 0x1F;
    // Bytes 1 to 3 are copied into the record below, hence at least 4 bytes; the record stores a
    // set's length in 16 bits, hence the upper limit.
    if (type == kNalSequenceSet && length >= 4 && length <= 0xFFFF)
      sequenceSets.emplace_back(unit, unit + length);
    if (type == kNalPictureSet && length <= 0xFFFF) pictureSets.emplace_back(unit, unit + length);
  });
  // The record counts sequence sets in 5 bits and picture sets in 8. On this return the caller's
  // record is left as it was.
  if (sequenceSets.empty() || pictureSets.empty() || sequenceSets.size() > 31 ||
      pictureSets.size() > 255)
    return false;
  const std::vector<uint8_t>& first = sequenceSets.front();
  record.clear();
  record.push_back(1);         // configuration version
  record.push_back(first[1]);  // profile
  record.push_back(first[2]);  // profile compatibility
  record.push_back(first[3]);  // level
  // The low two bits hold the length size less one, so 3 stands for the 4 bytes that
  // LAVCAnnexBToLengthPrefixed writes.
  record.push_back(0xFF);      // NAL lengths of 4 bytes
  record.push_back(uint8_t(0xE0 | sequenceSets.size()));
  for (const auto& set : sequenceSets) {
    PutLength(record, set.size(), 2);
    record.insert(record.end(), set.begin(), set.end());
  }
  record.push_back(uint8_t(pictureSets.size()));
  for (const auto& set : pictureSets) {
    PutLength(record, set.size(), 2);
    record.insert(record.end(), set.begin(), set.end());
  }
  // The profiles above Main describe their chroma format and bit depths too.
  const int profile = first[1];
  if (profile != 66 && profile != 77 && profile != 88) {
    // Skips the unit's header byte and the three profile and level bytes. A set of exactly 4 bytes
    // leaves nothing, and every field then reads as 0.
    BitReader bits(first.data() + 4, first.size() - 4);
    bits.Golomb();  // sequence set id
    // Used for a profile outside the list below: 4:2:0 chroma, and depths stored as the bits above
    // 8.
    unsigned chroma = 1, lumaDepth = 0, chromaDepth = 0;
    if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 ||
        profile == 83 || profile == 86 || profile == 118 || profile == 128 || profile == 138 ||
        profile == 139 || profile == 134 || profile == 135) {
      chroma = bits.Golomb();
      // Chroma format 3 carries one more flag, which has to be consumed or the depths would be
      // read one bit early.
      if (chroma == 3) bits.Bit();
      lumaDepth = bits.Golomb();
      chromaDepth = bits.Golomb();
    }
    record.push_back(uint8_t(0xFC | (chroma & 3)));
    record.push_back(uint8_t(0xF8 | (lumaDepth & 7)));
    record.push_back(uint8_t(0xF8 | (chromaDepth & 7)));
    record.push_back(0);  // no sequence set extensions
  }
  return true;
}

void LAVCAnnexBToLengthPrefixed(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  LAVCForEachAnnexBUnit(data, size, [&](const uint8_t* unit, size_t length) {
    PutLength(out, length, 4);
    out.insert(out.end(), unit, unit + length);
  });
}

bool LAVCParseDecoderConfigurationRecord(const uint8_t* record, size_t size,
                                         LAVCParameterSets& out) {
  out = LAVCParameterSets();
  // Seven bytes are the least possible: five fixed ones and the two counts, with no sets.
  if (size < 7 || record[0] != 1) return false;
  out.nalLengthSize = (record[4] & 3) + 1;
  size_t at = 6;
  // Shares the position at between both calls, so the picture sets are read from where the
  // sequence sets ended. Sets read before a failure stay in the output.
  auto readSets = [&](int count, std::vector<uint8_t>& into) {
    for (int i = 0; i < count; ++i) {
      if (at + 2 > size) return false;
      size_t length = size_t(record[at]) << 8 | record[at + 1];
      at += 2;
      if (at + length > size) return false;
      if (length > 0) {
        static const uint8_t kStart[] = {0, 0, 0, 1};
        into.insert(into.end(), kStart, kStart + 4);
        into.insert(into.end(), record + at, record + at + length);
      }
      at += length;
    }
    return true;
  };
  if (!readSets(record[5] & 0x1F, out.sequenceSets)) return false;
  if (at >= size) return false;
  int pictureCount = record[at++];
  return readSets(pictureCount, out.pictureSets);
}

void LAVCConvertFrameToBSF(std::vector<uint8_t>& out, const LAVCParameterSets& sets,
                           const uint8_t* data, size_t size, bool key) {
  out.clear();
  if (key) {
    out.insert(out.end(), sets.sequenceSets.begin(), sets.sequenceSets.end());
    out.insert(out.end(), sets.pictureSets.begin(), sets.pictureSets.end());
  }
  const size_t n = size_t(sets.nalLengthSize);
  size_t at = 0;
  while (at + n <= size) {
    size_t length = 0;
    for (size_t i = 0; i < n; ++i) length = length << 8 | data[at + i];
    at += n;
    // The loop condition keeps at within size, so the subtraction cannot wrap, whatever length was
    // read.
    if (length > size - at) break;
    out.push_back(0);
    out.push_back(0);
    out.push_back(1);
    out.insert(out.end(), data + at, data + at + length);
    at += length;
  }
}
