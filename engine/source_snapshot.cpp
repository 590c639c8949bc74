#include "engine/source_snapshot.h"

#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "engine/track_video_source.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "project/project.h"
#include "project/sequence.h"

const QMSnapshotResolution garSnapshotResolutions[kQMSnapshotResolutionCount] = {
    {"4K Ultra HD", 3840, 2160}, {"HD 1080", 1920, 1080}, {"HD 720", 1280, 720}, {"Widescreen TV", 1024, 576},
    {"TV NTSC", 640, 480},       {"TV PAL", 768, 576},    {"Custom", 0, 0},
};

QMProcessSourceSnapshot::QMProcessSourceSnapshot(QMProject& project, QMEngine& engine, uint32_t clip)
    : LThread("snap"), project(project), engine(engine), clipHandle(clip) {
  width = LUserSettingGet<int>("Snapshots", "Width", kQMSnapshotDefaultWidth);
  height = LUserSettingGet<int>("Snapshots", "Height", kQMSnapshotDefaultHeight);
  if (const QMSequence* sequence = project.GetSequence()) position = sequence->GetTimelinePosition();
}

QMProcessSourceSnapshot::~QMProcessSourceSnapshot() {
  // The thread reads the members: it ends before they go.
  StopThreadNow();
  frame.image = LImageBuffer();
  source = LVideoSource();
}

void QMProcessSourceSnapshot::ThreadFunction() {
  QMTrackVideoSourceDisablePreemptingScoped noPreempting;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, width, height), QMGetPreviewFPS());
  const QMClip* clip = clipHandle != 0 ? project.GetClip(clipHandle) : project.GetSequence();
  if (clip == nullptr || width <= 0 || height <= 0) {
    failed = true;
    return;
  }
  QMPlaybackSourceClipFlags flags;
  flags.useCache = false;
  flags.overlapped = true;
  flags.generateCache = false;
  source = QMPlaybackSourceClip(*clip, project, engine.sourceServices, &flags).OpenSource(format);
  // A source that did not open is a failure too: the caller is not told success for it.
  failed = source.Error() || !source.Seek(position) || !source.ReadFrame(*this, frame, kLWaitForever) ||
           !frame.IsValid();
  // The picture may lie in the decoder's store, which goes with the source.
  if (!failed) frame.MakeWritable();
  source = LVideoSource();
}

LProcessResult Process(LProcessInterface& process, QMProcessSourceSnapshot& snapshot) {
  process.SetProgressIndeterminateOn();
  process.SetStatus("Processing snapshot...", 0);
  process.SetStatus("This may take a while", 1);
  snapshot.stopped = false;
  snapshot.failed = false;
  // Priority 20 runs behind the interface where the system allows it, else at the normal one.
  if (!snapshot.Start(20)) {
    snapshot.failed = true;
    return kLProcessFailed;
  }
  while (!snapshot.WaitToStop(10)) {
    if (process.IsToStop()) {
      snapshot.stopped = true;
      break;
    }
  }
  snapshot.StopThreadNow();
  return snapshot.stopped ? kLProcessStopped : snapshot.failed ? kLProcessFailed : kLProcessCompleted;
}
