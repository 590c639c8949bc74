#include "ui/clip_preview_title_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/paint_control.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/test_control_window.h"
#include "ui/clip_preview_panel.h"

namespace {

namespace ui = platform::ui;
constexpr int kPicture = 2002, kWidth = 200, kHeight = 60;

class Holder : public QMDockableEmbeddedWindowInterface {
public:
  // The bar's tip follows this flag, so a test can set it directly to get the other wording
  // without a click.
  bool IsDocked() const override { return docked; }
  void UnDock() override { said.push_back("undock"), docked = false; }
  void Dock() override { said.push_back("dock"), docked = true; }
  LWindow* GetOwnerWindow() const override { return nullptr; }
  bool docked = true;
  std::vector<std::string> said;
};

// The picture the bar lies over: black, then the bar as the pane's overlays paint it.
class Picture : public LPaintControlPrePaint {
public:
  explicit Picture(QMClipPreviewTitleBar& bar) : bar_(bar) {}
  void Prepaint(LPaintContext& ctx) override {
    // Black underneath makes the blend easy to predict: a translucent colour comes out as its own
    // value times its opacity.
    LPaintSurface::Clear(ctx, LGuiColorRef(0, 0, 0));
    LRectangle whole(0, 0, surfaceWidth, surfaceHeight);
    bar_.EvPaint(ctx, whole);
  }

private:
  QMClipPreviewTitleBar& bar_;
};

class TitleBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    pane_.SetInterface(&holder_);
    ASSERT_TRUE(window_.Open(300, 100));
    window_.AddPaintControl(kPicture, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(picture_.Init(window_, kPicture));
    bar_.Attach(window_, kPicture);
  }
  void TearDown() override {
    picture_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Lets the requested repaint run before grabbing. RGB32 pixels read back with full alpha, so
  // they can be compared directly with qRgb values.
  QImage Grab() {
    picture_.UpdateNow();
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    return window_.Widget(kPicture)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Steps the fade by hand, at most n times, and returns the alpha after each step. It stops as
  // soon as the timer is disarmed, so the list's length is the number of ticks the fade took.
  std::vector<int> Ticks(int n) {
    std::vector<int> levels;
    for (int i = 0; i < n && bar_.IsFading(); ++i) {
      bar_.tmntfTimer();
      levels.push_back(bar_.GetAlpha());
    }
    return levels;
  }

  Holder holder_;
  QMClipPreviewPanel pane_;
  QMClipPreviewTitleBar bar_{pane_};
  qmtest::RecordingWindow window_;
  Picture picture_{bar_};
};

TEST_F(TitleBarTest, FadesInInSevenTicksOutInThirteenAndTurnsRoundMidway) {
  bar_.Hide();
  EXPECT_FALSE(bar_.IsFading()) << "hiding a hidden bar arms nothing";
  bar_.Show();
  EXPECT_EQ(Ticks(20), (std::vector<int>{40, 80, 120, 160, 200, 240, 255}));
  EXPECT_FALSE(bar_.IsFading());
  bar_.Hide();
  // Fading out goes down by 20 a tick, so 255 needs twelve full steps to reach 15 and a thirteenth
  // that stops at 0.
  EXPECT_EQ(Ticks(20).size(), 13u);
  EXPECT_EQ(bar_.GetAlpha(), 0);

  bar_.Show();
  EXPECT_EQ(Ticks(2), (std::vector<int>{40, 80}));
  bar_.Hide();
  // Hiding at 80 carries on from there in the slower steps of 20, with no jump to full alpha
  // first.
  EXPECT_EQ(Ticks(20), (std::vector<int>{60, 40, 20, 0}));
  EXPECT_FALSE(bar_.IsFading());

  bar_.ShowNow();
  EXPECT_EQ(bar_.GetAlpha(), 255);
  EXPECT_FALSE(bar_.IsFading());
  bar_.HideNow();
  EXPECT_EQ(bar_.GetAlpha(), 0);
}

TEST_F(TitleBarTest, OnlyAPressAndReleaseOnTheButtonOfAShownBarDocksOrUndocks) {
  // In a 200 wide control the button covers x 178 to 197 and y 2 to 21, so (188, 10) is inside it.
  const int bx = kWidth - 12, by = 10;
  EXPECT_FALSE(bar_.EvLButtonDown(bx, by)) << "a hidden bar leaves the press to the pane";
  bar_.ShowNow();
  EXPECT_FALSE(bar_.EvLButtonDown(20, by)) << "off the button";
  EXPECT_FALSE(bar_.EvLButtonUp(20, by));
  EXPECT_TRUE(bar_.EvLButtonDown(bx, by));
  // The release at x 148 is still taken because the press began on the button, but it must not
  // reach the holder.
  EXPECT_TRUE(bar_.EvLButtonUp(bx - 40, by)) << "released elsewhere: taken, but nothing done";
  EXPECT_TRUE(holder_.said.empty());

  EXPECT_TRUE(bar_.EvLButtonDown(bx, by));
  EXPECT_TRUE(bar_.EvLButtonUp(bx, by));
  EXPECT_TRUE(bar_.EvLButtonDown(bx, by));
  EXPECT_TRUE(bar_.EvLButtonUp(bx, by));
  EXPECT_EQ(holder_.said, (std::vector<std::string>{"undock", "dock"}));
  EXPECT_FALSE(bar_.IsPressed());
}

TEST_F(TitleBarTest, HoveringTheButtonTipsWhatItWillDo) {
  EXPECT_FALSE(bar_.EvMouseMove(kWidth - 12, 10)) << "no hover while hidden";
  bar_.ShowNow();
  EXPECT_TRUE(bar_.EvMouseMove(kWidth - 12, 10));
  EXPECT_STREQ(bar_.GetLastText(), "UnDock the preview into an independent window");
  EXPECT_FALSE(bar_.EvMouseMove(30, 10));
  EXPECT_STREQ(bar_.GetLastText(), "") << "leaving the button forgets the tip";
  holder_.docked = false;
  // (197, 21) is the last pixel inside the button, as the rectangle's right and bottom edges at
  // 198 and 22 lie outside it.
  EXPECT_TRUE(bar_.EvMouseMove(kWidth - 3, 21)) << "the button's last pixels";
  EXPECT_STREQ(bar_.GetLastText(), "Dock this window back into the main window");
  bar_.EvMouseOut();
  EXPECT_FALSE(bar_.IsHovered());
  EXPECT_FALSE(bar_.EvMouseMove(kWidth - 1, 10));
}

TEST_F(TitleBarTest, PaintsATranslucentBandWithTheHoveredButtonAndNothingWhenHidden) {
  bar_.SetBackground(LGuiColorRef(0x7C, 0x89, 0xC1));
  bar_.SetText("Clip Preview: pattern");
  QImage shot = Grab();
  EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 0, 0)) << "hidden: the picture shows";

  bar_.ShowNow();
  bar_.EvMouseMove(kWidth - 12, 10);
  shot = Grab();
  const QRgb band = shot.pixel(2, 24);
  // The band is 180/255 opaque at full alpha, so over black the red 124 comes out near 87; the
  // tolerance of 2 covers rounding.
  EXPECT_NEAR(qRed(band), 0x7C * 180 / 255, 2);
  EXPECT_NEAR(qGreen(band), 0x89 * 180 / 255, 2);
  EXPECT_NEAR(qBlue(band), 0xC1 * 180 / 255, 2);
  EXPECT_EQ(shot.pixel(2, 26), qRgb(0, 0, 0)) << "26 high";
  EXPECT_EQ(shot.pixel(kWidth - 21, 3), qRgb(0xE1, 0xEF, 0xFB)) << "the hovered button";
  EXPECT_EQ(shot.pixel(kWidth - 22, 10), qRgb(0x97, 0xCF, 0xFD)) << "its frame";
  int light = 0;  // the title's light text in the middle of the band
  // The band's own green is about 97, so a pixel above 150 has to come from the text.
  for (int x = 40; x < 150; ++x)
    for (int y = 6; y < 20; ++y) light += qGreen(shot.pixel(x, y)) > 150;
  EXPECT_GT(light, 20);

  bar_.Hide();
  // The limit of 20 exceeds the 13 ticks a full fade out needs, and keeps a fade that fails to end
  // from looping forever.
  for (int i = 0; i < 20 && bar_.IsFading(); ++i) bar_.tmntfTimer();
  EXPECT_EQ(Grab().pixel(2, 24), qRgb(0, 0, 0));
}

}  // namespace
