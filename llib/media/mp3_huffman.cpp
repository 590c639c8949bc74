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
  return true;
}

bool LMP3HuffmanTree::Decode(LMP3MainDataBits& bits, int& x, int& y) const {
  if (nodes_.empty()) {
    x = y = 0;
    return true;
  }
  int pair = 0;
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

float Value(const float* power, int magnitude, LMP3MainDataBits& bits) {
  if (magnitude == 0) return 0.0f;
  const float v = power[std::min(magnitude, LMP3LookupTables::kPowerEntries - 1)];
  return bits.GetBit() ? -v : v;
}

}  // namespace

int LMP3DecodeHuffmanData(const LMP3Header& header, const LMP3SideInfo& side, const LMP3HuffmanTables& tables,
                          LMP3MainDataBits& bits, const uint16_t* reorder, float* lines, LMP3HuffmanTableUse* use) {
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

  int line = 0;
  for (; line < bigEnd; line += 2) {
    const int t = side.table_select[line < region1 ? 0 : line < region2 ? 1 : 2] & 31;
    int x, y;
    if (!tables.pairs[t].Decode(bits, x, y)) break;
    const int linbits = tables.linbits[t];
    if (linbits && x == 15) x += int(bits.GetBits(linbits));
    const float vx = Value(power, x, bits);
    if (linbits && y == 15) y += int(bits.GetBits(linbits));
    const float vy = Value(power, y, bits);
    if (bits.Overran()) break;
    lines[reorder[line]] = vx;
    lines[reorder[line + 1]] = vy;
    if (use) ++use->pairs[t];
  }
  if (line < bigEnd) return line;  // the values ran out or hit a code the table lacks
  while (line + 4 <= 576 && !bits.AtEnd()) {
    int packed = 0, unused;
    if (side.count1table_select) {
      packed = int(~bits.GetBits(4) & 15);
    } else if (!tables.quadruplesA.Decode(bits, packed, unused)) {
      break;
    }
    float q[4];
    for (int k = 0; k < 4; ++k) q[k] = Value(power, (packed >> (3 - k)) & 1, bits);
    // A quadruple that ran over the granule's end belongs to nothing.
    if (bits.Overran()) break;
    for (int k = 0; k < 4; ++k) lines[reorder[line + k]] = q[k];
    line += 4;
    if (use) ++use->quadruples[side.count1table_select & 1];
  }
  return line;
}
