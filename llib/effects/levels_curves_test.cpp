/*
 * Tests Auto Levels and Color Curves both called directly and as a chain item in the video
 * pipeline. Direct results are compared with numpy references, with values worked out by hand, or
 * with the input where nothing may change. ThroughPipeline wraps a single effect and returns the
 * bytes of the first frame, so its output can be set against a direct call. The curves tests also
 * vary the number of workers and interrupt a frame, then reuse the same object.
 */
#include "llib/effects/levels_curves.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;

LImageBuffer Copy(const LImageBuffer& picture) {
  LImageBuffer image(picture.GetFormat());
  LImageBufferCopy(image, picture);
  return image;
}

// Writes the 256 entries as a numpy literal, so the reference uses the very table under test and
// checks how it is applied, not how the curve was computed.
std::string Table(const uint8_t* table) {
  std::string text = "np.array([";
  for (int i = 0; i < 256; ++i) text += std::to_string(table[i]) + ",";
  return text + "], dtype=np.uint8)";
}

// A point is an input level and its output level, so {0, 255} and {255, 0} make the curve that
// inverts a channel.
LCurveSettings Curve(std::vector<LCurvePoint> points) {
  LCurveSettings curve;
  curve.SetPoints(std::move(points));
  curve.UpdateCurveValues();
  return curve;
}

std::string ThroughPipeline(const LImageBuffer& picture, LPtr<LEffectItem> item) {
  LEffectChain chain;
  chain.AddEffectItem(std::move(item));
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(40);
  LEffectVideoSourceBase pipeline{LVideoSource(frames), chain, LVideoFormat(picture.GetFormat(), 25), false};
  // An effect that was skipped would leave the frame alone, and the tests that expect an unchanged
  // frame would pass without running it.
  EXPECT_TRUE(pipeline.GetSkippedTypes().empty());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(pipeline.ReadFrame(process, frame, kLWaitForever));
  return Bytes(frame.image);
}

TEST(AutoLevels, EqualsAHistogramReference) {
  const LImageBuffer picture = effecttest::TestPattern(320, 180);
  // Without a test pattern the test is skipped, not failed.
  if (!picture.IsValid()) GTEST_SKIP();
  // Here argmax finds the first level whose running count reaches c. Each scan covers 255 levels,
  // and the fallback of 255 steps stands for a count never reached, matching the end values of
  // LowLevel and HighLevel.
  const std::string expected = effecttest::PythonReference(R"(
c = (W * H) // 99
out = img.copy()
for ch in (2, 1, 0):
    hist = np.bincount(img[:, :, ch].ravel(), minlength=256)
    up = np.cumsum(hist[:255])
    low = int(np.argmax(up >= c)) if (up >= c).any() else 255
    down = np.cumsum(hist[::-1][:255])
    high = 255 - (int(np.argmax(down >= c)) if (down >= c).any() else 255)
    v = img[:, :, ch].astype(np.int64)
    n = high - low + 1
    if n > 1:
        o = np.where(v <= low, 0, np.where(v >= high, 255, ((v - low) * 256) // n))
    else:
        o = np.where(v == low, 128, np.where(v < low, 0, 255))
    out[:, :, ch] = o
)", picture);
  LImageBuffer image = Copy(picture);
  LProcessInterfaceVoid process;
  EXPECT_EQ(LImgProAutoLevels().ProcessImage(process, image), kLProcessCompleted);
  EXPECT_TRUE(Bytes(image) == expected) << effecttest::FirstDifference(Bytes(image), expected, 320);
}

TEST(AutoLevels, ClipsAboutOnePercentAtEachEndAndKeepsAFlatChannel) {
  // 100 x 99: c = 100. Red: 100 pixels at 10, 100 at 200 and a ramp between; green flat.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 100, 99));
  for (int y = 0; y < 99; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < 100; ++x) {
      const int i = y * 100 + x;
      // The ramp covers 11 to 199, so 10 and 200 occur only in the first and last rows. Each holds
      // exactly c = 100 pixels, which makes them the low and high levels.
      p[x].r = uint8_t(y == 0 ? 10 : y == 98 ? 200 : 11 + i % 189);
      p[x].g = 128;
      p[x].b = uint8_t(i % 256);
      p[x].a = 77;
    }
  }
  LProcessInterfaceVoid process;
  ASSERT_EQ(LImgProAutoLevels().ProcessImage(process, image), kLProcessCompleted);
  const LPFB8G8R8A8* top = image.GetPictureRowAs<LPFB8G8R8A8>(0);
  const LPFB8G8R8A8* bottom = image.GetPictureRowAs<LPFB8G8R8A8>(98);
  const LPFB8G8R8A8* middle = image.GetPictureRowAs<LPFB8G8R8A8>(50);
  EXPECT_EQ(top[0].r, 0);
  EXPECT_EQ(bottom[99].r, 255);
  // The first pixel of row 50 has i = 5000, and 5000 % 189 = 86, so v is 97. With n = 200 - 10 + 1
  // = 191 it becomes 87 * 256 / 191 = 116.
  const int v = 11 + 5000 % 189;
  EXPECT_EQ(middle[0].r, ((v - 10) * 256) / 191);
  // A channel with a single level has n = 1 and is sent to 128, which here is the level it already
  // had.
  EXPECT_EQ(middle[0].g, 128);
  EXPECT_EQ(middle[0].a, 77);
}

TEST(AutoLevels, SwitchedOffLeavesTheFrame) {
  const LImageBuffer picture = effecttest::FromBytes(qmtest::RandomBytes(16 * 8 * 4, 3), 16, 8);
  auto off = LPtr<LEffectItem>(new LEffectAutoLevels());
  // Switched off for the whole clip, so the source must hand on the frame without levelling it.
  static_cast<LEffectAutoLevels&>(*off).SetConstant(false);
  EXPECT_TRUE(ThroughPipeline(picture, std::move(off)) == Bytes(picture));
  LImageBuffer levelled = Copy(picture);
  LProcessInterfaceVoid process;
  LImgProAutoLevels().ProcessImage(process, levelled);
  // The item created with its default settings is switched on, and the pipeline must then match
  // the direct call.
  EXPECT_TRUE(ThroughPipeline(picture, LEffectCreate(29)) == Bytes(levelled));
}

TEST(Curves, EqualTheFourTablesAppliedByNumpyOnAnyNumberOfWorkers) {
  LImageBuffer picture = effecttest::TestPattern(64, 36);
  if (!picture.IsValid()) GTEST_SKIP();
  const LCurveSettings master = Curve({{0, 20}, {128, 200}, {255, 240}});
  const LCurveSettings red = Curve({{0, 255}, {255, 0}});
  const LCurveSettings green = Curve({{0, 0}, {60, 10}, {200, 250}, {255, 255}});
  const LCurveSettings blue;
  // The master table is applied last, to the output of the channel curve. Blue has the identity
  // curve, so only the master acts on it.
  const std::string expected = effecttest::PythonReference(
      "m = " + Table(master.GetTable()) + "\nr = " + Table(red.GetTable()) + "\ng = " + Table(green.GetTable()) +
          "\nout = img.copy()\nout[:, :, 2] = m[r[img[:, :, 2]]]\nout[:, :, 1] = m[g[img[:, :, 1]]]\n"
          "out[:, :, 0] = m[img[:, :, 0]]\n",
      picture);
  const LImageBuffer threeRows = effecttest::FromBytes(Bytes(picture).substr(0, 64 * 3 * 4), 64, 3);
  // The 36 rows split into one band, three bands of 12, or seven of 4 and a last one of 8.
  for (int workers : {1, 3, 8}) {
    LImgProCurves curves(master, red, green, blue, workers);
    LProcessInterfaceVoid process;
    // The second frame finds the threads already running, so it also checks that the events are
    // reset between frames.
    for (int frame = 0; frame < 2; ++frame) {
      LImageBuffer image = Copy(picture);
      ASSERT_EQ(curves.ProcessImage(process, image), kLProcessCompleted);
      EXPECT_TRUE(Bytes(image) == expected) << workers << " workers";
    }
    // 3 rows on 8 workers: the last band takes them all.
    LImageBuffer small = Copy(threeRows);
    ASSERT_EQ(curves.ProcessImage(process, small), kLProcessCompleted);
    // Each pixel is mapped by its own value alone, so the first three rows of the full result are
    // the right answer for the short picture.
    EXPECT_TRUE(Bytes(small) == expected.substr(0, 64 * 3 * 4)) << workers << " workers";
  }
  LImageBuffer invalid;
  LImgProCurves curves(master, red, green, blue, 2);
  LProcessInterfaceVoid process;
  // The invalid image is refused before a band is handed out.
  EXPECT_EQ(curves.ProcessImage(process, invalid), kLProcessFailed);
}

TEST(Curves, DefaultCurvesLeaveTheFrame) {
  const LImageBuffer picture = effecttest::FromBytes(qmtest::RandomBytes(16 * 8 * 4, 5), 16, 8);
  EXPECT_TRUE(ThroughPipeline(picture, LEffectCreate(42)) == Bytes(picture));
}

// A caller whose wait reports a stop request.
class StoppingCaller : public LProcessInterfaceVoid {
public:
  // Returns at once without waiting, so the workers may still be drawing when the stop is
  // reported.
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitStopRequested; }
};

TEST(Curves, AStopStopsEveryWorkerAndTheNextFrameStillRenders) {
  const LImageBuffer picture = effecttest::FromBytes(qmtest::RandomBytes(200 * 400 * 4, 9), 200, 400);
  const LCurveSettings red = Curve({{0, 255}, {255, 0}});
  const LCurveSettings identity;
  LImgProCurves curves(identity, red, identity, identity, 4);
  LImageBuffer image = Copy(picture);
  StoppingCaller stopping;
  // The return value is all that is checked here; how much of the image was drawn is left open.
  EXPECT_EQ(curves.ProcessImage(stopping, image), kLProcessStopped);
  LImageBuffer again = Copy(picture);
  LProcessInterfaceVoid process;
  ASSERT_EQ(curves.ProcessImage(process, again), kLProcessCompleted);
  // Rows 0, 133, 266 and 399 fall one into each of the four bands of 100 rows, so a worker that
  // did not take up its next band would show.
  for (int y = 0; y < 400; y += 133) {
    const LPFB8G8R8A8* from = picture.GetPictureRowAs<LPFB8G8R8A8>(y);
    const LPFB8G8R8A8* to = again.GetPictureRowAs<LPFB8G8R8A8>(y);
    EXPECT_EQ(to[7].r, 255 - from[7].r) << y;
    EXPECT_EQ(to[7].g, from[7].g) << y;
  }
}

}  // namespace
