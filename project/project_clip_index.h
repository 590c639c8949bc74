// Clips (or other project objects) by handle, for the work that looks up thousands of
// them at once while the objects it holds do not change: reading a project file finds
// project and track clips in one, a track's render state its transitions. The first one
// added under a handle wins, as in the project's own look-ups that walk their lists in
// order.
#pragma once

#include <cstdint>
#include <unordered_map>

template <class Clip>
class QMClipsByHandle {
public:
  QMClipsByHandle() = default;
  // Every clip of the list, in list order.
  template <class List>
  explicit QMClipsByHandle(List& clips) {
    for (Clip& clip : clips) Add(clip);
  }

  void Add(Clip& clip) { byHandle_.emplace(clip.handle, &clip); }
  // Null for 0 and for a handle no clip has.
  Clip* Get(uint32_t handle) const {
    auto at = handle ? byHandle_.find(handle) : byHandle_.end();
    return at == byHandle_.end() ? nullptr : at->second;
  }

private:
  std::unordered_map<uint32_t, Clip*> byHandle_;
};
