// QMProcessQueueDataRepository: where the main thread publishes deep copies of the project
// and every background job reads the newest one. Only the newest unread publication
// survives; a writer never waits for a reader, since readers hold the publish lock only
// long enough to take the pending snapshot. A published copy is never changed again, so
// readers that only look share it instead of copying a large project for every job.
#pragma once

#include <memory>

#include "llib/unix/lock_object.h"
#include "project/project.h"

class QMProcessQueueDataRepository {
public:
  QMProcessQueueDataRepository() = default;
  QMProcessQueueDataRepository(const QMProcessQueueDataRepository&) = delete;
  QMProcessQueueDataRepository& operator=(const QMProcessQueueDataRepository&) = delete;

  // Any thread; the copy is made outside every lock.
  void SetProject(const QMProject& project);
  // Any thread: a copy already made, which nobody changes any more, published as it is.
  void Publish(std::shared_ptr<const QMProject> copy);
  // Any thread: a copy of its own of the newest project. Leaves out as it was while
  // nothing was ever published.
  void GetProject(QMProject& out) const;
  // Any thread: the newest project itself, to read only; null while nothing was ever
  // published.
  std::shared_ptr<const QMProject> GetSnapshot() const;

private:
  mutable std::shared_ptr<const QMProject> pending_;  // under publishLock_
  mutable std::shared_ptr<const QMProject> current_;  // under readLock_
  mutable LLockObject publishLock_;
  mutable LLockObject readLock_;
};
