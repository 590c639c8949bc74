/*
 * Drives LMacBubbleTip over a test window: its size, its place beside a control or at a screen
 * point, the texts kept between showings, the ways it goes and the cases where it does not appear.
 * The fixture puts the window's content at a chosen screen point with one control in it, then
 * shows the tip for that control and hands back its frame. PlaceControl has to run before
 * ShowAtTarget, which looks the control up by kTarget. Expected positions are worked out in screen
 * coordinates and compared with GetBounds().
 */
#include "llib/gui/mac_bubble_tip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/input_state.h"
#include "platform/ui/screen.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr int kTarget = 800;

class BubbleTipTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Expected edges are taken from the monitor the window stands on, so the tests do not assume
    // an origin of 0,0 or a screen size.
    screen_ = ui::GetScreenBoundsForFrame(window_.GetWindowRef()->GetStructureBounds());
  }
  void TearDown() override {
    // The tip goes before the base fixture takes the window down, and without a fade, so that no
    // fading window is carried past the test.
    bubble_.Hide(false);
    ControlTest::TearDown();
  }
  // The window's content at the screen point, holding a control of the kind.
  ui::Rect PlaceControl(int windowX, int windowY, int x, int y, int width, int height,
                        uint32_t kind = platform::ui::kViewKindUserPane) {
    // The content is 320 high; the test at the screen's bottom subtracts the same 320 to put the
    // content's lower edge on the screen's edge.
    window_.GetWindowRef()->SetContentBounds({windowX, windowY, 400, 320});
    window_._CreateControl(kind, kTarget, x, y, width, height);
    // The move and the new control pass through the event loop before the control's position is
    // read back.
    ui::test::RunPendingEvents();
    int sx = 0, sy = 0;
    window_.GetControlAbsoluteScreenPositionPixels(kTarget, sx, sy);
    // Screen position with the size asked for, so a test can set it directly against the tip's
    // frame.
    return {sx, sy, width, height};
  }
  ui::Rect ShowAtTarget(const char* title, const char* body) {
    bubble_.Show(window_, window_.FindControlHandle(kTarget), title, body);
    return bubble_.GetBounds();
  }

  LMacBubbleTip bubble_;
  ui::Rect screen_;
};

TEST_F(BubbleTipTest, SizeFollowsTheTexts) {
  PlaceControl(200, 100, 200, 100, 40, 20);
  ui::Rect body = ShowAtTarget(nullptr, "Drop clips here");
  EXPECT_GT(bubble_.bodyWidth, 0);
  // The frame adds 16 across and 8 down to the measured text: a body of 90 by 14 gives a tip of
  // 106 by 22.
  EXPECT_EQ(body.width, bubble_.bodyWidth + 16);
  EXPECT_EQ(body.height, bubble_.bodyHeight + 8);

  ui::Rect titled = ShowAtTarget("Sequence", "Drop clips here");
  EXPECT_GT(bubble_.titleHeight, 0);
  // A title line costs its own height and 4 more than the untitled margin of 8. The width follows
  // the wider text, not the sum: a title of 60 over a body of 90 still gives 106.
  EXPECT_EQ(titled.height, bubble_.titleHeight + bubble_.bodyHeight + 12);
  EXPECT_EQ(titled.width, std::max(bubble_.titleWidth, bubble_.bodyWidth) + 16);
}

TEST_F(BubbleTipTest, PlacedBesideTheControl) {
  ui::Rect control = PlaceControl(200, 100, 200, 100, 40, 20);
  ui::Rect tip = ShowAtTarget(nullptr, "Left of it");
  // The tip's right edge touches the control's left edge, with no gap. Down the screen it is
  // centred, and may start above the control: 20 against a tip of 22 gives (20 - 22) / 2 = -1.
  EXPECT_EQ(tip.x + tip.width, control.x);
  EXPECT_EQ(tip.y, control.y + (control.height - tip.height) / 2);
}

TEST_F(BubbleTipTest, RightOfAControlAtTheScreensLeftEdge) {
  // Content at the screen's left edge and a control at x 0 leave no room on the left, which forces
  // the other side.
  ui::Rect control = PlaceControl(screen_.x, 100, 0, 100, 40, 20);
  ui::Rect tip = ShowAtTarget(nullptr, "Right of it");
  EXPECT_EQ(tip.x, control.x + control.width);
}

TEST_F(BubbleTipTest, MovedUpAtTheScreensBottom) {
  int bottom = screen_.y + screen_.height;
  // The control ends exactly on the screen's bottom (310 + 10 = 320), so a tip taller than it and
  // centred on it would run off; the title and two lines make it that tall.
  ui::Rect control = PlaceControl(200, bottom - 320, 200, 310, 40, 10);
  ui::Rect tip = ShowAtTarget("Near the bottom", "A body of a few words\nand a second line");
  ASSERT_GT(tip.height, 0);
  EXPECT_EQ(tip.y + tip.height, bottom);
  EXPECT_EQ(tip.x, control.x + control.width);  // the left did not fit
}

TEST_F(BubbleTipTest, CentredOverALargerList) {
  // The same call with a data browser of 360 by 200: here the kind and size of the control decide
  // that the tip lies over it.
  ui::Rect list = PlaceControl(100, 100, 20, 20, 360, 200, kLKindDataBrowser);
  ui::Rect tip = ShowAtTarget(nullptr, "No clips");
  EXPECT_EQ(tip.x, list.x + (list.width - tip.width) / 2);
}

TEST_F(BubbleTipTest, KeptOnTheMonitorAtAPoint) {
  // A point outside the top left corner is pulled in on both axes.
  bubble_.Show(window_, screen_.x - 50, screen_.y - 40, nullptr, "Corner");
  EXPECT_EQ(bubble_.GetBounds().x, screen_.x);
  EXPECT_EQ(bubble_.GetBounds().y, screen_.y);
  // At the opposite corner the tip has to move back by its whole width and height, so its far
  // edges are the ones compared.
  bubble_.Show(window_, screen_.x + screen_.width, screen_.y + screen_.height, nullptr, "Corner");
  ui::Rect tip = bubble_.GetBounds();
  EXPECT_EQ(tip.x + tip.width, screen_.x + screen_.width);
  EXPECT_EQ(tip.y + tip.height, screen_.y + screen_.height);
}

TEST_F(BubbleTipTest, MovedWithItsTextsAndANewBodyForTheNextShowing) {
  bubble_.Show(window_, screen_.x + 100, screen_.y + 100, "Title", "Body");
  bubble_.SetText("Changed");
  // Move shows the tip anew with the stored texts, which is how the changed body comes in while
  // the title stays.
  bubble_.Move(window_, screen_.x + 150, screen_.y + 120);
  EXPECT_EQ(bubble_.GetBounds().x, screen_.x + 150);
  EXPECT_EQ(bubble_.GetBounds().y, screen_.y + 120);
  EXPECT_STREQ(bubble_.GetTitle(), "Title");
  EXPECT_STREQ(bubble_.GetBody(), "Changed");
  std::string longer(400, 'x');
  bubble_.SetText(longer.c_str());
  // 400 bytes are cut to 259, which leaves the last byte of the 260-byte buffer for the
  // terminating zero.
  EXPECT_EQ(std::string(bubble_.GetBody()).size(), 259u);
}

TEST_F(BubbleTipTest, GoesAfterItsTimeWithAFadeAndAtOnceOnAClick) {
  PlaceControl(200, 100, 200, 100, 40, 20);
  ShowAtTarget(nullptr, "Fades");
  // The pointer is taken before the hide, since the bubble reports itself as not shown at once
  // while the window lives on until its fade ends.
  ui::Window* fading = bubble_.GetHelpWindow();
  bubble_.tmntfTimer();  // what the 10 s timer does
  EXPECT_FALSE(bubble_.IsShown());
  EXPECT_TRUE(ui::Window::IsValid(fading));
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return !ui::Window::IsValid(fading); }, 5000));

  window_.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  // A disabled window gets no tip, so its state is checked before the second showing; otherwise a
  // missing tip could be blamed on the click.
  EXPECT_TRUE(window_.IsWindowEnabled());
  ShowAtTarget(nullptr, "Clicked");
  ui::Window* clicked = bubble_.GetHelpWindow();
  ASSERT_NE(clicked, nullptr);
  QWidget* widget = ui::NativeWidget(clicked);
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
  // No event loop runs between the press and this check: a click destroys the window directly,
  // unlike the timer.
  EXPECT_FALSE(ui::Window::IsValid(clicked));
  EXPECT_FALSE(bubble_.IsShown());
  // The button comes up over the window under the tip: the program holds no button down after.
  qmtest::SendMouse(ui::NativeWidget(window_.GetWindowRef()), QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton,
                    Qt::NoButton);
  EXPECT_EQ(ui::GetCurrentMouseButtons(), 0u);
}

TEST_F(BubbleTipTest, NothingUnderAPopupMenuOrInADisabledWindow) {
  PlaceControl(200, 100, 200, 100, 40, 20);
  // The flag is static and so shared by all windows; it is put back right after the call to keep
  // it from later tests.
  LWindow::bIsUsingPopupMenu = true;
  ShowAtTarget(nullptr, "Menu open");
  LWindow::bIsUsingPopupMenu = false;
  EXPECT_FALSE(bubble_.IsShown());
  window_.EnableWindow(false);
  ShowAtTarget(nullptr, "Disabled");
  // Enabled again before the check, which also shows that a tip refused earlier does not turn up
  // afterwards.
  window_.EnableWindow(true);
  EXPECT_FALSE(bubble_.IsShown());
}

TEST_F(BubbleTipTest, ScreenshotOfATitledTip) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  PlaceControl(200, 100, 200, 100, 40, 20);
  ui::Rect tip = ShowAtTarget("Audio track", "Drag a clip here to add its sound");
  fs::path artifact = fs::path(qmtest::ArtifactsFolder()) / "bubble_tip.png";
  ASSERT_TRUE(bubble_.GetHelpWindow()->SaveImage(artifact.string()));
  // The tool prints the image's width and height with a space between, and the saved picture must
  // match the tip's frame pixel for pixel.
  qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", artifact.string()});
  EXPECT_EQ(size.out, std::to_string(tip.width) + " " + std::to_string(tip.height));
}

}  // namespace
