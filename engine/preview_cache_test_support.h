// For tests and benchmarks: an engine's reports dropped, and the preview cache of a clip or
// a transition rendered now, on the calling thread, as queue 3's job renders it in the
// program.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/preview_queue.h"
#include "engine/process_queue_interface.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread.h"
#include "project/project.h"

namespace qmtest {

// Takes the queues' reports and frees what they carry.
struct DroppedEngineReports : LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kCustomData) delete record.customData;
  }
};

// True when the whole clip (in..out) or transition was rendered.
inline bool RenderPreviewCache(QMEngine& engine, const QMProject& project, uint32_t handle) {
  // Reports posted by the job may arrive after it returned.
  static DroppedEngineReports reports;
  struct NeverRun : LThread {
    void ThreadFunction() override {}
  } stopper;
  engine.GetRepository().SetProject(project);
  LQueuedNotifyDataSender sender;
  sender.SetQueuedNotifyDataHandler(&reports);
  QMProcessQueueInterface job(sender, QMPreviewQueue::kQueueId);
  QMProcessQueueNotificationData record;
  job.SetStopSource(&stopper);
  job.SetRecord(&record);
  QMQueueItemPreview item(&engine, project, handle, -1, -1);
  return Process(job, item, engine.GetRepository()) == kLProcessCompleted;
}

}  // namespace qmtest
