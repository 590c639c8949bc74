// The image jobs: a still-image file imported into a project is copied once into the render
// cache (type 7), where playback finds it even when the original moves; the copy must
// decode as a still source or it is thrown away. Queue 5 runs them on two workers.
#pragma once

#include <cstdint>

#include "engine/cache_manager.h"
#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/queue_item_base.h"
#include "llib/gen/string_long.h"

class QMQueueItemImage : public QMQueueItemBase {
public:
  QMQueueItemImage(const char* path, QMCacheManager& cacheManager) : path(path), cacheManager(&cacheManager) {}
  QMQueueItemImage(const QMQueueItemImage& other)
      : QMQueueItemBase(), path(other.path.GetString()), cacheManager(other.cacheManager) {}

  bool operator==(const QMQueueItemImage& other) const;
  // The id of the file's cache entry.
  void GetCacheID(QMCacheID& id) const;

  LStringLongTemplate<char> path;
  QMCacheManager* cacheManager;
};

class QMImageQueue : public QMProcessQueue<QMQueueItemImage> {
public:
  static constexpr uint32_t kQueueId = 5;
  explicit QMImageQueue(QMProcessQueueDataRepository& repository, long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemImage>(kQueueId, repository, 2, processors) {}
  ~QMImageQueue() override { StopQueue(); }
};

// 0 when the file is in the cache (already, or copied now), 2 when it cannot be copied or
// the copy does not decode.
LProcessResult Process(LProcessInterface& process, const QMQueueItemImage& item,
                       const QMProcessQueueDataRepository& repository);
