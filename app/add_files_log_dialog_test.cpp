/*
 * Runs the report twice inside a modal parent: first with an empty log, which must return at once,
 * then with two entries that are read from the list on screen. Each modal Open blocks its caller,
 * so the steps that read and close a window are queued before it opens.
 */
#include "app/add_files_log_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/test_control_window.h"

namespace {

class AddFilesLogDialogTest : public qmtest::ModalWindowTest {};

TEST_F(AddFilesLogDialogTest, TheReportListsTheLogInOrderAndEmptiesItWhenClosed) {
  QMAddFilesLog::Clear();
  LDialog parent;
  LDialog::OpenGenData data;
  data.width = 200;
  data.height = 100;
  data.caption = "Parent";
  int rows = -1;
  std::string first, second, caption;
  bool emptyOpensNothing = false;
  qmtest::Later([&] {
    QMAddFilesLogOpenDialog(parent);  // an empty log: no dialog, returns at once
    emptyOpensNothing = true;
    QMAddFilesLog::AddLogEntry("/media/a.mp4", "File does not exist.");
    QMAddFilesLog::AddLogEntry("/media/b.avi", "Failed to load file.");
    // Queued before the second call, so it runs while the report is up; the click on OK lets that
    // call return.
    qmtest::Later([&] {
      LWindow* report = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
      ASSERT_NE(report, nullptr);
      rows = report->LVGetCount(QMAddFilesLogDialog::kList);
      report->LVGetColumnString(QMAddFilesLogDialog::kList, 0, 0, first);
      // Row 1, column 1 here and row 0, column 0 above check the order of the entries and both
      // columns with two reads.
      report->LVGetColumnString(QMAddFilesLogDialog::kList, 1, 1, second);
      char buffer[260] = "";
      report->GetCaption(buffer, sizeof buffer);
      caption = buffer;
      qmtest::ClickControl(*report, kLCommandOk);
    });
    QMAddFilesLogOpenDialog(parent);
    parent.PostCommand(kLCommandCancel);
  });
  qmtest::ModalWatchdog watchdog(parent, 15000);
  parent.Open(nullptr, data);
  EXPECT_TRUE(emptyOpensNothing);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(first, "/media/a.mp4");
  EXPECT_EQ(second, "Failed to load file.");
  EXPECT_EQ(caption, "Error Loading Clip File(s)");
  EXPECT_TRUE(QMAddFilesLog::IsEmpty());
}

}  // namespace
