/*
 * Walks the clips of the first video track and finds the blocks that they and the gaps before them
 * form, by index or by position. In the index walks, at holds the end of the previous clip, and a
 * clip starting later than that has a gap block before it; the walks count alike, so an index from
 * one fits the others. Nothing is cached, but the track is looked up once, so the object must not
 * outlive the sequence or that track.
 */
#include "ui/track_drop_blocks.h"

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

QMTrackDropBlocks::QMTrackDropBlocks(const QMSequence& sequence)
    : sequence_(sequence), track_(FirstVideoTrack(sequence)) {}

// Clips at 1000-3000 and 3000-5000 make three blocks: the gap from 0, then the two clips.
int QMTrackDropBlocks::GetTotalBlocks() const {
  if (track_ == nullptr)
    return 0;
  int blocks = 0, at = 0;
  for (const QMTrackClip& clip : track_->clips) {
    if (clip.offset > at)
      ++blocks;  // the gap before it
    ++blocks;
    at = clip.GetOffsetEnd(true);
  }
  return blocks;
}

int QMTrackDropBlocks::GetPositionForBlockIndex(int index) const {
  if (track_ == nullptr)
    return 0;
  if (index < 0)
    index = 0;
  int block = 0, at = 0;
  for (const QMTrackClip& clip : track_->clips) {
    if (clip.offset > at) {
      // The index is compared before it is counted up, so a gap answers with its own start, the
      // end of the clip before.
      if (block++ == index)
        return at;
    }
    if (block++ == index)
      return clip.offset;
    at = clip.GetOffsetEnd(true);
  }
  return track_->GetTrackEnd();
}

int QMTrackDropBlocks::GetDurationForBlockIndex(int index) const {
  const int next = GetPositionForBlockIndex(index + 1);
  // The next start is 0 without a track or for a negative index, where it can't serve as an end.
  const int end = next != 0 ? next : sequence_.GetMaxDuration(true);
  return end - GetPositionForBlockIndex(index);
}

bool QMTrackDropBlocks::GetBlockAtPosition(int position, int& start, int& end) const {
  if (track_ == nullptr)
    return false;
  if (const QMTrackClip* clip = track_->GetClipFromPosition(position)) {
    start = clip->offset;
    end = clip->GetOffsetEnd(true);
    return true;
  }
  return GetGapAtPosition(position, start, end);
}

bool QMTrackDropBlocks::GetGapAtPosition(int position, int& start, int& end) const {
  if (track_ == nullptr || track_->GetClipFromPosition(position) != nullptr)
    return false;
  int before = 0;
  for (const QMTrackClip& clip : track_->clips) {
    // The position is under no clip, so the first clip from there on ends the gap, and before
    // holds where it began.
    if (clip.offset >= position) {
      start = before;
      end = clip.offset;
      return true;
    }
    before = clip.GetOffsetEnd(true);
  }
  return false;
}

int QMTrackDropBlocks::GetBlockIndexForPosition(int position) const {
  if (track_ == nullptr)
    return 0;
  int block = 0, at = 0;
  for (const QMTrackClip& clip : track_->clips) {
    if (clip.offset > at) {
      // Starts are inclusive and ends exclusive, so a time on a boundary belongs to the later
      // block.
      if (position >= at && position < clip.offset)
        return block;
      ++block;
    }
    const int end = clip.GetOffsetEnd(true);
    if (position >= clip.offset && position < end)
      return block;
    ++block;
    at = end;
  }
  return block;
}

int QMTrackDropBlocks::SnapDropTime(int time) const {
  const int index = GetBlockIndexForPosition(time);
  // A time past the last clip gets the block count as its index, and the drop stays where it is.
  if (index >= GetTotalBlocks())
    return time;
  const int start = GetPositionForBlockIndex(index);
  const int duration = GetDurationForBlockIndex(index);
  // For a block from 1000 to 3000 a drop at 2000 goes to 1000 and one at 2001 to 3000.
  return time > start + duration / 2 ? GetPositionForBlockIndex(index + 1) : start;
}
