/*
 * Drives the two format dialogs through their real controls. Each test queues its typing, checks
 * and closing click with Later before it calls the modal Open, then examines the result and the
 * getters once Open has returned. Together they cover the ratio coupling, the size limits with
 * their messages, the frame rate's range and decimals under two locales, and the help pages.
 */
#include "ui/format_dialogs.h"

#include <gtest/gtest.h>

#include <optional>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::ControlText;
using qmtest::Later;
using qmtest::ModalWatchdog;
using qmtest::TypeInto;

// The dialogs' source keeps its ids in an unnamed namespace, so they are repeated here and must be
// changed along with it.
constexpr int kWidthText = 103;
constexpr int kHeightText = 107;
constexpr int kKeepRatio = 109;
constexpr int kRateText = 102;

class FormatDialogs : public qmtest::DialogTest {};

TEST_F(FormatDialogs, KeepingTheRatioFollowsEachTypedWidthOnceAndTheBoxShowsOnlyWhenAsked) {
  struct Case {
    const char* typed;
    const char* height;
  };
  // The middle case checks the rounding: 1000 * 1080 / 1920 is 562.5, which must show as 563. The
  // last one types the width that is already there, so the height has nothing to follow.
  for (const Case& c : {Case{"1280", "720"}, Case{"1000", "563"}, Case{"1920", "1080"}}) {
    SCOPED_TRACE(c.typed);
    LCustomResolutionDlg dialog(1920, 1080, true);
    ModalWatchdog watchdog(dialog);
    // Queued ahead of Open because Open does not return until the dialog ends; the captured locals
    // outlive the call.
    Later([&] {
      EXPECT_TRUE(dialog.IsControlVisible(kKeepRatio));
      EXPECT_TRUE(dialog.GetCheck(kKeepRatio));
      TypeInto(dialog, kWidthText, c.typed);
      EXPECT_EQ(ControlText(dialog, kHeightText), c.height);
      // The height written is no change of the user's: the width stays as typed.
      EXPECT_EQ(ControlText(dialog, kWidthText), c.typed);
      ClickControl(dialog, kLCommandOk);
    });
    ASSERT_TRUE(dialog.Open(parent_));
    EXPECT_EQ(dialog.GetWidth(), atoi(c.typed));
    EXPECT_EQ(dialog.GetHeight(), atoi(c.height));
  }
  // Height typed: the width follows; the width typed after a size that did not change
  // still moves the height.
  LCustomResolutionDlg dialog(1920, 1080, true);
  ModalWatchdog watchdog(dialog);
  Later([&] {
    TypeInto(dialog, kHeightText, "720");
    EXPECT_EQ(ControlText(dialog, kWidthText), "1280");
    // The width is already 1280 and the height 720, so nothing needs writing. Were updating_
    // raised all the same, the 640 typed next would be swallowed as an echo and the height would
    // stay at 720 instead of going to 360.
    TypeInto(dialog, kWidthText, "1280");
    TypeInto(dialog, kWidthText, "640");
    EXPECT_EQ(ControlText(dialog, kHeightText), "360");
    ClickControl(dialog, kLCommandOk);
  });
  ASSERT_TRUE(dialog.Open(parent_));

  LCustomResolutionDlg free(640, 480, false);
  ModalWatchdog watchdog2(free);
  Later([&] {
    EXPECT_FALSE(free.IsControlVisible(kKeepRatio));
    TypeInto(free, kWidthText, "1000");
    EXPECT_EQ(ControlText(free, kHeightText), "480");
    ClickControl(free, kLCommandCancel);
  });
  EXPECT_FALSE(free.Open(parent_));
  // The 1000 typed before Cancel must not reach the getter.
  EXPECT_EQ(free.GetWidth(), 640);
}

TEST_F(FormatDialogs, SizesBeyondWhatTheWritersTakeKeepTheDialogOpenAtTheField) {
  struct Case {
    const char* width;
    const char* height;
    const char* message;  // empty: accepted
  };
  // One pixel too wide, then the full width with one pixel too many in height, then both limits
  // exactly, which must be accepted.
  for (const Case& c : {Case{"4097", "100", "Please enter a width that is no more than 4096 pixels."},
                        Case{"4096", "3113", "Please enter a height that is no more than 3112 pixels."},
                        Case{"4096", "3112", ""}}) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    LCustomResolutionDlg dialog(640, 480, false);
    ModalWatchdog watchdog(dialog);
    std::string tip;
    bool stayed = false;
    Later([&] {
      TypeInto(dialog, kWidthText, c.width);
      TypeInto(dialog, kHeightText, c.height);
      ClickControl(dialog, kLCommandOk);
      // In the accepted case OK has ended the dialog, so there is no tip to look for and nothing
      // left to cancel.
      if (!c.message[0]) return;
      // Pending events run first, so that a close set off by the OK click would show up in the
      // checks that follow.
      platform::ui::test::RunPendingEvents();
      stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
      if (dialog.BubbleTipHasActiveBubble()) tip = dialog.GetBubbleTip().GetBody();
      ClickControl(dialog, kLCommandCancel);
    });
    const bool accepted = dialog.Open(parent_);
    EXPECT_EQ(accepted, !c.message[0]);
    EXPECT_EQ(stayed, c.message[0] != 0);
    EXPECT_EQ(tip, c.message);
    if (accepted) {
      EXPECT_EQ(dialog.GetWidth(), 4096);
      EXPECT_EQ(dialog.GetHeight(), 3112);
    }
  }
}

TEST_F(FormatDialogs, TheFrameRateHoldsOneTo144WithThreeDecimalsInAnyLocale) {
  struct Case {
    double opened;
    const char* shown;
    const char* typed;  // null: OK as opened
    double result;
  };
  // 200 is held to 144 on opening, while 0.5 is raised to 1 when it is read back. The "59,94" case
  // runs under both locales, so a comma must count as the decimal sign even where the locale uses
  // a point.
  const Case cases[] = {{29.97, "29.970", nullptr, 29.97}, {200, "144.000", nullptr, 144},
                        {25, "25.000", "0.5", 1},           {25, "25.000", "59,94", 59.94},
                        {25, "25.000", "23.976", 23.976}};
  for (bool comma : {false, true}) {
    // The optional lets the comma locale exist in the second pass alone, and keeps it alive across
    // all the cases of that pass.
    std::optional<qmtest::CommaDecimalLocale> locale;
    if (comma) {
      locale.emplace();
      ASSERT_TRUE(locale->IsActive());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(comma ? "comma " : "") + c.shown);
      LCustomFramerateDlg dialog(c.opened);
      ModalWatchdog watchdog(dialog);
      Later([&] {
        EXPECT_EQ(ControlText(dialog, kRateText), c.shown);
        if (c.typed) TypeInto(dialog, kRateText, c.typed);
        if (c.opened == 29.97 && !comma) qmtest::KeepScreenshot(dialog, "custom_frame_rate_dialog");
        ClickControl(dialog, kLCommandOk);
      });
      ASSERT_TRUE(dialog.Open(parent_));
      EXPECT_DOUBLE_EQ(dialog.GetFrameRate(), c.result);
    }
  }
}

TEST_F(FormatDialogs, EachOpensItsOwnHelpPage) {
  qmtest::HelpPages help;
  LCustomResolutionDlg size(640, 480, false);
  LCustomFramerateDlg rate(25);
  // The casts give the list one element type, which a braced list in a range-for needs.
  for (LDialog* dialog : {static_cast<LDialog*>(&size), static_cast<LDialog*>(&rate)}) {
    ModalWatchdog watchdog(*dialog);
    Later([dialog] {
      dialog->CmHelp();
      ClickControl(*dialog, kLCommandCancel);
    });
    // Each dialog class declares its own one-argument Open, so it is called on the concrete object
    // and not through the LDialog pointer.
    if (dialog == &size)
      size.Open(parent_);
    else
      rate.Open(parent_);
  }
  EXPECT_EQ(help.opened(), (std::vector<std::string>{"resolution", "framerate"}));
}

}  // namespace
