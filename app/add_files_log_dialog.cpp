/*
 * Shows the add-files log as a modal list of two columns. QMAddFilesLogOpenDialog hands the
 * entries to the dialog, InitDialog turns them into rows, and the log is cleared only after Open
 * has returned.
 */
#include "app/add_files_log_dialog.h"

#include "llib/gui/list_view.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 390;

// The entry with a null name ends the table, since LVInit is given no count.
const LVColDynamicGlobal kColumns[] = {
    {"File path", 40, 0, true}, {"Description", 40, 0, true}, {nullptr, 0, 0, false}};

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(QMAddFilesLogDialog::kMessage,
                   "The following file(s) could not be added:", x + 16, y + 16, 768);
  dialog.AddList(QMAddFilesLogDialog::kList, x + 16, y + 44, 768, 300, LListFlags{});
  if (standardButtons) dialog.AddOkButton("Close");
}

}  // namespace

bool QMAddFilesLogDialog::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "", false, Layout});
}

void QMAddFilesLogDialog::InitDialog() {
  SetCaption("Error Loading Clip File(s)");
  LVInit(kList, kColumns, nullptr);
  for (const QMAddFilesLogEntry& entry : entries_) {
    // The path becomes column 0 of a new row, and the returned index says where the description
    // goes in column 1.
    int row = LVAddString(kList, entry.path.c_str());
    LVSetColumnString(kList, row, 1, entry.text.c_str());
  }
  CenterToParent();
}

void QMAddFilesLogDialog::DestroyDialog() { LVDestroy(kList); }

void QMAddFilesLogDialog::CmHelp() { DisplayHelpPage("errorloadingclipfiles"); }

void QMAddFilesLogOpenDialog(LWindow& parent) {
  if (QMAddFilesLog::IsEmpty()) return;
  QMAddFilesLogDialog dialog(QMAddFilesLog::GetEntries());
  dialog.Open(parent);
  QMAddFilesLog::Clear();
}
