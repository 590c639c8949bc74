/*
 * Prints how up to 100 frames of the MP3 file named by DBG_MP3 decode, to be read by eye; the one
 * check is that the file opens. Each frame goes from header to side information to main data,
 * where one bit position runs through two granules of two channels. Channel 0 prints only its
 * block type and mixed flag, channel 1 also its scale factors and highest nonzero line.
 */
#include <gtest/gtest.h>
#include "llib/media/mp3_stream.h"
#include "llib/media/mp3_shared_data.h"
#include "llib/media/mp3_huffman.h"
#include "llib/media/mp3_huffman_tables.h"
#include "llib/media/mp3_band_tables.h"
TEST(Dbg, IS) {
  LMP3Stream stream; ASSERT_EQ(stream.Open(getenv("DBG_MP3"), false, false), 0);
  LMP3SharedData data; LMP3ReorderTables ro; ro.Build(0,0);
  stream.MoveToFrame(0); int f = 0;
  while (stream.DecodeHeader() && f < 100) {
    data.header = stream.GetCurrentHeader();
    bool ok = LMP3DecodeSideInformation(data, stream.GetFile());
    // Done before ok is looked at, so a frame that did not load is passed over too.
    stream.GetFile().SetPosition(stream.GetNextFrameOffset());
    if (!ok) { printf("frame %d not loaded\n", f++); continue; }
    int bit = 0;
    for (int gr = 0; gr < 2; ++gr) for (int ch = 0; ch < 2; ++ch) {
      const LMP3SideInfo& side = data.sideInfo.granules[gr][ch];
      int end = bit + side.part2_3_length;
      LMP3MainDataBits bits(data.mainData, bit, end);
      // Granule 0's factors go along because granule 1 may share them.
      LMP3DecodeScaleFactors(data.header, side, bits, data.scaleFactors[0][ch], data.scaleFactors[gr][ch]);
      float lines[576];
      int used = LMP3DecodeHuffmanData(data.header, side, LMP3StandardHuffmanTables(), bits, side.block_type==2? ro.shortBlocks: ro.identity, lines);
      // The next channel starts where part2_3_length ends this one, wherever the Huffman reading
      // stopped.
      bit = end;
      if (ch == 0) printf("f%d gr%d left bt%d mixed%d\n", f, gr, side.block_type, side.mixed_block_flag);
      if (ch == 1) {
        int top = 575; while (top >= 0 && lines[top] == 0) --top;
        printf("f%d gr%d ext%d bt%d big%d used %d top %d sf:", f, gr, data.header.modeExtension, side.block_type, side.big_values, used, top);
        for (int b = 0; b < 21; ++b) printf(" %d", data.scaleFactors[gr][ch].l[b]);
        printf("\n");
        if (side.block_type == 2) {
          const int16_t* sb = LMP3BandTables::sfb_start_short[0][0];
          for (int w = 0; w < 3; ++w) {
            int hi = -1;
            for (int b = 0; b < 13; ++b) { int width = (sb[b+1]-sb[b])/3; for (int k = 0; k < width; ++k) if (lines[sb[b]+3*k+w] != 0) hi = b; }
            printf("   w%d highest band %d sf:", w, hi);
            for (int b = 0; b < 12; ++b) printf(" %d", data.scaleFactors[gr][ch].s[b][w]);
            printf("\n");
          }
        }
      }
    }
    ++f;
  }
}
