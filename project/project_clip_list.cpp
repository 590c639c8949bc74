#include "project/project_clip_list.h"

#include <algorithm>

namespace {

bool IsSequence(const QMClip* clip) { return clip->GetType() == kQMClipSequence; }

}  // namespace

QMClip* QMProjectClipList::FirstWithHandle(uint32_t handle) const {
  for (const QMClip& clip : list_)
    if (clip.handle == handle) return const_cast<QMClip*>(&clip);
  return nullptr;
}

void QMProjectClipList::Build() const {
  index_.Reset(added_);
  for (const QMClip& clip : list_) index_.Insert(clip.handle, const_cast<QMClip*>(&clip));
  built_ = true;
}

void QMProjectClipList::Forget() const {
  index_.Reset(0);
  built_ = false;
}

void QMProjectClipList::AddTop(QMClip* clip) {
  if (sequencesKnown_ && IsSequence(clip)) sequences_.insert(sequences_.begin(), clip);
  list_.AddTop(clip);
  ++added_;
  if (built_) index_.Assign(clip->handle, clip);  // first now, before any other of its handle
}

void QMProjectClipList::AddBottom(QMClip* clip) {
  if (sequencesKnown_ && IsSequence(clip)) sequences_.push_back(clip);
  list_.AddBottom(clip);
  ++added_;
  if (built_) index_.Insert(clip->handle, clip);  // an earlier one of its handle stays first
}

void QMProjectClipList::AddAfter(QMClip* clip, const iterator& at) {
  sequencesKnown_ = false;
  list_.AddAfter(clip, at);
  ++added_;
  if (!built_) return;
  // Whether it comes before another clip of its handle is for the next build to tell.
  if (!index_.Insert(clip->handle, clip)) Forget();
}

QMClip* QMProjectClipList::Detach(iterator& at) {
  QMClip* clip = list_.Detach(at);
  if (!clip) return clip;
  if (added_ > 0) --added_;
  if (sequencesKnown_ && IsSequence(clip)) {
    auto known = std::find(sequences_.begin(), sequences_.end(), clip);
    if (known != sequences_.end())
      sequences_.erase(known);
    else
      sequencesKnown_ = false;
  }
  if (!built_) return clip;
  if (index_.Find(clip->handle) != clip) {
    // A later clip of a repeated handle, or one whose handle was rewritten and that an
    // entry may still name: the index starts again.
    Forget();
    return clip;
  }
  // The next clip of the same handle, if any, is first now; only later ones can be.
  for (LListIterator<QMClip> next = at; next.IsValid(); next.Next()) {
    if (next->handle == clip->handle) {
      index_.Assign(clip->handle, next.Get());
      return clip;
    }
  }
  index_.Erase(clip->handle);
  return clip;
}

void QMProjectClipList::Clear() {
  list_.Clear();
  added_ = 0;
  sequences_.clear();
  sequencesKnown_ = true;
  Forget();
}

void QMProjectClipList::AppendClonesOf(const QMProjectClipList& other) {
  if (list_.IsEmpty()) {
    std::lock_guard<std::mutex> guard(lock_);
    index_.Reset(other.added_);
    built_ = true;
  }
  for (const QMClip& clip : other.list_) AddBottom(clip.Clone());
}

void QMProjectClipList::ForgetHandles() { Forget(); }

QMClip* QMProjectClipList::Find(uint32_t handle) {
  return const_cast<QMClip*>(static_cast<const QMProjectClipList*>(this)->Find(handle));
}

const QMClip* QMProjectClipList::Find(uint32_t handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  if (!built_) Build();
  QMClip* known = index_.Find(handle);
  if (known && known->handle == handle) return known;
  // Not known, or known under a handle rewritten since: what a walk finds. When the walk
  // finds what the index missed, the index is behind the list and is built again.
  QMClip* clip = FirstWithHandle(handle);
  if (clip || known) Build();
  return clip;
}

std::vector<QMClip*> QMProjectClipList::GetSequences() const {
  std::lock_guard<std::mutex> guard(lock_);
  if (!sequencesKnown_) {
    sequences_.clear();
    for (const QMClip& clip : list_) {
      if (IsSequence(&clip)) sequences_.push_back(const_cast<QMClip*>(&clip));
    }
    sequencesKnown_ = true;
  }
  return sequences_;
}

const QMClip* QMProjectClipList::FindKnown(uint32_t handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  if (!built_) Build();
  const QMClip* known = index_.Find(handle);
  return known && known->handle == handle ? known : nullptr;
}
