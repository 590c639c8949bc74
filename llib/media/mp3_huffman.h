// Huffman decoding of a granule's spectrum: code tables as flattened binary trees walked
// one bit at a time, the big_values pairs in their three regions with linbits, and the
// count1 quadruples. No walk reads past the granule's part2_3 end or the reservoir's
// valid bytes: the reader it is given stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/media/mp3_header.h"
#include "llib/media/mp3_main_data.h"
#include "llib/media/mp3_side_info.h"

// One code: the value pair (or, for quadruples, v w x y packed in x as bits 3..0), its
// length and its bits, most significant first.
struct LMP3HuffmanCode {
  uint8_t x;
  uint8_t y;
  uint8_t length;
  uint32_t bits;
};

class LMP3HuffmanTree {
public:
  static constexpr int kJumpBits = 10;

  // False (and the tree empty) when the codes are not a prefix code.
  bool Build(const LMP3HuffmanCode* codes, int count);
  bool IsEmpty() const { return nodes_.empty(); }
  // False when the bits end before a leaf or take a branch the code does not have.
  bool Decode(LMP3MainDataBits& bits, int& x, int& y) const;

  // The walk's first kJumpBits steps at once, by those bits (the tree must not be empty):
  // a leaf reached on the way, -(x << 8 | y | depth << 16) - 1; the pair the steps end
  // at; or 0 for a branch no code takes. Most codes are found in this one step.
  int32_t Jump(uint32_t firstBits) const { return jump_[firstBits]; }
  // The rest of a walk that Jump left at `pair`, bit by bit after its first kJumpBits.
  bool DecodeFrom(int32_t pair, LMP3MainDataBits& bits, int& x, int& y) const;

private:
  // Pairs of children: an index of the next pair, or -(leaf + 1) with leaf = x << 8 | y;
  // 0 for a branch no code takes.
  std::vector<int32_t> nodes_;
  std::vector<int32_t> jump_;
};

struct LMP3HuffmanTables {
  LMP3HuffmanTree pairs[32];  // empty trees decode to zeros without reading
  int linbits[32] = {};
  LMP3HuffmanTree quadruplesA;  // count1 table A; table B is the inverted 4 bits
};

// Codes read from each table: pairs by table_select, quadruples by count1table_select.
struct LMP3HuffmanTableUse {
  int64_t pairs[32] = {};
  int64_t quadruples[2] = {};
};

// Decodes the granule's values as +-x^(4/3) into lines[reorder[i]] and zeroes the rest;
// bits covers the granule from behind its scalefactors to its part2_3 end. Answers how
// many lines (in decoded order) got values; what lies above is zero.
int LMP3DecodeHuffmanData(const LMP3Header& header, const LMP3SideInfo& side, const LMP3HuffmanTables& tables,
                          LMP3MainDataBits& bits, const uint16_t* reorder, float* lines,
                          LMP3HuffmanTableUse* use = nullptr);
