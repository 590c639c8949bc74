// QMHandleList: handles collected by the project's operations (selections, group members,
// clips found by a look-up): an owning list of QMHandle nodes, newest first. Adding never
// tests for duplicates.
#pragma once

#include <cstdint>

#include "llib/effects/object_handle.h"

class QMHandleList : public LList<QMHandle> {
public:
  // Puts a new node at the head.
  void AddHandle(uint32_t handle) { AddTop(new QMHandle(handle)); }
  // A handle other than 0 that the list holds.
  bool DoesExist(uint32_t handle) const {
    if (handle == 0) return false;
    for (const QMHandle& node : *this) {
      if (node.handle == handle) return true;
    }
    return false;
  }
  // Keeps the first node of each handle and deletes the later ones; the kept nodes stay
  // in their order.
  void RemoveDuplicateHandles();
};

// The first item of an intrusive list (clips, tracks, transitions, bins...) with the
// handle; null for 0 or none. Over a const list, a const item.
template <class List>
auto QMFindByHandle(List& list, uint32_t handle) -> decltype(list.GetFirst()) {
  if (handle == 0) return nullptr;
  for (auto& item : list) {
    if (item.handle == handle) return &item;
  }
  return nullptr;
}

// Empties the list, then appends every non-zero decimal number of a comma-separated text,
// in order; it stops at the first piece that is no number or when no comma follows.
void QMUnmarshalHandlesList(const char* text, QMHandleList& list);
