/*
 * Decodes a stream of 4-bit codes into samples, reading the file in pieces. LSRCVOX::Read turns
 * its position into a byte range and feeds each nibble to Decode, whose index_ and value_ carry
 * over between pieces and calls.
 */
#include "llib/media/vox_adpcm.h"

#include <algorithm>

#include "llib/media/sample_codecs.h"

const int LVox::StepTable[49] = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};

// Bit 3 is the sign and the low bits m give 16 * (2 * m + 1): code 2 is 80, code 10 is -80.
const int LVox::CodeTable[16] = {16,  48,  80,  112,  144,  176,  208,  240,
                                 -16, -48, -80, -112, -144, -176, -208, -240};

const int LVox::StepAdjustTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

int LVox::Decode(int nibble) {
  // The adjustment below may leave index_ outside the table, so it is limited here before use.
  index_ = std::clamp(index_, 0, 48);
  value_ = value_ + StepTable[index_] * CodeTable[nibble & 15] - value_ / 64;
  index_ += StepAdjustTable[nibble & 15];
  return value_;
}

namespace {

// Samples decoded per file read.
constexpr int kPieceSamples = 8192;

}  // namespace

LSRCVOX::LSRCVOX(const char* path, int sampleRate)
    : LSoundSourceBase(sampleRate, 1, kLSoundMaxSampleMix) {
  if (!file_.Open(path) || !file_.IsRegularFile()) {
    file_.Close();
    SetErrorCode(kLSoundErrorUnreadable);
  }
}

void LSRCVOX::Read(int* buffer, int frames) {
  // One byte more than half the samples, for a piece that starts on a low nibble.
  uint8_t bytes[kPieceSamples / 2 + 1];
  while (frames > 0) {
    if (position_ < 0 || Error()) {
      int n = static_cast<int>(std::min<int64_t>(frames, position_ < 0 ? -position_ : frames));
      ClearAudioBuffer(buffer, n);
      buffer += n;
      frames -= n;
      position_ += n;
      continue;
    }
    int n = std::min(frames, kPieceSamples);
    int64_t firstByte = position_ / 2;
    // Samples 3 to 6 lie in bytes 1 to 3, so 3 bytes are wanted.
    size_t wanted = size_t((position_ + n - 1) / 2 - firstByte + 1);
    size_t got = file_._ReadAt(firstByte, bytes, wanted);
    int k = 0;
    for (; k < n; ++k) {
      int64_t at = position_ + k;
      size_t byte = size_t(at / 2 - firstByte);
      // Stops before Decode, so missing bytes leave the decoder state as it was.
      if (byte >= got) break;
      buffer[k] = Decode(at % 2 == 0 ? bytes[byte] >> 4 : bytes[byte] & 15);
    }
    ClearAudioBuffer(buffer + k, n - k);
    buffer += n;
    frames -= n;
    position_ += n;
  }
}
