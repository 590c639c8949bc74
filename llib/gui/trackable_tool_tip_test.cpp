/*
 * Drives a tip through LTipWithCheck against a real window with one painted control, and reads the
 * result from the window's bubble.
 */
#include "llib/gui/trackable_tool_tip.h"

#include <gtest/gtest.h>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/tip_with_check.h"

namespace {

namespace ui = platform::ui;
constexpr int kSlider = 60;

class TrackableToolTipTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.GetWindowRef()->SetContentBounds({100, 120, 400, 320});
    window_.AddPaintControl(kSlider, 20, 30, 150, 20);
    ui::test::RunPendingEvents();
    // Read after the pending events have run, so the expected positions rest on the window's
    // settled place.
    window_.GetControlAbsoluteScreenPositionPixels(kSlider, sliderX_, sliderY_);
  }
  void TearDown() override {
    // The bubble belongs to the window, so it is hidden while the window still exists.
    window_.BubbleTipHide();
    ControlTest::TearDown();
  }
  ui::Rect Bubble() { return window_.GetBubbleTip().GetBounds(); }
  int sliderX_ = 0, sliderY_ = 0;
};

TEST_F(TrackableToolTipTest, ShowsAtAPointOfItsControlOncePerTextAndPlace) {
  LTipWithCheck<LTrackableToolTip> tip;
  EXPECT_FALSE(tip.TipShow("Volume: 75%", 5, 7, nullptr));  // unbound
  EXPECT_FALSE(tip.IsTipActive());

  tip.TrackableToolTipInit(window_, kSlider);
  EXPECT_TRUE(tip.TipShow("Volume: 75%", 5, 7, nullptr));
  EXPECT_TRUE(tip.IsTipActive());
  EXPECT_EQ(Bubble().x, sliderX_ + 5);
  EXPECT_EQ(Bubble().y, sliderY_ + 7);
  EXPECT_STREQ(window_.GetBubbleTip().GetBody(), "Volume: 75%");

  // Up already with that text there: left where it is.
  window_.BubbleTipMove(sliderX_ + 60, sliderY_ + 40);
  // The lower-case v shows that text is compared without regard to case. The bubble was moved by
  // hand, so finding it at +60, not +5, proves that no second show took place.
  EXPECT_TRUE(tip.TipShow("volume: 75%", 5, 7, nullptr));
  EXPECT_EQ(Bubble().x, sliderX_ + 60);
  tip.TipShow("Volume: 75%", 9, 7, nullptr);
  EXPECT_EQ(Bubble().x, sliderX_ + 9);

  tip.TipHide();
  EXPECT_FALSE(tip.IsTipActive());
  tip.TipShow("Volume: 75%", 9, 7, nullptr);  // hidden: shown again
  EXPECT_TRUE(tip.IsTipActive());
}

}  // namespace
