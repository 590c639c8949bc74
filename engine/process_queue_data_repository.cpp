#include "engine/process_queue_data_repository.h"

void QMProcessQueueDataRepository::SetProject(const QMProject& project) {
  auto* copy = new QMProject();
  copy->CopyFrom(project);
  QMProject* unread;
  {
    LLockObjectScope hold(publishLock_);
    unread = pending_.Detach();
    pending_.Assign(copy);
  }
  delete unread;
}

void QMProcessQueueDataRepository::GetProject(QMProject& out) const {
  QMProject* taken;
  {
    LLockObjectScope hold(publishLock_);
    taken = pending_.Detach();
  }
  // The two locks are never held together.
  LLockObjectScope hold(readLock_);
  if (taken != nullptr)
    current_.Assign(taken);
  if (current_)
    out.CopyFrom(*current_);
}
