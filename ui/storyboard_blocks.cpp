/*
 * Turns a video track into a list of blocks and answers questions about positions from it. The
 * constructor makes one pass over the clips; the other methods read that list, but clips are
 * looked up in the track itself, so the sequence has to outlive the object and stay unchanged.
 */
#include "ui/storyboard_blocks.h"

#include <algorithm>

#include "project/sequence.h"

namespace {

const QMTrack* FirstVideoTrack(const QMSequence& sequence) {
  for (const QMTrack& track : sequence.tracks) {
    if (track.type == kQMTrackVideo)
      return &track;
  }
  return nullptr;
}

}  // namespace

QMStoryboardBlocks::QMStoryboardBlocks(const QMSequence& sequence)
    : track_(FirstVideoTrack(sequence)), length_(sequence.GetMaxDuration(true)) {
  if (track_ == nullptr)
    return;
  // The end of the clip before, or 0 at first. A clip at 1000 as the first one is preceded by a
  // gap 0..1000; a clip that starts right at this end gets none.
  int at = 0;
  for (const QMTrackClip& clip : track_->clips) {
    if (clip.offset > at)
      blocks_.push_back({at, clip.offset, nullptr});
    const int end = clip.GetOffsetEnd(true);
    blocks_.push_back({clip.offset, end, &clip});
    at = end;
  }
  trackEnd_ = track_->GetTrackEnd();
}

int QMStoryboardBlocks::GetPositionForBlockIndex(int index) const {
  if (track_ == nullptr)
    return 0;
  if (index >= GetTotalBlocks())
    return trackEnd_;
  return blocks_[size_t(std::max(index, 0))].start;
}

int QMStoryboardBlocks::GetDurationForBlockIndex(int index) const {
  const int next = GetPositionForBlockIndex(index + 1);
  // Without a track both positions are 0, and the whole length comes back.
  const int end = next != 0 ? next : length_;
  return end - GetPositionForBlockIndex(index);
}

bool QMStoryboardBlocks::GetBlockAtPosition(int position, int& start, int& end) const {
  if (track_ == nullptr)
    return false;
  if (const QMTrackClip* clip = track_->GetClipFromPosition(position)) {
    start = clip->offset;
    end = clip->GetOffsetEnd(true);
    return true;
  }
  return GetGapAtPosition(position, start, end);
}

bool QMStoryboardBlocks::GetGapAtPosition(int position, int& start, int& end) const {
  if (track_ == nullptr || track_->GetClipFromPosition(position) != nullptr)
    return false;
  // The end of the last clip starting before the position. For 4500 between clips ending at 4001
  // and starting at 6000 the gap is 4001..6000.
  int before = 0;
  for (const QMStoryboardBlock& block : blocks_) {
    if (block.clip == nullptr)
      continue;
    if (block.start >= position) {
      start = before;
      end = block.start;
      return true;
    }
    before = block.end;
  }
  return false;
}

int QMStoryboardBlocks::GetBlockIndexForPosition(int position) const {
  if (track_ == nullptr)
    return 0;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (position >= blocks_[i].start && position < blocks_[i].end)
      return int(i);
  }
  return GetTotalBlocks();
}

int QMStoryboardBlocks::SnapDropTime(int time) const {
  const int index = GetBlockIndexForPosition(time);
  // Also taken without a track, where index and count are both 0.
  if (index >= GetTotalBlocks())
    return time;
  const int start = GetPositionForBlockIndex(index);
  const int duration = GetDurationForBlockIndex(index);
  return time > start + duration / 2 ? GetPositionForBlockIndex(index + 1) : start;
}
