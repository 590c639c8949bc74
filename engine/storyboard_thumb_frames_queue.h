// The storyboard's thumbnails: queue 6 of the engine renders the still that a clip's block
// shows, the first video track's clip at its thumbnail position over a checkerboard,
// letterboxed to 256 x 144 (72 high for a sound clip) B8G8R8A8. The finished item carries
// the picture to the main window, which hands it on to the storyboard; the storyboard
// stores it in the GUI cache and frees the item. Two workers; the oldest request runs
// first; a queue never holds more than the newest request and the 10 newest others.
#pragma once

#include <cstdint>

#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/queue_item_base.h"
#include "llib/graphics/image_buffer.h"

class QMEngine;

class QMQueueItemStoryboardThumbFrames : public QMQueueItemBase {
public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 144;
  static constexpr int kSoundHeight = 72;

  QMQueueItemStoryboardThumbFrames(QMEngine* engine, uint32_t clip, int position = 0, int width = kWidth,
                                   int height = kHeight)
      : engine(engine), clipHandle(clip), position(position), width(width), height(height) {}
  // The request, not the picture.
  QMQueueItemStoryboardThumbFrames(const QMQueueItemStoryboardThumbFrames& other)
      : QMQueueItemBase(), engine(other.engine), clipHandle(other.clipHandle), position(other.position),
        width(other.width), height(other.height) {}

  // The identity a removal goes by: the clip's jobs, whatever their picture.
  bool operator==(const QMQueueItemStoryboardThumbFrames& other) const {
    return engine == other.engine && clipHandle == other.clipHandle;
  }
  bool IsSameRequest(const QMQueueItemStoryboardThumbFrames& other) const {
    return clipHandle == other.clipHandle && width == other.width && height == other.height &&
           position == other.position;
  }

  QMEngine* engine;
  uint32_t clipHandle;
  int position;  // the clip's thumbnail position, ms of its media
  int width;
  int height;
  LImageBuffer image;  // empty until the job has run
};

class QMStoryboardThumbFramesQueue : public QMProcessQueue<QMQueueItemStoryboardThumbFrames> {
public:
  static constexpr uint32_t kQueueId = 6;
  static constexpr int kKeptBehind = 10;
  // A read that takes longer is given up.
  static constexpr unsigned kReadTimeoutMs = 3000;

  explicit QMStoryboardThumbFramesQueue(QMProcessQueueDataRepository& repository,
                                        long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemStoryboardThumbFrames>(kQueueId, repository, 2, processors) {}
  ~QMStoryboardThumbFramesQueue() override { StopQueue(); }

  // The clip's waiting jobs go and a worker busy with it is told to stop.
  void CancelThumbsBuildingFor(QMEngine& engine, uint32_t clip) {
    RemoveItem(QMQueueItemStoryboardThumbFrames(&engine, clip));
  }

protected:
  // Drops the waiting twin of the request and every other one beyond the 10 newest;
  // always accepts.
  bool MergeItem(const QMQueueItemStoryboardThumbFrames& item) override;
};

// 0 with the picture in the item; 2 for a clip gone or off the first video track, a
// source in error, a failed seek, or a read that failed or passed its deadline.
LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemStoryboardThumbFrames& job,
                       const QMProcessQueueDataRepository& repository);
