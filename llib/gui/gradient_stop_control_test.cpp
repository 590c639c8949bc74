#include "llib/gui/gradient_stop_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

constexpr int kControl = 3001, kSelected = 3014, kMoved = 3015, kReleased = 3016, kDeleted = 3017;

class MessageWindow : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { messages.push_back(id); }
  std::vector<int> messages;
};

class GradientStopControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 300));
    for (int id : {kSelected, kMoved, kReleased, kDeleted}) window_.HandleInterWinMessage(window_, id);
  }
  void TearDown() override {
    bar_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Make(int height) {
    ASSERT_NE(window_.AddPaintControl(kControl, 10, 10, 20, height), nullptr);
    ASSERT_TRUE(bar_.Init(window_, kControl));
    bar_.messageWindow = &window_;
  }
  QWidget* Widget() { return window_.Widget(kControl); }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    qmtest::MoveMouse(Widget(), at);
    qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, at, button, button);
    qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  std::vector<float> Offsets() {
    std::vector<float> offsets;
    for (const LGradientControlStopPoint& stop : bar_.GetStops()) offsets.push_back(stop.offset);
    return offsets;
  }

  MessageWindow window_;
  LGradientStopControl bar_{kSelected, kMoved, kReleased, kDeleted};
};

// 20 x 100: the bar is 86 high from y 7, the markers in x 10 to 20.
TEST_F(GradientStopControlTest, APressAddsAStopThatIsDraggedAndARightClickOnItsMarkerDeletesIt) {
  Make(100);
  bar_.newStopColour = {10, 20, 30, 255};
  qmtest::MoveMouse(Widget(), {15, 50});
  qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, {15, 50}, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(bar_.GetStopCount(), 1u);
  EXPECT_EQ(bar_.GetSelectedStop(), bar_.GetStops().GetFirst());
  EXPECT_EQ(bar_.GetSelectedStop()->colour.GetBlue(), 30);
  EXPECT_TRUE(bar_.IsDragging());
  qmtest::MoveMouse(Widget(), {15, 7 + 43}, Qt::LeftButton);
  qmtest::MoveMouse(Widget(), {15, 400}, Qt::LeftButton);
  EXPECT_EQ(Offsets(), std::vector<float>{1.0f}) << "held to the bar";
  qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, {15, 400}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window_.messages, (std::vector<int>{kSelected, kMoved, kMoved, kMoved, kReleased}));

  // Above and below the bar nothing is added.
  window_.messages.clear();
  Click({5, 3});
  Click({5, 97});
  EXPECT_EQ(bar_.GetStopCount(), 1u);
  // The only stop stays; of two, the one under the mouse goes and the other is selected.
  Click({15, 93}, Qt::RightButton);
  EXPECT_EQ(bar_.GetStopCount(), 1u);
  Click({5, 7 + 43});
  ASSERT_EQ(bar_.GetStopCount(), 2u);
  window_.messages.clear();
  Click({15, 7 + 43}, Qt::RightButton);
  EXPECT_EQ(Offsets(), std::vector<float>{1.0f});
  EXPECT_EQ(bar_.GetSelectedStop(), bar_.GetStops().GetFirst());
  EXPECT_EQ(bar_.GetHoveredStop(), nullptr);
  EXPECT_EQ(window_.messages, std::vector<int>{kDeleted});
}

// No inner height: only the frame, and presses add nothing (they would divide by it).
TEST_F(GradientStopControlTest, ABarWithoutInnerHeightPaintsItsFrameAndTakesNoEdits) {
  Make(14);
  Click({15, 7});
  qmtest::MoveMouse(Widget(), {15, 9});
  EXPECT_EQ(bar_.GetStopCount(), 0u);
  EXPECT_TRUE(window_.messages.empty());
  bar_.UpdateNow();
  ui::test::RunPendingEvents();
}

}  // namespace
