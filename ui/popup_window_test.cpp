#include "ui/popup_window.h"

#include <gtest/gtest.h>

#include "llib/gui/main_menu.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/window.h"

namespace {

namespace ui = platform::ui;

constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000, kDown = 0x7D000000;
constexpr int kReply = 2563;

class CountingPopup : public LPopupWindow {
public:
  int applied = 0;
  int keys = 0;

protected:
  void GetPopupSize(int& width, int& height) override {
    width = 120;
    height = 80;
  }
  void EvPopupApply() override { ++applied; }
  bool EvPopupKey(LKey) override {
    ++keys;
    return true;
  }
};

class PopupWindowTest : public testing::Test {
protected:
  PopupWindowTest() {
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(parent.Open(600, 400));
    popup.SetClosedHook([this] { ++closed; });
  }
  ~PopupWindowTest() override {
    if (popup.IsPopupOpen())
      popup.Close(kLCommandCancel);
    parent.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  int Replies() {
    ui::test::RunPendingEvents();
    int count = 0;
    for (int command : parent.commands)
      count += command == kReply ? 1 : 0;
    return count;
  }

  qmtest::RecordingWindow parent;
  CountingPopup popup;
  int closed = 0;
};

TEST_F(PopupWindowTest, OpensAtItsCornerOfTheParentsPointWithTheMenusOff) {
  const ui::Rect content = parent.GetWindowRef()->GetContentBounds();
  struct Case {
    bool corner;
    int left;
  };
  for (const Case& c : {Case{true, content.x + 40}, Case{false, content.x + 40 - 120}}) {
    ASSERT_TRUE(popup.PopupOpen(parent, kReply, 40, 30, c.corner));
    EXPECT_FALSE(popup.PopupOpen(parent, kReply, 40, 30, c.corner)) << "open already";
    ui::test::RunPendingEvents();
    const ui::Rect at = popup.GetWindowRef()->GetContentBounds();
    EXPECT_EQ(at.x, c.left) << c.corner;
    EXPECT_EQ(at.y, content.y + 30) << c.corner;
    EXPECT_EQ(at.width, 120);
    EXPECT_EQ(at.height, 80);
    EXPECT_TRUE(LMainMenu::AreMenusDisabled());
    popup.PopupClose(false);
    EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  }
}

TEST_F(PopupWindowTest, EachWayOfClosingRepliesOnceAndOnlyReturnTakesTheChoice) {
  struct Case {
    const char* how;
    int applied;
  };
  const Case cases[] = {{"escape", 0}, {"return", 1}, {"close apply", 1}, {"close", 0}, {"key route escape", 0},
                        {"key route return", 1}, {"window close", 0}};
  for (const Case& c : cases) {
    parent.commands.clear();
    popup.applied = 0;
    closed = 0;
    ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true)) << c.how;
    const std::string how = c.how;
    if (how == "escape") popup.EvKeyDown(kEscape);
    if (how == "return") popup.EvKeyDown(kReturn);
    if (how == "close apply") popup.PopupClose(true);
    if (how == "close") popup.PopupClose(false);
    if (how == "key route escape") popup.GetKeyPopup().EvKeyDown(kEscape);
    if (how == "key route return") popup.GetKeyPopup().ClosePopup(true);
    if (how == "window close") popup.Close(kLCommandCancel);
    EXPECT_FALSE(popup.IsPopupOpen()) << c.how;
    EXPECT_FALSE(popup.GetKeyPopup().IsValid()) << c.how;
    // A second close of a pop-up that is gone changes nothing.
    popup.PopupClose(true);
    EXPECT_EQ(popup.applied, c.applied) << c.how;
    EXPECT_EQ(popup.WasApplied(), c.applied == 1) << c.how;
    EXPECT_EQ(Replies(), 1) << c.how;
    EXPECT_EQ(closed, 1) << c.how;
    EXPECT_FALSE(LMainMenu::AreMenusDisabled()) << c.how;
  }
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
  other.GetWindowRef()->Select();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(popup.IsPopupOpen()) << "the focus went elsewhere";
  EXPECT_TRUE(other.GetWindowRef()->IsActive());
  other.DestroyCommon();
}

TEST_F(PopupWindowTest, OtherKeysGoToThePopupAndNoReplyIsPostedWithoutACommand) {
  ASSERT_TRUE(popup.PopupOpen(parent, 0, 10, 10, true));
  popup.GetKeyPopup().EvKeyDown(kDown);
  EXPECT_EQ(popup.keys, 1);
  EXPECT_TRUE(popup.IsPopupOpen());
  popup.PopupClose(false);
  EXPECT_EQ(Replies(), 0);
  EXPECT_TRUE(parent.commands.empty());
}

TEST_F(PopupWindowTest, APopupGoingWithItsParentStillOpenClosesCleanly) {
  {
    CountingPopup local;
    ASSERT_TRUE(local.PopupOpen(parent, kReply, 10, 10, true));
  }
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(Replies(), 1);
}

TEST_F(PopupWindowTest, APopupWhoseParentWentFirstHandsTheMenusBackAndPostsNothing) {
  ASSERT_TRUE(popup.PopupOpen(parent, kReply, 10, 10, true));
  parent.DestroyCommon();
  ui::test::RunPendingEvents();
  popup.PopupClose(true);
  EXPECT_FALSE(popup.IsPopupOpen());
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(parent.commands.empty());
}

}  // namespace
