// QMTrackDropBlocks: the storyboard's blocks of a sequence, its first video track walked in
// offset order from 0: each clip is a block, and the stretch before a clip that no clip
// covers is a gap block. Nothing follows the last clip. A track drop on the timeline moves
// its time to a block boundary by these queries. Positions are ms on the timeline.
#pragma once

#include <cstdint>

class QMSequence;
class QMTrack;

class QMTrackDropBlocks {
public:
  explicit QMTrackDropBlocks(const QMSequence& sequence);

  // 0 without a video track.
  int GetTotalBlocks() const;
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

private:
  const QMSequence& sequence_;
  const QMTrack* track_;
};
