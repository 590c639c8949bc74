// QMProcessAddMediaFile: one media file imported into a project by the engine's media
// import, which examines the file (video, then sound, then still image) and adds its clips
// with the handles and bin it is given: a video file with sound becomes a sound clip with
// the handle and a video clip with the linked handle (fresh ones for 0), linked to each
// other. The project reader re-imports every media file of a project through it.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"
#include "project/handle_list.h"

class QMProject;
struct QMProcessAddMediaFile;

// What imports media: the engine, and the stand-ins of tests and tools.
class QMMediaImportServices {
public:
  virtual ~QMMediaImportServices() = default;
  // Adds the file's clips to data.project and fills the data's results: 0, 1 when
  // stopped, 2 when the file does not exist or is of no kind the program reads.
  virtual LProcessResult AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) = 0;
};

struct QMProcessAddMediaFile {
  QMProcessAddMediaFile(QMProject& project, QMMediaImportServices& engine, const char* path, uint32_t handle,
                        uint32_t linkedHandle, uint32_t bin)
      : project(project), engine(engine), path(path ? path : ""), handle(handle), linkedHandle(linkedHandle),
        bin(bin) {}

  QMProject& project;
  QMMediaImportServices& engine;
  LStringLongTemplate<char> path;
  uint32_t handle;
  uint32_t linkedHandle;
  uint32_t bin;

  // The clip added last (the video clip when there is one) and its kind; every clip added.
  uint32_t lastAdded = 0;
  int lastType = 0;
  QMHandleList added;
  int count = 0;
};

inline LProcessResult Process(LProcessInterface& process, QMProcessAddMediaFile& data) {
  return data.engine.AddMediaFile(process, data);
}
