// The timeline's thumbnails: queue 1 of the engine renders one small frame per job, a track
// clip at a position of its media with its effects, over a checkerboard (mode 2: without),
// letterboxed to 256 x 144 BGR. The frame goes to the main window as custom data of code 1
// with the clips that show it; the window keeps it in its GUI cache under the job's cache
// key, which is the key the track views look their thumbnails up by. The newest requests
// are served first; a request that has waited behind 50 newer ones is dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/queue_item_base.h"
#include "engine/queue_item_notify_custom_data.h"
#include "llib/effects/clip_state.h"
#include "project/clip.h"

class QMClip;
class QMEngine;
class QMProject;

class QMQueueItemThumbFrames : public QMQueueItemBase {
public:
  QMQueueItemThumbFrames(QMEngine* engine, uint32_t clip, int mode, int position)
      : engine(engine), clipHandle(clip), mode(mode), position(position) {}
  // A frame of the clip object, not of the project's clip: a preview's copy of its clip
  // over the whole media. The frame is reported as the handle's, so that the panes showing
  // that clip repaint.
  QMQueueItemThumbFrames(QMEngine* engine, std::shared_ptr<const QMClip> object, int mode, int position)
      : engine(engine), clipHandle(object ? object->handle : 0), ownClip(std::move(object)), mode(mode),
        position(position) {}
  // A new id; the clip is found again through the handle, or is the same object.
  QMQueueItemThumbFrames(const QMQueueItemThumbFrames& other)
      : QMQueueItemBase(), engine(other.engine), clipHandle(other.clipHandle), ownClip(other.ownClip),
        cacheKey(other.cacheKey), matchState(other.matchState), mode(other.mode), position(other.position) {}

  // Finds the clip in the project (or takes the object) and fills both states; false
  // without it.
  bool Init(const QMProject* project);

  QMEngine* engine;
  uint32_t clipHandle;
  // Set for a frame of a clip object; never changed while the job waits or runs.
  std::shared_ptr<const QMClip> ownClip;
  // The frame's key in the GUI cache: the clip's state with its speed and, unless mode 2,
  // "&checkerboard=1".
  QMClipState cacheKey;
  // The plain state, to find the clips that show the frame.
  QMClipState matchState;
  const QMClip* clip = nullptr;
  int mode;
  int position;  // ms of the clip's media
};

class QMThumbFramesQueue : public QMProcessQueue<QMQueueItemThumbFrames> {
public:
  static constexpr uint32_t kQueueId = 1;
  static constexpr int kKeptBehind = 50;

  explicit QMThumbFramesQueue(QMProcessQueueDataRepository& repository,
                              long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemThumbFrames>(kQueueId, repository, 1, processors) {}
  ~QMThumbFramesQueue() override { StopQueue(); }

  // A deleted track clip's waiting thumbnails would only be rendered to be thrown away.
  void RemoveItemsForClip(uint32_t clip) {
    RemoveWaitingItemsIf([clip](const QMQueueItemThumbFrames& item) { return item.clipHandle == clip; });
  }

protected:
  // The head: the newest request.
  QMQueueItemThumbFrames* GetNextProcessItem(const QMProject& project) override;
  // Drops the waiting equal request and every one beyond the 50 newest; always accepts.
  bool MergeItem(const QMQueueItemThumbFrames& item) override;
};

// 0 with the frame posted as custom data; 2 for a clip gone, a source in error, a failed
// seek or read.
LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemThumbFrames& job,
                       const QMProcessQueueDataRepository& repository);

// The custom data of a finished frame: the frame (taken out of the given one) and the
// track and project clips of the repository's project that show it.
QMQueueItemNotifyCustomDataThumbframes* QMGetNotifyData(QMQueueItemThumbFrames& job,
                                                        const QMProcessQueueDataRepository& repository,
                                                        LVideoFrame& frame);
