#include "llib/media/mp3_header.h"

#include <cstring>

#include "llib/media/mp3_read_file.h"

const int LMP3Header::SampleRateTable[3] = {44100, 48000, 32000};
const int LMP3Header::BitRateTable[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
const int LMP3Header::VersionTable[4] = {2, 3, 1, 0};

namespace {

constexpr int kMaxSyncSteps = 65535;

// kbit/s of Layer I and II by [layer I][version != MPEG-1][index] (ISO/IEC 11172-3 and
// 13818-3, the header's bitrate_index).
const int kOtherLayerBitRates[2][2][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}}};

// The layer bits of a header: 3 Layer I, 2 Layer II, 1 Layer III.
int LayerBits(const unsigned char* b) { return (b[1] >> 1) & 3; }

}  // namespace

int LMP3Header::OtherLayerFrameLength(const unsigned char* b) {
  if (b[0] != 0xFF || b[1] <= 0xDF) return 0;
  const int v = VersionTable[(b[1] >> 3) & 3];
  const int layer = LayerBits(b);
  const int rateIndex = (b[2] >> 2) & 3;
  if (v == 3 || (layer != 2 && layer != 3) || rateIndex == 3) return 0;
  const int kbps = kOtherLayerBitRates[layer == 3][v != 0][b[2] >> 4];
  if (kbps == 0) return 0;
  const int rate = SampleRateTable[rateIndex] >> v, padding = (b[2] >> 1) & 1;
  return layer == 3 ? (12 * kbps * 1000 / rate + padding) * 4 : 144 * kbps * 1000 / rate + padding;
}

bool LMP3Header::Parse(const unsigned char* b) {
  if (b[0] != 0xFF || b[1] <= 0xDF) return false;
  int v = VersionTable[(b[1] >> 3) & 3];
  if (v == 3 || ((b[1] >> 1) & 3) != 1) return false;
  int rate = BitRateTable[v == 0 ? 0 : 1][b[2] >> 4];
  int rateIndex = (b[2] >> 2) & 3;
  if (rate == 0 || rateIndex == 3) return false;
  version = v;
  protection = b[1] & 1;
  bitRate = rate * 1000;
  sampleRateIndex = rateIndex;
  padding = (b[2] >> 1) & 1;
  mode = b[3] >> 6;
  modeExtension = (b[3] >> 4) & 3;
  return true;
}

bool LMP3Header::ReadHeader(LMP3ReadFile& file, bool refuseOtherLayers) {
  unsigned char w[4];
  if (file.ReadData(w, 4) != 4) return false;
  int64_t skippedBytes = 0;
  for (int steps = 0;;) {
    while (w[0] == 'I' && w[1] == 'D' && w[2] == '3') {
      unsigned char rest[6];
      int64_t back = file.GetPosition();
      if (file.ReadData(rest, 6) != 6) return false;
      bool valid = rest[0] != 0xFF && rest[1] != 0xFF;
      for (int i = 2; i < 6; ++i) valid = valid && rest[i] < 0x80;
      if (!valid) {
        // Not a tag we can measure: look for a sync word from where it seemed to begin.
        file.SetPosition(back);
        break;
      }
      int64_t size = (int64_t(rest[2]) << 21) | (rest[3] << 14) | (rest[4] << 7) | rest[5];
      file.Skip(size);
      if (file.ReadData(w, 4) != 4) return false;
      skippedBytes += size + 10;
    }
    if (Parse(w)) break;
    if (refuseOtherLayers) {
      if (const int length = OtherLayerFrameLength(w)) {
        const int64_t after = file.GetPosition();
        unsigned char next[4];
        file.SetPosition(after - 4 + length);
        const bool chain = file.ReadData(next, 4) == 4 && OtherLayerFrameLength(next) &&
                           LayerBits(next) == LayerBits(w) && ((next[1] ^ w[1]) & 0x18) == 0;
        file.SetPosition(after);
        if (chain) return false;
      }
    }
    if (++steps > kMaxSyncSteps) return false;
    std::memmove(w, w + 1, 3);
    if (file.ReadData(w + 3, 1) != 1) return false;
    ++skippedBytes;
  }
  skipped = int32_t(skippedBytes > INT32_MAX ? INT32_MAX : skippedBytes);
  if (HasCRC()) {
    unsigned char crc[2];
    file.ReadData(crc, 2);
  }
  return true;
}

int LMP3Header::GetSideInfoLength() const {
  if (version == 0) return IsSingleChannel() ? 17 : 32;
  return IsSingleChannel() ? 9 : 17;
}

uint16_t LMP3Header::GetFrameLength() const {
  return uint16_t((version == 0 ? 144 : 72) * bitRate / GetSampleRate() + padding);
}

int LMP3Header::GetMainDataLength() const {
  return GetFrameLength() - 4 - (HasCRC() ? 2 : 0) - GetSideInfoLength();
}
