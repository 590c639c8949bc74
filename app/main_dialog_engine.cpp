/*
 * Builds both reporting imports on ImportFiles alone: a drop is reduced to its non-empty paths and
 * passed to ImportMediaFiles, which turns the one handle that ImportFiles yields into the report.
 */
#include "app/main_dialog_engine.h"

#include "llib/gui/dropped_file_data.h"
#include "project/media_import.h"

LProcessResult QMMainDialogEngine::ImportMediaFiles(LProcessInterface& process, QMProject& project,
                                                    const std::vector<std::string>& paths, uint32_t bin,
                                                    QMProcessMediaFilesBase& result) {
  uint32_t last = 0;
  const LProcessResult done = ImportFiles(process, project, paths, bin, last);
  // Zero means no clip to select, and result stays untouched; otherwise count is 1 even when
  // several paths were given.
  if (last != 0) {
    result.lastAdded = last;
    result.added.AddHandle(last);
    result.count = 1;
  }
  return done;
}

LProcessResult QMMainDialogEngine::ImportDroppedFiles(LProcessInterface& process, QMProject& project,
                                                      const LDroppedFileData& drop, uint32_t bin, bool,
                                                      QMProcessMediaFilesBase& result) {
  std::vector<std::string> paths;
  for (LDroppedFilesIterator at(drop); at.IsValid(); at.Next()) {
    if (at.GetFilePath()[0] != '\0')
      paths.emplace_back(at.GetFilePath());
  }
  return ImportMediaFiles(process, project, paths, bin, result);
}
