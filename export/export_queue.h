// QMExportQueue: the background exports, one at a time in the order they were added, on
// one worker thread while the user goes on editing. A job (QMQueueItemExport) is a frozen
// copy of the project and of the export, so later edits change nothing of it. Its reports
// reach the main window as notifications of code 7: started, one custom record per error,
// status line or whole per cent of progress, and finished with the job and its result.
// Nothing of the queue is stored.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"
#include "engine/queue_item_notify_custom_data.h"
#include "export/export_process_data.h"
#include "llib/gen/process_interface_nested.h"

class QMEngine;
class QMExportQueue;

// One report of a running job: exactly one of the three is filled.
class QMQueueItemNotifyCustomDataExport : public QMQueueItemNotifyCustomData {
public:
  // As long as the job's own: a reason may carry a whole path.
  char errorText[sizeof LVideoExportProcessData::errorText] = {};
  int statusLine = 0;
  char statusText[260] = {};
  double progress = 0;  // 0 to 1
};

class QMQueueItemExport : public QMQueueItemBase {
public:
  QMQueueItemExport(QMEngine& engine, QMExportQueue& queue, const QMProject& project, const QMExportProcessData& data);
  // Keeps the handle: the job is the same job in every notification and in the window.
  QMQueueItemExport(const QMQueueItemExport& other);

  bool operator==(const QMQueueItemExport& other) const { return handle == other.handle; }

  QMEngine& engine;
  QMExportQueue& queue;
  QMProject project;
  QMExportProcessData data;
};

namespace qmexport_detail {
// Made before the queue that reads it.
struct RepositoryHolder {
  QMProcessQueueDataRepository repository;
};
}  // namespace qmexport_detail

class QMExportQueue : private qmexport_detail::RepositoryHolder, public QMProcessQueue<QMQueueItemExport> {
public:
  static constexpr uint32_t kNotificationCode = 7;
  static constexpr int kThreadPriority = 4;

  QMExportQueue() : QMProcessQueue<QMQueueItemExport>(kNotificationCode, repository, 1) {}
  // The dispatcher ends before the vtable goes back to the base's.
  ~QMExportQueue() override { StopQueue(); }
};

// What a job reports through: stops and waits go to the queue's interface; errors, status
// lines and progress (thinned to changes of the whole per cent) are posted as custom data.
class QMQueueItemExportInterface : public LProcessInterfaceNested {
public:
  QMQueueItemExportInterface(QMProcessQueueInterface& parent, QMExportQueue& queue)
      : LProcessInterfaceNested(parent), parent_(parent), queue_(queue) {}

  void SetError(const char* text) override;
  void SetStatus(const char* text, int line) override;
  void SetProgress(double value) override;
  void SetProgressIndeterminateOn() override {}
  void SetProgressIndeterminateOff() override {}

  QMExportQueue& GetQueue() const { return queue_; }

private:
  QMProcessQueueInterface& parent_;
  QMExportQueue& queue_;
  int lastPercent_ = -1;
};

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemExport& item,
                       const QMProcessQueueDataRepository& repository);

// The main window's background export of types 2, 3, 4, 5, 6, 8, 9, 12 and 13 (false for
// the others, which do not use the queue): the job is made from the project and the
// export, handed to added (the queue window) first, and waits behind the jobs added
// before it; the queue's thread is started when it is not running.
bool QMAddExportToQueue(QMExportQueue& queue, QMEngine& engine, const QMProject& project,
                        const LVideoExportProcessData& job,
                        const std::function<void(const QMQueueItemExport&)>& added = {});
