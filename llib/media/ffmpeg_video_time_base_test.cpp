/*
 * Checks the time base chosen for a codec and rate, the plain conversion of a rate to a fraction,
 * and the row sizes of pixel formats. Numerators and denominators are compared one by one, so an
 * equal but unreduced fraction fails.
 */
#include "llib/media/ffmpeg_video_time_base.h"

#include <gtest/gtest.h>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_manager.h"

namespace {

TEST(LibraryWriterTimeBase, FromTheRateOrTheNearestOneTheEncoderTakes) {
  struct Case {
    int codec;
    double fps;
    AVRational base;
    double fpsAfter;
  };
  // The {0, 0} entry ends the walk through the list.
  const AVRational halves[] = {{24, 1}, {25, 1}, {0, 0}};
  constexpr double kFilm = 24000.0 / 1001, kNTSC = 30000.0 / 1001;
  // MPEG-1 and MPEG-2 take the lowest of their rates at or above the asked one.
  const Case cases[] = {
      {kLCodecMPEG2Video, 25, {1, 25}, 25},
      {kLCodecMPEG2Video, 23.976, {1001, 24000}, kFilm},
      {kLCodecMPEG2Video, 15, {1001, 24000}, kFilm},
      {kLCodecMPEG2Video, 24, {1, 24}, 24},
      {kLCodecMPEG2Video, 26, {1001, 30000}, kNTSC},
      {kLCodecMPEG1Video, 29.97, {1001, 30000}, kNTSC},
      {kLCodecMPEG1Video, 29.975, {1001, 30000}, kNTSC},
      {kLCodecMPEG1Video, 48, {1, 50}, 50},
      {kLCodecMPEG2Video, 100, {1, 60}, 60},
      // MPEG-4 keeps its denominator below 65536.
      {kLCodecMPEG4, 24.0001, {1, 24}, 24},
      {kLCodecMPEG4, 30000.0 / 1001, {1001, 30000}, 30000.0 / 1001},
      {kLCodecH264, 24.0001, {10000, 240001}, 24.0001},
      {kLCodecH264, 12.5, {2, 25}, 12.5},
  };
  for (const Case& c : cases) {
    double fps = c.fps;
    // With a null list the codec's own rules decide. fps may be rewritten, so a local copy goes in
    // and is compared afterwards.
    AVRational base = LFFMPEGChooseVideoTimeBase(c.codec, fps, nullptr);
    EXPECT_EQ(base.num, c.base.num) << c.codec << " at " << c.fps;
    EXPECT_EQ(base.den, c.base.den) << c.codec << " at " << c.fps;
    EXPECT_DOUBLE_EQ(fps, c.fpsAfter);
  }
  // Halfway between two entries the earlier stays.
  double fps = 24.5;
  // 24.5 lies 0.5 from both 24 and 25; a later entry must be strictly nearer to win, so 24 stays
  // and the base is 1/24.
  AVRational base = LFFMPEGChooseVideoTimeBase(kLCodecDVVideo, fps, halves);
  EXPECT_EQ(base.den, 24);
}

TEST(LibraryWriterTimeBase, RatesReadBackFromFloatsAreExact) {
  struct Case {
    double fps;
    AVRational base;
  };
  // 29.97 as a float and as a double differ slightly, yet both must give 1001/30000, while 24.0001
  // must not snap to 1/24.
  const Case cases[] = {
      {double(29.97f), {1001, 30000}}, {29.97, {1001, 30000}},     {double(23.976f), {1001, 24000}},
      {59.94, {1001, 60000}},          {double(25.0f), {1, 25}},    {24.0001, {10000, 240001}},
      {12.5, {2, 25}},                 {0.5, {2, 1}},               {29.5, {2, 59}},
  };
  for (const Case& c : cases) {
    const AVRational base = LFFMPEGFrameTimeBase(c.fps);
    EXPECT_EQ(base.num, c.base.num) << c.fps;
    EXPECT_EQ(base.den, c.base.den) << c.fps;
  }
  EXPECT_EQ(LFFMPEGFrameTimeBase(0).num, 0);
}

TEST(LibraryWriterScanLine, RowBytesByPixelFormat) {
  EXPECT_EQ(LGetScanLineSize(5, LPF_B8G8R8A8), 20);
  EXPECT_EQ(LGetScanLineSize(5, LPF_R8G8B8A8), 20);
  // Five pixels of three bytes make 15, padded to a multiple of four: 16.
  EXPECT_EQ(LGetScanLineSize(5, LPF_B8G8R8), 16);
  EXPECT_EQ(LGetScanLineSize(5, LPF_B5G6R5), 12);
  EXPECT_EQ(LGetScanLineSize(5, LPF_YUYV422), 12);
  // This row stays at 5, unpadded, where I8 gives 8 for the same width.
  EXPECT_EQ(LGetScanLineSize(5, LPF_YUV420P), 5);
  EXPECT_EQ(LGetScanLineSize(5, LPF_I8), 8);
  EXPECT_EQ(LGetScanLineSize(5, LPF_I4), 8);
  EXPECT_EQ(LGetScanLineSize(5, LPF_NONE), 0);
}

}  // namespace
