/*
 * Turns IMA ADPCM blocks into samples with random access: Read maps the position to a block,
 * decodes that block unless it is the one held, and copies what it needs. The decoder's state is
 * set anew from each block's header, so blocks can be decoded in any order. Positions outside the
 * data, or an error, give silence while the position still moves on.
 */
#include "llib/media/ima_adpcm.h"

#include <algorithm>
#include <cstring>

#include "llib/media/sample_codecs.h"

const int LIMAStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Codes 0 to 3 move one step down the table and 4 to 7 move two to eight up; bit 3 is only the
// sign, so both halves are alike.
const int LIMAIndexTab4[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {

constexpr int kHeaderBytes = 4;
constexpr int kMinBlock = 4;
constexpr int kMaxBlock = 32768;
constexpr int kMaxIndex = 88;
constexpr uint32_t kRestOfFile = 0xFFFFFFFFu;

}  // namespace

void LIMAADPCM::Reset(int predictor, int index) {
  predictor_ = predictor;
  index_ = std::clamp(index, 0, kMaxIndex);
}

// From rest (step 7), nibble 7 adds 0 + 7 + 3 + 1 = 11, returns 176 and moves the index to 8,
// where the step is 16. Nibble 15 would return -176.
int LIMAADPCM::DecodeSample(int nibble) {
  int step = LIMAStepTable[index_];
  int difference = step / 8;
  if (nibble & 4) difference += step;
  if (nibble & 2) difference += step / 2;
  if (nibble & 1) difference += step / 4;
  if (nibble & 8) difference = -difference;
  predictor_ = std::clamp(predictor_ + difference, -32768, 32767);
  index_ = std::clamp(index_ + LIMAIndexTab4[nibble & 15], 0, kMaxIndex);
  return predictor_ * 16;
}

LIMASoundSource::LIMASoundSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate,
                                 int blockAlign)
    : LSoundSourceBase(sampleRate, 1, kLSoundMaxSample16),
      file_(std::move(file)),
      blockSize_(std::clamp(blockAlign, kMinBlock, kMaxBlock)),
      samplesPerBlock_(2 * blockSize_ - 7) {
  if (!file_.IsOpen()) {
    SetErrorCode(kLSoundErrorUnreadable);
    return;
  }
  dataStart_ = std::max<int64_t>(file_.Tell64(), 0);
  int64_t size = dataSize;
  if (dataSize == kRestOfFile)
    size = std::max<int64_t>(int64_t(file_.GetFileSizeBytes64()) - dataStart_, 0);
  int64_t rest = size % blockSize_;
  // A cut-off last block counts once its header is whole: 522 bytes in blocks of 256 give 2 x 505
  // samples plus 13 from the last 10 bytes.
  end_ = size / blockSize_ * samplesPerBlock_ + (rest > 3 ? 2 * rest - 7 : 0);
  blockBytes_.resize(size_t(blockSize_));
  blockSamples_.resize(size_t(samplesPerBlock_));
}

void LIMASoundSource::DecodeBlock(int64_t block) {
  // Noted before the read, so a block that fails to read is not tried again on the next pass; it
  // keeps 0 samples and plays as silence.
  decodedBlock_ = block;
  size_t got =
      file_._ReadAt(dataStart_ + block * blockSize_, blockBytes_.data(), blockBytes_.size());
  decodedSamples_ = 0;
  if (got < kHeaderBytes) return;
  const uint8_t* b = blockBytes_.data();
  int predictor = int16_t(uint16_t(b[0] | b[1] << 8));
  decoder_.Reset(predictor, b[2]);
  int* out = blockSamples_.data();
  out[0] = predictor * 16;
  int n = 1;
  for (size_t i = kHeaderBytes; i < got; ++i) {
    out[n++] = decoder_.DecodeSample(b[i] & 15);
    out[n++] = decoder_.DecodeSample(b[i] >> 4);
  }
  decodedSamples_ = n;
}

void LIMASoundSource::Read(int* buffer, int frames) {
  while (frames > 0) {
    int n;
    if (Error() || position_ < 0 || position_ >= end_) {
      int64_t silent = position_ < 0 ? -position_ : frames;
      n = static_cast<int>(std::min<int64_t>(frames, silent));
      ClearAudioBuffer(buffer, n);
    } else {
      int64_t block = position_ / samplesPerBlock_;
      int inBlock = static_cast<int>(position_ % samplesPerBlock_);
      if (block != decodedBlock_) DecodeBlock(block);
      n = static_cast<int>(
          std::min<int64_t>({frames, samplesPerBlock_ - inBlock, end_ - position_}));
      // Less than n when the file ends before the data size it claims; the rest is cleared.
      int present = std::clamp(decodedSamples_ - inBlock, 0, n);
      std::memcpy(buffer, blockSamples_.data() + inBlock, size_t(present) * sizeof(int));
      ClearAudioBuffer(buffer + present, n - present);
    }
    buffer += n;
    frames -= n;
    position_ += n;
  }
}

LSoundSource LIMAWaveOpenSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate,
                                int channels, int blockAlign) {
  // Refused before the source moves the file away, so the caller still holds it.
  if (channels != 1) return LSoundSource(kLSoundErrorNeedsDecoder);
  return LSoundSource(new LIMASoundSource(file, dataSize, sampleRate, blockAlign));
}
