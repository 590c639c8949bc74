#include "llib/media/mp3_frame_cache.h"

#include <algorithm>

void LMP3FrameCache::Init(int64_t samples, int samplesPerFrame) {
  int64_t frames = samplesPerFrame > 0 ? std::max<int64_t>(samples, 0) / samplesPerFrame : 0;
  framesPerEntry_ = 1;
  if (frames > kMaxEntries) {
    framesPerEntry_ = (frames + kMaxEntries - 1) / kMaxEntries;
    frames = kMaxEntries;
  }
  highest_ = -1;
  entries_.SetSizeLargeNoCopy(size_t(frames));
  if (entries_.GetSize() == 0) framesPerEntry_ = 1;
  for (LMP3FramePosition& entry : entries_) entry = LMP3FramePosition{};
}

bool LMP3FrameCache::FrameFound(int64_t frame, int64_t offset) {
  if (frame < 0) return false;
  int64_t entry = frame / framesPerEntry_;
  if (entry >= kMaxEntries) return true;  // beyond what the table may hold: not kept
  if (entry >= int64_t(entries_.GetSize())) {
    size_t old = entries_.GetSize();
    entries_.SetSizeLarge(size_t(std::min<int64_t>(std::max<int64_t>(2 * entry, 64), kMaxEntries)));
    if (entries_.GetSize() == 0) {
      framesPerEntry_ = 1;
      highest_ = -1;
      return true;
    }
    for (size_t i = old; i < entries_.GetSize(); ++i) entries_[i] = LMP3FramePosition{};
  }
  LMP3FramePosition& slot = entries_[size_t(entry)];
  if (slot.frame >= 0) return false;
  slot.frame = frame;
  slot.offset = offset;
  highest_ = std::max(highest_, entry);
  return true;
}

bool LMP3FrameCache::GetNearestPreviousFrame(int64_t frame, LMP3FramePosition& found) const {
  if (frame < 0 || entries_.GetSize() == 0) return false;
  int64_t entry = std::min({frame / framesPerEntry_, int64_t(entries_.GetSize()) - 1, highest_});
  for (; entry >= 0; --entry) {
    // A shared entry may hold a frame after the one asked for.
    const LMP3FramePosition& e = entries_[size_t(entry)];
    if (e.frame >= 0 && e.frame <= frame) {
      found = e;
      return true;
    }
  }
  return false;
}
