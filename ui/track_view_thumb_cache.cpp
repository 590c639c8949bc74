/*
 * Scales a thumbnail once per state, position and size; a hit moves to the front of the list, and
 * a miss drops the last entry when the cache is full.
 */
#include "ui/track_view_thumb_cache.h"

#include "llib/graphics/image.h"

const LImageBuffer& QMTrackViewThumbCache::Scaled(const std::string& state, int position, const LImageBuffer& frame,
                                                  int width, int height) {
  std::string name = state;
  name += '\n';
  name += std::to_string(position) + "@" + std::to_string(width) + "x" + std::to_string(height);
  auto found = byName_.find(name);
  if (found != byName_.end()) {
    // splice relinks the node without copying it, so the iterators in byName_ stay valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    Entry& entry = *found->second;
    if (entry.source == &frame && entry.pixels == frame.GetData()) return entry.image;
  } else {
    if (entries_.size() >= capacity_) {
      // The map goes first: its key is read from the entry that pop_back destroys.
      byName_.erase(entries_.back().name);
      entries_.pop_back();
    }
    entries_.emplace_front();
    entries_.front().name = name;
    byName_.emplace(std::move(name), entries_.begin());
  }
  Entry& entry = entries_.front();
  entry.source = &frame;
  entry.pixels = frame.GetData();
  LImage::New(entry.image, width, height, LPF_B8G8R8);
  LImage::Resize(frame, entry.image, width, height, false, LImage::kResizeBilinear);
  return entry.image;
}
