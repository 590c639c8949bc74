#include "llib/media/video_output_bitrates.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr long long kSingleLayerDVD = 4692251771ll;

TEST(VideoOutputBitrates, DvdAverageFillsTheDiscUpToTheCap) {
  struct Case {
    long long durationMs;
    unsigned int audio, maximumIn;
    long long capacity;
    unsigned int average, maximumOut;
  } cases[] = {
      {0, 96, 4000, kSingleLayerDVD, 9000, 9000},  // no length: the cap
      {-5000, 96, 12000, kSingleLayerDVD, 9000, 9000},
      {60 * 60000, 96, 9000, kSingleLayerDVD, 9000, 9000},  // the cap
      {120 * 60000, 96, 9000, kSingleLayerDVD, 4978, 9000},
      {120 * 60000, 96, 12000, kSingleLayerDVD, 4978, 9000},       // the maximum is capped too
      {120 * 60000, 96, 3000, kSingleLayerDVD, 4978, 4978},        // and raised to the average
      {120 * 60000 - 999, 96, 9000, kSingleLayerDVD, 4978, 9000},  // seconds round up
      {60 * 60000, 96, 12000, 100ll << 20, 0, 9000},               // below the 117 MiB reserve
      {60 * 60000, 96, 5000, 117ll << 20, 0, 5000},
      {LLONG_MAX, UINT_MAX, 9000, LLONG_MAX, 0, 9000},  // nothing overflows
  };
  for (const Case& c : cases) {
    unsigned int maximum = c.maximumIn;
    EXPECT_EQ(LCalculateDVDBitrate(c.durationMs, c.audio, maximum, c.capacity), c.average)
        << c.durationMs;
    EXPECT_EQ(maximum, c.maximumOut) << c.durationMs;
  }
}

TEST(VideoOutputBitrates, CodecDefaultsByFrameAreaWithExclusiveLimits) {
  struct Case {
    int codec, width, height;
    unsigned int average, maximum;
  } cases[] = {
      {28, 1920, 1080, 16384, 24576},  // 2,073,600 pixels is not below its row's limit
      {28, 640, 360, 2048, 4096},      // nor 230,400
      {13, 320, 240, 1536, 3072},     {5, 176, 144, 1536, 3072},
      {7, 1280, 720, 12288, 16384},   {22, 854, 480, 8192, 12288},
      {28, 3840, 2160, 24576, 32768}, {28, 7680, 4320, 24576, 32768},
      {28, -1, 2, 24576, 32768},  // a negative size counts as a huge one
      {141, 1920, 1080, 1, 2},    // not a codec of the table: untouched
      {86018, 320, 240, 1, 2},
  };
  for (const Case& c : cases) {
    unsigned int average = 1, maximum = 2;
    LCalculateCodecBitrate(c.codec, c.width, c.height, average, maximum);
    EXPECT_EQ(average, c.average) << c.codec << " " << c.width << "x" << c.height;
    EXPECT_EQ(maximum, c.maximum) << c.codec << " " << c.width << "x" << c.height;
  }
}

}  // namespace
