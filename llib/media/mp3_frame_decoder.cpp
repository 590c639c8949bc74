#include "llib/media/mp3_frame_decoder.h"

#include "llib/media/mp3_huffman_tables.h"
#include "llib/media/mp3_stream.h"

bool LMP3FrameDecoder::Init(const LMP3Header& first) {
  Reset();
  return reorder_.Build(first.version, first.sampleRateIndex);
}

void LMP3FrameDecoder::Reset() {
  data_.mainData.Clear();
  data_.bitPosition = 0;
  imdct_.Reset();
  synth_.Reset();
}

bool LMP3FrameDecoder::ReadFrameAndDecode(LMP3Stream& stream, int* out) {
  LMP3ReadFile& file = stream.GetFile();
  for (data_.framesRead = 1;; ++data_.framesRead) {
    // A frame cut by the data end belongs to no stream: the data end before it.
    if (!stream.DecodeHeader() || stream.GetNextFrameOffset() > file.dataEnd) return false;
    data_.header = stream.GetCurrentHeader();
    data_.frameOffset = stream.GetFrameOffset();
    data_.nextFrameOffset = stream.GetNextFrameOffset();
    const bool loaded = LMP3DecodeSideInformation(data_, file);
    file.SetPosition(data_.nextFrameOffset);
    if (loaded) break;
  }
  DecodeFrame(out);
  return true;
}

void LMP3FrameDecoder::DecodeFrame(int* out) {
  const LMP3Header& h = data_.header;
  const bool stereo = !h.IsSingleChannel();
  const int channels = stereo ? 2 : 1;
  int bit = 0;  // the frame's main data starts the reservoir's valid bytes
  for (int gr = 0; gr < (h.version == 0 ? 2 : 1); ++gr) {
    DecodeGranule(gr, bit);
    for (int ch = 0; ch < channels; ++ch) {
      const LMP3SideInfo& side = data_.sideInfo.granules[gr][ch];
      LMP3AliasReduction(h, side, lines_[ch]);
      imdct_.IMDCTSynthesize(h, side, lines_[ch], ch, slots_);
    }
    for (int t = 0; t < 18; ++t) {
      synth_.Synthesize(slots_[t], out, stereo);
      out += 32 * channels;
    }
  }
}

void LMP3FrameDecoder::DecodeGranule(int gr, int& bit) {
  const LMP3Header& h = data_.header;
  const int channels = h.IsSingleChannel() ? 1 : 2;
  const LMP3HuffmanTables& tables = LMP3StandardHuffmanTables();
  for (int ch = 0; ch < channels; ++ch) {
    const LMP3SideInfo& side = data_.sideInfo.granules[gr][ch];
    LMP3ScaleFactors& sf = data_.scaleFactors[gr][ch];
    const int end = bit + side.part2_3_length;
    LMP3MainDataBits bits(data_.mainData, bit, end);
    LMP3DecodeScaleFactors(h, side, bits, data_.scaleFactors[0][ch], sf);
    const uint16_t* reorder = side.block_type != 2 ? reorder_.identity
                              : side.mixed_block_flag ? reorder_.mixedBlocks
                                                      : reorder_.shortBlocks;
    LMP3DecodeHuffmanData(h, side, tables, bits, reorder, lines_[ch], tableUse_);
    LMP3RequantizeSpectrum(h, side, sf, lines_[ch]);
    bit = end;
  }
  data_.bitPosition = uint16_t(bit);
  if (h.mode == 1 && channels == 2)
    LMP3JointStereoProcessing(h, data_.sideInfo.granules[gr][1], data_.scaleFactors[gr][1], lines_[0], lines_[1]);
}
