// Media import: files chosen by the user (a list, a folder, a drop onto the bins or onto a
// track) become clips of the project's bins. Each file is tried as video (its index built
// into the render cache, its sound a linked sound clip), then as sound, then as a still
// image; the sound and image jobs go to the engine's queues, and their clips stay loading
// until the jobs are done. Failures go to the add-files log and a list goes on; a stop
// returns 1 from every level and keeps the clips added before it.
#pragma once

#include "engine/engine.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_listable.h"
#include "llib/gui/dropped_file_data.h"
#include "project/media_import.h"

// One kind of file; the steps fill the inner job. 2: not a file of this kind, or failed.
struct QMProcessAddVideoFile {
  explicit QMProcessAddVideoFile(QMProcessAddMediaFile& job) : media(job) {}
  QMProcessAddMediaFile& media;
};
struct QMProcessAddSoundFile {
  explicit QMProcessAddSoundFile(QMProcessAddMediaFile& job) : media(job) {}
  QMProcessAddMediaFile& media;
};
struct QMProcessAddImageFile {
  explicit QMProcessAddImageFile(QMProcessAddMediaFile& job) : media(job) {}
  QMProcessAddMediaFile& media;
};

struct QMProcessAddMediaFiles : QMProcessMediaFilesBase {
  QMProcessAddMediaFiles(QMProject& project, QMEngine& engine, const LList<LStringListable>& paths, uint32_t bin)
      : QMProcessMediaFilesBase(project), engine(engine), paths(paths), bin(bin) {}
  QMEngine& engine;
  const LList<LStringListable>& paths;
  uint32_t bin;
};

struct QMProcessDropMediaFiles : QMProcessMediaFilesBase {
  QMProcessDropMediaFiles(QMProject& project, QMEngine& engine, const LDroppedFileData& drop, uint32_t bin)
      : QMProcessMediaFilesBase(project), engine(engine), drop(drop), bin(bin) {}
  QMEngine& engine;
  const LDroppedFileData& drop;
  uint32_t bin;
};

// Waits, after adding, until no added clip is loading any more.
struct QMProcessDropMediaFilesToTrack {
  QMProcessDropMediaFilesToTrack(QMProject& project, QMEngine& engine, const LDroppedFileData& drop, uint32_t bin)
      : files(project, engine, drop, bin) {}
  QMProcessDropMediaFiles files;
};

// The one-path job as the engine's AddMediaFile runs it; data.engine is a QMEngine (any
// other importer gives 2).
LProcessResult QMImportMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data);
// Every entry of a folder; 0 also when none could be added, 2 for no folder.
LProcessResult ProcessFolder(LProcessInterface& process, QMProcessAddMediaFile& data);
LProcessResult Process(LProcessInterface& process, QMProcessAddMediaFiles& data);
LProcessResult Process(LProcessInterface& process, QMProcessDropMediaFiles& data);
LProcessResult Process(LProcessInterface& process, QMProcessDropMediaFilesToTrack& data);
LProcessResult Process(LProcessInterface& process, QMProcessAddVideoFile& data);
LProcessResult Process(LProcessInterface& process, QMProcessAddSoundFile& data);
LProcessResult Process(LProcessInterface& process, QMProcessAddImageFile& data);

// Files that are never imported: extensions beginning with ".vox", ".exe", ".com", ".bat"
// or ".raw", and anything that is no loadable video, image or sound file.
bool QMIsBlacklistedFileType(const char* path);
