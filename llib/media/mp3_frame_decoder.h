// Decoding the Layer III frames of a stream into samples: the side information and the
// reservoir, then per granule and channel the scalefactors, the Huffman values,
// requantisation, joint stereo, alias reduction and the IMDCT, and per time slot the
// polyphase filter bank. The state that lives from frame to frame (the reservoir, the
// overlap values and the filter bank's history) is emptied by Reset after a reposition.
// Nothing is allocated per frame.
#pragma once

#include "llib/media/mp3_band_tables.h"
#include "llib/media/mp3_huffman.h"
#include "llib/media/mp3_polyphase_synth.h"
#include "llib/media/mp3_shared_data.h"
#include "llib/media/mp3_spectrum.h"

class LMP3Stream;

class LMP3FrameDecoder {
public:
  // For the stream of this first frame; false for a version or rate beyond the tables.
  bool Init(const LMP3Header& first);
  void Reset();

  // Decodes the next frame of the stream that can be decoded into out (the frame's samples,
  // channels interleaved), passing over frames whose side information or main data cannot
  // be loaded; false when no header of the stream is left (or the last frame is cut).
  bool ReadFrameAndDecode(LMP3Stream& stream, int* out);
  // Frames read to reach the last decoded frame: 1 unless frames were passed over.
  int GetFramesRead() const { return data_.framesRead; }

  // Test switch: counts the codes read from each table (null: none counted).
  void CountTables(LMP3HuffmanTableUse* use) { tableUse_ = use; }

private:
  // The frame whose side information and main data were just loaded.
  void DecodeFrame(int* out);
  void DecodeGranule(int granule, int& bit);

  LMP3SharedData data_;
  LMP3ReorderTables reorder_;
  LMP3IMDCT imdct_;
  LMP3PolyphaseSynth synth_;
  float lines_[2][576];
  float slots_[18][64];
  LMP3HuffmanTableUse* tableUse_ = nullptr;
};
