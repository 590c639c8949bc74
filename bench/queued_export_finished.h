// What the export benchmarks hear from the queue: a job's end, its result, and the job
// freed as its owner would.
#pragma once

#include "engine/process_queue.h"
#include "export/export_queue.h"
#include "llib/unix/queued_notify.h"

namespace benchtools {

class QueuedExportFinished : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void* data, unsigned long) override {
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    if (record.kind == QMProcessQueueNotificationData::kCustomData) delete record.customData;
    if (record.kind != QMProcessQueueNotificationData::kFinished) return;
    result = record.result;
    done = true;
    delete static_cast<QMQueueItemExport*>(record.item);
  }
  bool done = false;
  LProcessResult result = kLProcessFailed;
};

}  // namespace benchtools
