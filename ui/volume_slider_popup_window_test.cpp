/*
 * Opens the pop-up over a host window that records the messages it receives, drives it with
 * simulated mouse events and checks messages, fields and layout. The fixture opens the host before
 * each test and takes pop-up and host down afterwards. Pending events are run after opening,
 * clicking and closing, so that the checks see the settled state.
 */
#include "ui/volume_slider_popup_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include <tuple>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Popup = QMVolumeSliderPopupWindow;
using Message = std::tuple<int, intptr_t, intptr_t>;

// Stands in for the pop-up's parent; got keeps the messages in order of arrival as id, clip handle
// and value.
class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(600, 400)) return false;
    // Both ids are registered here, before a pop-up can send either.
    HandleInterWinMessage(*this, Popup::kVolumeMessage);
    HandleInterWinMessage(*this, Popup::kMuteMessage);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override { got.emplace_back(id, a, b); }
  std::vector<Message> got;
};

class VolumePopupTest : public testing::Test {
protected:
  VolumePopupTest() {
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(host.Open());
  }
  ~VolumePopupTest() override {
    // The pop-up closes before the window it was opened on is destroyed; a test that never opened
    // it skips this step.
    if (popup.IsPopupOpen()) popup.PopupClose(false);
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // A press and release on the slider where its value is the one given.
  void ClickSliderAt(double value) {
    QWidget* widget = qmtest::ControlWidget(popup, Popup::kSlider);
    ASSERT_NE(widget, nullptr);
    const int half = QMVolumeSlider::kKnobWidth / 2;
    // The inverse of the slider's own mapping, with 0.5 added to round: half a knob, then the
    // value's share of the width that the knob leaves over.
    const QPoint at(half + int(value * (widget->width() - QMVolumeSlider::kKnobWidth) + 0.5), widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    ui::test::RunPendingEvents();
  }
  static constexpr uint32_t kClip = 4242;
  Host host;
  Popup popup{kClip, 0.8, false};
};

TEST_F(VolumePopupTest, TheSliderAndMuteReportAtOnceAndTheOpeningValuesStay) {
  ASSERT_TRUE(popup.PopupOpen(host, 2562, 40, 40, false));
  ui::test::RunPendingEvents();
  EXPECT_EQ(popup.slider.value, 0.8);
  EXPECT_FALSE(popup.GetCheck(Popup::kMute));
  qmtest::KeepScreenshot(popup, "volume_popup_window");

  ClickSliderAt(0.5);
  ASSERT_FALSE(host.got.empty());
  EXPECT_EQ(host.got.back(), Message(2000, kClip, 50));
  EXPECT_EQ(popup.volume, 0.5);
  host.got.clear();
  qmtest::ClickControl(popup, Popup::kMute);
  qmtest::ClickControl(popup, Popup::kMute);
  // The two clicks report the state each of them reached, 1 and then 0, and leave the box as it
  // began.
  EXPECT_EQ(host.got, (std::vector<Message>{{2001, kClip, 1}, {2001, kClip, 0}}));
  EXPECT_FALSE(popup.muted);
  EXPECT_EQ(popup.volumeAtOpening, 0.8);
  EXPECT_FALSE(popup.mutedAtOpening);
  EXPECT_TRUE(popup.IsPopupOpen());
}

TEST_F(VolumePopupTest, ThirtyByThreeCharacterUnitsWithMuteAtTheLeftAndTheSliderAfterIt) {
  // A second pop-up, muted from the start; the fixture's own stays closed in this test.
  Popup muted{kClip, 0.25, true};
  ASSERT_TRUE(muted.PopupOpen(host, 2562, 40, 40, false));
  ui::test::RunPendingEvents();
  int width = 0, height = 0;
  muted.GetPopupSize(width, height);
  EXPECT_EQ(width, 240);
  EXPECT_EQ(height, 24);
  EXPECT_TRUE(muted.GetCheck(Popup::kMute));
  const int text = muted.MeasureTextWidth(Popup::kMute, "Mute");
  ASSERT_GT(text, 0);
  int x = 0, y = 0, w = 0, h = 0;
  muted.GetControlPixels(Popup::kMute, x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 24 / 2 - 10, text + 34, 20}));
  muted.GetControlPixels(Popup::kSlider, x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({text + 54, 1, 240 - 3 - (text + 54), 24 - 4}));
  muted.PopupClose(false);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(host.got.empty()) << "opening and closing send nothing";
}

}  // namespace
