/*
 * Drives the small wave window without a screen: clips are put into a real project, the view is
 * painted into a memory canvas whose pixels are counted, and mouse events are passed straight to
 * its handlers. The fixture joins a ruler, a cache and a project to one view, and a notifyee
 * writes down what the view reports. The drawing tests need sox to make the sound, and SetClip has
 * to run before a paint for the view to have a clip to draw.
 */
#include "ui/small_wave_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"
#include "ui/peak_file_test_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

// 12 s: more peak-file blocks than columns.
constexpr int kWidth = 400, kHeight = 56, kLength = 12000;

// Writes each callback down as text in the order it came, so one comparison of the vector checks
// the values, the order and that nothing was reported twice.
class Notes : public QMSmallWaveWindowNotifyee {
public:
  void EvSmallWaveWindowTimelinePositionChanged(int ms) override { said.push_back("at " + std::to_string(ms)); }
  void EvSmallWaveWindowTimelineViewRegionChanged(int s, int e) override {
    said.push_back("region " + std::to_string(s) + " " + std::to_string(e));
  }
  std::vector<std::string> said;
};

class SmallWaveTest : public testing::Test {
protected:
  SmallWaveTest() {
    platform::ui::test::EnsureGuiApplication();
    services_.SetCacheManager(&cache_);
    view_.SetNotifyee(&notes_);
    view_.surfaceWidth = kWidth;
    view_.surfaceHeight = kHeight;
  }
  // A sox WAVE rising from silence to full scale, cached as its own sound with its peak file.
  std::string RisingWave(bool withPeaks) {
    const std::string path = dir_.file("rise.wav"), peaks = dir_.file("rise.grf");
    std::ostringstream command;
    command << "sox -n -r 48000 -c 2 -b 16 " << path << " synth 12 sine 300 fade t 12 0 0 2>/dev/null";
    // An empty path tells the caller that sox could not make the file.
    if (std::system(command.str().c_str()) != 0) return {};
    for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
      // Without peaks only the sound data is registered, and no peak file is written below either.
      if (type == kQMCacheTypeSoundPeaks && !withPeaks) continue;
      QMCacheFile entry;
      // Both entries start from a default clip state and get the fingerprint of the same media
      // path, so their ids are told apart by the type alone.
      QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
      QMCacheManager::AppendFingerprint(entry.id.clipState.text, path.c_str());
      entry.dataFilePath = (type == kQMCacheTypeSoundData ? path : peaks).c_str();
      EXPECT_TRUE(cache_.AddCacheFile(entry));
    }
    if (withPeaks) EXPECT_TRUE(trackviewtest::WritePeakFile(path.c_str(), peaks.c_str()));
    return path;
  }
  QMClipSound& Clip(const std::string& media) {
    QMClipSound& clip = qmtest::AddMedia<QMClipSound>(project_, kLength);
    clip.SetFilePath(media.c_str());
    // The ruler shows the whole clip, 12000 ms over 400 columns, so a column stands for about 30
    // ms.
    qmtest::Shape(ruler_, kWidth, 24, kLength, 0, kLength);
    return clip;
  }
  // How many pixels of the peak colour each column has.
  std::vector<int> Heights() {
    painttest::ViewCanvas canvas(kWidth, kHeight);
    view_.Prepaint(canvas.ctx());
    const LImageBuffer& shot = canvas.Finish();
    std::vector<int> heights(kWidth);
    // The comparison adds 0 or 1 for each pixel. Only the exact colour counts, so a pixel blended
    // with the ground is left out.
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) heights[size_t(x)] += painttest::At(shot, x, y) == LPixelColour(85, 58, 50, 255);
    return heights;
  }

  // The order of these members matters: cache_ is built from paths in dir_, and view_ from the
  // ruler, the services and the project, so each has to exist before the one that uses it.
  qmtest::TempDir dir_;
  QMCacheManager cache_{dir_.path().c_str(), dir_.file("cache.cmdt").c_str()};
  QMEngineSourceServices services_;
  QMProject project_;
  LVideoTimeLineControl ruler_{true};
  QMSmallWaveWindow view_{ruler_, services_, project_, false};
  Notes notes_;
};

TEST_F(SmallWaveTest, PixelsAndPositionsRoundToTheNearestOverTheRulersLength) {
  struct Case {
    int width, length, position, pixel;
  };
  // The length spreads over width - 1 pixels: 4000 ms on 401 columns is 10 ms a pixel, so 15 ms is
  // 1.5 and gives 2, 14 ms gives 1, and -15 ms rounds away from zero to -2. On two columns over 7
  // ms, 3 ms is 0.43 of a pixel and 4 ms is 0.57, so they fall to different sides. A length of 0
  // gives pixel 0.
  const Case cases[] = {{401, 4000, 4000, 400}, {401, 4000, 15, 2}, {401, 4000, 14, 1}, {401, 4000, -15, -2},
                        {401, 0, 3000, 0},      {2, 7, 3, 0},        {2, 7, 4, 1}};
  for (const Case& c : cases) {
    // The view region keeps at least 1 ms even in the case with length 0.
    qmtest::Shape(ruler_, c.width, 24, c.length, 0, std::max(1, c.length));
    view_.surfaceWidth = c.width;
    EXPECT_EQ(view_.GetPixelFromPosition(c.position), c.pixel) << c.width << " " << c.length << " " << c.position;
  }
  qmtest::Shape(ruler_, 401, 24, 4000, 0, 4000);
  view_.surfaceWidth = 401;
  EXPECT_EQ(view_.GetPositionFromPixel(400), 4000);
  EXPECT_EQ(view_.GetPositionFromPixel(1), 10);
  // A single column leaves no span to divide by, and the position is 0.
  view_.surfaceWidth = 1;
  EXPECT_EQ(view_.GetPositionFromPixel(0), 0);
}

TEST_F(SmallWaveTest, ThePeakFileDrawsARisingWaveThatAReversedClipMirrors) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  const std::string media = RisingWave(true);
  ASSERT_FALSE(media.empty());
  QMClipSound& clip = Clip(media);
  view_.SetClip(clip.handle);
  const std::vector<unsigned char>& up = view_.GetUpperProfile();
  EXPECT_LT(up[50], 40) << "quiet at the start";
  EXPECT_GT(up[1950], 200) << "loud at the end";
  std::vector<int> forward = Heights();
  EXPECT_LT(forward[10], forward[390]);
  EXPECT_GT(forward[390], kHeight / 2) << "full scale nearly fills the height";

  clip.GetEffectChain().speed = -1;
  // The clip is set again after the speed changed, so the view takes up the reversed sound before
  // the next paint.
  view_.SetClip(clip.handle);
  std::vector<int> backward = Heights();
  EXPECT_GT(backward[10], backward[390]);
  int off = 0;
  // Column 10 is compared with column 389. Five columns at each edge are left out, and a
  // difference of up to 2 pixels is allowed for rounding; fewer than 8 of the 390 compared columns
  // may be further off.
  for (int x = 5; x < kWidth - 5; ++x) off += std::abs(backward[size_t(x)] - forward[size_t(kWidth - 1 - x)]) > 2;
  EXPECT_LT(off, 8) << "mirrored left to right";
}

TEST_F(SmallWaveTest, WithoutAPeakFileTheWaveIsFlatAndAGoneClipPaintsNothing) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  QMClipSound& clip = Clip(RisingWave(false));
  view_.SetClip(clip.handle);
  for (int h : Heights()) ASSERT_LE(h, 1) << "the centre line only";

  // 6000 of 12000 ms is pixel 199.5, rounded to 200, where the cursor is looked for. The region
  // 3000 to 9000 covers about columns 100 to 299, so column 150 is inside it and column 50
  // outside. Row 3 keeps clear of the centre line.
  ruler_.SetPosition(6000, false);
  ruler_.SetViewRegion(3000, 9000);
  painttest::ViewCanvas canvas(kWidth, kHeight);
  view_.Prepaint(canvas.ctx());
  const LImageBuffer& shot = canvas.Finish();
  EXPECT_EQ(painttest::At(shot, 200, 3), LPixelColour(0, 0, 255, 255)) << "the cursor";
  const LPixelColour inside = painttest::At(shot, 150, 3), outside = painttest::At(shot, 50, 3);
  EXPECT_GT(inside.green, outside.green) << "outside the visible region is shaded";
  EXPECT_NEAR(inside.green, 210, 4) << "the light top of the ground";

  // SetClip is not called again: the paint itself has to cope with the clip being gone, and leaves
  // out even the centre line, so each column counts 0.
  project_.DeleteClip(clip.handle);
  EXPECT_EQ(Heights(), std::vector<int>(kWidth, 0));
}

TEST_F(SmallWaveTest, TheLeftButtonReportsNewPixelsAgainAfterAReleaseAndTheMiddleOneScrollsWithinTheRuler) {
  qmtest::Shape(ruler_, 401, 24, 4000, 1000, 2000);
  view_.surfaceWidth = 401;
  // With 10 ms a pixel, pixel 100 is 1000 ms. The move to the same pixel adds no report, and 900
  // is held at the end, 4000 ms. The press after the release reports 4000 again, although the
  // position is the same as the last one told.
  view_.EvLButtonDown(100, 5);
  view_.EvMouseMove(100, 5);
  view_.EvMouseMove(900, 5);
  view_.EvLButtonUp(0, 0);
  view_.EvLButtonDown(401, 5);
  view_.EvLButtonUp(0, 0);
  EXPECT_EQ(notes_.said, (std::vector<std::string>{"at 1000", "at 4000", "at 4000"}));

  notes_.said.clear();
  view_.EvMButtonDown(200, 5);
  view_.EvMouseMove(240, 5);    // the ruler shows 1000 ms over 400 pixels: 100 ms later
  view_.EvMouseMove(-2000, 5);  // far left: held at 0 with its span
  view_.EvMButtonUp(0, 0);
  // The middle button is up, so this move adds no third region.
  view_.EvMouseMove(300, 5);
  EXPECT_EQ(notes_.said, (std::vector<std::string>{"region 1100 2100", "region 0 1000"}));
}

}  // namespace
