#include "project/project_clip_list.h"

QMClip* QMProjectClipList::FirstWithHandle(uint32_t handle) const {
  for (const QMClip& clip : list_)
    if (clip.handle == handle) return const_cast<QMClip*>(&clip);
  return nullptr;
}

void QMProjectClipList::Build() const {
  index_.clear();
  index_.reserve(list_.GetCount());
  for (const QMClip& clip : list_) index_.emplace(clip.handle, const_cast<QMClip*>(&clip));
  built_ = true;
}

void QMProjectClipList::Forget() const {
  index_.clear();
  built_ = false;
}

void QMProjectClipList::AddTop(QMClip* clip) {
  sequencesKnown_ = false;
  list_.AddTop(clip);
  if (built_) index_[clip->handle] = clip;  // first now, before any other of its handle
}

void QMProjectClipList::AddBottom(QMClip* clip) {
  sequencesKnown_ = false;
  list_.AddBottom(clip);
  if (built_) index_.emplace(clip->handle, clip);  // an earlier one of its handle stays first
}

void QMProjectClipList::AddAfter(QMClip* clip, const iterator& at) {
  sequencesKnown_ = false;
  list_.AddAfter(clip, at);
  if (!built_) return;
  // Whether it comes before another clip of its handle is for the next build to tell.
  if (!index_.emplace(clip->handle, clip).second) Forget();
}

QMClip* QMProjectClipList::Detach(iterator& at) {
  sequencesKnown_ = false;
  QMClip* clip = list_.Detach(at);
  if (!clip || !built_) return clip;
  auto entry = index_.find(clip->handle);
  if (entry == index_.end() || entry->second != clip) {
    // A later clip of a repeated handle, or one whose handle was rewritten and that an
    // entry may still name: the index starts again.
    Forget();
    return clip;
  }
  // The next clip of the same handle, if any, is first now; only later ones can be.
  for (LListIterator<QMClip> next = at; next.IsValid(); next.Next()) {
    if (next->handle == clip->handle) {
      entry->second = next.Get();
      return clip;
    }
  }
  index_.erase(entry);
  return clip;
}

void QMProjectClipList::Clear() {
  sequencesKnown_ = false;
  list_.Clear();
  Forget();
}

void QMProjectClipList::ForgetHandles() { Forget(); }

QMClip* QMProjectClipList::Find(uint32_t handle) {
  return const_cast<QMClip*>(static_cast<const QMProjectClipList*>(this)->Find(handle));
}

const QMClip* QMProjectClipList::Find(uint32_t handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  if (!built_) Build();
  auto entry = index_.find(handle);
  if (entry != index_.end() && entry->second->handle == handle) return entry->second;
  // Not known, or known under a handle rewritten since: what a walk finds. When the walk
  // finds what the index missed, the index is behind the list and is built again.
  QMClip* clip = FirstWithHandle(handle);
  if (clip || entry != index_.end()) Build();
  return clip;
}

std::vector<QMClip*> QMProjectClipList::GetSequences() const {
  std::lock_guard<std::mutex> guard(lock_);
  if (!sequencesKnown_) {
    sequences_.clear();
    for (const QMClip& clip : list_) {
      if (clip.GetType() == kQMClipSequence) sequences_.push_back(const_cast<QMClip*>(&clip));
    }
    sequencesKnown_ = true;
  }
  return sequences_;
}

const QMClip* QMProjectClipList::FindKnown(uint32_t handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  if (!built_) Build();
  auto entry = index_.find(handle);
  return entry != index_.end() && entry->second->handle == handle ? entry->second : nullptr;
}
