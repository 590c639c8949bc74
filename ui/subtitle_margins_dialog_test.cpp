// The two small dialogs of the subtitles editor offscreen: the margins dialog's reports while
// the user types and at Cancel, and the file-details dialog's refusals and trimmed texts.
#include "ui/subtitle_margins_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/subtitle_file_details_dialog.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;
using Report = std::pair<int, int>;

// Keeps the reports in the order of their arrival, so that back() is the state an editor would be
// left with.
class Recorder : public QMMarginsDlgNotifyee {
public:
  void EvMarginsChanged(int32_t horizontal, int32_t vertical) override { reports.emplace_back(horizontal, vertical); }
  std::vector<Report> reports;
};

class SubtitleDialogs : public qmtest::DialogTest {};

// Only the vertical field can be edited here. The horizontal 7 must still be part of each report,
// because a report carries both values.
TEST_F(SubtitleDialogs, ADisabledFieldKeepsItsValueInEveryReport) {
  Recorder recorder;
  QMMarginsDlg dialog(7, 3, false, true, &recorder);
  ModalWatchdog watchdog(dialog);
  // Both flags start with the opposite of what is expected, so the checks fail if the queued steps
  // never run.
  bool horizontalEnabled = true, verticalEnabled = false;
  // The steps are queued before Open because Open is modal: it returns only after the dialog has
  // been closed by the click at their end.
  Later([&] {
    horizontalEnabled = dialog.IsControlEnabled(QMMarginsDlg::kHorizontal + 1);
    verticalEnabled = dialog.IsControlEnabled(QMMarginsDlg::kVertical + 1);
    // Anything reported while the dialog was opening is dropped, which leaves the reports caused
    // by the typing.
    recorder.reports.clear();
    qmtest::TypeInto(dialog, QMMarginsDlg::kVertical + 1, "12");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_FALSE(horizontalEnabled);
  EXPECT_TRUE(verticalEnabled);
  ASSERT_FALSE(recorder.reports.empty());
  for (const Report& r : recorder.reports) EXPECT_EQ(r.first, 7) << "the horizontal margin never changes";
  EXPECT_EQ(recorder.reports.back(), Report(7, 12));
  // Each keystroke is reported as it comes: "1" before "12".
  EXPECT_NE(std::find(recorder.reports.begin(), recorder.reports.end(), Report(7, 1)), recorder.reports.end());
  EXPECT_EQ(dialog.GetVertical(), 12);
}

// Types into the horizontal field and then cancels, once within the range and once beyond it. The
// vertical 6 must stay the same throughout.
TEST_F(SubtitleDialogs, CancelReportsTheStartingValuesAfterTheTypedOnes) {
  struct Case {
    const char* typed;
    int reported;  // the last value reported while typing
  } cases[] = {{"10", 10}, {"75", 50}};  // beyond the range the input holds the highest
  for (const Case& c : cases) {
    Recorder recorder;
    QMMarginsDlg dialog(4, 6, true, true, &recorder);
    ModalWatchdog watchdog(dialog);
    std::vector<Report> whileTyping;
    Later([&] {
      recorder.reports.clear();
      qmtest::TypeInto(dialog, QMMarginsDlg::kHorizontal + 1, c.typed);
      // Copied before the click, since Cancel adds a report of its own; afterwards back() would be
      // (4, 6) and no longer the typed value.
      whileTyping = recorder.reports;
      ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
    ASSERT_FALSE(whileTyping.empty()) << c.typed;
    EXPECT_EQ(whileTyping.back(), Report(c.reported, 6)) << c.typed;
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back(), Report(4, 6)) << c.typed;
  }
}

// Takes one open dialog through three clicks on OK: a blank title, then a good title with a blank
// author, then two good texts. Only the third click may close it.
TEST_F(SubtitleDialogs, TheDetailsAreTrimmedAndBlankOnesRefused) {
  char title[260] = "Sequence 1", author[260] = "someone";
  QMSubtitleFileDetailsDlg dialog(title, author);
  ModalWatchdog watchdog(dialog);
  std::string shownTitle, shownAuthor, refusal, authorRefusal;
  bool stayed = false;
  Later([&] {
    shownTitle = qmtest::ControlText(dialog, QMSubtitleFileDetailsDlg::kTitle);
    shownAuthor = qmtest::ControlText(dialog, QMSubtitleFileDetailsDlg::kAuthor);
    qmtest::TypeInto(dialog, QMSubtitleFileDetailsDlg::kTitle, "   ");
    ClickControl(dialog, kLCommandOk);
    // The events the click has caused must run first, or the window and the bubble tip would be
    // looked at too early.
    platform::ui::test::RunPendingEvents();
    stayed = dialog.IsWindowValid() && dialog.IsWindowVisible();
    if (dialog.BubbleTipHasActiveBubble()) refusal = dialog.GetBubbleTip().GetBody();
    qmtest::TypeInto(dialog, QMSubtitleFileDetailsDlg::kTitle, "  My Film  ");
    // The title is valid by now, so a refusal at the next OK can come only from the author.
    qmtest::TypeInto(dialog, QMSubtitleFileDetailsDlg::kAuthor, " ");
    ClickControl(dialog, kLCommandOk);
    platform::ui::test::RunPendingEvents();
    if (dialog.BubbleTipHasActiveBubble()) authorRefusal = dialog.GetBubbleTip().GetBody();
    qmtest::TypeInto(dialog, QMSubtitleFileDetailsDlg::kAuthor, " Ann Lee ");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(shownTitle, "Sequence 1");
  EXPECT_EQ(shownAuthor, "someone");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(refusal, "You must enter a title.");
  EXPECT_EQ(authorRefusal, "You must enter an author.");
  EXPECT_STREQ(title, "My Film");
  EXPECT_STREQ(author, "Ann Lee");
}

// What is typed lives in the control until OK. After Cancel both buffers must hold their first
// texts, although the title's input was changed and the help was opened in between.
TEST_F(SubtitleDialogs, CancelLeavesTheBuffersAndHelpOpensTheSubtitlesPage) {
  qmtest::HelpPages help;
  char title[260] = "Kept", author[260] = "Also kept";
  QMSubtitleFileDetailsDlg dialog(title, author);
  ModalWatchdog watchdog(dialog);
  Later([&] {
    qmtest::TypeInto(dialog, QMSubtitleFileDetailsDlg::kTitle, "Changed");
    dialog.CmHelp();
    ClickControl(dialog, kLCommandCancel);
  });
  EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_STREQ(title, "Kept");
  EXPECT_STREQ(author, "Also kept");
  EXPECT_EQ(qmtest::HelpPages::opened(), std::vector<std::string>{"content_subtitles"});
}

}  // namespace
