/*
 * Builds small view trees in a window and checks what LWindow answers about them by id: lookup
 * order, ids that are never found, geometry, ranges and text. The fixture opens a fresh 600 by 400
 * window for each test, and Add places views in it and gives them the ids that the lookups read.
 * Frames are relative to the superview, so the expected positions are sums of the frames along the
 * way up to the root. Views are mostly changed through the window's methods and then read back
 * directly, or the other way round.
 */
#include <gtest/gtest.h>

#include "llib/gui/window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

class WindowControlsTest : public testing::Test {
protected:
  void SetUp() override {
    // The application must exist before a window can be created.
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
  }
  void TearDown() override {
    window_.DestroyCommon();
    // Lets work still queued by closing the window run now, so it cannot reach into the next test.
    ui::test::RunPendingEvents();
  }

  // A null view from Create would pass through _SetControlID without a change.
  View* Add(View* parent, uint32_t kind, int id, const Rect& frame) {
    View* view = View::Create(parent, kind, frame);
    LWindow::_SetControlID(view, id);
    return view;
  }
  View* Root() { return window_.GetRootControl(); }

  LWindow window_;
};

TEST_F(WindowControlsTest, ADirectChildWinsOverADeeperControlWithTheSameId) {
  View* group = Add(Root(), ui::kViewKindUserPane, 10, {0, 0, 300, 300});
  View* deep = Add(group, ui::kViewKindPushButton, 11, {5, 5, 50, 20});
  View* near = Add(Root(), ui::kViewKindPushButton, 11, {400, 5, 50, 20});
  EXPECT_EQ(window_.FindControlHandle(11), near);
  near->Dispose();
  // With the direct child gone, the same search goes on into the group.
  EXPECT_EQ(window_.FindControlHandle(11), deep);
  EXPECT_EQ(deep->GetCommandID(), 11u);
}

// Ids -1 and 1 are really set here, so the null answers come from the lookup's own rules, not from
// absent views.
TEST_F(WindowControlsTest, IdsMinusOneAndOneAndEmbeddedWindowsAreNeverFound) {
  Add(Root(), ui::kViewKindPushButton, -1, {0, 0, 10, 10});
  Add(Root(), ui::kViewKindPushButton, 1, {0, 0, 10, 10});
  EXPECT_EQ(window_.FindControlHandle(-1), nullptr);
  EXPECT_EQ(window_.FindControlHandle(1), nullptr);
  LWindow panel;
  ASSERT_TRUE(panel.CreateEmbeddedWindow(window_, 30));
  Add(panel.GetRootControl(), ui::kViewKindPushButton, 31, {0, 0, 10, 10});
  // The host finds the panel by its id 30 but not the button inside it; only the panel's own
  // lookup does.
  EXPECT_NE(window_.FindControlHandle(30), nullptr);
  EXPECT_EQ(window_.FindControlHandle(31), nullptr);
  EXPECT_NE(panel.FindControlHandle(31), nullptr);
  EXPECT_FALSE(window_.IsControlValid(31));
}

TEST_F(WindowControlsTest, EditControlsAreInsetAndKeepTheirHeight) {
  Add(Root(), ui::kViewKindEditText, 40, {0, 0, 10, 10});
  // x is 10 + 3, width is 100 - 6, and the height of 30 gives way to 18.
  window_.MoveControlPixels(40, 10, 10, 100, 30);
  int x, y, width, height;
  window_.GetControlPixels(40, x, y, width, height);
  EXPECT_EQ((Rect{x, y, width, height}), (Rect{13, 10, 94, 18}));
  // An edit beside its arrows (id - 1) moves with the arrows only.
  Add(Root(), FourCharCode("larr"), 41, {0, 0, 10, 10});
  Add(Root(), ui::kViewKindEditText, 42, {1, 2, 3, 4});
  // Control 41 is found as the arrows of 42, so the move returns early and the frame keeps its
  // first values.
  window_.MoveControlPixels(42, 10, 10, 100, 30);
  EXPECT_EQ(window_.FindControlHandle(42)->GetFrame(), (Rect{1, 2, 3, 4}));
}

TEST_F(WindowControlsTest, GeometryIsMeasuredFromTheRootAndMissingIdsAnswerZero) {
  View* group = Add(Root(), ui::kViewKindUserPane, 50, {20, 30, 200, 100});
  View* button = Add(group, ui::kViewKindPushButton, 51, {5, 6, 70, 25});
  int x, y;
  window_._GetControlPositionPixels(button, x, y);
  // 20 + 5 across and 30 + 6 down; the root adds nothing.
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 36);
  window_._GetControlPositionPixels(Root(), x, y);
  EXPECT_EQ(x + y, 0);
  RECT rect;
  window_.GetControlRectPixels(51, rect);
  EXPECT_EQ(rect.left, 25);
  // 36 + 25, the top plus the height.
  EXPECT_EQ(rect.bottom, 61);
  // Starting from -1 shows that a missing id really writes zeros.
  int width = -1, height = -1;
  window_.GetControlSize(99, width, height);
  EXPECT_EQ(width + height, 0);
  EXPECT_EQ(window_.GetControlWidthPixels(99), 0);
  window_.SetControlSize(51, 90, 40);
  EXPECT_EQ(button->GetFrame(), (Rect{5, 6, 90, 40}));

  // On the screen: the window's content origin plus the position.
  window_.ShowWindow(true);
  window_.GetControlAbsoluteScreenPositionPixels(51, x, y);
  Rect content = window_.GetWindowRef()->GetContentBounds();
  EXPECT_EQ(x, content.x + 25);
  EXPECT_EQ(y, content.y + 36);
  // Converting the screen position back must give the position the test started from.
  LPoint point{x, y};
  window_.ScreenToClient(window_.GetWindowRef(), &point);
  EXPECT_EQ(point.x, 25);
  EXPECT_EQ(point.y, 36);
}

TEST_F(WindowControlsTest, RangesEnableAndShowEveryIdAndTextReadsAsANumber) {
  for (int id = 60; id <= 62; ++id)
    Add(Root(), ui::kViewKindStaticText, id, {0, id, 50, 10});
  window_.EnableControlRange(60, 62, false);
  // Hiding stops at 61, so 62 shows that the range does not run over its end.
  window_.HideControlRange(60, 61, true);
  EXPECT_FALSE(window_.FindControlHandle(61)->IsEnabled());
  EXPECT_FALSE(window_.FindControlHandle(61)->IsVisible());
  EXPECT_TRUE(window_.FindControlHandle(62)->IsVisible());
  window_.FindControlHandle(62)->SetTitle("  -25 frames");
  EXPECT_EQ(window_.GetInt(62), -25);
  EXPECT_EQ(window_.GetInt(99), 0);
  window_.RemoveControl(62);
  // Kind 0 stands for no control, so the removal shows here.
  EXPECT_EQ(window_.GetControlKind(62), 0u);
  EXPECT_EQ(window_.GetControlKind(60), ui::kViewKindStaticText);
}

}  // namespace
