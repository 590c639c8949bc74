// QMStoryboardBlocks: the storyboard's blocks of a sequence, its first video track walked
// once in offset order from 0: each clip is a block, and the stretch before a clip that no
// clip covers is a gap block. Nothing follows the last clip; what the other tracks add
// after it is the trailing region, counted by the mapping but not a block. The storyboard
// lays its row out by these blocks, and a track drop on the timeline moves its time to a
// block boundary by them. Positions are ms on the timeline. A snapshot: build it again
// after the track changes.
#pragma once

#include <cstdint>
#include <vector>

class QMSequence;
class QMTrack;
class QMTrackClip;

struct QMStoryboardBlock {
  int start;
  int end;
  const QMTrackClip* clip;  // null for a gap
};

class QMStoryboardBlocks {
public:
  // No track: no blocks.
  QMStoryboardBlocks() : track_(nullptr) {}
  explicit QMStoryboardBlocks(const QMSequence& sequence);

  const QMTrack* GetTrack() const { return track_; }
  const std::vector<QMStoryboardBlock>& Blocks() const { return blocks_; }

  // 0 without a video track.
  int GetTotalBlocks() const { return int(blocks_.size()); }
  // 0 without the track; the track's end from the block count on; else the start of
  // block max(i, 0).
  int GetPositionForBlockIndex(int index) const;
  // Up to the next block's start; the sequence's length when that start is 0.
  int GetDurationForBlockIndex(int index) const;
  // The clip covering the position, else the gap holding it.
  bool GetBlockAtPosition(int position, int& start, int& end) const;
  // False without the track, under a clip, or with no clip at or after the position.
  bool GetGapAtPosition(int position, int& start, int& end) const;
  // 0 without the track; the block count when no block holds the position.
  int GetBlockIndexForPosition(int position) const;
  // The block boundary a drop at the time goes to: the start of the block under it, or the
  // next block's start past the block's middle. The time itself when no block holds it.
  int SnapDropTime(int time) const;
  // The end of the last block (0 without the track).
  int GetTrackEnd() const { return trackEnd_; }
  // The sequence's length past the track's end (0 without the track).
  int GetTrackDurationDifference() const { return track_ != nullptr ? length_ - trackEnd_ : 0; }
  int GetSequenceLength() const { return length_; }

private:
  const QMTrack* track_;
  std::vector<QMStoryboardBlock> blocks_;
  int trackEnd_ = 0;
  int length_ = 0;
};
