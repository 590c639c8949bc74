/*
 * Shows a two-coloured 40 x 20 picture in a paint control of a real window and checks its pixels
 * and the count of stretched copies. The fixture opens the window, attaches the control and sets
 * the picture. Resize changes the frame and then grabs the widget to force a paint, since copies
 * are made only while painting.
 */
#include "llib/gui/bitmap_control.h"

#include <gtest/gtest.h>

#include <QImage>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kPane = 80;

// 40 x 20: red on the left half, blue on the right.
LGuiJPG HalvesPicture() {
  std::vector<uint8_t> bgra(40 * 20 * 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      // Rows are packed, so x = 20 in row 1 starts at byte (40 + 20) * 4 = 240; green is never
      // written and stays 0 from the vector.
      uint8_t* p = &bgra[(y * 40 + x) * 4];
      p[0] = x < 20 ? 0 : 255;
      p[2] = x < 20 ? 255 : 0;
      p[3] = 255;
    }
  LGuiJPG picture;
  picture.AssignAndRetain(
      platform::paint::Picture::FromPixels(bgra.data(), 40, 20, 40 * 4, platform::paint::PixelLayout::kBGRA));
  return picture;
}

class BitmapControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 200));
    window_.AddPaintControl(kPane, 10, 10, 40, 20);
    ASSERT_TRUE(control_.Init(window_, kPane));
    control_.SetBitmap(HalvesPicture());
  }
  void TearDown() override {
    control_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  QImage Pixels() { return window_.Widget(kPane)->grab().toImage(); }
  void Resize(int w, int h) {
    window_.FindControlHandle(kPane)->SetFrame({10, 10, w, h});
    ui::test::RunPendingEvents();
    Pixels();
  }

  qmtest::RecordingWindow window_;
  LBitmapControl control_;
};

TEST_F(BitmapControlTest, ThePicturesOwnSizeIsNeverStretched) {
  QImage image = Pixels();
  EXPECT_EQ(image.pixelColor(19, 10), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 0, 255));
  EXPECT_EQ(control_.stretchedCopies, 0);
}

TEST_F(BitmapControlTest, OneStretchedCopyPerSize) {
  Resize(80, 40);
  // The same size again must reuse the copy.
  Resize(80, 40);
  EXPECT_EQ(control_.stretchedCopies, 1);
  QImage image = Pixels();
  // At width 80 the colours meet at x = 40; 30 and 50 keep clear of that edge, where scaling may
  // blend them.
  EXPECT_EQ(image.pixelColor(30, 30), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(50, 30), QColor(0, 0, 255));
  EXPECT_EQ(control_.stretchedCopies, 1);
  Resize(60, 40);
  EXPECT_EQ(control_.stretchedCopies, 2);
  control_.SetBitmap(HalvesPicture());  // a new picture: stretched again
  Pixels();
  EXPECT_EQ(control_.stretchedCopies, 3);
}

}  // namespace
