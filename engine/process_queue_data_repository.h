// QMProcessQueueDataRepository: where the main thread publishes deep copies of the project
// and every background job reads the newest one into a project of its own. Only the newest
// unread publication survives; a writer never waits for a reader's copy, since readers hold
// the publish lock only long enough to take the pending snapshot.
#pragma once

#include "llib/gen/owning_ptr.h"
#include "llib/unix/lock_object.h"
#include "project/project.h"

class QMProcessQueueDataRepository {
public:
  QMProcessQueueDataRepository() = default;
  QMProcessQueueDataRepository(const QMProcessQueueDataRepository&) = delete;
  QMProcessQueueDataRepository& operator=(const QMProcessQueueDataRepository&) = delete;

  // Any thread; the copy is made outside every lock.
  void SetProject(const QMProject& project);
  // Any thread. Leaves out as it was while nothing was ever published.
  void GetProject(QMProject& out) const;

private:
  mutable LPtr<QMProject> pending_;  // under publishLock_
  mutable LPtr<QMProject> current_;  // under readLock_
  mutable LLockObject publishLock_;
  mutable LLockObject readLock_;
};
