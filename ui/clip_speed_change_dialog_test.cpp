/*
 * Drives the speed dialog as a user would and checks what reaches the caller's speed and pitch
 * flag. Each test hands its clicks to Later and then calls Open, whose result tells whether the
 * dialog was accepted. Between them the tests cover the round trip through whole percents, a
 * refused entry, and Reset, Help and Cancel.
 */
#include "ui/clip_speed_change_dialog.h"

#include <gtest/gtest.h>

#include "llib/gui/mac_bubble_tip.h"

#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// The dialog's own ids sit in an unnamed namespace of its source file, so these are repeated and
// must match the numbers there.
constexpr int kSpeedText = 105;
constexpr int kReset = 106;
constexpr int kReverse = 108;
constexpr int kKeepPitch = 109;

class SpeedDialog : public qmtest::DialogTest {};

TEST_F(SpeedDialog, OpensOnTheCallersSpeedAndSetWritesItBackUnchanged) {
  struct Case {
    double speed;
    bool pitchFollows;
    const char* shown;
    bool reverse, keepPitch;
    double written;
  };
  // Whole percents limit what comes back: 0.333 opens as 33 and returns 0.33, and 12.0 is held to
  // 800 and returns 8.0.
  for (const Case& c :
       {Case{-0.5, true, "50", true, false, -0.5}, Case{0.333, false, "33", false, true, 0.33},
        Case{0.29, true, "29", false, false, 0.29}, Case{1.0, true, "100", false, false, 1.0},
        Case{-2.0, false, "200", true, true, -2.0}, Case{12.0, true, "800", false, false, 8.0}}) {
    SCOPED_TRACE(c.speed);
    double speed = c.speed;
    bool pitch = c.pitchFollows;
    QMClipSpeedChangeDlg dialog(speed, pitch);
    ModalWatchdog watchdog(dialog);
    // The steps are handed over before Open, which returns only once one of them has closed the
    // dialog.
    Later([&] {
      EXPECT_EQ(qmtest::ControlText(dialog, kSpeedText), c.shown);
      EXPECT_EQ(dialog.GetCheck(kReverse), c.reverse);
      EXPECT_EQ(dialog.GetCheck(kKeepPitch), c.keepPitch);
      if (c.speed == -0.5) {
        EXPECT_EQ(qmtest::KeepScreenshot(dialog, "clip_speed_change_dialog"), "540 161");
      }
      ClickControl(dialog, kLCommandOk);
    });
    EXPECT_TRUE(dialog.Open(parent_));
    EXPECT_EQ(speed, c.written);
    EXPECT_EQ(pitch, c.pitchFollows);
  }
}

TEST_F(SpeedDialog, ZeroIsRefusedWithInvalidSpeedAndTheDialogStays) {
  double speed = 1.0;
  bool pitch = true;
  QMClipSpeedChangeDlg dialog(speed, pitch);
  ModalWatchdog watchdog(dialog);
  bool stayed = false;
  std::string tip;
  Later([&] {
    qmtest::TypeInto(dialog, kSpeedText, "0");
    ClickControl(dialog, kLCommandOk);
    platform::ui::test::RunPendingEvents();
    stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
    // Without a bubble the tip stays empty, and the comparison after Open reports it.
    if (dialog.BubbleTipHasActiveBubble())
      tip = dialog.GetBubbleTip().GetBody();
    EXPECT_EQ(speed, 1.0) << "nothing written yet";
    qmtest::TypeInto(dialog, kSpeedText, "150");
    // Ticking the box must turn the caller's flag from true to false.
    dialog.SetCheck(kKeepPitch, true);
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tip, "Invalid speed");
  EXPECT_EQ(speed, 1.5);
  EXPECT_FALSE(pitch);
}

TEST_F(SpeedDialog, ResetLeavesThePitchBoxAndCancelWritesNothing) {
  double speed = -2.5;
  bool pitch = false;
  {
    QMClipSpeedChangeDlg dialog(speed, pitch);
    ModalWatchdog watchdog(dialog);
    qmtest::HelpPages help;
    Later([&] {
      ClickControl(dialog, kReset);
      EXPECT_EQ(qmtest::ControlText(dialog, kSpeedText), "100");
      EXPECT_FALSE(dialog.GetCheck(kReverse));
      EXPECT_TRUE(dialog.GetCheck(kKeepPitch));
      ClickControl(dialog, kLCommandHelp);
      EXPECT_EQ(help.opened(), std::vector<std::string>{"effects_speedchange"});
      ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog.Open(parent_));
    EXPECT_EQ(speed, -2.5);
    EXPECT_FALSE(pitch);
  }
  // Through the opening function, on a dialog the test finds in front.
  qmtest::FrontDialogWatchdog watchdog;
  Later([&] {
    LWindow* dialog = qmtest::FrontDialog();
    // A failed assertion leaves only this lambda, not the test around it.
    ASSERT_NE(dialog, nullptr);
    ClickControl(*dialog, kReset);
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(QMOpenClipSpeedChangeDialog(parent_, speed, pitch));
  // Reset gives 100 and clears the reverse box, so -2.5 becomes 1.0.
  EXPECT_EQ(speed, 1.0);
  EXPECT_FALSE(pitch) << "the pitch box stayed ticked";
}

}  // namespace
