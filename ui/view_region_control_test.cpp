/*
 * Tests the mapping on bars without a window, whose surfaceWidth is set by hand, and the mouse
 * handling and painting on a bar attached to a window. The window tests share a fixture that
 * shapes the ruler before the bar is initialised. They call the handlers directly and compare the
 * recorded positions, or grab the widget and compare single pixels.
 */
#include "ui/view_region_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "ui/time_ruler_test_support.h"

namespace {

namespace ui = platform::ui;
constexpr int kBar = 41;

class Positions : public QMViewRegionControlNotifyee {
public:
  void vrcnNewPosition(int position) override { said.push_back(position); }
  std::vector<int> said;
};

TEST(ViewRegionMapping, PixelsAndPositionsRoundToTheNearestAndTheLastPixelIsTheEnd) {
  struct Case {
    int width, length, position, pixel;
  };
  // With two pixels for a length of 7, position 3 is under half way and goes to 0, while 4 goes to
  // 1. The INT_MAX rows need products beyond 32 bits, and a length of 0 must give pixel 0.
  const Case cases[] = {
      {101, 1000, 1000, 100}, {101, 1000, 5, 1},  {101, 1000, 4, 0},  {2, 7, 3, 0}, {2, 7, 4, 1},
      {1920, INT_MAX, INT_MAX, 1919}, {1920, INT_MAX, INT_MAX / 2, 959}, {10, 0, 500, 0},
  };
  LVideoTimeLineControl ruler;
  for (const Case& c : cases) {
    qmtest::Shape(ruler, c.width, 24, c.length, 0, c.length);
    QMViewRegionControl bar(ruler);
    bar.surfaceWidth = c.width;
    EXPECT_EQ(bar.GetPixelFromPosition(c.position), c.pixel) << c.width << " " << c.length << " " << c.position;
  }
  qmtest::Shape(ruler, 1920, 24, INT_MAX, 0, INT_MAX);
  QMViewRegionControl bar(ruler);
  bar.surfaceWidth = 1920;
  EXPECT_EQ(bar.GetPositionFromPixel(1919), INT_MAX);
  EXPECT_EQ(bar.GetPositionFromPixel(0), 0);
  bar.surfaceWidth = 1;
  EXPECT_EQ(bar.GetPositionFromPixel(0), 0);
  bar.surfaceWidth = 0;
  EXPECT_EQ(bar.GetPositionFromPixel(0), 0);
}

class ViewRegionBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 60));
    window_.AddPaintControl(kBar, 0, 0, 101, 9);
    // 101 pixels for a length of 1000 make 10 units a pixel, so the view from 200 to 600 covers
    // pixels 20 to 60.
    qmtest::Shape(ruler_, 101, 24, 1000, 200, 600);
    ASSERT_TRUE(bar_.Init(window_, kBar));
    bar_.SetNotifyee(&positions_);
  }
  void TearDown() override {
    bar_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  QImage Grab() {
    bar_.UpdateNow();
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    return window_.Widget(kBar)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  qmtest::RecordingWindow window_;
  // Must stay declared before bar_, which holds a reference to it: members are built in this order
  // and destroyed in reverse.
  LVideoTimeLineControl ruler_;
  QMViewRegionControl bar_{ruler_};
  Positions positions_;
};

TEST_F(ViewRegionBarTest, ADragReportsOnlyWhenThePixelChangesAndIsClampedToTheBar) {
  bar_.EvLButtonDown(10, 3);
  bar_.EvMouseMove(10, 3);
  bar_.EvMouseMove(11, 4);
  bar_.EvMouseMove(11, 0);
  bar_.EvMouseMove(500, 0);
  bar_.EvMouseMove(600, 0);
  bar_.EvMouseMove(-4, 0);
  bar_.EvLButtonUp(0, 0);
  bar_.EvMouseMove(50, 0);  // not captured any more
  bar_.EvLButtonDown(0, 0);  // a new press reports again
  // Pixels 10 and 11 give 100 and 110; 500 and 600 both clamp to pixel 100 and give a single 1000;
  // -4 clamps to 0. The last 0 comes from the second press.
  EXPECT_EQ(positions_.said, (std::vector<int>{100, 110, 1000, 0, 0}));
}

TEST_F(ViewRegionBarTest, TheViewRegionIsLightTheRestDarkAndAnEmptyClipAllDark) {
  ruler_.SetPosition(900, false);
  QImage shot = Grab();
  EXPECT_EQ(shot.pixel(5, 2), qRgb(0x4B, 0x4B, 0x4B));
  EXPECT_EQ(shot.pixel(40, 2), qRgb(0xA9, 0xA9, 0xA9));
  EXPECT_EQ(shot.pixel(80, 2), qRgb(0x4B, 0x4B, 0x4B));
  EXPECT_EQ(shot.pixel(40, 8), qRgb(0x62, 0x62, 0x62));
  EXPECT_EQ(shot.pixel(90, 2), qRgb(237, 59, 31));

  qmtest::Shape(ruler_, 101, 24, 0, 0, 0);
  shot = Grab();
  for (int x : {0, 50, 100}) EXPECT_NE(shot.pixel(x, 3), qRgb(0xA9, 0xA9, 0xA9)) << x;
  EXPECT_EQ(shot.pixel(50, 3), qRgb(0x4B, 0x4B, 0x4B));
  // An empty clip maps the cursor to pixel 0, so that column has the cursor's colour instead of
  // the dark one.
  EXPECT_EQ(shot.pixel(0, 3), qRgb(237, 59, 31));
}

}  // namespace
