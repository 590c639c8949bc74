#include "llib/gui/db_display_horizontal.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
constexpr int kMeter = 50;
// 312 by 60: a meter 300 pixels long, numbers in the top half, the meter in rows 30 to 59,
// the warning box in columns 302 to 311.
constexpr int kWidth = 312;
constexpr int kTop = 30;

using Levels = LDBDisplayBase::Levels;

Levels Make(std::initializer_list<int> dbs) {
  Levels levels;
  levels.SetChannelCount(static_cast<uint8_t>(dbs.size()));
  int i = 0;
  for (int db : dbs) levels[i++] = LdB<signed char>(db);
  return levels;
}

Levels Same(int channels, int db) {
  Levels levels;
  levels.SetChannelCount(static_cast<uint8_t>(channels));
  for (int i = 0; i < channels; ++i) levels[i] = LdB<signed char>(db);
  return levels;
}

class DBDisplayTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddDBDisplay(kMeter, 10, 10, kWidth, 60);
    ASSERT_TRUE(meter_.Init(window_, kMeter));
  }
  void TearDown() override {
    meter_.DestroyPaintControl();
    ControlTest::TearDown();
  }
  // A paint of its own, without the main loop: the peak timer only runs when a test says.
  QImage Pixels() { return window_.Widget(kMeter)->grab().toImage(); }
  std::string Tip() {
    char text[260];
    LWindow::GetToolText(window_.FindControlHandle(kMeter), text);
    return text;
  }
  static bool Black(const QColor& c) { return c == QColor(0, 0, 0); }

  LDBDisplayHorizontal meter_;
};

TEST(DBDisplayScale, DecibelsMapOntoTheMeterFromMinus48To0) {
  struct Case {
    int db, width, pixel;
  };
  const Case cases[] = {{-128, 300, 0}, {-60, 300, 0}, {-48, 300, 0}, {-24, 300, 150}, {-12, 300, 225},
                        {0, 300, 300},  {6, 300, 300},  {127, 300, 300}, {-24, 101, 50}, {-1, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LDBDisplayBase::MapDBToPixel(c.db, c.width), c.pixel) << c.db << " dB on " << c.width;
}

TEST_F(DBDisplayTest, TheScaleIsLabelledByWidthWithTheZeroRightAligned) {
  struct Case {
    int width, step;
  };
  const Case cases[] = {{100, 12}, {140, 12}, {141, 6}, {300, 6}, {400, 6}, {401, 3}, {1000, 3}};
  for (const Case& c : cases) {
    meter_.CalculateColours(c.width);
    EXPECT_EQ(meter_.GetLabelStep(), c.step) << c.width;
  }

  // The ticks above the 300-pixel meter: -42 ... -6 at their pixels, 0 on the last one.
  QImage image = Pixels();
  std::set<int> ticks;
  for (int x = 0; x < kWidth; ++x)
    if (image.pixelColor(x, kTop - 1) == QColor(0x50, 0x50, 0x50)) ticks.insert(x);
  EXPECT_EQ(ticks, (std::set<int>{37, 75, 112, 150, 187, 225, 262, 299}));
  // The "0" ends at its tick: nothing of the numbers lies right of it.
  const QColor background = image.pixelColor(kWidth - 1, 2);
  int textRight = -1;
  for (int y = 0; y < kTop - 3; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (image.pixelColor(x, y) != background) textRight = std::max(textRight, x);
  EXPECT_GE(textRight, 290);
  EXPECT_LE(textRight, 299);
}

TEST_F(DBDisplayTest, WhereTheMeterDrawsNothingItsWindowShowsNotWhatWasOnTheScreenBefore) {
  // The window drawn over what another window left there: the meter's blank corners (left of
  // its first label, above the bar) take the window's own background.
  QWidget* top = ui::NativeWidget(window_.GetWindowRef());
  const QColor stale(255, 0, 255);
  QImage shot(top->size(), QImage::Format_RGB32);
  shot.fill(stale);
  top->render(&shot);
  const QColor background = shot.pixelColor(5, 5);
  ASSERT_NE(background, stale);
  for (QPoint at : {QPoint(11, 11), QPoint(13, 10 + kTop - 4), QPoint(10 + kWidth - 2, 11)})
    EXPECT_EQ(shot.pixelColor(at), background) << at.x() << "," << at.y();
}

TEST_F(DBDisplayTest, ALevelAbove0dBRaisesTheWarningUntilAClick) {
  const QColor red(0xFF, 0x14, 0x25), green(0x2C, 0x7C, 0x37);
  EXPECT_EQ(Pixels().pixelColor(306, kTop + 10), green);
  meter_.EvMouseHover(306, kTop + 5);
  EXPECT_EQ(Tip(), LDBDisplayBase::kLevelGood);

  meter_.SetLevel(Make({-6, 3}));
  EXPECT_TRUE(meter_.IsClipWarning());
  EXPECT_EQ(Pixels().pixelColor(306, kTop + 10), red);
  meter_.EvMouseHover(306, kTop + 5);
  EXPECT_EQ(Tip(), LDBDisplayBase::kClipWarning);
  meter_.EvMouseHover(100, kTop + 5);
  EXPECT_EQ(Tip(), "Peak level: 0dB");
  meter_.EvMouseHover(100, kTop - 5);  // above the meter
  EXPECT_EQ(Tip(), "");

  meter_.SetLevel(Make({-60, -60}));  // quiet now: the next paint sets no new peak
  qmtest::ClickControl(window_, kMeter);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(meter_.IsClipWarning());
  EXPECT_EQ(meter_.GetHighestLevel().GetDB(), -127);
  EXPECT_EQ(meter_.GetHighestPeak(0), 0);
  EXPECT_EQ(Pixels().pixelColor(306, kTop + 10), green);
  meter_.EvMouseHover(100, kTop + 5);
  EXPECT_EQ(Tip(), "Peak level: -127dB");

  meter_.SetLevel(Make({-6, 4}));
  EXPECT_TRUE(meter_.IsClipWarning());
  meter_.ClearPeakWarning();
  EXPECT_FALSE(meter_.IsClipWarning());
  EXPECT_EQ(Pixels().pixelColor(306, kTop + 10), green);
}

TEST_F(DBDisplayTest, APeakHolds400msThenFallsFasterAndFasterWhileTheHighestStays) {
  meter_.SetLevel(Make({-12}));
  QImage image = Pixels();
  EXPECT_EQ(meter_.GetFallingPeak(0), 225);
  EXPECT_EQ(image.pixelColor(225, kTop + 5), QColor(255, 255, 255));
  EXPECT_TRUE(meter_.IsTimerRunning());
  meter_.SetLevel(Make({-48}));
  Pixels();

  // Eight ticks of 50 ms hold it, then it falls by 1, 2, 3, ... pixels a tick.
  std::vector<int> seen;
  for (int tick = 0; tick < 12; ++tick) {
    LTimerCallBack<LDBDisplayBase>::TimerAction(&meter_);
    seen.push_back(meter_.GetFallingPeak(0));
  }
  EXPECT_EQ(seen, (std::vector<int>{225, 225, 225, 225, 225, 225, 225, 225, 224, 222, 219, 215}));
  image = Pixels();
  EXPECT_EQ(image.pixelColor(215, kTop + 5), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(225, kTop + 5), QColor(0x50, 0x50, 0x50));  // the highest peak

  for (int tick = 0; tick < 30 && meter_.GetFallingPeak(0) > 0; ++tick)
    LTimerCallBack<LDBDisplayBase>::TimerAction(&meter_);
  EXPECT_EQ(meter_.GetFallingPeak(0), 0);
  LTimerCallBack<LDBDisplayBase>::TimerAction(&meter_);
  EXPECT_FALSE(meter_.IsTimerRunning());
  EXPECT_EQ(Pixels().pixelColor(225, kTop + 5), QColor(0x50, 0x50, 0x50));
  meter_.EvLButtonDown(100, kTop + 5);
  EXPECT_TRUE(Black(Pixels().pixelColor(225, kTop + 5)));

  // Clear stops the timer of a new peak and forgets it.
  meter_.SetLevel(Make({-3}));
  Pixels();
  EXPECT_TRUE(meter_.IsTimerRunning());
  meter_.Clear();
  EXPECT_FALSE(meter_.IsTimerRunning());
  EXPECT_EQ(meter_.GetFallingPeak(0), 0);
  EXPECT_EQ(meter_.GetLevels()[0].GetDB(), -127);
}

TEST_F(DBDisplayTest, ChannelsShareTheMeterAsStrips) {
  // Which rows of column 10 show the level (not black).
  auto lit = [this](const Levels& levels) {
    meter_.SetLevel(levels);
    QImage image = Pixels();
    std::string rows;
    for (int y = kTop; y < 60; ++y) rows += Black(image.pixelColor(10, y)) ? '.' : '#';
    return rows;
  };
  EXPECT_EQ(lit(Same(1, -6)), std::string(30, '#'));
  EXPECT_EQ(lit(Same(2, -6)), std::string(14, '#') + "." + std::string(15, '#'));  // a 1-pixel gap
  EXPECT_EQ(lit(Same(4, -6)), std::string(30, '#'));
  EXPECT_EQ(lit(Make({-6, -60, -6, -60})), std::string(7, '#') + std::string(7, '.') + std::string(8, '#') +
                                               std::string(8, '.'));

  // Twelve strips of 2 or 3 rows; only the first eight carry peak markers.
  meter_.Clear();
  EXPECT_EQ(lit(Same(12, -12)), std::string(30, '#'));
  QImage image = Pixels();
  for (int ch = 0; ch < LDBDisplayBase::kPeakChannels; ++ch) EXPECT_EQ(meter_.GetFallingPeak(ch), 225);
  EXPECT_EQ(image.pixelColor(225, kTop + 1), QColor(255, 255, 255));   // strip 1
  EXPECT_EQ(image.pixelColor(225, kTop + 16), QColor(255, 255, 255));  // strip 8, rows 16 to 17
  for (int y = kTop + 18; y < 60; ++y) EXPECT_TRUE(Black(image.pixelColor(225, y))) << y;
  EXPECT_FALSE(Black(image.pixelColor(224, 59)));
}

TEST_F(DBDisplayTest, ANarrowOrDisabledMeterDrawsSafely) {
  window_.MoveControlPixels(kMeter, 10, 10, 8, 60);  // no room for a meter
  ui::test::RunPendingEvents();
  meter_.SetLevel(Make({-6, 6}));
  QImage image = Pixels();
  for (int x = 0; x < image.width(); ++x) EXPECT_FALSE(Black(image.pixelColor(x, kTop + 5))) << x;

  window_.MoveControlPixels(kMeter, 10, 10, kWidth, 60);
  window_.EnableControl(kMeter, false);
  ui::test::RunPendingEvents();
  image = Pixels();
  EXPECT_EQ(image.pixelColor(100, kTop + 5), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(image.pixelColor(306, kTop + 5), QColor(0x80, 0x80, 0x80));
}

TEST_F(DBDisplayTest, TheGradientRunsFromGreenToOrangeAsImageMagickReadsIt) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  // A kept picture: two channels with a peak marker and the clip warning.
  meter_.SetLevel(Make({-9, 2}));
  Pixels();
  meter_.SetLevel(Make({-20, -15}));
  std::string artifact = (fs::path(qmtest::ArtifactsFolder()) / "level_meter.png").string();
  ASSERT_TRUE(Pixels().save(QString::fromStdString(artifact)));

  meter_.EvLButtonDown(0, 0);
  meter_.Clear();
  meter_.SetLevel(Make({0}));
  qmtest::TempDir temp;
  std::string path = temp.file("meter.png");
  ASSERT_TRUE(Pixels().save(QString::fromStdString(path)));
  // Column 298 lies left of the 0 dB pixel (299, the peak marker's).
  auto pixel = [&path](int x) {
    qmtest::ToolResult result =
        qmtest::RunTool({"convert", path, "-format", "%[fx:int(255*p{" + std::to_string(x) + ",45}.r+0.5)] %[fx:int(255*p{" +
                                                      std::to_string(x) + ",45}.g+0.5)] %[fx:int(255*p{" +
                                                      std::to_string(x) + ",45}.b+0.5)]",
                         "info:"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    int r = -1, g = -1, b = -1;
    std::sscanf(result.out.c_str(), "%d %d %d", &r, &g, &b);
    return std::vector<int>{r, g, b};
  };
  auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(got[k] - want[k]) > 2) return false;
    return true;
  };
  std::vector<int> first = pixel(0);
  EXPECT_TRUE(near(first, {7, 103, 0})) << first[0] << "," << first[1] << "," << first[2];
  std::vector<int> last = pixel(298);
  EXPECT_TRUE(near(last, {240, 120, 0})) << last[0] << "," << last[1] << "," << last[2];
}

}  // namespace
