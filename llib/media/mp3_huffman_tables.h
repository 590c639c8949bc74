// The Huffman code tables of Layer III as ISO/IEC 11172-3 gives them in Annex B, Table B.7
// (the same for MPEG-2 and 2.5): for each table its code words (hcod) and their lengths
// (hlen) by x * size + y, sign and linbits bits not counted; table_select 16 to 23 share
// the codes of table 16 and 24 to 31 those of table 24, each with its own linbits; tables
// 4 and 14 have no codes. Count1 table B needs no table: its code is the four value bits
// inverted. The decoder's trees are built from these once for the process.
#pragma once

#include <cstdint>

#include "llib/media/mp3_huffman.h"

struct LMP3HuffmanCodeTable {
  int size;  // x and y run over 0..size-1; 0 for a table that has no codes
  const uint16_t* codes;
  const uint8_t* lengths;
};

struct LMP3HuffmanCodeTables {
  // By table_select.
  static const LMP3HuffmanCodeTable pairs[32];
  static const int linbits_table[32];
  // Count1 table A by v * 8 + w * 4 + x * 2 + y (size 16, one row).
  static const LMP3HuffmanCodeTable quadruplesA;
};

// The trees of every table, built on the first call.
const LMP3HuffmanTables& LMP3StandardHuffmanTables();
