/*
 * Checks the time dialog at two levels. The first two tests call the text and range checks
 * directly, without opening a window. The last one opens the dialog, enters a time that is too
 * high and then a valid one, and looks at the tip, the restored field and the caller's buffer.
 */
#include "ui/new_position_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// These repeat the ids that the dialog's source keeps in its unnamed namespace, and must change
// with them.
constexpr int kPrompt = 102;
constexpr int kTime = 103;

class NewPositionDialog : public qmtest::DialogTest {};

TEST(NewPositionTime, TextsAreRefusedWithTheirMessages) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"1:2:3:4", ""},
      {"12.5", ""},
      {"1:2:3:4:5", "More than 3 colons found."},
      {"1.5:2", "Colon appears after a decimal point."},
      {"1.5.2", "More than 1 decimal point found."},
      {".", "You must enter a positive number."},
      {":", "You must enter a positive number."},
      {"-1", "You must enter a positive number."},
      {"", "You must enter a positive number."},
      {"1a", "Invalid character(s) found.\n\nValid characters are '0123456789.:'"},
  };
  LNewPositionDlg dialog;
  for (const Case& c : cases) EXPECT_EQ(dialog.TimeTextProblem(c.text), c.problem) << c.text;
  // Kept out of the table because TimeTextProblem returns an empty message for null, the same as
  // for a valid text.
  EXPECT_FALSE(dialog.IsValidTime(nullptr));
}

TEST(NewPositionTime, TheRangeIsHeldToADayAndAboveTheLowest) {
  LNewPositionDlg dialog;
  // The bounds become 0 and 86400000, so 24:00:00 is the last time accepted.
  dialog.SetTimeMinMax(-50, 100'000'000, "Out of range");
  EXPECT_EQ(dialog.TimeTextProblem("24:00:00"), "");
  EXPECT_EQ(dialog.TimeTextProblem("24:00:01"), "Out of range");
  // The null message keeps "Out of range", and the highest of 10 is lifted to 5001, leaving just
  // 5000 and 5001 valid.
  dialog.SetTimeMinMax(5000, 10, nullptr);
  EXPECT_EQ(dialog.TimeTextProblem("4.999"), "Out of range");
  EXPECT_EQ(dialog.TimeTextProblem("5.001"), "");
  EXPECT_EQ(dialog.TimeTextProblem("5.002"), "Out of range");
}

TEST_F(NewPositionDialog, ATimeAboveTheRangeKeepsTheDialogOpenUntilAValidOneIsSet) {
  char text[260] = "0:10";
  LNewPositionDlg dialog("Timeline Position", text, 0, 0);
  dialog.SetTimeMinMax(0, 60'000, "The position must lie within the sequence.");
  ModalWatchdog watchdog(dialog);
  std::string prompt, tip, restored;
  bool stayed = false;
  Later([&] {
    prompt = qmtest::ControlText(dialog, kPrompt);
    // Two minutes are 120000 ms, above the highest of 60000.
    qmtest::TypeInto(dialog, kTime, "2:00");
    ClickControl(dialog, kLCommandOk);
    // Lets queued events run before the window, the tip and the field are looked at.
    platform::ui::test::RunPendingEvents();
    stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
    if (dialog.BubbleTipHasActiveBubble()) tip = dialog.GetBubbleTip().GetBody();
    restored = qmtest::ControlText(dialog, kTime);
    // 30.5 seconds lie in the range, so this second press closes the dialog and lets Open return.
    qmtest::TypeInto(dialog, kTime, "0:30.5");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_));
  EXPECT_EQ(prompt, "Enter new timeline position:");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tip, "The position must lie within the sequence.");
  EXPECT_EQ(restored, "0:10");
  EXPECT_STREQ(text, "0:30.5");
  EXPECT_EQ(dialog.GetTimeInt(), 30'500);
}

}  // namespace
