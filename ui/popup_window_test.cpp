/*
 * Opens pop-ups over a recording parent window and checks where they land, how they close and what
 * they give back. The fixture keeps one parent, one counting pop-up and a tally of its closed
 * hook; a test opens the pop-up, closes it in some way, then compares the counters and the
 * commands the parent received. Close commands are posted, so the event queue has to run before a
 * reply can be counted. Menus, floating panels and the modal stack belong to the application, so a
 * test that changes them has to put them back for the next one.
 */
#include "ui/popup_window.h"

#include <gtest/gtest.h>

#include <QCursor>

#include <string>

#include "llib/gui/embedded_window.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/window.h"

namespace {

namespace ui = platform::ui;

// LPopupWindow::EvKeyDown compares the top byte of a key, so these values carry nothing below it.
// kDown matches none of the closing keys and therefore falls through to EvPopupKey.
constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000, kDown = 0x7D000000;
// Has to be above 0: DestroyDialog posts no command of 0 or less.
constexpr int kReply = 2563;
constexpr int kWidth = 120, kHeight = 80;

// Counts the virtual calls LPopupWindow makes during its life, so a test can tell a call made
// twice from one made once.
class CountingPopup : public LPopupWindow {
public:
  CountingPopup() : LPopupWindow(kWidth, kHeight) {}
  int applied = 0;
  int keys = 0;
  int destroyed = 0;
  std::vector<std::pair<int, int>> layouts;

  // Counts the call that comes through the dialog's own close. LPopupWindow::Close afterwards
  // calls its base version by qualified name, which bypasses this counter and returns at once
  // because open_ is already false.
  void DestroyDialog() override {
    ++destroyed;
    LPopupWindow::DestroyDialog();
  }
  void LayoutControls(int width, int height) override { layouts.push_back({width, height}); }

protected:
  void EvPopupApply() override { ++applied; }
  // Returning true marks the key as taken.
  bool EvPopupKey(LKey) override {
    ++keys;
    return true;
  }
};

// The pop-up is declared after the parent and so is destroyed before it: a pop-up that is still
// open reads its parent pointer while it closes.
class PopupWindowTest : public testing::Test {
protected:
  PopupWindowTest() {
    ui::test::EnsureGuiApplication();
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed open
    // is reported here and the test body still runs.
    EXPECT_TRUE(parent.Open(600, 400));
    popup.SetClosedHook([this] { ++closed; });
  }
  ~PopupWindowTest() override {
    // Closed while the parent is still valid, so that the focus and the parent's controls can be
    // handed back. The events run last, to drain what closing posted before the members go.
    if (popup.IsPopupOpen())
      popup.Close(kLCommandCancel);
    parent.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Runs the queue first, since the reply is posted and not sent. The recorded commands are not
  // cleared here, so a test that counts more than once clears them itself.
  int Replies() {
    ui::test::RunPendingEvents();
    int count = 0;
    for (int command : parent.commands)
      count += command == kReply ? 1 : 0;
    return count;
  }
  ui::Rect Content() { return parent.GetWindowRef()->GetContentBounds(); }
  // Where the pop-up is, relative to the parent's content.
  std::string Placed() {
    // Both rectangles are in screen coordinates; their difference does not depend on where the
    // parent stands on the screen.
    const ui::Rect at = popup.GetWindowRef()->GetContentBounds(), content = Content();
    return std::to_string(at.x - content.x) + "," + std::to_string(at.y - content.y) + " " +
           std::to_string(at.width) + "x" + std::to_string(at.height);
  }

  qmtest::RecordingWindow parent;
  CountingPopup popup;
  int closed = 0;
};

// The parent's client area is 600 x 400, the pop-up 120 x 80.
TEST_F(PopupWindowTest, KeepInsideFlipsTheCornerWhereThePopupWouldLeaveTheParent) {
  struct Case {
    int x, y;
    WindowCorner corner;
    bool keepInside;
    const char* placed;
  };
  // The placements follow from KeepInside's order. For (550, 350) from the top left, 550 + 120 =
  // 670 >= 600 flips to the top right, then 350 + 80 = 430 >= 400 flips to the bottom right,
  // giving 550 - 120 = 430 and 350 - 80 = 270. Touching the edge counts as leaving: 480 + 120 =
  // 600 flips too.
  const Case cases[] = {
      {40, 30, kWindowCornerTopLeft, true, "40,30 120x80"},
      {40, 130, kWindowCornerTopRight, true, "40,130 120x80"},       // x - w < 0
      {40, 200, kWindowCornerBottomRight, true, "40,120 120x80"},    // x - w < 0
      {550, 30, kWindowCornerTopLeft, true, "430,30 120x80"},        // x + w >= W
      {480, 200, kWindowCornerBottomLeft, true, "360,120 120x80"},   // x + w = W
      {300, 30, kWindowCornerBottomLeft, true, "300,30 120x80"},     // y - h < 0
      {300, 30, kWindowCornerBottomRight, true, "180,30 120x80"},    // y - h < 0
      {300, 350, kWindowCornerTopLeft, true, "300,270 120x80"},      // y + h >= H
      {300, 350, kWindowCornerTopRight, true, "180,270 120x80"},     // y + h >= H
      {550, 350, kWindowCornerTopLeft, true, "430,270 120x80"},      // the parent's bottom-right corner
      {550, 350, kWindowCornerTopLeft, false, "550,350 120x80"},     // left as asked
      {40, 30, kWindowCornerBottomRight, false, "-80,-50 120x80"},
  };
  const ui::Rect content = Content();
  for (const Case& c : cases) {
    ASSERT_TRUE(popup.PopupOpenScreenCoords(parent, kReply, content.x + c.x, content.y + c.y, c.corner, c.keepInside))
        << c.placed;
    EXPECT_EQ(Placed(), c.placed) << c.x << "," << c.y << " corner " << c.corner;
    // An open pop-up refuses to open again, so each case has to close it before the next.
    popup.PopupClose(false);
  }
  // Wider than the parent: the second flip undoes the first, and it ends right-anchored.
  popup.SetPopupSize(700, 80);
  // 300 - 700 < 0 turns top right into top left, then 300 + 700 >= 600 turns it back, so the left
  // edge is 300 - 700 = -400.
  ASSERT_TRUE(popup.PopupOpenScreenCoords(parent, kReply, content.x + 300, content.y + 30, kWindowCornerTopRight, true));
  EXPECT_EQ(Placed(), "-400,30 700x80");
  popup.PopupClose(false);
}

TEST_F(PopupWindowTest, TheClientMouseAndScreenFormsLandOnTheSameRectangle) {
  const ui::Rect content = Content();
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 70, 90, true));
  EXPECT_EQ(Placed(), "70,90 120x80");
  EXPECT_FALSE(popup.PopupOpen(parent, kReply, 70, 90, true)) << "open already";
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  popup.PopupClose(false);
  ASSERT_TRUE(popup.PopupOpenScreenCoords(parent, kReply, content.x + 70, content.y + 90, kWindowCornerTopLeft, true));
  EXPECT_EQ(Placed(), "70,90 120x80");
  popup.PopupClose(false);
  // The mouse form reads the pointer's screen position, so the pointer is put on the point the
  // other two forms used.
  QCursor::setPos(content.x + 70, content.y + 90);
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, kWindowCornerTopLeft, true));
  EXPECT_EQ(Placed(), "70,90 120x80");
  popup.PopupClose(false);
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
}

TEST_F(PopupWindowTest, ItIsAFramelessWindowOwnedByItsParentSizedByItsOwnCalls) {
  // At 8 pixels a unit, 20 x 12 units become 160 x 96 pixels.
  popup.SetPopupSizeCharacterUnits(20, 12);
  EXPECT_TRUE(popup.layouts.empty()) << "a closed pop-up only stores its size";
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  EXPECT_EQ(Placed(), "10,10 160x96");
  EXPECT_EQ(popup.GetWindowRef()->GetOwner(), parent.GetWindowRef());
  EXPECT_NE(popup.GetWindowRef()->GetAttributes() & ui::kWindowNoTitleBarAttribute, 0u);
  // Exactly one entry: opening lays the controls out once, after the window has its final bounds.
  EXPECT_EQ(popup.layouts, (std::vector<std::pair<int, int>>{{160, 96}}));
  // Open, the controls are laid out again in the new size; the window keeps its own.
  popup.SetPopupSize(200, 50);
  EXPECT_EQ(popup.layouts.back(), (std::pair<int, int>{200, 50}));
  EXPECT_EQ(Placed(), "10,10 160x96");
  popup.PopupClose(false);
}

TEST_F(PopupWindowTest, EachWayOfClosingDestroysOnceAndOnlyTheCommandedOnesReply) {
  qmtest::RecordingWindow other;
  ASSERT_TRUE(other.Open(200, 100));
  struct Case {
    const char* how;
    int applied, replies;
  };
  // Applied and replies differ where the close skips PopupClose. Close called directly, or the
  // focus leaving, never reaches EvPopupApply but keeps the stored command, so the parent still
  // hears of it (0, 1). PopupClose(false) drops the command first (0, 0). With command 0, Return
  // applies the choice but there is nothing to post (1, 0).
  const Case cases[] = {{"escape", 0, 0},           {"return", 1, 1},          {"close apply", 1, 1},
                        {"close", 0, 0},            {"key route escape", 0, 0}, {"key route return", 1, 1},
                        {"cancel command", 0, 1},   {"focus elsewhere", 0, 1}, {"no command", 1, 0}};
  for (const Case& c : cases) {
    const std::string how = c.how;
    // Replies counts everything recorded so far, so the previous case's reply has to go first.
    // WasApplied needs no reset, as opening clears it.
    parent.commands.clear();
    popup.applied = popup.destroyed = closed = 0;
    ASSERT_TRUE(popup.PopupOpen(parent, how == "no command" ? 0 : kReply, 10, 10, true)) << c.how;
    // The pop-up must hold the focus before another window can take it away.
    popup.GetWindowRef()->Select();
    ui::test::RunPendingEvents();
    EXPECT_TRUE(LMainMenu::AreMenusDisabled()) << c.how;
    if (how == "escape") popup.EvKeyDown(kEscape);
    if (how == "return" || how == "no command") popup.EvKeyDown(kReturn);
    if (how == "close apply") popup.PopupClose(true);
    if (how == "close") popup.PopupClose(false);
    if (how == "key route escape") popup.GetKeyPopup().EvKeyDown(kEscape);
    if (how == "key route return") popup.GetKeyPopup().ClosePopup(true);
    if (how == "cancel command") popup.Close(kLCommandCancel);
    if (how == "focus elsewhere") {
      other.GetWindowRef()->Select();
      ui::test::RunPendingEvents();
    }
    EXPECT_FALSE(popup.IsPopupOpen()) << c.how;
    EXPECT_FALSE(popup.GetKeyPopup().IsValid()) << c.how;
    // A second close of a pop-up that is gone changes nothing.
    popup.PopupClose(true);
    // With the pop-up gone, PopupClose(true) skips EvPopupApply and leaves applied_ as it was.
    // Close finds open_ false, so neither the hook nor the command goes out again.
    popup.Close(kLCommandCancel);
    EXPECT_EQ(popup.destroyed, 1) << c.how;
    EXPECT_EQ(popup.applied, c.applied) << c.how;
    EXPECT_EQ(popup.WasApplied(), c.applied == 1) << c.how;
    EXPECT_EQ(Replies(), c.replies) << c.how;
    EXPECT_EQ(closed, 1) << c.how;
    EXPECT_FALSE(LMainMenu::AreMenusDisabled()) << c.how;
  }
  other.DestroyCommon();
}

// A window opened from the pop-up (its colour picker, say) takes the focus without closing it.
TEST_F(PopupWindowTest, TheFocusGoingToAWindowOfItsOwnKeepsItOpen) {
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  LWindow child;
  ASSERT_TRUE(child.CreateResizableModelessWindow(200, 100));
  // Makes the pop-up the child's parent, which is what sets this window apart from the unrelated
  // one that closes the pop-up in the other tests.
  child.SetParentHandle(popup.GetWindowRef());
  child.ShowWindow(true);
  child.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_TRUE(child.GetWindowRef()->IsActive());
  EXPECT_TRUE(popup.IsPopupOpen());
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  child.DestroyCommon();
  popup.PopupClose(true);
  EXPECT_EQ(Replies(), 1);
}

// A pop-up closed while it has the focus hands it back to its parent, as a menu does: the
// parent's next click is not spent on activating it (without a window manager nobody else
// gives it back). One closed by the focus going elsewhere takes nothing back.
TEST_F(PopupWindowTest, ClosedWhileActiveItGivesTheFocusBackToItsParent) {
  parent.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  ASSERT_TRUE(parent.GetWindowRef()->IsActive());
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  ASSERT_TRUE(popup.GetWindowRef()->IsActive());
  popup.EvKeyDown(kEscape);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(parent.GetWindowRef()->IsActive());

  qmtest::RecordingWindow other;
  ASSERT_TRUE(other.Open(200, 100));
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  // By the time the pop-up closes the focus is on a window that is neither the pop-up nor its
  // parent, so GiveFocusBack returns without touching it.
  other.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(popup.IsPopupOpen()) << "the focus went elsewhere";
  EXPECT_TRUE(other.GetWindowRef()->IsActive());
  other.DestroyCommon();
}

// Over a modal window the front modal window gets the focus back; over a panel, its host.
TEST_F(PopupWindowTest, TheFocusGoesBackToTheFrontModalWindowOrToAPanelsHost) {
  qmtest::RecordingWindow front;
  ASSERT_TRUE(front.Open(300, 200));
  // The parent goes on the stack first and front on top of it. The pop-up's parent is thus a modal
  // window but not the foremost one, and the focus must go to front.
  LApplication::PushModalWindow(parent.GetWindowRef());
  LApplication::PushModalWindow(front.GetWindowRef());
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  popup.PopupClose(true);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(front.GetWindowRef()->IsActive());
  LApplication::PopModalWindow();
  LApplication::PopModalWindow();
  front.DestroyCommon();

  class Panel : public LEmbeddedWindow {
    void LayoutControls(int, int, int, int) override {}
  } panel;
  ASSERT_TRUE(panel.Init(parent));
  panel.MovePixels(100, 50, 300, 200);
  // The first half closed with the choice and left a reply in the parent's list, which would spoil
  // the count of 0 below.
  parent.commands.clear();
  ASSERT_TRUE(popup.PopupOpen(panel, kReply, 20, 30, true));
  // The panel starts at (100, 50) in the parent, so (20, 30) in the panel is (120, 80) there.
  EXPECT_EQ(Placed(), "120,80 120x80") << "placed in the panel's client area";
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  popup.PopupClose(true);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(parent.GetWindowRef()->IsActive());
  EXPECT_EQ(Replies(), 0) << "the panel got it";
  panel.Destroy();
}

// Floating panels stay plain windows until the last of two nested pop-ups has closed.
TEST_F(PopupWindowTest, NestedPopupsGiveTheFloatingPanelsBackOnlyWhenTheLastCloses) {
  qmtest::RecordingWindow panel;
  ASSERT_TRUE(panel.Open(200, 150));
  panel.SetFloating(true);
  LApplication::AddFloatingWindow(panel.GetWindowRef());
  ASSERT_TRUE(panel.IsWindowFloating());
  CountingPopup inner;
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  popup.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(panel.IsWindowFloating());
  // The outer pop-up is the parent here, so the focus moving to the inner one must not close it.
  ASSERT_TRUE(inner.PopupOpen(popup, 0, 5, 5, false));
  inner.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_TRUE(popup.IsPopupOpen()) << "the inner pop-up was opened from it";
  inner.PopupClose(false);
  // Each opening makes the panels plain and each close resets them once; the outer pop-up's share
  // is still outstanding here, and so is its hold on the menus.
  EXPECT_FALSE(panel.IsWindowFloating());
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  popup.PopupClose(false);
  EXPECT_TRUE(panel.IsWindowFloating());
  EXPECT_EQ(LApplication::iRefCount, 0);
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  LApplication::RemoveFloatingWindow(panel.GetWindowRef());
  panel.DestroyCommon();
}

TEST_F(PopupWindowTest, OtherKeysGoToThePopupAndNoReplyIsPostedWithoutACommand) {
  ASSERT_TRUE(popup.PopupOpen(parent, 0, 10, 10, true));
  // Goes through the key route that a parent uses, which forwards to the pop-up's own EvKeyDown.
  popup.GetKeyPopup().EvKeyDown(kDown);
  EXPECT_EQ(popup.keys, 1);
  EXPECT_TRUE(popup.IsPopupOpen());
  popup.PopupClose(true);
  EXPECT_EQ(Replies(), 0);
  EXPECT_TRUE(parent.commands.empty());
}

TEST_F(PopupWindowTest, APopupGoingWithItsParentStillOpenClosesCleanly) {
  {
    // Leaving the scope runs the destructor, which closes with the cancel code but keeps the
    // stored command. The reply is therefore still posted, and it reaches the parent after the
    // pop-up is gone.
    CountingPopup local;
    ASSERT_TRUE(local.PopupOpen(parent, kReply, 10, 10, true));
  }
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(Replies(), 1);
}

TEST_F(PopupWindowTest, APopupWhoseParentWentFirstHandsTheMenusBackAndPostsNothing) {
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  // With the parent's window invalid, DestroyDialog skips the focus, the parent's controls and the
  // command, but still resets the floating panels and enables the menus, which belong to the
  // application.
  parent.DestroyCommon();
  ui::test::RunPendingEvents();
  popup.PopupClose(true);
  EXPECT_FALSE(popup.IsPopupOpen());
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(parent.commands.empty());
}

}  // namespace
