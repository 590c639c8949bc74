// The frequency-domain steps of a Layer III granule, after Huffman decoding has left
// each value as +-x^(4/3) at its reordered line: requantisation, joint stereo, alias
// reduction, and the IMDCT with its windows and overlap that yields the subband samples
// the polyphase filter bank takes, 18 time slots of 32 subbands per channel.
#pragma once

#include "llib/media/mp3_header.h"
#include "llib/media/mp3_scalefactors.h"
#include "llib/media/mp3_side_info.h"

// The long part of a mixed block in lines: 36, or 72 for MPEG-2.5 at 8 kHz.
int LMP3MixedLongLines(const LMP3Header& header);

void LMP3RequantizeSpectrum(const LMP3Header& header, const LMP3SideInfo& side, const LMP3ScaleFactors& sf,
                            float* lines);

// On a joint-stereo granule: mid/side and intensity stereo; rightSide and rightSf are the
// right channel's, which carries the intensity positions.
void LMP3JointStereoProcessing(const LMP3Header& header, const LMP3SideInfo& rightSide,
                               const LMP3ScaleFactors& rightSf, float* left, float* right);

void LMP3AliasReduction(const LMP3Header& header, const LMP3SideInfo& side, float* lines);

class LMP3IMDCT {
public:
  LMP3IMDCT();
  void Reset();
  // One channel's granule into slots[t][channel * 32 + subband], t = 0..17, with the
  // odd time samples of odd subbands negated.
  void IMDCTSynthesize(const LMP3Header& header, const LMP3SideInfo& side, const float* lines, int channel,
                       float (*slots)[64]);

private:
  // The 36 outputs of a long block are 18 values with signs: outputs 0..8 and 18..26
  // (rows of longCos_), output 17-i is minus output i and 53-i equals i.
  void LongBlock(const float* x, float* out) const;
  // The same for each short window: outputs 0..2 and 6..8 of its 12.
  void ShortBlocks(const float* x, float* out) const;

  float overlap_[2][32][18];
  float window_[4][36];
  alignas(16) float longCos_[18][20];  // [k][row], rows 18 and 19 zero
  float shortCos_[6][6];               // [row][k]
};
