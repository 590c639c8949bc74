// QMStoryboardLayout: where the storyboard puts everything for a window size and scroll
// offset: one row of equal square blocks of size B right of a 209-pixel header column,
// the buttons and frames inside a clip's block, and the mapping between sequence
// positions and block-area pixels, linear inside each block whatever its duration. Window
// pixels are x from the window's left; block-area pixels count from the first block's
// left edge before scrolling; a ruler x is a block-area pixel minus the scroll offset.
// A window too small for a block (narrower than 210 or lower than 22) has B = 0 and maps
// every position to pixel 0.
#pragma once

#include <cstdint>

#include "llib/gen/rectangle.h"
#include "ui/storyboard_blocks.h"

class QMSequence;
class QMTrackClip;

class QMStoryboardLayout {
public:
  static constexpr int kHeaderWidth = 209;
  static constexpr int kScrollBarHeight = 21;
  static constexpr int kMaxBlock = 300;
  // The transitions button reaches this far past a block; the scroll width keeps room.
  static constexpr int kButtonReach = 26;

  // Without a sequence there is no track: no blocks, pixel -1.
  QMStoryboardLayout(const QMSequence* sequence, int width, int height, int scroll);

  static int BlockSize(int width, int height);

  const QMStoryboardBlocks& Blocks() const { return blocks_; }
  bool HasTrack() const { return blocks_.GetTrack() != nullptr; }
  int B() const { return b_; }
  int Y() const { return (h_ - b_ - kScrollBarHeight) / 2; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  int Scroll() const { return s_; }
  // Window x of block i's left edge.
  int BlockLeft(int index) const { return kHeaderWidth + index * b_ - s_; }

  // Block count x B; with the flag, one block more for a trailing region, plus the
  // button reach.
  int GetTrackWidth(bool scrollWidth) const;
  // -1 without the track.
  int GetPixelFromPosition(int position) const;
  int GetPositionFromPixel(int rulerX) const;
  int GetPixelForBlockIndex(int index) const { return GetPixelFromPosition(blocks_.GetPositionForBlockIndex(index)); }
  // The ruler x of a position (one right of its pixel, where the cursor line stands).
  int GetPixelForTimelinePosition(int position) const { return GetPixelFromPosition(position) - s_ + 1; }
  void GetViewRegion(int& start, int& end) const;

  // Scroll offsets.
  int ScrollForPosition(int position) const { return GetPixelFromPosition(position); }
  int ScrollForEndPosition(int position) const;
  // The block of the clip at the left edge when it starts under the header, at the right
  // edge when it ends past the window; the current offset when it is in view.
  int ScrollToShow(const QMTrackClip& clip) const;

  // Hit tests in window pixels; 0 / false over no clip or gap.
  uint32_t GetClipAtPoint(int x, int y) const;
  bool GetGapAtPoint(int x, int y, int& start, int& end) const;
  // The block (index) under a window x, -1 when none.
  int GetBlockAtX(int x) const;

  // A clip block's parts, window pixels; empty for a clip that is not a block.
  LRectangle GetClipPosition(const QMTrackClip* clip) const;
  LRectangle GetClipRectAt(int left) const;
  void GetVideoClipFrameSize(int& width, int& height) const;
  LRectangle GetVideoFramePosition(const LRectangle& clipRect) const;
  LRectangle GetDurationButton(const LRectangle& clipRect) const;
  LRectangle GetTransitionsButton(const LRectangle& clipRect) const;
  LRectangle GetTransitionsDurationButton(const LRectangle& clipRect, bool hasTransition) const;
  LRectangle GetSoundFramePosition(const LRectangle& clipRect) const;
  LRectangle GetVideoEffectsButton(const LRectangle& clipRect) const;
  LRectangle GetSoundEffectsButton(const LRectangle& clipRect) const;
  LRectangle GetVolumeButton(const LRectangle& clipRect) const;

private:
  // The span [a, b) and index of the block under a ruler x; false past the blocks.
  bool SpanAtRulerX(int rulerX, int& a, int& b, int& index) const;

  QMStoryboardBlocks blocks_;
  int w_, h_, s_, b_;
};
