/*
 * Runs the bookmark dialog for real, alone and from the ruler that owns the bookmark, and checks
 * its name rule, colour picker, layout and result. Opening a dialog blocks until it closes, so
 * each test first queues its clicks and typing with Later and then opens the dialog. The queued
 * steps copy what they see into locals, which are mostly checked after Open returns.
 */
#include "ui/timeline_edit_bookmark_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/mouse_test_support.h"
#include "ui/test_dialog_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using Dialog = LQMTimelineEditBookmarkDialog;

class EditBookmarkDialog : public qmtest::DialogTest {};

// Answers the colour picker once it shows: with the colour, or Cancel. Polls rather than
// waits, so that it never blocks the step that opens the picker.
void AnswerPicker(bool choose, QColor colour, bool* seen) {
  // Must be started before the click that opens the picker, since that click returns only when the
  // picker has closed. The pointer to seen has to stay valid until the timer has fired with a
  // picker present.
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    // Stopped before the picker is answered, so no further tick can answer it twice. The timer is
    // inside its own signal here, so it is deleted later rather than at once.
    poll->stop();
    poll->deleteLater();
    *seen = true;
    EXPECT_EQ(picker->windowTitle().toStdString(), "Please Select a Color");
    if (!choose) {
      picker->reject();
      return;
    }
    picker->setCurrentColor(colour);
    picker->accept();
  });
  poll->start();
}

void ClickSwatch(LWindow& dialog) {
  QWidget* swatch = qmtest::ControlWidget(dialog, Dialog::kColour);
  ASSERT_NE(swatch, nullptr);
  QPoint at = swatch->rect().center();
  // The pointer comes (back) over the swatch, as it does when a picker before it closed.
  QEnterEvent enter(at, at, swatch->mapToGlobal(QPointF(at)));
  QApplication::sendEvent(swatch, &enter);
  qmtest::MoveMouse(swatch, at);
  qmtest::SendMouse(swatch, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(swatch, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

TEST_F(EditBookmarkDialog, ANameOfSpacesIsRefusedAndATrimmedNameAccepted) {
  Dialog dialog("Intro", LGuiColor(0, 120, 200));
  qmtest::ModalWatchdog watchdog(dialog);
  qmtest::HelpPages help;
  std::string shown, tip, caption;
  bool stayed = false;
  Later([&] {
    shown = qmtest::ControlText(dialog, Dialog::kName);
    caption = dialog.GetWindowRef()->GetTitle();
    // Three spaces trim to nothing, so OK must leave the dialog in front with a tip; the later
    // text proves that the same dialog still accepts a good name.
    qmtest::TypeInto(dialog, Dialog::kName, "   ");
    ClickControl(dialog, kLCommandOk);
    stayed = qmtest::FrontDialog() == &dialog;
    tip = dialog.GetBubbleTip().GetBody();
    ClickControl(dialog, kLCommandHelp);
    qmtest::TypeInto(dialog, Dialog::kName, "  Chorus\t");
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_EQ(shown, "Intro");
  EXPECT_EQ(caption, "Edit Bookmark");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(tip, "You must type a name for your bookmark.");
  EXPECT_STREQ(dialog.GetName(), "Chorus");
  EXPECT_EQ(dialog.GetColor().GetBlue(), 200);
  EXPECT_EQ(help.opened(), std::vector<std::string>{"bookmarks"});
}

TEST_F(EditBookmarkDialog, TheSwatchOpensThePickerAndCancelThereKeepsTheColour) {
  Dialog dialog("Intro", LGuiColor(0, 120, 200));
  qmtest::ModalWatchdog watchdog(dialog);
  bool firstSeen = false, secondSeen = false;
  int afterCancel = -1;
  std::string size;
  Later([&] {
    size = qmtest::KeepScreenshot(dialog, "edit_bookmark_dialog");
    AnswerPicker(false, QColor(), &firstSeen);
    ClickSwatch(dialog);
    // Read from the swatch and not from the dialog: GetColor would show the old colour in any case
    // until OK copies the new one over.
    afterCancel = dialog.GetColorSample().colour.GetGreen();
    AnswerPicker(true, QColor(250, 10, 20), &secondSeen);
    dialog.GetColorSample().EvLButtonUp(5, 5);
    ClickControl(dialog, kLCommandOk);
  });
  EXPECT_TRUE(dialog.Open(parent_.GetWindowRef()));
  EXPECT_TRUE(firstSeen);
  EXPECT_TRUE(secondSeen);
  EXPECT_EQ(afterCancel, 120);
  // The channels keep the 8-bit value in their high byte, so a red of 250 is stored as 64000.
  EXPECT_EQ(dialog.GetColor().red, 250 << 8);
  EXPECT_EQ(dialog.GetColor().green, 10 << 8);
  EXPECT_EQ(dialog.GetColor().blue, 20 << 8);
  EXPECT_FALSE(size.empty());
}

TEST_F(EditBookmarkDialog, AWiderLabelFontWidensEverythingByTheSameAmount) {
  struct Widths {
    int input, swatch, line, dialog;
  };
  auto measure = [this](int points) {
    // Set before the dialog is built, because the labels are measured while it initialises.
    QApplication::setFont(QFont("DejaVu Sans", points));
    Dialog dialog("x", LGuiColor(1, 2, 3));
    qmtest::ModalWatchdog watchdog(dialog);
    Widths w{};
    Later([&] {
      // Right edges: each control ends further right by the labels' growth.
      auto right = [&dialog](int id) {
        QRect r = qmtest::ControlWidget(dialog, id)->geometry();
        return r.x() + r.width();
      };
      w.input = right(Dialog::kName);
      w.swatch = right(Dialog::kColour);
      w.line = right(Dialog::kLine);
      int h = 0;
      dialog.GetClientSize(w.dialog, h);
      // The edges are read while the controls exist; Cancel then ends the dialog, which is why
      // Open returns false below.
      ClickControl(dialog, kLCommandCancel);
    });
    EXPECT_FALSE(dialog.Open(parent_.GetWindowRef()));
    return w;
  };
  Widths small = measure(10), large = measure(18);
  // The dialog's width is the label width plus a constant, so its growth equals that of the labels
  // and serves as the measure for the other edges.
  int grown = large.dialog - small.dialog;
  EXPECT_GT(grown, 0);
  EXPECT_EQ(large.input - small.input, grown);
  EXPECT_EQ(large.swatch - small.swatch, grown);
  EXPECT_EQ(large.line - small.line, grown);
  EXPECT_EQ(small.dialog - small.swatch, 10);  // w + 280 against w + 20 + 250
}

TEST_F(EditBookmarkDialog, TheRulerEditsItsBookmarkOnOkOnlyAndReportsTheOldPosition) {
  LVideoTimeLineControl ruler;
  qmtest::RulerReports reports;
  ruler.SetNotify(&reports, 0);
  parent_.AddPaintControl(40, 0, 0, 401, 40);
  ASSERT_TRUE(ruler.Init(parent_, 40));
  ruler.GetBookmarks().AddBottom(new LTimeLineBookmark("Intro", 1500, LGuiColorRef(0, 120, 200)));
  LListIterator<LTimeLineBookmark> at(ruler.GetBookmarks());

  qmtest::FrontDialogWatchdog watchdog;
  Later([] {
    // The ruler creates this dialog itself, so the test has no object to name and takes whichever
    // dialog is in front.
    LWindow* dialog = qmtest::FrontDialog();
    ASSERT_NE(dialog, nullptr);
    qmtest::TypeInto(*dialog, Dialog::kName, "Outro");
    ClickControl(*dialog, kLCommandCancel);
  });
  ruler.EditBookmarkDialog(at);
  // Cancel must leave the bookmark untouched and make no report; the second round below shows that
  // the same typing does count after OK.
  EXPECT_STREQ(at->GetName(), "Intro");
  EXPECT_TRUE(reports.said.empty());

  Later([] {
    LWindow* dialog = qmtest::FrontDialog();
    ASSERT_NE(dialog, nullptr);
    qmtest::TypeInto(*dialog, Dialog::kName, "Outro");
    ClickControl(*dialog, kLCommandOk);
  });
  ruler.EditBookmarkDialog(at);
  EXPECT_STREQ(at->GetName(), "Outro");
  EXPECT_EQ(at->position, 1500);
  // The dialog changes no position, so the old position in the report equals the present one,
  // 1500. The name is already the new one when the report arrives.
  EXPECT_EQ(reports.said, std::vector<std::string>{"moved Outro from 1500"});
  // Unbinds the ruler while the parent window still exists.
  ruler.DestroyPaintControl();
}

}  // namespace
