/*
 * Works out video bit rates by plain arithmetic, with no state kept between calls. One function
 * takes the first table row whose limit lies above the frame area; the other spreads the disc
 * space left after audio and a reserve over the length of the movie.
 */
#include "llib/media/video_output_bitrates.h"

#include <cstdint>

#include "llib/media/ffmpeg_codec_numbers.h"

namespace {

constexpr unsigned int kDVDMaximumBitrate = 9000;
constexpr long long kDVDReserveBytes = 117ll << 20;

struct SizeRow {
  uint64_t pixelsBelow;
  unsigned int average;
  unsigned int maximum;
};
constexpr SizeRow kRows[] = {
    {230400, 1536, 3072},    {409440, 2048, 4096},    {921600, 8192, 12288},
    {2073600, 12288, 16384}, {3686400, 16384, 24576}, {8294400, 24576, 32768},
};

}  // namespace

void LCalculateCodecBitrate(int codec, int width, int height, unsigned int& average,
                            unsigned int& maximum) {
  switch (codec) {
    case kLCodecH263:
    case kLCodecRV20:
    case kLCodecMPEG4:
    case kLCodecFLV1:
    case kLCodecH264:
      break;
    default:
      return;
  }
  // The area as an unsigned product that cannot wrap.
  uint64_t pixels = uint64_t(uint32_t(width)) * uint32_t(height);
  // Rows must stay in rising order. The outputs are set before the test, so an area above all
  // limits keeps the last row.
  for (const SizeRow& row : kRows) {
    average = row.average;
    maximum = row.maximum;
    if (row.pixelsBelow > pixels) break;
  }
}

unsigned int LCalculateDVDBitrate(long long durationMs, unsigned int audioBitrate,
                                  unsigned int& maximum, long long capacity) {
  long long seconds = durationMs > 0 ? durationMs / 1000 + (durationMs % 1000 != 0) : 0;
  if (seconds <= 0) {
    maximum = kDVDMaximumBitrate;
    return kDVDMaximumBitrate;
  }
  // Audio kbit/s x 128 is bytes per second; 128 bits hold any length and rate.
  __int128 room = __int128(capacity) - __int128(seconds) * audioBitrate * 128 - kDVDReserveBytes;
  if (room < 0) room = 0;
  // Dividing by 125 turns bytes into kilobits: 4,481,094,779 bytes over 7200 s give 4978.
  long long average = (long long)(room / 125 / seconds);
  if (average > kDVDMaximumBitrate) average = kDVDMaximumBitrate;
  if (maximum > kDVDMaximumBitrate) maximum = kDVDMaximumBitrate;
  // Comes after both caps, so raising the maximum cannot take it past 9000.
  if (maximum < average) maximum = (unsigned int)average;
  return (unsigned int)average;
}
