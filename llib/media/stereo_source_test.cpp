// The stereo layout stages: the frame size each conversion gives, the pixels that reach
// the output, a flat input's pairs, and the muxer's stand-in for an ended eye.
#include "llib/media/stereo_source.h"

#include <gtest/gtest.h>

#include "llib/graphics/pixel_classes.h"
#include "llib/media/stereo_muxer.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;
using stagetest::ScriptedSource;

// A BGRA picture in two colours, split down the middle or across it; an odd size gives the extra
// column or row to the second colour. Passing the same colour twice makes a plain picture.
LImageBuffer Halves(int w, int h, LPixelColour first, LPixelColour second, bool sideBySide) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) {
    auto* row = image.GetPictureRowAs<LPixelColour>(y);
    for (int x = 0; x < w; ++x) row[x] = (sideBySide ? x < w / 2 : y < h / 2) ? first : second;
  }
  return image;
}

// Reads the row as four-byte BGRA pixels and checks no bounds, so the frame must be BGRA and the
// point inside it.
LPixelColour At(const LVideoFrame& frame, int x, int y) { return frame.image.GetPictureRowAs<LPixelColour>(y)[x]; }

bool Same(LPixelColour a, LPixelColour b) {
  return a.blue == b.blue && a.green == b.green && a.red == b.red && a.alpha == b.alpha;
}

const LPixelColour kRed(0, 0, 200, 255), kBlue(180, 0, 0, 255), kGreen(0, 150, 0, 255);

// The size is checked twice, in the format announced at construction and in a frame actually read,
// since callers allocate by the first and receive the second.
TEST(StereoSource, OutputSizeFollowsTheLayoutsAndTheStretchFlag) {
  struct Case {
    int w, h;
    stereoformat_t in, out;
    bool stretch;
    int ow, oh;
    LAspectRatio aspect;
  };
  // With stretch, or with equal layouts, the size stays. Otherwise the input's doubling is undone
  // and the output's applied: 3840 x 1080 becomes 1920 x 1080 for one view, then 1920 x 2160,
  // whose ratio simplifies to 8:9. An aspect of {0, 0} marks a case where the ratio is not
  // checked.
  for (const Case& c : {Case{1920, 1080, 2, 7, true, 1920, 1080, {0, 0}},
                        Case{1920, 1080, 2, 7, false, 960, 1080, {8, 9}},
                        Case{3840, 1080, 3, 5, false, 1920, 2160, {8, 9}},
                        Case{640, 360, 1, 2, false, 1280, 360, {32, 9}},
                        Case{640, 360, 6, 6, false, 640, 360, {0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out << " stretch " << c.stretch);
    LImageBuffer picture = Halves(c.w, c.h, kRed, kBlue, true);
    LVideoSource stereo(new LQMStereo(LVideoSource(new ScriptedSource(picture, 25, {0, 40, 80})), c.in, c.out,
                                      c.stretch));
    EXPECT_EQ(stereo.GetFormat().imageFormat.width, c.ow);
    EXPECT_EQ(stereo.GetFormat().imageFormat.height, c.oh);
    if (c.aspect.den) {
      EXPECT_EQ(stereo.GetFormat().aspectRatio, c.aspect);
    }
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
    EXPECT_EQ(frame.image.GetWidth(), c.ow);
    EXPECT_EQ(frame.image.GetHeight(), c.oh);
  }
}

TEST(StereoSource, MovesEachViewToItsPlaceInTheNewLayout) {
  // Side by side, left view first (red), to over/under with the right view (blue) on top.
  LImageBuffer picture = Halves(64, 16, kRed, kBlue, true);
  // Each view is 32 x 16, so the new frame is 32 x 32: row 3 falls in the upper view and row 20 in
  // the lower one.
  LVideoSource stereo(new LQMStereo(LVideoSource(new ScriptedSource(picture, 25, {0, 40})), 3, 4, false));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
  ASSERT_EQ(frame.image.GetHeight(), 32);
  EXPECT_TRUE(Same(At(frame, 5, 3), kBlue));
  EXPECT_TRUE(Same(At(frame, 30, 20), kRed));
  EXPECT_EQ(frame.position, 0);

  // Half-width views stretched back over a whole frame for a flat left output.
  LVideoSource flat(new LQMStereo(LVideoSource(new ScriptedSource(picture, 25, {0})), 3, 1, true));
  // The frame stays 64 x 16 and the 32 pixel wide left view is widened to fill it. Without that
  // the corner at (63, 15) would still show the blue view.
  ASSERT_TRUE(flat.ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.image.GetWidth(), 64);
  EXPECT_TRUE(Same(At(frame, 0, 0), kRed));
  EXPECT_TRUE(Same(At(frame, 63, 15), kRed));
}

TEST(StereoSource, ConvertsOtherPixelFormatsToBGRAFirst) {
  LImageBuffer rgb(LImageFormat(LPF_B8G8R8, 32, 8));
  rgb.Clear(kGreen);
  LVideoSource stereo(new LQMStereo(LVideoSource(new ScriptedSource(rgb, 25, {0})), 2, 6, true));
  // Known before any frame is read, because the conversion stage is put in front in the
  // constructor.
  EXPECT_EQ(stereo.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
  // Alpha is compared too, so the 24-bit picture, which has none, must come out of the conversion
  // with 255.
  EXPECT_TRUE(Same(At(frame, 10, 4), kGreen));
}

// A flat input's first frame, at the start and after every seek, is paired with itself at
// its own time; every later one with the frame before it.
TEST(StereoSource, FlatInputPairsEachFrameWithTheOneBeforeFromItsOwnTime) {
  // The raw pointer gives access to the read counter, which shows that no frame is fetched ahead
  // or skipped to make a pair.
  auto* scripted = new ScriptedSource(Halves(100, 10, kRed, kRed, true), 25, stagetest::AtRate(25, 10));
  LVideoSource stereo(new LQMStereo(LVideoSource(scripted), 0, 3, false));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
  EXPECT_EQ(scripted->reads, 1);
  EXPECT_EQ(frame.position, 0);
  EXPECT_EQ(stereo.GetPosition(), 0);
  ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
  EXPECT_EQ(scripted->reads, 2);
  EXPECT_EQ(frame.position, 40);
  // The seek drops the remembered frame; otherwise the one at 120 would be paired with the one at
  // 40. The single further read shows that the frame at 80 is not fetched as a partner either.
  ASSERT_TRUE(stereo.Seek(120));
  ASSERT_TRUE(stereo.ReadFrame(process, frame, 0));
  EXPECT_EQ(scripted->reads, 3);
  EXPECT_EQ(frame.position, 120);
}

TEST(StereoSource, FailsWhenTheSourceOrTheSplitFails) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  LVideoSource empty(new LQMStereo(LVideoSource(new ScriptedSource(Format(0, 16, 16), {})), 2, 4, false));
  EXPECT_FALSE(empty.ReadFrame(process, frame, 0));
  // A layout that cannot be split does not stop the construction; the failure comes from
  // ReadFrame.
  LVideoSource unknown(
      new LQMStereo(LVideoSource(new ScriptedSource(Halves(16, 16, kRed, kRed, true), 25, {0})), 9, 4, false));
  EXPECT_FALSE(unknown.ReadFrame(process, frame, 0));
  // A flat input of a single frame makes its pair of that frame, once.
  LVideoSource single(
      new LQMStereo(LVideoSource(new ScriptedSource(Halves(16, 16, kRed, kRed, true), 25, {0})), 0, 2, false));
  EXPECT_TRUE(single.ReadFrame(process, frame, 0));
  // The remembered frame is not used to make up another pair once the source has ended.
  EXPECT_FALSE(single.ReadFrame(process, frame, 0));
}

TEST(StereoMuxer, JoinsTheEyesAndStandsInForAnEndedOne) {
  LImageBuffer red = Halves(20, 10, kRed, kRed, true), blue = Halves(20, 10, kBlue, kBlue, true);
  auto* left = new ScriptedSource(red, 25, {0});
  // The right eye has one frame more than the left, so the second read finds only the right one.
  // The muxer takes the right source first.
  auto* right = new ScriptedSource(blue, 25, {0, 40});
  LVideoSource muxer(new LQMStereoMuxer(LVideoSource(right), LVideoSource(left), 2));
  EXPECT_EQ(muxer.GetFormat().imageFormat.width, 40);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(muxer.ReadFrame(process, frame, 0));
  // In this layout the right view fills columns 0 to 19 and the left view columns 20 to 39.
  EXPECT_TRUE(Same(At(frame, 2, 2), kBlue));
  EXPECT_TRUE(Same(At(frame, 30, 2), kRed));
  // One ended eye does not end the muxer; both must be through.
  EXPECT_FALSE(muxer.IsEnd());
  ASSERT_TRUE(muxer.ReadFrame(process, frame, 0));
  EXPECT_TRUE(Same(At(frame, 2, 2), kBlue));
  EXPECT_TRUE(Same(At(frame, 30, 2), kBlue));
  // The time comes from the right eye's frame, copied along with its picture into the missing left
  // view.
  EXPECT_EQ(frame.position, 40);
  EXPECT_TRUE(muxer.IsEnd());
  EXPECT_FALSE(muxer.ReadFrame(process, frame, 0));
  EXPECT_TRUE(muxer.Seek(0));
  // The left eye must be moved even though the right one, moved first, has already succeeded.
  EXPECT_EQ(left->seeks.size(), 1u);

  LVideoSource over(new LQMStereoMuxer(LVideoSource(new ScriptedSource(blue, 25, {0})),
                                       LVideoSource(new ScriptedSource(red, 25, {0})), 5));
  EXPECT_EQ(over.GetFormat().imageFormat.height, 20);
  ASSERT_TRUE(over.ReadFrame(process, frame, 0));
  // Here the left view is on top: rows 0 to 9 are red and rows 10 to 19 blue.
  EXPECT_TRUE(Same(At(frame, 0, 0), kRed));
  EXPECT_TRUE(Same(At(frame, 0, 19), kBlue));
}

}  // namespace
