// QMProjectClipTable: the handle-to-clip table of a project's clip list, one flat array
// with open addressing, so that building it for tens of thousands of clips costs one
// allocation and no walk beyond the list's own. Handle 0 marks a free slot: it is never
// stored, and never found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QMClip;

class QMProjectClipTable {
public:
  // Empty, with room for that many handles before it grows.
  void Reset(size_t expected);
  size_t GetCount() const { return count_; }

  // The clip stored under the handle; null when none is.
  QMClip* Find(uint32_t handle) const;
  // False, keeping what is there, when the handle is stored already.
  bool Insert(uint32_t handle, QMClip* clip);
  // Stores the clip under the handle, in place of any other.
  void Assign(uint32_t handle, QMClip* clip);
  void Erase(uint32_t handle);

private:
  struct Slot {
    uint32_t handle = 0;
    QMClip* clip = nullptr;
  };
  size_t Home(uint32_t handle) const;
  // The slot of the handle, or the free slot where it would go.
  size_t SlotOf(uint32_t handle) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two long, at most three quarters full
  unsigned bits_ = 0;
  size_t count_ = 0;
};
