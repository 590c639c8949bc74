// The sound cache jobs: every media file's sound decoded once into the render cache at the
// project's rate and channel count (type 4) with its peak levels (type 5), one job per file
// on the sound queue. With normalising on, a first pass measures the level and the second
// writes the cache with the gain applied.
#pragma once

#include <cstdint>

#include "engine/cache_manager.h"
#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"
#include "llib/effects/clip_state.h"

class QMEngine;

class QMQueueItemSound : public QMQueueItemBase {
public:
  // paddedLength: milliseconds the cached sound is filled up to with silence; -1 for none.
  QMQueueItemSound(QMEngine* engine, const char* path, QMCacheManager* cacheManager, int32_t paddedLength);
  QMQueueItemSound(const QMQueueItemSound& other);

  bool operator==(const QMQueueItemSound& other) const;

  // Buffers of 260 bytes; true when both files are in the index and open for reading.
  bool GetExistingCacheFilesPaths(char* dataPath, char* peaksPath) const;
  bool DoesCacheFilesExist() const;

  char filePath[260] = {};
  QMClipState clipState;
  QMCacheManager* cacheManager = nullptr;
  bool decoderFirst = false;
  QMEngine* engine = nullptr;
  int32_t paddedLength = -1;
};

class QMSoundQueue : public QMProcessQueue<QMQueueItemSound> {
public:
  static constexpr uint32_t kQueueId = 2;
  explicit QMSoundQueue(QMProcessQueueDataRepository& repository, long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemSound>(kQueueId, repository, 4, processors) {}
  // The dispatcher ends before the vtable goes back to the base's.
  ~QMSoundQueue() override { StopQueue(); }
};

// What the decoding pump reports through: stops and waits go to the job's interface,
// progress goes to the main window as percentages thinned to whole per cent steps.
class QMSoundQueueSubProcessInterface : public LProcessInterface {
public:
  QMSoundQueueSubProcessInterface(QMProcessQueueInterface& parent, const QMQueueItemSound& item,
                                  const QMProcessQueueDataRepository& repository)
      : parent_(parent), item_(item), repository_(repository) {}

  bool IsToStop() override { return parent_.IsToStop(); }
  int ProcessWait(unsigned ms) override { return parent_.ProcessWait(ms); }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return parent_.ProcessWaitSignal(object, ms);
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return parent_.ProcessWaitSignalObjectGroup(group, ms);
  }
  void SetError(const char*) override {}
  void SetStatus(const char*, int) override {}
  void SetProgressIndeterminateOn() override {}
  void SetProgressIndeterminateOff() override {}
  void SetProgress(double progress) override;

private:
  QMProcessQueueInterface& parent_;
  const QMQueueItemSound& item_;
  const QMProcessQueueDataRepository& repository_;
  double lastProgress_ = 0;
};

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemSound& item,
                       const QMProcessQueueDataRepository& repository);
