/*
 * Sends Qt mouse events to the controls of a test window and compares the handler calls that come
 * out, kept as text in order. Handlers of the whole window hear points in the window's content,
 * captures hear them in their own control, so one click reads differently in the two groups.
 * MouseTest lays out the controls; the derived fixtures join their handlers in SetUp and take them
 * off in TearDown before the base's own TearDown runs.
 */
#include "llib/gui/mouse_handler.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/mouse_capture.h"
#include "platform/ui/cursor.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
using qmtest::MoveMouse;
using qmtest::SendMouse;
using qmtest::TurnWheel;
using Strings = std::vector<std::string>;

constexpr int kPane = 500;
constexpr int kOtherPane = 501;
constexpr int kButton = 600;

class MouseTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The panes cover x 20 to 179 and 200 to 359, both from y 20, and the expected numbers follow
    // from this: {10,10} in the first pane is 30,30 in the window's content, and {200,20} counted
    // from the first pane is 220,40, already over the second.
    window_.AddPaintControl(kPane, 20, 20, 160, 100);
    window_.AddPaintControl(kOtherPane, 200, 20, 160, 100);
    window_.AddButton(kButton, "Go", false, 20, 200, 80, 24);
    ui::test::RunPendingEvents();
  }
  QWidget* Pane(int id = kPane) { return window_.Widget(id); }
  // The mouse comes there first, as it does before a click.
  void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    MoveMouse(widget, at);
    SendMouse(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
  }
};

// A handler of the whole window: points in the window's content.
class WindowMouseTest : public MouseTest {
protected:
  void SetUp() override {
    MouseTest::SetUp();
    handler_.MouseHandlerInit(window_);
    // Click moves the mouse first, which would put "in" and "move" ahead of the button calls the
    // tests compare.
    handler_.noteMoves = false;
  }
  void TearDown() override {
    handler_.MouseHandlerDestroy();
    MouseTest::TearDown();
  }
  qmtest::RecordingMouse<LMouseHandler> handler_;
};

TEST_F(WindowMouseTest, WheelNotches) {
  struct Case {
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    std::string call;
  };
  // Alt multiplies a notch by ten, 120 to 1200. A sideways angle of 120 comes out negated, as
  // hwheel -120; with Shift it counts as the vertical wheel and keeps its sign.
  const Case cases[] = {
      {{0, 120}, Qt::NoModifier, "wheel 120 30,30"},
      {{0, -240}, Qt::NoModifier, "wheel -240 30,30"},
      {{0, 120}, Qt::AltModifier, "wheel 1200 30,30"},
      {{120, 0}, Qt::NoModifier, "hwheel -120 30,30"},
      {{120, 0}, Qt::ShiftModifier, "wheel 120 30,30"},
  };
  for (const Case& c : cases) {
    handler_.calls.clear();
    TurnWheel(Pane(), {10, 10}, c.angle, c.modifiers);
    EXPECT_EQ(handler_.calls, Strings{c.call});
  }
}

TEST_F(WindowMouseTest, ButtonsAndClicks) {
  Click(Pane(), {10, 10});
  Click(Pane(), {10, 10}, Qt::RightButton);
  Click(Pane(), {10, 10}, Qt::MiddleButton);
  EXPECT_EQ(handler_.calls, (Strings{"down 30,30", "up 30,30", "rdown 30,30", "rup 30,30", "mdown 30,30", "mup 30,30"}));

  handler_.calls.clear();
  // With Meta held, the left button is heard as the right one, at the press and at the release
  // alike.
  Click(Pane(), {10, 10}, Qt::LeftButton, Qt::MetaModifier);
  EXPECT_EQ(handler_.calls, (Strings{"rdown 30,30", "rup 30,30"}));

  // Qt's double click: a press, its release, the second press, then the double click.
  handler_.calls.clear();
  Click(Pane(), {5, 5});
  SendMouse(Pane(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  // The second press has already given its own "down", so "double" comes on top of it, and a
  // single "up" closes both.
  SendMouse(Pane(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Pane(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(handler_.calls, (Strings{"down 25,25", "up 25,25", "down 25,25", "double 25,25", "up 25,25"}));
}

TEST_F(WindowMouseTest, AButtonTakesItsOwnClick) {
  // IsMouseOverWindow leaves buttons out, so the window's handler hears neither press nor release.
  Click(window_.Widget(kButton), {10, 10});
  EXPECT_TRUE(handler_.calls.empty());
  EXPECT_EQ(CountOf(kButton), 1);
}

TEST_F(WindowMouseTest, OneHoverAtTheLastPointAfterARest) {
  handler_.noteMoves = true;
  MoveMouse(Pane(), {10, 10});
  // The hover must report this later point: {40,50} in the pane is 60,70 in the window's content.
  MoveMouse(Pane(), {40, 50});
  EXPECT_EQ(handler_.calls.front(), "in");
  EXPECT_EQ(handler_.Count("move"), 2);
  // The wait ends at the first hover. The 600 ms wait further down outlasts the 400 ms of rest, so
  // a timer that was armed again would show a second one.
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return handler_.Count("hover") == 1; }, 5000));
  EXPECT_EQ(handler_.calls.back(), "hover 60,70");
  // It stays one: the timer is not armed again without a move.
  EXPECT_FALSE(ui::test::RunMainLoopUntil([&] { return handler_.Count("hover") > 1; }, 600));
}

TEST_F(WindowMouseTest, ADisabledWindowHearsNothing) {
  window_.EnableWindow(false);
  Click(Pane(), {10, 10});
  window_.EnableWindow(true);
  EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(MouseTest, HandlersLeaveTheListWhenTheyGo) {
  auto first = std::make_unique<qmtest::RecordingMouse<LMouseHandler>>();
  qmtest::RecordingMouse<LMouseHandler> second;
  first->MouseHandlerInit(window_);
  second.MouseHandlerInit(window_);
  second.noteMoves = false;
  // The destructor calls MouseHandlerDestroy; a handler left in the window's list would be called
  // after its memory is freed.
  first.reset();
  Click(Pane(), {10, 10});
  EXPECT_EQ(second.calls, (Strings{"down 30,30", "up 30,30"}));
  second.MouseHandlerDestroy();
  Click(Pane(), {10, 10});
  EXPECT_EQ(second.calls.size(), 2u);
}

TEST_F(MouseTest, AWindowThatGoesFirstTakesItsListAlong) {
  qmtest::RecordingMouse<LMouseHandler> late;
  late.MouseHandlerInit(window_);
  window_.DestroyCommon();
  EXPECT_TRUE(late.ShouldIgnoreEvents());
  late.MouseHandlerDestroy();  // nothing left to leave; the list went with the window
}

// Captures: points in the control's coordinates.
class CaptureTest : public MouseTest {
protected:
  // Captures at its own press, as a dragged control does. It never calls ReleaseCapture, so the
  // drag test sees the release of the button alone end the capture.
  class Capture : public qmtest::RecordingMouse<LMouseCapture> {
  public:
    void EvLButtonDown(int x, int y) override {
      RecordingMouse::EvLButtonDown(x, y);
      SetCapture();
    }
  };

  void SetUp() override {
    MouseTest::SetUp();
    one_.MouseCaptureInit(window_, kPane);
    other_.MouseCaptureInit(window_, kOtherPane);
    other_.noteMoves = false;
  }
  void TearDown() override {
    one_.MouseCaptureDestroy();
    other_.MouseCaptureDestroy();
    MouseTest::TearDown();
  }
  Capture one_;
  qmtest::RecordingMouse<LMouseCapture> other_;
};

TEST_F(CaptureTest, OnlyTheControlUnderTheMouse) {
  Click(Pane(kOtherPane), {7, 8});
  EXPECT_EQ(other_.calls, (Strings{"down 7,8", "up 7,8"}));
  // This handler still notes moves, so the empty list also shows that the mouse moving over the
  // other pane did not reach it.
  EXPECT_TRUE(one_.calls.empty());
  // Wheels count anywhere unless told otherwise.
  one_.wheelOverOnly = true;
  TurnWheel(Pane(kOtherPane), {7, 8}, {0, 120});
  EXPECT_EQ(other_.Count("wheel"), 1);
  EXPECT_EQ(one_.Count("wheel"), 0);
}

TEST_F(CaptureTest, AHeldCaptureTakesEveryMoveUntilTheRelease) {
  MoveMouse(Pane(), {10, 10});
  SendMouse(Pane(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(one_.IsCaptured());
  one_.calls.clear();
  // With moves noted here too, an empty list proves that the other pane heard no entering and no
  // move during the drag.
  other_.noteMoves = true;
  // The press grabbed Qt's mouse: the moves reach the pane's widget, over the other pane.
  MoveMouse(Pane(), {200, 20}, Qt::LeftButton);
  MoveMouse(Pane(), {230, 30}, Qt::LeftButton);
  EXPECT_EQ(one_.Count("move"), 2);
  EXPECT_TRUE(other_.calls.empty());
  SendMouse(Pane(), QEvent::MouseButtonRelease, {230, 30}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(one_.IsCaptured());
  EXPECT_EQ(LMouseCapture::iMouseCaptureReferenceCounter, 0);
  EXPECT_EQ(one_.calls.back(), "up 230,30");
}

TEST_F(CaptureTest, TheTrackingAreaTellsEnteringLeavingAndTheCursor) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), Pane()->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(Pane(), &enter);
  EXPECT_EQ(one_.calls, Strings{"in"});
  // A view asks for the resize cursor; the next move over the control applies it.
  LGuiCursor::SetCursor(platform::ui::kThemeResizeLeftRightCursor);
  MoveMouse(Pane(), {6, 6});
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SplitHCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Pane(), &leave);
  EXPECT_EQ(one_.calls.back(), "out");
  // The wanted cursor is shared by all handlers: left set, it would be taken over by the next one
  // the mouse moves over.
  EXPECT_EQ(LMouseHandler::iMouseHandlerCursorType, 0);
  EXPECT_TRUE(QGuiApplication::overrideCursor() == nullptr ||
              QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor);
  LGuiCursor::Restore();
}

// The capture is taken without a press, since only the removal matters here. TearDown then calls
// MouseCaptureDestroy for a control that is already gone.
TEST_F(CaptureTest, ADisposedControlEndsItsCapture) {
  one_.SetCapture();
  window_.RemoveControl(kPane);
  EXPECT_FALSE(one_.IsCaptured());
  EXPECT_EQ(LMouseCapture::iMouseCaptureReferenceCounter, 0);
  EXPECT_EQ(one_.GetCaptureControl(), nullptr);
}

}  // namespace
