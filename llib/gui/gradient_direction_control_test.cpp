/*
 * Drives the control with synthetic mouse events and checks its points, its messages and its
 * painted pixels. The fixture's window both hosts the control and receives its messages, which it
 * records in order. Each test calls Make to place the control at a chosen size, sets the points
 * directly and then sends events in widget pixels, where the inner area starts at 5. A press needs
 * a mouse move before it, because that move selects the handle.
 */
#include "llib/gui/gradient_direction_control.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

constexpr int kControl = 3000, kPressed = 3011, kMoved = 3012, kReleased = 3013;

class MessageWindow : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  // Only the id is kept, so the tests can compare the order and number of messages with a plain
  // list.
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { messages.push_back(id); }
  std::vector<int> messages;
};

class GradientDirectionControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 300));
    // Each id is registered with the window as its own receiver before a control exists to send
    // it.
    for (int id : {kPressed, kMoved, kReleased}) window_.HandleInterWinMessage(window_, id);
  }
  void TearDown() override {
    // The control is taken down while the window it was set up in still exists.
    control_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Make(int width, int height) {
    // The pane must be in the window before Init can bind the control to its id.
    ASSERT_NE(window_.AddPaintControl(kControl, 10, 10, width, height), nullptr);
    ASSERT_TRUE(control_.Init(window_, kControl));
    control_.messageWindow = &window_;
  }
  QWidget* Widget() { return window_.Widget(kControl); }
  void Press(QPoint at) { qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  // Qt reports the buttons still held after the event, so a release of the only button carries
  // none.
  void Release(QPoint at) { qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  QImage Grab() {
    // The repaint is forced and its events are run before the grab, so the picture shows points
    // that were set directly.
    control_.UpdateNow();
    ui::test::RunPendingEvents();
    return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  MessageWindow window_;
  LGradientDirectionControl control_{kPressed, kMoved, kReleased};
};

// 100 x 100: the inner area is 90 x 90 from (5, 5), 10 pixels are 1/9 of it.
TEST_F(GradientDirectionControlTest, TheEndHandleSnapsOnlyWhenNearAPointBothWays) {
  Make(100, 100);
  control_.end = {1, 1};
  // An end of (1, 1) lies at pixel (95, 95), so this position is 2 and 1 pixels away and within
  // reach.
  qmtest::MoveMouse(Widget(), {93, 96});
  EXPECT_EQ(control_.GetHoveredHandle(), LGradientDirectionControl::kEnd);
  Press({93, 96});
  EXPECT_TRUE(control_.IsCaptured());
  // The expected values follow from (pixel - 5) / 90. For (58, 80) that is 53 and 75: x is 8 from
  // the middle at 45, but y is 15 from the edge at 90, so neither snaps. For (91, 10), 86 and 5
  // are close enough to 90 and 0.
  struct Case {
    QPoint to;
    float x, y;
  } cases[] = {
      {{58, 42}, 0.5f, 0.5f},              // 8 pixels off the middle both ways
      {{58, 80}, 53 / 90.0f, 75 / 90.0f},  // near the middle in x only
      {{-20, 200}, 0, 1},                  // held to the square
      {{91, 10}, 1, 0},
  };
  for (const Case& c : cases) {
    qmtest::MoveMouse(Widget(), c.to, Qt::LeftButton);
    EXPECT_FLOAT_EQ(control_.end.x, c.x) << c.to.x() << "," << c.to.y();
    EXPECT_FLOAT_EQ(control_.end.y, c.y) << c.to.x() << "," << c.to.y();
  }
  EXPECT_EQ(control_.start, (LPointTemplate<float>{0, 0}));
  Release({91, 10});
  EXPECT_FALSE(control_.IsCaptured());
  // One moved message for each of the four drag steps. The hovering move before the press sends
  // none.
  EXPECT_EQ(window_.messages, (std::vector<int>{kPressed, kMoved, kMoved, kMoved, kMoved, kReleased}));
  // Where both handles are near, the start is taken.
  control_.start = control_.end = {0.5f, 0.5f};
  qmtest::MoveMouse(Widget(), {52, 48});
  EXPECT_EQ(control_.GetHoveredHandle(), LGradientDirectionControl::kStart);
  // A press beside both handles drags nothing.
  window_.messages.clear();
  // 30 pixels from both handles at (50, 50) each way, well beyond the reach of 10.
  qmtest::MoveMouse(Widget(), {80, 20});
  Press({80, 20});
  qmtest::MoveMouse(Widget(), {70, 30}, Qt::LeftButton);
  Release({70, 30});
  EXPECT_TRUE(window_.messages.empty());
  EXPECT_EQ(control_.end, (LPointTemplate<float>{0.5f, 0.5f}));
}

// The same place twice has no direction: nothing dark is drawn beyond the start's box.
TEST_F(GradientDirectionControlTest, StartOnTheEndDrawsNoArrowDirection) {
  Make(100, 100);
  // Counts dark pixels of the inner area outside an 11 x 11 box around the given point. The grey
  // guide lines have a grey value of 200 and stay above the limit of 100, so only black parts
  // count.
  const auto darkAway = [&](QPoint from) {
    const QImage picture = Grab();
    int count = 0;
    for (int y = 5; y < 95; ++y)
      for (int x = 5; x < 95; ++x)
        count += qGray(picture.pixel(x, y)) < 100 && (std::abs(x - from.x()) > 5 || std::abs(y - from.y()) > 5);
    return count;
  };
  control_.start = {0.2f, 0.2f};
  control_.end = {0.8f, 0.8f};
  // 0.2 of 90 plus the margin of 5 is pixel 23, the middle of the start's box.
  EXPECT_GT(darkAway({23, 23}), 20) << "a line and an arrow head";
  control_.start = control_.end = {0.5f, 0.5f};
  EXPECT_EQ(darkAway({50, 50}), 0);
}

// No inner area: only the frame, and the mouse changes nothing (it would divide by it).
TEST_F(GradientDirectionControlTest, AControlWithoutInnerAreaPaintsItsFrameAndTakesNoEdits) {
  // At 10 wide the inner width is exactly 0, and at 8 high the inner height is -2, so both the
  // zero and the negative case are covered.
  for (auto [width, height] : {std::pair{10, 60}, std::pair{60, 8}}) {
    Make(width, height);
    control_.end = {1, 1};
    qmtest::MoveMouse(Widget(), {width - 1, height - 1});
    Press({width - 1, height - 1});
    qmtest::MoveMouse(Widget(), {1, 1}, Qt::LeftButton);
    Release({1, 1});
    EXPECT_EQ(control_.end, (LPointTemplate<float>{1, 1})) << width << "x" << height;
    EXPECT_TRUE(window_.messages.empty());
    const QImage picture = Grab();
    // White is the fill of the inner area, so any other colour in the middle shows that the fill
    // was not painted.
    EXPECT_NE(picture.pixel(width / 2, height / 2), qRgb(255, 255, 255)) << "no inner area drawn";
    // The same control object and id serve the next size, so both the binding and the pane have to
    // go first.
    control_.DestroyPaintControl();
    window_.RemoveControl(kControl);
  }
}

}  // namespace
