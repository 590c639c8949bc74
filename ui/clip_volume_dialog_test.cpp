/*
 * Checks the volume dialog from both sides: through the opening function, where only the caller's
 * variables show the result, and on a dialog object whose gain and mute can be read after closing.
 * The user's steps are queued with Later before the dialog opens, and their findings are compared
 * once it has closed.
 */
#include "ui/clip_volume_dialog.h"

#include <gtest/gtest.h>

#include <QSlider>

#include "project/volume_percent.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// Repeats ids from the dialog's source file, where they are local, so the two must stay equal.
constexpr int kSlider = 1001;
constexpr int kMute = 1003;

class VolumeDialog : public qmtest::DialogTest {};

TEST_F(VolumeDialog, TheSliderOpensAtTheGainsShareOfFullLevelAndOkReturnsIt) {
  struct Case {
    float db;
    bool mute;
    int position;
    float returned;  // OK without touching anything
  };
  // -6 dB does not come back exactly, because position 50 stands for a share of 0.5. Its expected
  // value is therefore computed with the same conversion.
  for (const Case& c :
       {Case{0.0f, false, 100, 0.0f}, Case{-6.0f, true, 50, QMGetDBFromVolumePercent(0.5).GetDB()},
        Case{-127.0f, false, 0, -127.0f}}) {
    SCOPED_TRACE(c.db);
    LdB<float> gain(c.db);
    bool mute = c.mute;
    qmtest::FrontDialogWatchdog watchdog;
    // Neither -1 nor the inverted mute below can match the expectations, so steps that never ran
    // would be noticed.
    int position = -1;
    bool muteShown = !c.mute;
    Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      position = dialog->TBGetPosition(kSlider);
      muteShown = dialog->GetCheck(kMute);
      if (c.db == 0.0f) {
        EXPECT_EQ(qmtest::KeepScreenshot(*dialog, "clip_volume_dialog"), "400 120");
      }
      ClickControl(*dialog, kLCommandOk);
    });
    EXPECT_TRUE(QMClipVolumeDlgOpen(parent_, gain, mute));
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(muteShown, c.mute);
    EXPECT_NEAR(gain.GetDB(), c.returned, 1e-4);
    EXPECT_EQ(mute, c.mute);
  }
}

TEST_F(VolumeDialog, MovingTheSliderShowsItsPositionAndCancelChangesNothing) {
  QMClipVolumeDlg dialog(LdB<float>(0.0f), false);
  ModalWatchdog watchdog(dialog);
  qmtest::HelpPages help;
  std::string tip, shown;
  Later([&] {
    auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(dialog, kSlider));
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    // The size of a page step is not assumed. The test reads the new position from the slider's
    // tip and derives the other expectations from it.
    QTest::keyClick(slider, Qt::Key_PageDown);
    platform::ui::test::RunPendingEvents();
    tip = dialog.FindControlHandle(kSlider)->GetHelpTag();
    shown = qmtest::ControlText(dialog, 1005);
    ClickControl(dialog, kMute);
    ClickControl(dialog, kLCommandHelp);
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.OpenBlankNonResizable(parent_, 200, 60));
  int moved = std::stoi(tip);
  EXPECT_LT(moved, 100);
  EXPECT_EQ(shown, std::to_string(moved) + "%") << "the level as a number beside the slider";
  EXPECT_NEAR(dialog.gain.GetDB(), QMGetDBFromVolumePercent(moved * 0.01).GetDB(), 1e-4);
  EXPECT_TRUE(dialog.mute);
  EXPECT_EQ(help.opened(), std::vector<std::string>{"editing_volumelevels"});

  // The second half changes both controls and cancels, so a value written too early would show in
  // gain or mute.
  LdB<float> gain(-3.0f);
  bool mute = false;
  qmtest::FrontDialogWatchdog frontWatchdog;
  Later([&] {
    LWindow* front = qmtest::FrontDialog();
    ASSERT_NE(front, nullptr);
    front->TBSetPosition(kSlider, 10);
    ClickControl(*front, kMute);
    ClickControl(*front, kLCommandCancel);
  });
  EXPECT_FALSE(QMClipVolumeDlgOpen(parent_, gain, mute));
  EXPECT_EQ(gain.GetDB(), -3.0f);
  EXPECT_FALSE(mute);
}

}  // namespace
