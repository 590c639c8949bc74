/*
 * Calls the slider's mouse handlers directly with chosen x positions and checks its value, its tip
 * and what it reports. The tests that drag a slider attach it by id to the fixture's paint control
 * and destroy it before the window goes. Reports collects the changes during a drag apart from
 * those at its end.
 */
#include "ui/volume_slider.h"

#include <gtest/gtest.h>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/input_state.h"

namespace {

namespace ui = platform::ui;
constexpr int kSlider = 31;

class Reports : public QMVolumeSliderNotifyee {
public:
  void EvSliderChanged(QMVolumeSlider& s) override { changes.push_back(s.value); }
  void EvSliderFinishedChanging(QMVolumeSlider& s, double before) override { finished.push_back({before, s.value}); }
  std::vector<double> changes;
  std::vector<std::pair<double, double>> finished;
};

// 112 pixels wide: x = 6 + 100 * value.
class VolumeSliderTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(200, 100));
    window_.AddPaintControl(kSlider, 10, 10, 112, 16);
  }
  void TearDown() override {
    // The modifiers are shared state, so Shift set by one test must not reach the next.
    ui::SetCurrentKeyModifiers(0);
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  qmtest::RecordingWindow window_;
  Reports reports_;
};

TEST_F(VolumeSliderTest, TooltipTexts) {
  struct Case {
    double value;
    bool pan;
    const char* text;
  };
  const Case cases[] = {{0.3, true, "Pan: 40% Left"}, {0.5, true, "Pan: Center"}, {0.8, true, "Pan: 60% Right"},
                        {0.0, true, "Pan: 100% Left"}, {0.75, false, "Volume: 75%"}, {1.0, false, "Volume: 100%"}};
  for (const Case& c : cases) EXPECT_EQ(QMVolumeSlider::TooltipText(c.value, c.pan), c.text) << c.value;
}

TEST_F(VolumeSliderTest, PanSnapsToTheCentreUnlessShiftIsHeld) {
  QMVolumeSlider pan(true);
  ASSERT_TRUE(pan.Init(window_, kSlider));
  // 0.53 lies within 0.05 of the centre, so the press alone already snaps.
  pan.EvLButtonDown(6 + 53, 5);
  EXPECT_DOUBLE_EQ(pan.value, 0.5);
  EXPECT_EQ(pan.GetShownTip(), "Pan: Center");
  ui::SetCurrentKeyModifiers(ui::kShiftKey);
  // The same place again, now with Shift: the value stays where the pointer is.
  pan.EvMouseMove(6 + 53, 5);
  EXPECT_NEAR(pan.value, 0.53, 1e-9);
  pan.EvMouseMove(6 + 30, 5);
  EXPECT_EQ(pan.GetShownTip(), "Pan: 40% Left");
  EXPECT_TRUE(window_.BubbleTipHasActiveBubble());
  EXPECT_STREQ(window_.GetBubbleTip().GetBody(), "Pan: 40% Left");
  pan.EvLButtonUp(0, 0);
  EXPECT_TRUE(pan.GetShownTip().empty());
  EXPECT_FALSE(window_.BubbleTipHasActiveBubble());
  pan.DestroyPaintControl();
}

TEST_F(VolumeSliderTest, ADragEndingUnderOnePercentFromItsStartReportsNoFinishedChange) {
  QMVolumeSlider volume(false);
  volume.notifyee = &reports_;
  ASSERT_TRUE(volume.Init(window_, kSlider));
  volume.value = 0.5;
  volume.EvLButtonDown(6 + 80, 5);
  EXPECT_EQ(volume.GetShownTip(), "Volume: 80%");
  volume.EvMouseMove(6 + 50, 5);
  volume.EvLButtonUp(0, 0);  // back where it began
  // The press reports 0.8 and the move 0.5, each more than a per cent from the report before; the
  // release then compares 0.5 with the 0.5 of the start.
  EXPECT_EQ(reports_.changes, (std::vector<double>{0.8, 0.5}));
  EXPECT_TRUE(reports_.finished.empty());

  volume.EvLButtonDown(6 + 75, 5);
  volume.EvMouseMove(-40, 5);  // beyond the end: clamped
  EXPECT_DOUBLE_EQ(volume.value, 0.0);
  volume.EvLButtonUp(0, 0);
  ASSERT_EQ(reports_.finished.size(), 1u);
  // The first of the pair is the value before the press, not the 0.75 that the press itself set.
  EXPECT_DOUBLE_EQ(reports_.finished[0].first, 0.5);
  EXPECT_DOUBLE_EQ(reports_.finished[0].second, 0.0);
  volume.DestroyPaintControl();
}

TEST_F(VolumeSliderTest, TheKnobStaysInsideForAnyValue) {
  // NaN is in the list because comparisons with it fail, so a plain clamp would let it through;
  // KnobLeft puts it at 0.
  for (double v : {-3.0, 0.0, 0.5, 1.0, 7.5, std::nan("")}) {
    int left = QMVolumeSlider::KnobLeft(v, 112);
    EXPECT_GE(left, 0) << v;
    EXPECT_LE(left, 100) << v;
  }
  EXPECT_EQ(QMVolumeSlider::KnobLeft(1.0, 112), 100);
  EXPECT_EQ(QMVolumeSlider::KnobLeft(0.5, 8), 0);  // narrower than the knob
}

}  // namespace
