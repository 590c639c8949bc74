// QMProjectClipList: the project clips of one snapshot in the order of adding, and beside
// them an index from handle to clip, so that the thousands of look-ups of a render state
// or an edit need not walk the list. The index answers exactly what a walk in list order
// answers (the first clip with the handle): it is kept up as the list changes, checked on
// every answer, and a handle it does not know is looked for by a walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "llib/gen/owning_list.h"
#include "project/clip.h"
#include "project/project_clip_table.h"

class QMProjectClipList {
public:
  using iterator = LListIterator<QMClip>;
  using const_iterator = LListConstIterator<QMClip>;

  QMProjectClipList() = default;
  QMProjectClipList(const QMProjectClipList&) = delete;
  QMProjectClipList& operator=(const QMProjectClipList&) = delete;

  QMClip* GetFirst() { return list_.GetFirst(); }
  const QMClip* GetFirst() const { return list_.GetFirst(); }
  bool IsEmpty() const { return list_.IsEmpty(); }
  size_t GetCount() const { return list_.GetCount(); }
  iterator begin() { return list_.begin(); }
  iterator end() { return list_.end(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

  // The list's own operations (see LList), each keeping the index.
  void AddTop(QMClip* clip);
  void AddBottom(QMClip* clip);
  void AddAfter(QMClip* clip, const iterator& at);
  QMClip* Detach(iterator& at);
  void Delete(iterator& at) { delete Detach(at); }
  void Clear();
  // Appends a clone of each of the other's clips in its order, with the index filled as
  // they come when this list was empty: the copy of a project is looked up at once.
  void AppendClonesOf(const QMProjectClipList& other);

  // The first clip with the handle; null for 0 and for a handle no clip has. Threads that
  // only read the list may look up at the same time; changes are the owner's alone.
  QMClip* Find(uint32_t handle);
  const QMClip* Find(uint32_t handle) const;
  // What the index knows, without the walk for a handle it does not: null when it does not
  // know the handle, whatever a walk would find.
  const QMClip* FindKnown(uint32_t handle) const;
  // After handles of clips in the list were rewritten in place (as the project file's
  // loader does), the index starts again.
  void ForgetHandles();
  // The clips that are sequences, in list order: the look-ups of track clips visit them
  // without a walk of every clip. Known again after any change of the list; a copy, which
  // a visit of the sequences may outlive a look-up within it.
  std::vector<QMClip*> GetSequences() const;

private:
  QMClip* FirstWithHandle(uint32_t handle) const;
  void Build() const;
  void Forget() const;

  LList<QMClip> list_;
  mutable std::mutex lock_;  // of the index, which look-ups fill
  // Built at the first look-up: every handle of the list, each naming the first clip with
  // it. Handles rewritten in place leave entries behind that a look-up detects.
  mutable QMProjectClipTable index_;
  mutable bool built_ = false;
  // The clips added less those taken out: the size of the index to build, without a walk.
  size_t added_ = 0;
  // Kept up as clips are added at either end, so that a copy of a project knows them.
  mutable std::vector<QMClip*> sequences_;
  mutable bool sequencesKnown_ = true;
};
