// QMProcessSourceSnapshot: renders the one frame of a clip or of the current sequence at
// a position, at the size chosen for snapshots, on a thread of its own so that the main
// thread keeps its progress window alive. The caller saves the frame's image when the run
// was not stopped and the image is valid.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_source.h"
#include "llib/unix/thread.h"

class QMEngine;
class QMProject;

struct QMSnapshotResolution {
  const char* name;
  int width, height;  // 0 x 0: the user's own size
};

// In menu order; the snapshot menu's commands are 2117 upward.
extern const QMSnapshotResolution garSnapshotResolutions[7];
constexpr int kQMSnapshotResolutionCount = 7;
constexpr int kQMSnapshotDefaultWidth = 1920, kQMSnapshotDefaultHeight = 1080;

class QMProcessSourceSnapshot : public LThread {
public:
  // A handle of 0 takes the project's current sequence. The size comes from the settings
  // ("Snapshots"), the position from the current sequence's cursor.
  QMProcessSourceSnapshot(QMProject& project, QMEngine& engine, uint32_t clip);
  ~QMProcessSourceSnapshot() override;

  QMProject& project;
  QMEngine& engine;
  uint32_t clipHandle;
  int width = kQMSnapshotDefaultWidth, height = kQMSnapshotDefaultHeight;
  int position = 0;  // ms
  LVideoSource source;
  LVideoFrame frame;
  // Written by the thread, read once it has been joined.
  bool failed = false;
  // Set by Process on the caller's thread.
  bool stopped = false;

protected:
  void ThreadFunction() override;
};

// 1 when stopped (whatever was read), else 2 when the frame was not read, else 0.
LProcessResult Process(LProcessInterface& process, QMProcessSourceSnapshot& snapshot);
