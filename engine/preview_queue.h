// The preview-cache jobs: queue 3 of the engine renders stretches of clips and transitions
// into preview-cache files (type 6), so that playback reads rendered frames instead of
// decoding, scaling and applying effects live. Jobs of the current sequence go in timeline
// order (clips first, then transitions); anything else after them, newest first. A job
// grows its file's range in the index once a second and posts the clip's cached regions
// to the main window (code 3), which draws them as cache bars.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/preview_queue_order.h"
#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"
#include "engine/queue_item_notify_custom_data.h"
#include "llib/effects/clip_state.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/media/video_format.h"

class QMCacheID;
class QMCacheManager;
class QMClip;
class QMEngine;
class QMProject;
class QMTransitionBase;

class QMQueueItemPreview : public QMQueueItemBase {
public:
  // start and end in the clip's media time (a transition's from 0 at its start); -1 for
  // either asks for the whole clip (in..out) or transition (0..both durations).
  QMQueueItemPreview(QMEngine* engine, const QMProject& project, uint32_t clipHandle, int start, int end);
  // A new id; the clip and transition are looked up again by Init.
  QMQueueItemPreview(const QMQueueItemPreview& other);

  // Finds the handle again in the project and refills the clip state; the range stays.
  // False without a project or when the handle names neither a transition nor a clip.
  bool Init(const QMProject* project);

  bool operator==(const QMQueueItemPreview& other) const;

  QMEngine* engine = nullptr;
  uint32_t clipHandle = 0;
  int32_t start = 0;
  int32_t end = 0;
  // end - start as asked (0 for a whole-range request); the job sets the rendered length.
  int32_t length = 0;
  // The render's identity and the key of its cache entries.
  QMClipState clipState;
  bool isTransition = false;
  // In the project last used; null in a copy.
  const QMClip* clip = nullptr;
  const QMTransitionBase* transition = nullptr;
  // What the render is written in; set by the job.
  LVideoFormat format;

private:
  void FillState(const QMProject& project);
};

class QMPreviewQueue : public QMProcessQueue<QMQueueItemPreview> {
public:
  static constexpr uint32_t kQueueId = 3;

  explicit QMPreviewQueue(QMProcessQueueDataRepository& repository, long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemPreview>(kQueueId, repository, 2, processors) {}
  ~QMPreviewQueue() override { StopQueue(); }

  // A deleted clip's waiting renders would only be thrown away.
  void RemoveItemsForClip(uint32_t clip) {
    RemoveWaitingItemsIf([clip](const QMQueueItemPreview& item) { return item.clipHandle == clip; });
  }

protected:
  // The earliest waiting clip of the current sequence on the timeline, then the earliest
  // transition, else the newest waiting item.
  QMQueueItemPreview* GetNextProcessItem(const QMProject& project) override;

private:
  // The order of the snapshot last given, kept while that snapshot comes again.
  std::shared_ptr<const QMProject> orderFor_;
  std::unique_ptr<QMPreviewQueueOrder> order_;
};

// Stops and waits reach the job's interface; status and progress of a nested read go
// nowhere.
class QMProcessQueueSubInterface : public LProcessInterfaceSubProcess {
public:
  QMProcessQueueSubInterface(LProcessInterface& parent, double start, double range)
      : LProcessInterfaceSubProcess(parent, start, range) {}
  void SetStatus(const char*, int) override {}
  void SetProgress(double) override {}
  void SetProgressIndeterminateOn() override {}
  void SetProgressIndeterminateOff() override {}
};

// 0: rendered, stopped at the source's end or already cached; 1: stopped (a clip's part
// stays cached); 2: the clip is gone, nothing could be opened or written.
LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemPreview& item,
                       const QMProcessQueueDataRepository& repository);

// The cached regions of the id in start order, with the track and project clips (or for a
// transition the clips it joins) of the repository's project that show them.
QMQueueItemNotifyCustomDataVideoCache* QMGetNotifyData(QMCacheManager& manager, const QMCacheID& id,
                                                       const QMProcessQueueDataRepository& repository,
                                                       bool isTransition);
