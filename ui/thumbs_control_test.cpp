/*
 * Drives a thumbnail strip in a test window and checks the step between thumbnails, the frames it
 * asks for, the pixels it paints and what it reports for the mouse. The fixture surrounds the
 * strip with a project, a ruler, a cache, a recording receiver and a recording listener. Grab
 * makes it paint, after which a test compares the records or the picture. A test that looks at
 * requests more than once clears both the record and the pass count before painting again.
 */
#include "ui/thumbs_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui_cache_manager.h"
#include "llib/gui/test_control_window.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "ui/time_ruler_test_support.h"

namespace {

namespace ui = platform::ui;
// 601 pixels give the ruler a pixel scale of 600, so 6000 ms fall at exactly 10 ms a pixel and a
// time divided by 10 is its x.
constexpr int kStrip = 2014, kWidth = 601, kHeight = 40;

// The copy flag says whether the request carried a clip of its own. The defaulted comparison lets
// a test check a list of requests, order included, in one step.
struct Asked {
  uint32_t clip;
  int mode, position;
  bool copy;
  bool operator==(const Asked&) const = default;
};

// Records one batch after passes is set to 0 and empties every batch without delivering a frame.
// The frames stay missing, so a repaint may ask for them again; without the count the record would
// depend on how often the window painted.
class Requests : public QMThumbFrameRequests {
public:
  // What the first paint asked for.
  void RequestThumbFrames(std::vector<QMThumbFrameRequest>& requests) override {
    if (passes++ > 0) return requests.clear();
    for (const QMThumbFrameRequest& r : requests) {
      asked.push_back({r.trackClip, r.mode, r.position, r.clip != nullptr});
      if (r.clip) copies.push_back(r.clip);
    }
    requests.clear();
  }
  std::vector<Asked> asked;
  std::vector<std::shared_ptr<const QMClip>> copies;
  int passes = 0;
};

class Notes : public QMThumbsControlNotifyee {
public:
  void EvThumbsControlTimelinePositionChanged(int x) override { said.push_back("x " + std::to_string(x)); }
  void EvThumbsControlTimelineViewRegionChanged(int s, int e) override {
    said.push_back("region " + std::to_string(s) + " " + std::to_string(e));
  }
  void EvThumbsControlMouseDown() override { said.push_back("down"); }
  void EvThumbsControlMouseUp() override { said.push_back("up"); }
  std::vector<std::string> said;
};

// Position 2400 gives red 24 * 37 % 256 = 120 and blue (264 + 60) % 256 = 68. Because 37 is odd,
// the 60 positions stored by AddFrames all differ in red, so a pixel tells which frame it came
// from.
QRgb Colour(int position) { return qRgb((position / 100 * 37) % 256, 90, (position / 100 * 11 + 60) % 256); }

// A 6-second video whose clip runs from 2 s to 4 s, on a 601-pixel ruler showing it all:
// 10 ms a pixel, thumbnails 67 pixels wide and 800 ms apart.
class ThumbsControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    clip_ = &qmtest::AddMedia<QMClipVideo>(project_, 6000, "pattern");
    clip_->SetIn(2000);
    clip_->SetOut(4000);
    qmtest::Shape(ruler_, kWidth, 24, 6000, 0, 6000);
    strip_.SetNotifyee(&notes_);
    strip_.SetShading(2000, 4000);
    ASSERT_TRUE(window_.Open(700, 100));
    window_.AddPaintControl(kStrip, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(strip_.Init(window_, kStrip));
  }
  void TearDown() override {
    strip_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // The rounds of events let pending requests and repaints run before the picture is taken. RGB32
  // makes pixel() return opaque colours, which compare equal to those of qRgb.
  QImage Grab() {
    strip_.UpdateNow();
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    return window_.Widget(kStrip)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Stores a frame every 100 ms from 0 to 5900, so positions on the 800 ms step and on the finer
  // 100 ms one are both found.
  void AddFrames(const QMClipState& state) {
    for (int p = 0; p < 6000; p += 100) {
      LVideoFrame frame;
      frame.SetFrame(LImageFormat(LPF_B8G8R8, 256, 144), p);
      const QRgb c = Colour(p);
      for (int y = 0; y < 144; ++y) {
        auto* row = frame.image.GetPictureRowAs<unsigned char>(y);
        for (int x = 0; x < 256; ++x)
          row[3 * x] = uint8_t(qBlue(c)), row[3 * x + 1] = uint8_t(qGreen(c)), row[3 * x + 2] = uint8_t(qRed(c));
      }
      gui_.AddThumbframe(state.text.GetString(), frame);
    }
  }

  QMProject project_;
  QMClipVideo* clip_ = nullptr;
  LVideoTimeLineControl ruler_;
  QMGUICacheManager gui_;
  Requests requests_;
  Notes notes_;
  // Declared after the ruler, project, cache, receiver and listener it points to, so that it is
  // destroyed before them.
  QMThumbsControl strip_{ruler_, project_, &gui_, &requests_, false};
  qmtest::RecordingWindow window_;
};

TEST(ThumbsStep, DoublesFrom100UntilAThumbnailAndTenPixelsFit) {
  struct Case {
    int start, end, rulerWidth, height, step;
  };
  // In the first case a pixel is 100 ms: 67 pixels of thumbnail and 10 more need 7700 ms, 6400 is
  // too short, so the step is 12800. An empty view still gets the first step.
  const Case cases[] = {{0, 60000, 600, 40, 12800}, {0, 6000, 601, 40, 800}, {0, 100, 600, 56, 100},
                        {5000, 5000, 600, 56, 100}, {0, 2000000000, 100, 56, 100 << 23}};  // held before it overflows
  for (const Case& c : cases)
    EXPECT_EQ(QMThumbsControl::GetStep(c.start, c.end, c.rulerWidth, c.height), c.step) << c.end << " " << c.height;
}

TEST_F(ThumbsControlTest, MissingFramesAreAskedForTheMediaAroundTheClipFromTheWholeMediaCopy) {
  strip_.SetClip(clip_->handle);
  Grab();
  const uint32_t h = clip_->handle;
  // The thumbnail of 1600 covers pixels 160 to 227 and the in point lies at pixel 200, so that
  // time is asked for twice: from the copy for the part before the point, and from the clip for
  // the part after it.
  const std::vector<Asked> expected = {
      {h, 1, 0, true},    {h, 1, 800, true},  {h, 1, 1600, true},                       // before the in point
      {h, 0, 1600, false}, {h, 0, 2400, false}, {h, 0, 3200, false},                    // the clip
      {h, 1, 3200, true},  {h, 1, 4000, true},  {h, 1, 4800, true}, {h, 1, 5600, true}  // after the out point
  };
  ASSERT_EQ(requests_.asked, expected);
  const QMClip& copy = *requests_.copies.front();
  EXPECT_EQ(copy.GetIn(true), 0);
  EXPECT_EQ(copy.GetOut(true), 6000);
  EXPECT_EQ(requests_.copies.front(), requests_.copies.back()) << "one copy shared by every request";
  // Without effects the clip's frames are the media's: both ranges share their frames.
  EXPECT_EQ(std::string(strip_.GetWholeMediaState().text.GetString()), strip_.GetClipState().text.GetString());
  EXPECT_NE(std::string(strip_.GetClipState().text.GetString()).find("&checkerboard=1"), std::string::npos);

  requests_.asked.clear();
  requests_.passes = 0;
  clip_->GetEffectChain().speed = -1;
  strip_.SetClip(clip_->handle);
  Grab();
  ASSERT_EQ(requests_.asked.size(), expected.size());
  // Reversed, the strip's time 0 shows media time 6000, which falls to 5600 on the 800 ms step,
  // and 1600 shows 4400, which falls to 4000. The thumbnail at 3200 after the out point shows
  // 2800, which is on 100 ms but not on 800.
  EXPECT_EQ(requests_.asked[0].position, 5600) << "reversed: from the end, on the step";
  EXPECT_EQ(requests_.asked[2].position, 4000);
  EXPECT_EQ(requests_.asked[6].position, 2800) << "after the out point on 100 ms";

  requests_.asked.clear();
  requests_.passes = 0;
  strip_.SetClip(0);
  Grab();
  EXPECT_TRUE(requests_.asked.empty()) << "no clip, nothing asked";
}

TEST_F(ThumbsControlTest, CachedFramesShowTheClipBetweenItsPointsAndTheWholeMediaShadedAroundIt) {
  strip_.SetClip(clip_->handle);
  // One set of frames serves both ranges here, because without effects the clip's key equals that
  // of the whole media.
  AddFrames(strip_.GetWholeMediaState());
  ruler_.SetPosition(3000, false);
  const QImage shot = Grab();
  EXPECT_TRUE(requests_.asked.empty()) << "everything was cached";
  // Pixel 250 is 2500 ms, inside the thumbnail that starts at 2400 and covers pixels 240 to 307.
  // The cursor at pixel 300 crosses the same thumbnail, so it must be painted over the frames.
  EXPECT_EQ(shot.pixel(250, 20), Colour(2400)) << "the clip's own frame, unshaded";
  EXPECT_EQ(shot.pixel(205, 20), Colour(1600)) << "cut on the left at the in point";
  EXPECT_EQ(shot.pixel(300, 20), qRgb(0xFF, 0, 0)) << "the cursor";
  auto shaded = [](QRgb c) { return qRgb(qRed(c) * 80 / 255, qGreen(c) * 80 / 255, qBlue(c) * 80 / 255); };
  // The same frame of 1600 on both sides of the in point: shaded left of it.
  for (auto [x, p] : {std::pair{100, 800}, std::pair{180, 1600}, std::pair{450, 4000}}) {
    // Colour(800) has red 40, which shades to 40 * 80 / 255 = 12. The tolerance of 3 leaves room
    // for rounding when the shade is blended.
    const QRgb want = shaded(Colour(p)), got = shot.pixel(x, 20);
    EXPECT_NEAR(qRed(got), qRed(want), 3) << x;
    EXPECT_NEAR(qGreen(got), qGreen(want), 3) << x;
    EXPECT_NEAR(qBlue(got), qBlue(want), 3) << x;
  }
  EXPECT_NE(shot.pixel(250, 0), Colour(2400)) << "the frames leave a pixel of ground above";
}

TEST_F(ThumbsControlTest, TheLeftButtonReportsNewPixelsAndTheMiddleOnePansWithinTheRuler) {
  // The press alone reports no position; the first move does, even at the same pixel. Moves
  // outside the strip are held at 601 and 0, and after the release a move reports nothing.
  strip_.EvLButtonDown(10, 5);
  strip_.EvMouseMove(10, 5);
  strip_.EvMouseMove(700, 5);
  strip_.EvMouseMove(-3, 5);
  strip_.EvLButtonUp(0, 5);
  strip_.EvMouseMove(40, 5);
  EXPECT_EQ(notes_.said, (std::vector<std::string>{"down", "x 10", "x 601", "x 0", "up"}));

  notes_.said.clear();
  ruler_.SetViewRegion(1000, 3000);  // 2000 ms over 600 pixels
  // Moving 60 pixels left is 60 * 2000 / 600 = 200 ms later. The region stays 2000 ms long at both
  // limits, so the last start possible is 4000.
  strip_.EvMButtonDown(300, 5);
  strip_.EvMouseMove(240, 5);    // to the left: later
  strip_.EvMouseMove(900, 5);    // far right: held at 0
  strip_.EvMouseMove(-3000, 5);  // far left: held at the end
  strip_.EvMButtonUp(0, 5);
  strip_.EvMouseMove(100, 5);
  EXPECT_EQ(notes_.said, (std::vector<std::string>{"region 1200 3200", "region 0 2000", "region 4000 6000"}));
}

}  // namespace
