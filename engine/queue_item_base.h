// QMQueueItemBase: the base of every job item of the background queues. The handle gives
// each item an id of its own and its list link chains the item into one queue's list.
#pragma once

#include "llib/effects/object_handle.h"

class QMQueueItemBase : public QMHandle {
public:
  QMQueueItemBase() : QMHandle(QMHandle::New()) {}
  // Keeps the id; only items whose identity is their handle (exports) copy through it.
  QMQueueItemBase(const QMQueueItemBase& other) = default;
  QMQueueItemBase& operator=(const QMQueueItemBase&) = delete;
  virtual ~QMQueueItemBase() = default;
};
