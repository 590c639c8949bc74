/*
 * Hands out read-only copies and recognises them later by address. CopyOf returns a known copy as
 * it is, else the held project's shared copy, and makes a new one only when it finds neither. A
 * Hold's end takes the shared copy, or asks CopyOf for one, and calls the handler outside lock_.
 */
#include "engine/project_copies.h"

#include <algorithm>
#include <utility>

#include "project/project.h"

std::shared_ptr<const QMProject> QMProjectCopies::Find(const QMProject& project) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const std::weak_ptr<const QMProject>& entry : made_) {
    // An expired entry gives null, so a new project at a freed copy's address is not taken for
    // that copy.
    std::shared_ptr<const QMProject> copy = entry.lock();
    if (copy.get() == &project) return copy;
  }
  return nullptr;
}

std::shared_ptr<const QMProject> QMProjectCopies::CopyOf(const QMProject& project) {
  if (std::shared_ptr<const QMProject> found = Find(project)) return found;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (held_ == &project && shared_) return shared_;
  }
  // The copy, the long part, outside the lock.
  auto copy = std::make_shared<QMProject>();
  copy->CopyFrom(project);
  std::lock_guard<std::mutex> hold(lock_);
  // Another thread may have stored its copy meanwhile; the first one stored wins and this one is
  // dropped.
  if (held_ == &project) {
    if (shared_) return shared_;
    shared_ = copy;
  }
  made_.erase(std::remove_if(made_.begin(), made_.end(),
                             [](const std::weak_ptr<const QMProject>& entry) { return entry.expired(); }),
              made_.end());
  made_.push_back(copy);
  return copy;
}

QMProjectCopies::Hold::Hold(QMProjectCopies& copies, const QMProject& project, Handed handed)
    : copies_(copies), project_(project), handed_(std::move(handed)) {
  std::lock_guard<std::mutex> hold(copies_.lock_);
  if (copies_.held_ != nullptr) return;
  copies_.held_ = &project_;
  sharing_ = true;
}

QMProjectCopies::Hold::~Hold() {
  std::shared_ptr<const QMProject> copy;
  if (sharing_) {
    std::lock_guard<std::mutex> hold(copies_.lock_);
    copy = std::move(copies_.shared_);
    copies_.shared_.reset();
    copies_.held_ = nullptr;
  }
  // An inner hold gets the outer one's copy here. CopyOf takes lock_ itself, so it must be free by
  // now.
  if (copy == nullptr) copy = copies_.CopyOf(project_);
  if (handed_) handed_(std::move(copy));
}
