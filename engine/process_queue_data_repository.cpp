/*
 * Hands read-only project snapshots to readers through two slots: Publish fills pending_, and
 * GetSnapshot moves it into current_, which later calls share until a newer one arrives.
 */
#include "engine/process_queue_data_repository.h"

#include <utility>

void QMProcessQueueDataRepository::SetProject(const QMProject& project) {
  auto copy = std::make_shared<QMProject>();
  copy->CopyFrom(project);
  Publish(std::move(copy));
}

void QMProcessQueueDataRepository::Publish(std::shared_ptr<const QMProject> copy) {
  if (copy == nullptr)
    return;
  std::shared_ptr<const QMProject> unread;
  {
    LLockObjectScope hold(publishLock_);
    // Two publishes with no read between them leave only the second.
    unread = std::exchange(pending_, std::move(copy));
  }
  // The unread copy goes here, outside the lock.
}

std::shared_ptr<const QMProject> QMProcessQueueDataRepository::GetSnapshot() const {
  std::shared_ptr<const QMProject> taken;
  {
    LLockObjectScope hold(publishLock_);
    taken = std::move(pending_);
    pending_.reset();
  }
  // The two locks are never held together.
  std::shared_ptr<const QMProject> newest;
  // Declared outside the lock's scope, so a large project losing its last reference here is
  // destroyed after readLock_ is released.
  std::shared_ptr<const QMProject> replaced;
  {
    LLockObjectScope hold(readLock_);
    if (taken)
      replaced = std::exchange(current_, std::move(taken));
    newest = current_;
  }
  return newest;
}

// Leaves out untouched while nothing has been published.
void QMProcessQueueDataRepository::GetProject(QMProject& out) const {
  if (std::shared_ptr<const QMProject> snapshot = GetSnapshot())
    out.CopyFrom(*snapshot);
}
