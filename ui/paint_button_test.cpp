/*
 * Feeds mouse events straight to a 20 by 20 button and checks which of them toggle it and what the
 * notifyee hears.
 */
#include "ui/paint_button.h"

#include <gtest/gtest.h>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kButton = 30;

class Presses : public QMPaintButtonNotifyee {
public:
  void EvPaintButtonPressed(int id, bool on) override { seen.push_back({id, on}); }
  std::vector<std::pair<int, bool>> seen;
};

TEST(PaintButton, AReleaseInsideTogglesAndOneOutsideDoesNot) {
  ui::test::EnsureGuiApplication();
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(200, 100));
  window.AddPaintControl(kButton, 10, 10, 20, 20);
  QMPaintButton button;
  Presses presses;
  button.notifyee = &presses;
  ASSERT_TRUE(button.Init(window, kButton));

  button.EvLButtonDown(5, 5);
  // x = 25 lies beyond the width of 20, so the press ends without a toggle.
  button.EvLButtonUp(25, 5);  // outside
  EXPECT_FALSE(button.on);
  EXPECT_FALSE(button.pressed);
  button.EvLButtonUp(5, 5);  // a release without a press
  EXPECT_FALSE(button.on);

  // A double click counts as a press, and (19, 19) is the last pixel inside, so the button goes
  // on; the next click turns it off again.
  button.EvDoubleClick(5, 5);
  button.EvLButtonUp(19, 19);
  button.EvLButtonDown(1, 1);
  button.EvLButtonUp(1, 1);
  EXPECT_FALSE(button.on);
  // The final state alone would look the same with no toggle at all; the two notices prove that
  // both happened.
  EXPECT_EQ(presses.seen, (std::vector<std::pair<int, bool>>{{kButton, true}, {kButton, false}}));

  button.EvMouseMove(5, 5);
  EXPECT_TRUE(button.hover);
  button.EvMouseMove(-1, 5);
  EXPECT_FALSE(button.hover);
  button.DestroyPaintControl();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
