/*
 * Computes the storyboard's geometry from the block list, window size and scroll offset given at
 * construction; no method changes them, so a resize or a scroll needs a new layout. Time maps to
 * pixels in two stages, first the block's index times B, then a linear share inside the block, and
 * the reverse mapping undoes these after adding the scroll offset. Time past the track's end is
 * treated as one extra block. The rectangles of a clip's parts build on one another, starting from
 * the clip's own rectangle.
 */
#include "ui/storyboard_layout.h"

#include <algorithm>

#include "project/sequence.h"

namespace {

// truncate(B / span x offset) in double precision; a span of 0 is the left edge.
int Within(int b, int offset, int span) {
  if (span <= 0)
    return 0;
  // Working in double keeps B x offset from overflowing an int on long spans. A negative offset
  // counts as 0, but one beyond the span is not cut: 30000 of 60000 with B = 300 gives 150.
  return int(double(b) / span * std::max(offset, 0));
}

}  // namespace

QMStoryboardLayout::QMStoryboardLayout(const QMSequence* sequence, int width, int height, int scroll)
    : blocks_(sequence != nullptr ? QMStoryboardBlocks(*sequence) : QMStoryboardBlocks()), w_(width), h_(height), s_(scroll),
      b_(BlockSize(width, height)) {}

int QMStoryboardLayout::BlockSize(int width, int height) {
  // The width only decides whether there are blocks at all; the size comes from the height: 200
  // gives 179, and from 321 up it stays at 300.
  if (width <= kHeaderWidth || height <= kScrollBarHeight)
    return 0;
  return std::min(height - kScrollBarHeight, kMaxBlock);
}

int QMStoryboardLayout::GetTrackWidth(bool scrollWidth) const {
  int width = blocks_.GetTotalBlocks() * b_;
  if (scrollWidth) {
    // Sound or other material past the track's end gets one block of room however long it is: two
    // blocks of 300 give 600 + 300 + 26 = 926.
    if (blocks_.GetTrackDurationDifference() > 0)
      width += b_;
    width += kButtonReach;
  }
  return width;
}

int QMStoryboardLayout::GetPixelFromPosition(int position) const {
  if (!HasTrack())
    return -1;
  const int n = blocks_.GetTotalBlocks();
  const int index = blocks_.GetBlockIndexForPosition(position);
  // An index equal to the block count means that no block holds the position.
  if (index < n) {
    const QMStoryboardBlock& block = blocks_.Blocks()[size_t(index)];
    return Within(b_, position - block.start, block.end - block.start) + index * b_;
  }
  const int end = blocks_.GetTrackEnd();
  if (position < end)
    return 0;
  const int trailing = blocks_.GetTrackDurationDifference();
  if (trailing <= 0)
    return n * b_;
  // With two blocks of 300 ending at 2000 and a sequence of 12000, position 7000 is halfway
  // through the trailing region: 150 + 600 = 750.
  return Within(b_, position - end, trailing) + n * b_;
}

bool QMStoryboardLayout::SpanAtRulerX(int rulerX, int& a, int& b, int& index) const {
  // Negative pixels must be refused before the division, which truncates towards zero and would
  // put -1 in block 0.
  if (b_ <= 0 || rulerX + s_ < 0)
    return false;
  index = (rulerX + s_) / b_;
  if (index >= blocks_.GetTotalBlocks())
    return false;
  const QMStoryboardBlock& block = blocks_.Blocks()[size_t(index)];
  a = block.start;
  b = block.end;
  return true;
}

int QMStoryboardLayout::GetPositionFromPixel(int rulerX) const {
  int a = 0, b = 0, index = 0;
  // On failure the span is not filled in, so it is either answered directly below or replaced by
  // the trailing region.
  if (!SpanAtRulerX(rulerX, a, b, index)) {
    const int trailing = blocks_.GetTrackDurationDifference();
    if (b_ <= 0 || rulerX + s_ <= 0)
      return 0;
    if (trailing <= 0)
      return blocks_.GetSequenceLength();
    a = blocks_.GetTrackEnd();
    b = blocks_.GetSequenceLength();
    index = blocks_.GetTotalBlocks();
  }
  // Pixel 750 in that trailing block gives 150 / 300 x 10000 + 2000 = 7000. A block of zero length
  // gives its start for any pixel.
  const int position = int(double(rulerX + s_ - index * b_) / b_ * (b - a)) + a;
  // A pixel beyond the trailing block would extrapolate past the sequence, so the result stops at
  // the span's end.
  return std::min(position, std::max(b, a));
}

void QMStoryboardLayout::GetViewRegion(int& start, int& end) const {
  start = GetPositionFromPixel(0);
  // The end is kept at least one past the start, so the region is never empty, even when B is 0.
  end = std::max(GetPositionFromPixel(std::min(w_ - kHeaderWidth, GetTrackWidth(true))), start + 1);
}

int QMStoryboardLayout::ScrollForEndPosition(int position) const {
  // Puts the position at the right edge of the visible block area. In a 1000 wide window with five
  // blocks of 300, the end is at pixel 1500 and the offset is 1500 - 791 = 709; what already fits
  // gives 0.
  return std::max(0, GetPixelFromPosition(position) - std::min(w_ - kHeaderWidth, GetTrackWidth(true)));
}

int QMStoryboardLayout::ScrollToShow(const QMTrackClip& clip) const {
  const LRectangle r = GetClipPosition(&clip);
  const int k = blocks_.GetBlockIndexForPosition(clip.offset + 1);
  // The left edge is tested first, so a block cut off on both sides is aligned to the header.
  if (r.left <= kHeaderWidth - 1)
    return k * b_;
  if (r.right <= w_)
    return s_;
  return k * b_ + b_ - w_ + kHeaderWidth;
}

int QMStoryboardLayout::GetBlockAtX(int x) const {
  // Anything left of the first block's scrolled edge is refused here, since the truncating
  // division would count it as block 0.
  if (b_ <= 0 || x < kHeaderWidth - s_)
    return -1;
  const int index = (x - kHeaderWidth + s_) / b_;
  return index < blocks_.GetTotalBlocks() ? index : -1;
}

uint32_t QMStoryboardLayout::GetClipAtPoint(int x, int y) const {
  if (!HasTrack() || y < Y() || y > Y() + b_)
    return 0;
  const int index = GetBlockAtX(x);
  if (index < 0)
    return 0;
  const QMTrackClip* clip = blocks_.Blocks()[size_t(index)].clip;
  return clip != nullptr ? clip->handle : 0;
}

bool QMStoryboardLayout::GetGapAtPoint(int x, int y, int& start, int& end) const {
  if (!HasTrack() || GetClipAtPoint(x, y) != 0 || y < Y() || y > Y() + b_)
    return false;
  const int index = GetBlockAtX(x);
  if (index < 0)
    return false;
  // A point over a clip has already returned, so this block is a gap. The outputs are written only
  // on success.
  const QMStoryboardBlock& gap = blocks_.Blocks()[size_t(index)];
  start = gap.start;
  end = gap.end;
  return true;
}

LRectangle QMStoryboardLayout::GetClipRectAt(int left) const {
  // The halves are truncated separately: height 200 and B = 179 give 100 - 89 = 11.
  const int top = h_ / 2 - b_ / 2;
  return {left, top, left + b_, top + b_};
}

LRectangle QMStoryboardLayout::GetClipPosition(const QMTrackClip* clip) const {
  int left = 0;
  if (clip != nullptr) {
    const auto& blocks = blocks_.Blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
      // Blocks are matched by address, so the pointer must be the one the block list holds, not a
      // copy. With no match the left edge stays 0 and the rectangle still has full size.
      if (blocks[i].clip == clip) {
        left = BlockLeft(int(i));
        break;
      }
    }
  }
  return GetClipRectAt(left);
}

void QMStoryboardLayout::GetVideoClipFrameSize(int& width, int& height) const {
  width = b_ - 20;
  height = int((b_ - 20) / 1.7777);
}

LRectangle QMStoryboardLayout::GetVideoFramePosition(const LRectangle& r) const {
  int width = 0, height = 0;
  GetVideoClipFrameSize(width, height);
  const int left = r.left + b_ / 2 - width / 2;
  return {left, r.top, left + width, r.top + height};
}

LRectangle QMStoryboardLayout::GetDurationButton(const LRectangle& r) const {
  const int centre = r.left + r.GetWidth() / 2;
  return {centre - 35, r.bottom - 32, centre + 35, r.bottom - 16};
}

LRectangle QMStoryboardLayout::GetTransitionsButton(const LRectangle& r) const {
  const LRectangle frame = GetVideoFramePosition(r);
  const int middle = frame.top + frame.GetHeight() / 2;
  // Centred on the block's right edge, so half of the button lies over the next block.
  return {r.right - 25, middle - 25, r.right + 25, middle + 25};
}

LRectangle QMStoryboardLayout::GetTransitionsDurationButton(const LRectangle& r, bool hasTransition) const {
  if (!hasTransition)
    return {};
  const LRectangle button = GetTransitionsButton(r);
  return {button.left, button.bottom - 1, button.right, button.bottom + 29};
}

LRectangle QMStoryboardLayout::GetSoundFramePosition(const LRectangle& r) const {
  const LRectangle frame = GetVideoFramePosition(r);
  const int a = int(b_ * 0.25);
  // Centres a strip a quarter of B high between the frame and the duration button: for B = 300 at
  // top 50, 207 + 111 / 2 - 75 / 2 = 225.
  const int top = frame.bottom + (GetDurationButton(r).top - frame.bottom) / 2 - a / 2;
  return {r.left, top, r.right, top + a};
}

LRectangle QMStoryboardLayout::GetVideoEffectsButton(const LRectangle& r) const {
  const LRectangle frame = GetVideoFramePosition(r);
  const int centre = frame.left + frame.GetWidth() / 2;
  return {centre - 9, frame.bottom - 20, centre + 9, frame.bottom - 2};
}

LRectangle QMStoryboardLayout::GetSoundEffectsButton(const LRectangle& r) const {
  const LRectangle sound = GetSoundFramePosition(r);
  const int c = sound.left + sound.GetWidth() / 2;
  return {c - 23, sound.bottom - 20, c - 5, sound.bottom - 2};
}

LRectangle QMStoryboardLayout::GetVolumeButton(const LRectangle& r) const {
  LRectangle button = GetSoundEffectsButton(r);
  // The shift of 28 mirrors the sound effects button about the centre: c - 23 to c - 5 becomes c +
  // 5 to c + 23.
  button.left += 28;
  button.right += 28;
  return button;
}
