/*
 * Chains the read job, the checksum test and the text loader, and hands the result to the open
 * project. The loader fills a local project, and the target is written only after it has
 * completed, so an earlier return leaves the target as it was. On the way out, outcome tells the
 * caller which step ended the work.
 */
#include "project/project_file_open.h"

#include "llib/unix/atomic_file_writer.h"
#include "project/project.h"
#include "project/project_file_read.h"
#include "project/project_text_check.h"
#include "project/sequence.h"

LProcessResult Process(LProcessInterface& process, QMProjectFileOpen& data) {
  const char* path = data.path.GetString();
  QMProjectFileRead read(path);
  LProcessResult result = Process(process, read);
  // Copied before the result is tested, so a file refused for its version still reports its
  // number, such as 11; -1 means no version was parsed.
  data.version = read.version;
  if (result != kLProcessCompleted) {
    data.outcome = result == kLProcessStopped ? QMProjectOpenOutcome::kStopped : QMProjectOpenOutcome::kNotRead;
    return result;
  }
  // A save of this project killed half way left its temporary file beside it.
  LAtomicFileWriter::RemoveKilledSaves(path);
  if (!data.loadDamaged && !QMIsProjectTextIntact(read.text.GetString(), read.version)) {
    data.outcome = QMProjectOpenOutcome::kDamaged;
    process.SetError(kQMProjectDamagedQuestion);
    return kLProcessFailed;
  }

  QMProject loaded(true);
  // Needed before the load: the loader resolves relative media paths against this project's
  // folder.
  loaded.SetProjectFilePath(path);
  loaded.SetLoading(true);
  QMProjectLoadProcessData load(loaded, data.engine, read.text.GetString(), read.version, data.relocated);
  load.presets = data.presets;
  result = Process(process, load);
  loaded.SetLoading(false);
  if (result != kLProcessCompleted) {
    data.outcome = result == kLProcessStopped ? QMProjectOpenOutcome::kStopped : QMProjectOpenOutcome::kNotLoaded;
    if (result == kLProcessFailed) process.SetErrorF("Failed to load project %s.", path);
    return result;
  }
  data.target.CopyFrom(loaded);
  data.target.SetProjectFilePath(path);
  data.target.SetProjectName(path);
  data.target.SortTransitions();
  for (QMClip& clip : data.target.GetCurrentData()->clips) {
    if (clip.GetType() == kQMClipSequence) static_cast<QMSequence&>(clip).FixBrokenTransitions(nullptr);
  }
  // Comes after the sorting and the transition repair, so a mark left by either does not make a
  // just opened project look edited.
  data.target.SetDirty(false);
  data.unsupportedTransitions = load.unsupportedTransitions;
  data.unsupportedEffects = load.unsupportedEffects;
  data.partlyReadTitles = load.partlyReadTitles;
  for (uint32_t i = 0; i < load.missingFiles.GetCount(); ++i) {
    data.missingFiles.Add(LStringLongTemplate<char>(load.missingFiles[i]));
  }
  data.outcome = QMProjectOpenOutcome::kOpened;
  return kLProcessCompleted;
}
