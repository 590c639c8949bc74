// QMTrackViewThumbCache: the timeline's thumbnails scaled to the size a row draws them at,
// kept for the most recently drawn ones. A repaint of a long timeline (each event of a
// drag, an undo) otherwise scaled every visible thumbnail again. An entry is named by the
// clip's render state and the thumbnail's position, which name its picture, and made again
// when the thumbnail it was scaled from is no longer the one given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "llib/graphics/image_buffer.h"

class QMTrackViewThumbCache {
public:
  explicit QMTrackViewThumbCache(size_t capacity = 1024) : capacity_(capacity) {}

  // The frame scaled to width x height (bilinear), for the state's thumbnail at the position.
  const LImageBuffer& Scaled(const std::string& state, int position, const LImageBuffer& frame, int width,
                             int height);
  size_t GetCount() const { return entries_.size(); }

private:
  struct Entry {
    std::string name;
    const LImageBuffer* source = nullptr;
    const unsigned char* pixels = nullptr;
    LImageBuffer image;
  };

  size_t capacity_;
  std::list<Entry> entries_;  // most recently drawn first
  std::unordered_map<std::string, std::list<Entry>::iterator> byName_;
};
