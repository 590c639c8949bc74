/*
 * Exercises window backgrounds by opening a real 200 by 100 window, grabbing its root control into
 * an image and comparing single pixels with the expected fill. The fixture owns the window and a
 * plain background, which a test binds with PaintBackgroundInit and the teardown unbinds. The
 * tests cover the fill of five modes, the reuse of the cached picture until the client size
 * changes, and the custom variant that paints without a cache.
 */
#include "llib/gui/paint_background.h"

#include <gtest/gtest.h>

#include <QImage>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

class WindowBackgroundTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(200, 100));
  }
  // The background lets go of the window before the window is destroyed; the events still queued
  // then run while the fixture exists.
  void TearDown() override {
    background_.PaintBackgroundDestroy(window_);
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Each grab renders the widget again, so a call also counts as one more paint of the background.
  QImage Pixels() { return ui::NativeWidget(window_.GetRootControl())->grab().toImage(); }
  // Sum of the three channel differences, 0 to 765. White to blue over 200 pixels changes by about
  // 2.6 a pixel, so the limit of 12 forgives some four pixels of gradient rounding.
  static int Distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  }

  qmtest::RecordingWindow window_;
  LPaintBackground background_;
};

TEST_F(WindowBackgroundTest, EachModePaintsItsFill) {
  std::vector<uint8_t> green(4 * 4 * 4);
  // In BGRA order byte 1 is green and byte 3 alpha, which makes every pixel opaque green.
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  LGuiImage picture;
  picture.AssignAndRetain(platform::paint::Picture::FromPixels(green.data(), 4, 4, 16, platform::paint::PixelLayout::kBGRA));

  const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
  struct Case {
    int mode;
    // The top right corner tells the gradients apart: horizontally it has reached the second
    // colour, vertically it still has the first.
    QColor topLeft, bottomRight, topRight;
  };
  const Case cases[] = {
      {LPaintBackground::kSolidColor, red, red, red},
      {LPaintBackground::kBrush, blue, blue, blue},
      {LPaintBackground::kStretchedPicture, QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 255, 0)},
      {LPaintBackground::kGradientHorizontal, white, blue, blue},
      {LPaintBackground::kGradientVertical, white, blue, white},
  };
  background_.PaintBackgroundInit(window_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    background_.mode = c.mode;
    background_.solidColor = LGuiColor(255, 0, 0);
    background_.brush = LGuiSolidBrush(LGuiColor(0, 0, 255));
    background_.sourcePicture = &picture;
    background_.gradientFirst = LGuiColor(255, 255, 255);
    background_.gradientSecond = LGuiColor(0, 0, 255);
    background_.Update();
    QImage image = Pixels();
    EXPECT_LE(Distance(image.pixelColor(0, 0), c.topLeft), 12);
    EXPECT_LE(Distance(image.pixelColor(199, 99), c.bottomRight), 12);
    EXPECT_LE(Distance(image.pixelColor(199, 0), c.topRight), 12);
  }
}

TEST_F(WindowBackgroundTest, TheCachedPictureIsRenderedOncePerClientSize) {
  background_.mode = LPaintBackground::kGradientVertical;
  background_.gradientSecond = LGuiColor(0, 200, 0);
  background_.PaintBackgroundInit(window_);
  Pixels();
  Pixels();
  // A partial repaint must be served from the cached picture as well, so the count stays at 1.
  ui::NativeWidget(window_.GetRootControl())->update(10, 10, 20, 20);
  ui::test::RunPendingEvents();
  EXPECT_EQ(background_.cachedRenders, 1);
  ui::Rect bounds = window_.GetWindowRef()->GetContentBounds();
  window_.GetWindowRef()->SetContentBounds({bounds.x, bounds.y, 300, 150});
  ui::test::RunPendingEvents();
  QImage image = Pixels();
  EXPECT_EQ(background_.cachedRenders, 2);
  EXPECT_LE(Distance(image.pixelColor(299, 149), QColor(0, 200, 0)), 12);
}

// Draws a black square over its fill.
class MarkedBackground : public LPaintBackgroundCustom {
public:
  void PaintBackground(LPaintContext& ctx) override {
    ++paints;
    FillRect(ctx, LGuiColor(0, 0, 0), 50, 40, 10, 10);
  }
  int paints = 0;
};

TEST_F(WindowBackgroundTest, ACustomBackgroundFillsStraightAndTheWindowDrawsOverIt) {
  MarkedBackground custom;
  custom.mode = LPaintBackground::kGradientHorizontal;
  custom.gradientFirst = LGuiColor(255, 0, 0);
  custom.gradientSecond = LGuiColor(0, 0, 255);
  custom.PaintBackgroundInit(window_);
  QImage image = Pixels();
  EXPECT_GE(custom.paints, 1);
  EXPECT_LE(Distance(image.pixelColor(0, 50), QColor(255, 0, 0)), 12);
  EXPECT_LE(Distance(image.pixelColor(199, 50), QColor(0, 0, 255)), 12);
  // Compared exactly: the point lies five pixels inside the square, away from any antialiased
  // edge.
  EXPECT_EQ(image.pixelColor(55, 45), QColor(0, 0, 0));
  EXPECT_EQ(custom.cachedRenders, 0);  // nothing cached

  // The fill follows the client size.
  ui::Rect bounds = window_.GetWindowRef()->GetContentBounds();
  window_.GetWindowRef()->SetContentBounds({bounds.x, bounds.y, 300, 150});
  ui::test::RunPendingEvents();
  image = Pixels();
  EXPECT_LE(Distance(image.pixelColor(299, 149), QColor(0, 0, 255)), 12);
  EXPECT_EQ(custom.cachedRenders, 0);

  custom.SetBackgroundSolidColor(LGuiColor(0, 255, 0));
  custom.Update();
  image = Pixels();
  // This point lies outside the first 200 by 100 area, so the new colour must cover the enlarged
  // window.
  EXPECT_EQ(image.pixelColor(250, 120), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(55, 45), QColor(0, 0, 0));
  // The teardown unbinds only the fixture's background, so this local one is unbound before it
  // goes out of scope.
  custom.PaintBackgroundDestroy(window_);
}

}  // namespace
