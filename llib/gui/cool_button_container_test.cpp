/*
 * Checks the container with real button widgets: who may join, what is drawn over them, and which
 * commands reach the window at press and at release. The fixture offers two bevel buttons and a
 * plain one that must be turned away. Mouse events go to the native widget, and the results are
 * read from the window's list of commands, the button's value and grabbed pixels. The OK cases use
 * their own window class and a fresh window each, because an agreed OK closes the window.
 */
#include "llib/gui/cool_button_container.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include <vector>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;
constexpr int kPlay = 50;
constexpr int kStop = 51;
constexpr int kPlain = 52;

// Marks its buttons with a green square at the top left.
class MarkingContainer : public LCoolButtonContainer {
public:
  // The list shows how often each button was drawn, and the square gives the pixel at (2,2) a
  // known colour.
  void CoolButtonCustomDraw(LPaintContext& ctx, int id) override {
    drawn.push_back(id);
    ctx.target->SetFillColor({0, 1, 0, 1});
    ctx.target->FillRect({0, 0, 6, 6});
  }
  std::vector<int> drawn;
};

class CoolButtonContainerTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    qmtest::ControlTest::SetUp();
    LButtonFlags flags;
    // Style 1 makes a bevel button, the only kind that the container accepts.
    flags.style = 1;
    window_.AddButton(kPlay, "Play", flags, 10, 10, 80, 30);
    window_.AddButton(kStop, "Stop", flags, 100, 10, 80, 30);
    window_.AddButton(kPlain, "Plain", false, 190, 10, 80, 30);
  }
  QImage Pixels(int id) { return ui::NativeWidget(window_.FindControlHandle(id))->grab().toImage(); }
  // Reads the widget itself, so a value that was stored but never reached the screen would be
  // noticed.
  bool WidgetDown(int id) {
    return static_cast<QAbstractButton*>(ui::NativeWidget(window_.FindControlHandle(id)))->isDown();
  }
};

TEST_F(CoolButtonContainerTest, OnlyItsOwnPictureButtonsJoinAndAreDrawnOver) {
  auto container = std::make_unique<MarkingContainer>();
  EXPECT_FALSE(container->CoolButtonContainerAdd(kPlay));  // no window yet
  container->CoolButtonContainerInit(window_);
  EXPECT_EQ(container->GetCoolButtonWindow(), &window_);
  EXPECT_TRUE(container->CoolButtonContainerAdd(kPlay));
  EXPECT_TRUE(container->CoolButtonContainerAdd(kPlay));  // once only
  EXPECT_FALSE(container->CoolButtonContainerAdd(kPlain));
  EXPECT_FALSE(container->CoolButtonContainerAdd(999));

  EXPECT_EQ(Pixels(kPlay).pixelColor(2, 2), QColor(0, 255, 0));
  EXPECT_NE(Pixels(kStop).pixelColor(2, 2), QColor(0, 255, 0));
  // One grab gives one entry although the button was added twice, so the second call installed no
  // further draw handler.
  EXPECT_EQ(container->drawn, std::vector<int>{kPlay});

  // Gone, it no longer draws: the buttons outlive it.
  container.reset();
  EXPECT_NE(Pixels(kPlay).pixelColor(2, 2), QColor(0, 255, 0));
}

TEST_F(CoolButtonContainerTest, ButtonsAreSetDownAndUp) {
  MarkingContainer container;
  container.CoolButtonContainerInit(window_);
  ASSERT_TRUE(container.CoolButtonContainerAdd(kPlay));
  ASSERT_TRUE(container.CoolButtonContainerAdd(kStop));
  container.SetCoolButtonDown(kPlay, true);
  EXPECT_TRUE(container.IsCoolButtonDown(kPlay));
  EXPECT_TRUE(WidgetDown(kPlay));
  EXPECT_FALSE(container.IsCoolButtonDown(kStop));
  container.SetCoolButtonDown(kPlay, false);
  EXPECT_FALSE(container.IsCoolButtonDown(kPlay));
  EXPECT_FALSE(WidgetDown(kPlay));

  container.SetCoolButtonDown(kPlain, true);  // not one of its buttons
  EXPECT_FALSE(WidgetDown(kPlain));

  // The container is not told that the button is gone; it has to find out at the next lookup.
  window_.FindControlHandle(kStop)->Dispose();
  container.SetCoolButtonDown(kStop, true);  // gone: nothing
  EXPECT_FALSE(container.IsCoolButtonDown(kStop));
}

TEST_F(CoolButtonContainerTest, PressAndHoldButtonsRunTheirCommandsAtPressAndRelease) {
  MarkingContainer container;
  container.CoolButtonContainerInit(window_);
  struct Case {
    int release, press;
    std::vector<int> atPress, atRelease;
  };
  // The commands at release include those from the press, as the list is not cleared in between:
  // press 9 and release 8 end as 9, 8. The values -1 and 0 stand for no command.
  const Case cases[] = {{kPlay, -1, {}, {kPlay}}, {0, 7, {7}, {7}}, {8, 9, {9}, {9, 8}}};
  for (const Case& c : cases) {
    // All cases set up the same button in the same container, so each one also checks that a
    // repeated init replaces the earlier commands.
    ASSERT_TRUE(c.release == kPlay ? container.CoolButtonInit(kPlay)
                                   : container.CoolButtonInitUpDown(kPlay, c.release, c.press));
    window_.commands.clear();
    QWidget* button = ui::NativeWidget(window_.FindControlHandle(kPlay));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(window_.commands, c.atPress);
    EXPECT_TRUE(container.IsCoolButtonDown(kPlay));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(window_.commands, c.atRelease);
    EXPECT_FALSE(container.IsCoolButtonDown(kPlay));
  }
  EXPECT_FALSE(container.CoolButtonInit(kPlain));
}

TEST_F(CoolButtonContainerTest, SplitButtonsSendTheArrowCommandFromTheirRightZone) {
  MarkingContainer container;
  container.CoolButtonContainerInit(window_);
  ASSERT_TRUE(container.CoolButtonInitDropDown(kPlay, 77));
  QWidget* button = ui::NativeWidget(window_.FindControlHandle(kPlay));
  ASSERT_EQ(button->width(), 80);
  struct Case {
    int x;
    int command;
  };
  // The button is 80 wide and the zone 17, so it starts at 63: 62 is the last pixel of the
  // button's own part, and 79 is the last pixel of the arrow's.
  for (const Case& c : {Case{62, kPlay}, Case{63, 77}, Case{79, 77}, Case{2, kPlay}}) {
    window_.commands.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(c.x, 10));
    // Unlike a press-and-hold button, a split button sends nothing until the mouse comes up.
    EXPECT_TRUE(window_.commands.empty());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(c.x, 10));
    EXPECT_EQ(window_.commands, std::vector<int>{c.command}) << c.x;
  }
  // The zone's divider is drawn over the button at its left edge.
  QImage face = Pixels(kPlay);
  // The divider is one pixel wide at x = 63; x = 60 is the button's face just outside the zone.
  EXPECT_NE(face.pixelColor(63, 15), face.pixelColor(60, 15));
}

// Answers OK as told and writes down how it was closed.
class OkWindow : public qmtest::RecordingWindow {
public:
  // Counts the questions, so that a test can tell a window that refused from one that was never
  // asked.
  bool CmOk() override {
    ++oks;
    return agree;
  }
  void Close(int code) override {
    closes.push_back(code);
    // Passed on to the base class so that the window really closes and IsClosing can be checked as
    // well.
    qmtest::RecordingWindow::Close(code);
  }
  bool agree = false;
  std::vector<int> closes;
};

TEST(CoolButtonOkSplit, ClosesItsWindowWithOkOnlyWhenCmOkAgrees) {
  // This test has no fixture, so it must see to the application object before it opens a window.
  ui::test::EnsureGuiApplication();
  constexpr int kChoices = 78;
  struct Case {
    bool agree;
    int x;  // in an 80-pixel button: 63 and more is the arrow zone
    int oks;
    std::vector<int> closes, commands;
  };
  const Case cases[] = {
      {false, 10, 1, {}, {}},                   // refused: stays open, sends nothing else
      {true, 10, 1, {kLCommandOk}, {}},         // agreed: closed with OK
      {true, 70, 0, {}, {kChoices}},            // the arrow part sends its own command
  };
  for (const Case& c : cases) {
    OkWindow window;
    ASSERT_TRUE(window.Open(300, 100));
    LButtonFlags flags;
    flags.style = 1;
    window.AddButton(kLCommandOk, "OK", flags, 10, 10, 80, 30);
    // Declared after the window, so it is destroyed first and its pointer to the window does not
    // outlive it.
    MarkingContainer container;
    container.CoolButtonContainerInit(window);
    ASSERT_TRUE(container.CoolButtonInitDropDown(kLCommandOk, kChoices));
    window.agree = c.agree;
    QWidget* button = ui::NativeWidget(window.FindControlHandle(kLCommandOk));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(c.x, 10));
    ui::test::RunPendingEvents();
    EXPECT_EQ(window.oks, c.oks) << c.x;
    EXPECT_EQ(window.closes, c.closes) << c.agree;
    EXPECT_EQ(window.IsClosing(), !c.closes.empty());
    // The list stays empty for both OK clicks: OK goes through CmOk and Close, not through
    // Command.
    EXPECT_EQ(window.commands, c.commands);
    EXPECT_FALSE(container.IsCoolButtonDown(kLCommandOk));
    // The window is taken down and its pending events run before the next case opens another.
    window.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // An arrow command of OK asks the window too.
  OkWindow window;
  ASSERT_TRUE(window.Open(300, 100));
  LButtonFlags flags;
  flags.style = 1;
  window.AddButton(kPlay, "Play", flags, 10, 10, 80, 30);
  MarkingContainer container;
  container.CoolButtonContainerInit(window);
  // The roles are swapped here: the button has an ordinary id and its arrow part means OK. The
  // window keeps its default answer, which is to refuse.
  ASSERT_TRUE(container.CoolButtonInitDropDown(kPlay, kLCommandOk));
  QWidget* button = ui::NativeWidget(window.FindControlHandle(kPlay));
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(70, 10));
  EXPECT_EQ(window.oks, 1);
  EXPECT_TRUE(window.closes.empty());
  // The click at 20 lies outside the arrow zone and still sends the button's id, so the refused OK
  // has left the window working.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(window.commands, std::vector<int>{kPlay});
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
