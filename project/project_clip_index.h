// The project clips of a snapshot by handle, for the work that looks up thousands of them
// at once (writing and reading a project file) while the snapshot does not change. The
// first clip of a handle wins, as in the project's own look-up.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "project/project_data.h"

class QMProjectClipIndex {
public:
  explicit QMProjectClipIndex(const QMProjectData& data) {
    byHandle_.reserve(data.clips.GetCount());
    for (const QMClip& clip : data.clips) byHandle_.emplace(clip.handle, &clip);
  }

  // Null for 0 and for a handle no clip has.
  const QMClip* Get(uint32_t handle) const {
    auto at = handle ? byHandle_.find(handle) : byHandle_.end();
    return at == byHandle_.end() ? nullptr : at->second;
  }

private:
  std::unordered_map<uint32_t, const QMClip*> byHandle_;
};
