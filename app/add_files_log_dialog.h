// The report of the files that could not be added ("Error Loading Clip File(s)"): one row
// per entry of the add-files log, path and description, shown once an operation is done.
#pragma once

#include <vector>

#include "llib/gui/dialog.h"
#include "project/add_files_log.h"

class QMAddFilesLogDialog : public LDialog {
public:
  static constexpr int kList = 6451;
  static constexpr int kMessage = 6450;

  explicit QMAddFilesLogDialog(std::vector<QMAddFilesLogEntry> entries)
      : entries_(std::move(entries)) {}
  bool Open(LWindow& parent);
  void InitDialog() override;
  void DestroyDialog() override;
  void CmHelp() override;

private:
  std::vector<QMAddFilesLogEntry> entries_;
};

// Nothing when the log is empty; otherwise the report over the parent, then the log is
// emptied.
void QMAddFilesLogOpenDialog(LWindow& parent);
