/*
 * Builds small bit streams by hand, decodes them with LMP3DecodeHuffmanData and compares the
 * resulting lines. BitWriter packs the codes, Tables supplies made-up trees, and Granule copies
 * the bytes into a reservoir and decodes through an identity reorder, so line i is the i-th
 * decoded value. The lines start at 99 and the bytes behind the valid ones are 0xFF, so a line
 * left unwritten or a read too far shows in the comparisons. The last test calls Build directly to
 * see which code sets it refuses.
 */
#include "llib/media/mp3_huffman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Bits written most significant first.
struct BitWriter {
  std::vector<unsigned char> bytes;
  int count = 0;
  void Put(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      // A new byte starts as zeros, so an unfinished last byte is padded with zero bits.
      if (count % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> (count % 8));
      ++count;
    }
  }
};

// Test codes, not the standard's: a fixed 8-bit code of 16 x 16 pairs and a quadruple
// code with 0 as "1" and the others as "0" and their four bits.
struct Tables {
  LMP3HuffmanTables t;
  Tables() {
    std::vector<LMP3HuffmanCode> pairs;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) pairs.push_back({uint8_t(x), uint8_t(y), 8, uint32_t(x << 4 | y)});
    EXPECT_TRUE(t.pairs[1].Build(pairs.data(), int(pairs.size())));
    // A nonzero linbits sends table 1 through the linbits path; with 4 bits the largest magnitude
    // is 15 + 15 = 30.
    t.linbits[1] = 4;
    std::vector<LMP3HuffmanCode> quads = {{0, 0, 1, 1}};
    for (int v = 1; v < 16; ++v) quads.push_back({uint8_t(v), 0, 5, uint32_t(v)});
    EXPECT_TRUE(t.quadruplesA.Build(quads.data(), int(quads.size())));
  }
};

struct Granule {
  LMP3MainData data;
  std::vector<float> lines = std::vector<float>(576, 99.0f);
  uint16_t identity[576];
  explicit Granule(const BitWriter& w) {
    std::memset(data.bytes, 0xFF, sizeof data.bytes);  // what lies beyond the valid bytes
    std::memcpy(data.bytes, w.bytes.data(), w.bytes.size());
    data.count = int16_t(w.bytes.size());
    for (int i = 0; i < 576; ++i) identity[i] = uint16_t(i);
  }
  void Decode(const LMP3SideInfo& side, int endBit) {
    LMP3Header h;
    // endBit is a bit count that the reader clamps to the valid bytes, so a test may pass one that
    // is far too large.
    LMP3MainDataBits bits(data, 0, endBit);
    Tables tables;
    LMP3DecodeHuffmanData(h, side, tables.t, bits, identity, lines.data());
  }
};

float P(int x) { return float(std::pow(double(x), 4.0 / 3.0)); }

// The three regions share table 1, so where the region counts put the borders does not change the
// result.
LMP3SideInfo Side(int bigValues, int count1Table) {
  LMP3SideInfo s = {};
  s.big_values = bigValues;
  s.table_select[0] = s.table_select[1] = s.table_select[2] = 1;
  s.region0_count = 3;
  s.region1_count = 3;
  s.count1table_select = count1Table;
  return s;
}

TEST(MP3Huffman, PairsWithLinbitsSignsThenQuadruplesUpToTheGranuleEnd) {
  BitWriter w;
  w.Put(0x01, 8), w.Put(1, 1);                                    // (0, -1)
  w.Put(0xF2, 8), w.Put(3, 4), w.Put(0, 1), w.Put(0, 1);          // (15+3, 2)
  w.Put(0xFF, 8), w.Put(0, 4), w.Put(1, 1), w.Put(15, 4), w.Put(0, 1);  // (-15, 30)
  w.Put(0, 1), w.Put(0b1010, 4), w.Put(1, 1), w.Put(0, 1);        // quadruple -1 0 +1 0
  w.Put(1, 1);                                                    // quadruple 0 0 0 0
  const int whole = w.count;
  // The five code bits fit; it is the missing sign bit that makes the reader overrun, so the
  // quadruple is dropped and its lines stay zero.
  w.Put(0, 1), w.Put(0b0001, 4);                                  // cut before its sign
  Granule g(w);
  g.Decode(Side(3, 0), w.count);
  const float expected[] = {0, -1, P(18), P(2), -P(15), P(30), -1, 0, 1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(g.lines[size_t(i)], expected[i]) << i;
  for (int i = 14; i < 576; ++i) ASSERT_EQ(g.lines[size_t(i)], 0.0f) << i;
  // Ending the granule inside the first quadruple discards it.
  Granule cut(w);
  // Two bits less removes the lone bit of the second quadruple and the last sign of the first, so
  // the first overruns while its signs are read.
  cut.Decode(Side(3, 0), whole - 2);
  EXPECT_FLOAT_EQ(cut.lines[5], P(30));
  for (int i = 6; i < 576; ++i) ASSERT_EQ(cut.lines[size_t(i)], 0.0f) << i;
}

TEST(MP3Huffman, CountOneTableBIsTheInvertedBits) {
  BitWriter w;
  // 0110 inverted is 1001; the signs 0 and 1 then belong to the first and last value, as zeros
  // have no sign bit.
  w.Put(0b0110, 4), w.Put(0, 1), w.Put(1, 1);  // values 1 0 0 1
  Granule g(w);
  g.Decode(Side(0, 1), w.count);
  EXPECT_FLOAT_EQ(g.lines[0], 1.0f);
  EXPECT_FLOAT_EQ(g.lines[3], -1.0f);
  EXPECT_EQ(g.lines[1], 0.0f);
  EXPECT_EQ(g.lines[4], 0.0f);
}

TEST(MP3Huffman, NoWalkLeavesTheBytesHeldWhateverTheSideInformationClaims) {
  BitWriter w;
  // Ten bits fill two bytes, which leaves six padding bits: too few for another 8-bit code, so
  // decoding stops after one pair.
  w.Put(0x11, 8), w.Put(0, 1), w.Put(0, 1);
  Granule g(w);
  // 288 pairs claimed, a part2_3 end far beyond the reservoir: the 0xFF bytes behind the
  // valid ones are never read.
  g.Decode(Side(288, 1), 100000);
  EXPECT_FLOAT_EQ(g.lines[0], 1.0f);
  EXPECT_FLOAT_EQ(g.lines[1], 1.0f);
  for (int i = 2; i < 576; ++i) ASSERT_EQ(g.lines[size_t(i)], 0.0f) << i;
}

TEST(MP3Huffman, TreesRefuseCodesThatAreNoPrefixCode) {
  LMP3HuffmanTree tree;
  // The code 0 is already a leaf when 00 tries to pass through it.
  const LMP3HuffmanCode prefixOfAnother[] = {{0, 0, 1, 0}, {0, 1, 2, 0}};
  EXPECT_FALSE(tree.Build(prefixOfAnother, 2));
  // Here 00 comes first, so the shorter code ends on a branch that already leads on to another
  // pair.
  const LMP3HuffmanCode longerFirst[] = {{0, 1, 2, 0}, {0, 0, 1, 0}};
  EXPECT_FALSE(tree.Build(longerFirst, 2));
  EXPECT_TRUE(tree.IsEmpty());
  const LMP3HuffmanCode fine[] = {{0, 0, 1, 1}, {0, 1, 2, 1}, {1, 0, 2, 0}};
  EXPECT_TRUE(tree.Build(fine, 3));
}

}  // namespace
