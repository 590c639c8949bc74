/*
 * Puts exports on the background queue and turns what a running job reports into notifications.
 * QMAddExportToQueue freezes the job and queues it; the worker then enters Process, which wraps
 * the queue's interface in a QMQueueItemExportInterface and hands the job's data to the export
 * itself. Each report travels as a newly allocated record through NotifyWithData.
 */
#include "export/export_queue.h"

#include <cmath>
#include <cstdio>

#include "llib/unix/debug_thread_data.h"

QMQueueItemExport::QMQueueItemExport(QMEngine& engine, QMExportQueue& queue, const QMProject& project,
                                     const QMExportProcessData& data)
    : engine(engine), queue(queue), data(data) {
  this->project.CopyFrom(project);
}

QMQueueItemExport::QMQueueItemExport(const QMQueueItemExport& other)
    : QMQueueItemBase(other), engine(other.engine), queue(other.queue), data(other.data) {
  project.CopyFrom(other.project);
}

// A null text is sent as an empty one, and a text longer than the record's buffer is cut.
void QMQueueItemExportInterface::SetError(const char* text) {
  auto* report = new QMQueueItemNotifyCustomDataExport;
  snprintf(report->errorText, sizeof report->errorText, "%s", text != nullptr ? text : "");
  parent_.NotifyWithData(report);
}

void QMQueueItemExportInterface::SetStatus(const char* text, int line) {
  auto* report = new QMQueueItemNotifyCustomDataExport;
  report->statusLine = line;
  snprintf(report->statusText, sizeof report->statusText, "%s", text != nullptr ? text : "");
  parent_.NotifyWithData(report);
}

// Progress of 0.501 and then 0.504 both round to 50, so the second is dropped. The record carries
// the unrounded value, and as lastPercent_ starts at -1, a first report of 0 is sent too.
void QMQueueItemExportInterface::SetProgress(double value) {
  const int percent = static_cast<int>(std::lround(value * 100));
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  auto* report = new QMQueueItemNotifyCustomDataExport;
  report->progress = value;
  parent_.NotifyWithData(report);
}

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemExport& item,
                       const QMProcessQueueDataRepository&) {
  LBugReportBlockScope block("qExp");
  // Made anew for each job, so the per cent filter starts afresh.
  QMQueueItemExportInterface reports(process, item.queue);
  return Process(reports, item.data);
}

bool QMAddExportToQueue(QMExportQueue& queue, QMEngine& engine, const QMProject& project,
                        const LVideoExportProcessData& job,
                        const std::function<void(const QMQueueItemExport&)>& added) {
  switch (job.exportSettings->Type) {
    case kLExportComputerFile:
    case kLExportPortableFile:
    case kLExportImageSequence:
    case kLExportYouTube:
    case kLExportStereoscopicFile:
    case kLExportFacebook:
    case kLExportFlickr:
    case kLExportDropbox:
    case kLExportGoogleDrive: break;
    default: return false;
  }
  const QMExportProcessData data(engine, project, job);
  auto* item = new QMQueueItemExport(engine, queue, project, data);
  // The listener must know the job before the worker can report on it: the queue window ignores
  // notifications for a handle it has no entry for.
  if (added) added(*item);
  if (!queue.IsRunning()) queue.Start(QMExportQueue::kThreadPriority);
  // The dispatcher takes the last waiting job, so the oldest runs first.
  queue.AddItem(item, true);
  return true;
}
