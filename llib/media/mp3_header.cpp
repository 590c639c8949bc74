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

}  // namespace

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

bool LMP3Header::ReadHeader(LMP3ReadFile& file) {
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
