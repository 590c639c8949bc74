#include "llib/media/mp3_huffman.h"

#include <algorithm>

#include "llib/media/mp3_band_tables.h"
#include "llib/media/mp3_lookup_tables.h"

bool LMP3HuffmanTree::Build(const LMP3HuffmanCode* codes, int count) {
  nodes_.assign(2, 0);  // 0 in a child: not yet made
  for (int c = 0; c < count; ++c) {
    const LMP3HuffmanCode& code = codes[c];
    if (code.length == 0 || code.length > 32) return nodes_.clear(), false;
    int pair = 0;
    for (int i = code.length - 1; i >= 0; --i) {
      const int bit = (code.bits >> i) & 1;
      int32_t& child = nodes_[size_t(2 * pair + bit)];
      if (child < 0) return nodes_.clear(), false;  // a shorter code is a prefix
      if (i == 0) {
        if (child > 0) return nodes_.clear(), false;  // this code is a prefix of another
        child = -((code.x << 8 | code.y) + 1);
        break;
      }
      if (child == 0) {
        child = int32_t(nodes_.size() / 2);
        nodes_.resize(nodes_.size() + 2, 0);
      }
      pair = nodes_[size_t(2 * pair + bit)];
    }
  }
  jump_.assign(size_t(1) << kJumpBits, 0);
  for (int pattern = 0; pattern < (1 << kJumpBits); ++pattern) {
    int32_t at = 0;  // the pair reached
    for (int depth = 1; depth <= kJumpBits; ++depth) {
      const int32_t child = nodes_[size_t(2 * at + ((pattern >> (kJumpBits - depth)) & 1))];
      if (child <= 0) {
        jump_[size_t(pattern)] = child < 0 ? -((-child - 1) | depth << 16) - 1 : 0;
        break;
      }
      at = child;
      if (depth == kJumpBits) jump_[size_t(pattern)] = at;
    }
  }
  return true;
}

bool LMP3HuffmanTree::Decode(LMP3MainDataBits& bits, int& x, int& y) const {
  if (nodes_.empty()) {
    x = y = 0;
    return true;
  }
  const int32_t entry = jump_[bits.Peek(kJumpBits)];
  if (entry >= 0) return DecodeFrom(entry, bits, x, y);
  const int leaf = -entry - 1;
  if ((leaf >> 16) > bits.GetLeft()) return false;  // the code runs past the end
  bits.Skip(leaf >> 16);
  x = (leaf >> 8) & 255;
  y = leaf & 255;
  return true;
}

bool LMP3HuffmanTree::DecodeFrom(int32_t pair, LMP3MainDataBits& bits, int& x, int& y) const {
  if (pair == 0 || bits.GetLeft() < kJumpBits) return false;
  bits.Skip(kJumpBits);
  for (;;) {
    if (bits.AtEnd()) return false;
    const int32_t child = nodes_[size_t(2 * pair + bits.GetBit())];
    if (child < 0) {
      const int leaf = -child - 1;
      x = leaf >> 8;
      y = leaf & 255;
      return true;
    }
    if (child == 0) return false;  // a code the table does not have
    pair = child;
  }
}

namespace {

static_assert(LMP3LookupTables::kPowerEntries > 15 + (1 << 13) - 1, "every magnitude linbits can give");

// +-x^(4/3) of a value that is not 0 by its sign bit (power[0] is 0).
inline float Signed(const float* power, int magnitude, uint32_t sign) {
  const float v = power[magnitude];
  return sign ? -v : v;
}

// A value's sign bit when it is not 0: read without a branch on the value.
inline uint32_t SignOf(int magnitude, LMP3MainDataBits& bits) {
  const int present = magnitude != 0;
  const uint32_t sign = bits.Peek(1) & uint32_t(present);
  bits.Skip(present);
  return sign;
}

// One pair of a table without linbits; false (nothing stored) when the granule's bits end
// within it or it is no code of the table. Code and signs come from one look at the bits.
inline bool DecodePair(const LMP3HuffmanTree& tree, LMP3MainDataBits& bits, const float* power, float& vx,
                       float& vy) {
  uint32_t ahead = bits.Peek(32);
  const int32_t entry = tree.Jump(ahead >> (32 - LMP3HuffmanTree::kJumpBits));
  int x, y, length = 0;
  if (entry < 0) {
    const int leaf = -entry - 1;
    length = leaf >> 16;
    x = (leaf >> 8) & 255;
    y = leaf & 255;
  } else {
    if (!tree.DecodeFrom(entry, bits, x, y)) return false;
    ahead = bits.Peek(32);
  }
  const uint32_t signs = ahead << length;  // length is under 32: the jump's leaves are short
  const int nx = x != 0, ny = y != 0;
  const uint32_t sx = signs >> 31 & uint32_t(nx);
  const uint32_t sy = (nx ? signs >> 30 : signs >> 31) & 1 & uint32_t(ny);
  const int used = length + nx + ny;
  if (used > bits.GetLeft()) return false;
  bits.Skip(used);
  vx = Signed(power, x, sx);
  vy = Signed(power, y, sy);
  return true;
}

// The same with linbits after a 15: the code, then from one look at the bits x's linbits
// and sign and y's (at most 28 bits).
inline bool DecodePairWithLinbits(const LMP3HuffmanTree& tree, int linbits, LMP3MainDataBits& bits,
                                  const float* power, float& vx, float& vy) {
  int x, y;
  const int32_t entry = tree.Jump(bits.Peek(LMP3HuffmanTree::kJumpBits));
  if (entry < 0) {
    const int leaf = -entry - 1;
    if ((leaf >> 16) > bits.GetLeft()) return false;
    bits.Skip(leaf >> 16);
    x = (leaf >> 8) & 255;
    y = leaf & 255;
  } else if (!tree.DecodeFrom(entry, bits, x, y)) {
    return false;
  }
  const uint32_t ahead = bits.Peek(32);
  const int lx = x == 15 ? linbits : 0;
  x += int((uint64_t(ahead) << lx) >> 32);
  const uint32_t afterX = uint32_t(uint64_t(ahead) << lx);
  const int nx = x != 0;
  const uint32_t sx = afterX >> 31 & uint32_t(nx);
  const uint32_t atY = afterX << nx;
  const int ly = y == 15 ? linbits : 0;
  y += int((uint64_t(atY) << ly) >> 32);
  const int ny = y != 0;
  const uint32_t sy = uint32_t(uint64_t(atY) << ly) >> 31 & uint32_t(ny);
  const int used = lx + nx + ly + ny;
  if (used > bits.GetLeft()) return false;
  bits.Skip(used);
  vx = Signed(power, x, sx);
  vy = Signed(power, y, sy);
  return true;
}

}  // namespace

int LMP3DecodeHuffmanData(const LMP3Header& header, const LMP3SideInfo& side, const LMP3HuffmanTables& tables,
                          LMP3MainDataBits& granuleBits, const uint16_t* reorder, float* lines,
                          LMP3HuffmanTableUse* use) {
  const float* power = GetMp3LookUpTable().power43;
  const int16_t* l = LMP3BandTables::sfb_start_long[header.version][header.sampleRateIndex];
  int region1, region2;
  if (side.block_type == 2) {
    region1 = LMP3BandTables::sfb_start_short[header.version][header.sampleRateIndex][3];
    region2 = 576;
  } else {
    region1 = l[std::min(side.region0_count + 1, 22)];
    region2 = l[std::min(side.region0_count + side.region1_count + 2, 22)];
  }
  const int bigEnd = std::min(side.big_values * 2, 576);
  region1 = std::min(region1, bigEnd);
  region2 = std::clamp(region2, region1, bigEnd);
  for (int i = 0; i < 576; ++i) lines[i] = 0.0f;

  // A copy the compiler may keep in registers: the stores to lines cannot touch it.
  LMP3MainDataBits bits = granuleBits;
  const int ends[3] = {region1, region2, bigEnd};
  int line = 0;
  for (int region = 0; region < 3; ++region) {
    const int t = side.table_select[region] & 31;
    const LMP3HuffmanTree& tree = tables.pairs[t];
    const int linbits = tables.linbits[t];
    const int end = ends[region];
    if (tree.IsEmpty()) {  // a region of zeros
      if (use && end > line) use->pairs[t] += (end - line) / 2;
      line = std::max(line, end);
      continue;
    }
    for (; line < end; line += 2) {
      float vx, vy;
      if (!(linbits ? DecodePairWithLinbits(tree, linbits, bits, power, vx, vy)
                    : DecodePair(tree, bits, power, vx, vy)))
        break;
      lines[reorder[line]] = vx;
      lines[reorder[line + 1]] = vy;
      if (use) ++use->pairs[t];
    }
    if (line < end) break;
  }
  if (line < bigEnd) {  // the values ran out or hit a code the table lacks
    granuleBits = bits;
    return line;
  }
  while (line + 4 <= 576 && !bits.AtEnd()) {
    int packed = 0, unused;
    if (side.count1table_select) {
      packed = int(~bits.GetBits(4) & 15);
    } else if (!tables.quadruplesA.Decode(bits, packed, unused)) {
      break;
    }
    float q[4];
    for (int k = 0; k < 4; ++k) {
      const int v = (packed >> (3 - k)) & 1;
      q[k] = Signed(power, v, SignOf(v, bits));
    }
    // A quadruple that ran over the granule's end belongs to nothing.
    if (bits.Overran()) break;
    for (int k = 0; k < 4; ++k) lines[reorder[line + k]] = q[k];
    line += 4;
    if (use) ++use->quadruples[side.count1table_select & 1];
  }
  granuleBits = bits;
  return line;
}
