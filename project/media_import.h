// QMProcessAddMediaFile: one media file imported into a project by the engine's media
// import, which examines the file (video, then sound, then still image) and adds its clips
// with the handles and bin it is given: a video file with sound becomes a sound clip with
// the handle and a video clip with the linked handle (fresh ones for 0), linked to each
// other. The project reader re-imports every media file of a project through it.
// QMProcessMediaFilesBase holds what every import job reports, and merges one job's
// results into another's.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/gen/owning_list.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"
#include "project/handle_list.h"

class QMProject;
struct QMProcessAddMediaFile;

// What an importer learnt of the files it examined, kept by a caller whose records name the
// same files again and again (a project's load), so that each distinct file is examined
// once. The importer fills it as it likes; it lives for the caller's batch only, as files
// change between batches.
class QMMediaImportMemo {
public:
  virtual ~QMMediaImportMemo() = default;
};

// What imports media: the engine, and the stand-ins of tests and tools.
class QMMediaImportServices {
public:
  virtual ~QMMediaImportServices() = default;
  // Adds the file's clips to data.project and fills the data's results: 0, 1 when
  // stopped, 2 when the file does not exist or is of no kind the program reads.
  virtual LProcessResult AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) = 0;
  // The picture size of a video file; 0 x 0 when it does not open.
  virtual void GetVideoDimensions(const char* path, int& width, int& height) = 0;
};

// A video or still-image file added: its clip, the sound clip made from it (0: none) and
// its thumbnail (empty: none).
struct QMAddedMediaFileInfo : LListable {
  QMAddedMediaFileInfo() = default;
  QMAddedMediaFileInfo(const QMAddedMediaFileInfo& other);
  QMAddedMediaFileInfo& operator=(const QMAddedMediaFileInfo&) = delete;

  char path[260] = {};
  uint32_t clipHandle = 0;
  uint32_t linkedClipHandle = 0;
  LImageBuffer thumbnail;
};

struct QMProcessMediaFilesBase {
  explicit QMProcessMediaFilesBase(QMProject& project) : project(project) {}
  QMProcessMediaFilesBase(const QMProcessMediaFilesBase&) = delete;
  QMProcessMediaFilesBase& operator=(const QMProcessMediaFilesBase&) = delete;

  // Copies of the other's added files and clips join these; its last clip is taken when
  // it added one.
  QMProcessMediaFilesBase& operator<<(const QMProcessMediaFilesBase& other);

  QMProject& project;
  LList<QMAddedMediaFileInfo> addedFiles;  // in the order of adding
  // The clip added last (the video clip when there is one) and its kind (2 still image,
  // 3 video, 5 sound; 0 when none); the clips added, newest first; the files that gave
  // at least one clip.
  uint32_t lastAdded = 0;
  int lastType = 0;
  QMHandleList added;
  int count = 0;
};

struct QMProcessAddMediaFile : QMProcessMediaFilesBase {
  QMProcessAddMediaFile(QMProject& project, QMMediaImportServices& engine, const char* path, uint32_t handle,
                        uint32_t linkedHandle, uint32_t bin)
      : QMProcessMediaFilesBase(project), engine(engine), path(path ? path : ""), handle(handle),
        linkedHandle(linkedHandle), bin(bin) {}

  QMMediaImportServices& engine;
  // The import may replace it: a re-encoded video, a converted sound file.
  LStringLongTemplate<char> path;
  uint32_t handle;
  uint32_t linkedHandle;
  uint32_t bin;
  // Set by the project reader: nothing is asked of the user and no thumbnail is made.
  bool loadingProject = false;
  // Set by a reader whose records name the clips: the import names them after the file as
  // it is, without the search of the bin for a free name (a search of every clip a try).
  bool namedByRecord = false;
  // The batch's memo (made by the importer when empty); null: the file is examined afresh.
  std::unique_ptr<QMMediaImportMemo>* memo = nullptr;
};

inline LProcessResult Process(LProcessInterface& process, QMProcessAddMediaFile& data) {
  return data.engine.AddMediaFile(process, data);
}
