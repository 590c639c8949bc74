/*
 * Checks the storyboard layout against pixel values worked out by hand and, for the position
 * mapping, against its own inverse. A test places blank clips on the first video or audio track
 * and only then builds a layout, because the layout takes its blocks from the sequence on
 * construction. Most tests use a 1000 by 400 window, where B is 300 and 791 pixels remain right of
 * the header, which keeps the expected numbers easy to follow.
 */
#include "ui/storyboard_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "project/clip_blank.h"
#include "project/project.h"
#include "project/sequence.h"

// Kept outside the unnamed namespace: the test library prints values from inside its own
// templates, where an operator declared this late is found only through the namespace of its
// argument.
static std::ostream& operator<<(std::ostream& out, const LRectangle& r) {
  return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

namespace {
bool Same(const LRectangle& a, const LRectangle& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class StoryboardLayout : public testing::Test {
protected:
  StoryboardLayout() : sequence(*project.GetSequence()) {}
  // Returns the clip as it sits in the track, not the source clip, because the layout finds a
  // clip's block by address. The first track of the given type must already exist, since its
  // pointer is used at once.
  const QMTrackClip& Place(int trackType, int offset, int length) {
    auto* clip = new QMClipBlank;
    clip->SetSourceDuration(length);
    clip->SetOut(length);
    project.AddClip(clip);
    QMTrack* track = sequence.GetTrack(sequence.GetTrackAtIndex(0, trackType, false));
    const uint32_t handle = sequence.AddClipToTrack(*clip, track->handle, offset);
    sequence.UpdateDuration(false);
    return *sequence.GetTrackClip(handle);
  }

  QMProject project{true};
  QMSequence& sequence;
};

TEST_F(StoryboardLayout, BlockSizeFollowsTheHeightAndIsZeroInATooSmallWindow) {
  struct Case {
    // Height 200 leaves 200 - 21 = 179 for the block and Y = 0. Height 1000 is capped at 300, and
    // Y is (1000 - 300 - 21) / 2 = 339. Width 209 or height 21 is the last value without a block;
    // one more gives a block again.
    int width, height, block, y;
  } cases[] = {
      {1000, 200, 179, 0},  {1000, 321, 300, 0},  {1000, 322, 300, 0},  {1000, 1000, 300, 339},
      {210, 100, 79, 0},    {209, 400, 0, 189},   {1000, 21, 0, 0},     {1000, 22, 1, 0},
  };
  Place(kQMTrackVideo, 0, 1000);
  for (const Case& c : cases) {
    QMStoryboardLayout layout(&sequence, c.width, c.height, 0);
    EXPECT_EQ(layout.B(), c.block) << c.width << "x" << c.height;
    EXPECT_EQ(layout.Y(), c.y) << c.width << "x" << c.height;
    if (c.block == 0) {
      // Without a block size, positions inside the clip, at its end and far past it all have to
      // give pixel 0 rather than fail on a division.
      for (int p : {0, 500, 999, 1000, 5000}) EXPECT_EQ(layout.GetPixelFromPosition(p), 0) << p;
      EXPECT_EQ(layout.GetPositionFromPixel(100), 0);
    }
  }
}

TEST_F(StoryboardLayout, AGapBeforeTheFirstClipIsABlockAndEveryBlockIsLinear) {
  // gap 0..5000, a 1 s clip, a 1 min clip.
  Place(kQMTrackVideo, 5000, 1000);
  Place(kQMTrackVideo, 6000, 60000);
  QMStoryboardLayout layout(&sequence, 1000, 400, 0);
  ASSERT_EQ(layout.B(), 300);
  ASSERT_EQ(layout.Blocks().GetTotalBlocks(), 3);
  EXPECT_EQ(layout.Blocks().Blocks()[0].clip, nullptr);
  EXPECT_EQ(layout.Blocks().GetDurationForBlockIndex(0), 5000);
  struct Case {
    // The hour of time does not matter, only the share of the block: 36000 is halfway through 6000
    // to 66000, so 600 + 150 = 750. 4999 of 5000 is 299.94, which truncates to 299 and stays in
    // the gap's block.
    int position, pixel;
  } cases[] = {
      {0, 0},      {2500, 150},  {4999, 299},  {5000, 300},  {5500, 450},
      {6000, 600}, {36000, 750}, {65999, 899}, {66000, 900},  // the end: past the last block
  };
  for (const Case& c : cases) EXPECT_EQ(layout.GetPixelFromPosition(c.position), c.pixel) << c.position;
  EXPECT_EQ(layout.GetPositionFromPixel(450), 5500);
  EXPECT_EQ(layout.GetPositionFromPixel(750), 36000);
  EXPECT_EQ(layout.GetTrackWidth(false), 900);
  // Nothing lies past the video track, so only the 26 pixels of button reach are added to the 900.
  EXPECT_EQ(layout.GetTrackWidth(true), 926);
}

TEST_F(StoryboardLayout, SoundPastTheVideoTrackAddsATrailingBlockMappedLinearly) {
  Place(kQMTrackVideo, 0, 1000);
  Place(kQMTrackVideo, 1000, 1000);
  // The sound ends at 12000 and the video at 2000, so the trailing region is 10000 long and takes
  // the pixels from 600 to 900.
  Place(kQMTrackAudio, 0, 12000);
  QMStoryboardLayout layout(&sequence, 1000, 400, 0);
  EXPECT_EQ(layout.Blocks().GetTotalBlocks(), 2);
  EXPECT_EQ(layout.GetTrackWidth(false), 600);
  EXPECT_EQ(layout.GetTrackWidth(true), 600 + 300 + 26);
  EXPECT_EQ(layout.GetPixelFromPosition(2000), 600);
  EXPECT_EQ(layout.GetPixelFromPosition(7000), 750);
  EXPECT_EQ(layout.GetPixelFromPosition(12000), 900);
  EXPECT_EQ(layout.GetPositionFromPixel(750), 7000);
  EXPECT_EQ(layout.GetPositionFromPixel(600), 2000);
  // Scrolled by a block, the same position is a block further left.
  QMStoryboardLayout scrolled(&sequence, 1000, 400, 300);
  // Ruler x 450 plus the scroll of 300 is block-area pixel 750, the same point as above.
  EXPECT_EQ(scrolled.GetPositionFromPixel(450), 7000);
  int start = 0, end = 0;
  scrolled.GetViewRegion(start, end);
  // Ruler x 0 is pixel 300, the start of the second block. The right end is pixel 791 + 300 =
  // 1091, beyond the trailing block's 900, so it is held at 12000.
  EXPECT_EQ(start, 1000);
  EXPECT_EQ(end, 12000);
}

TEST_F(StoryboardLayout, PositionFromPixelUndoesPixelFromPositionWithinABlocksResolution) {
  Place(kQMTrackVideo, 300, 1000);
  Place(kQMTrackVideo, 1300, 60000);
  Place(kQMTrackVideo, 70000, 17);
  Place(kQMTrackVideo, 70017, 3600000);
  Place(kQMTrackAudio, 0, 3700000);
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(7);
  for (int scroll : {0, 137, 450}) {
    // Height 260 gives B = 239, which does not divide these spans evenly, so the rounding is
    // really exercised; the spans run from 17 to 3600000.
    QMStoryboardLayout layout(&sequence, 1200, 260, scroll);
    const int b = layout.B();
    for (int i = 0; i < 50; ++i) {
      const int p = std::uniform_int_distribution<int>(0, sequence.GetMaxDuration(true) - 1)(random);
      int a = 0, e = 0;
      // A position past the video track is in no block, so the trailing region serves as its span.
      if (!layout.Blocks().GetBlockAtPosition(p, a, e)) {
        a = layout.Blocks().GetTrackEnd();
        e = sequence.GetMaxDuration(true);
      }
      // The forward mapping gives a pixel before scrolling and the reverse takes a ruler x, so the
      // scroll offset has to be subtracted between them.
      const int back = layout.GetPositionFromPixel(layout.GetPixelFromPosition(p) - scroll);
      // Both directions truncate, so the way back may fall short of the position but must not pass
      // it.
      EXPECT_LE(back, p) << p;
      // One pixel covers (e - a) / b of time, which is the most that can be lost, plus one for
      // rounding: in the 3600000 long block that is 15062 + 1, in the 17 long one just 1.
      EXPECT_LE(p - back, (e - a) / b + 1) << p << " in " << a << ".." << e;
    }
  }
}

TEST_F(StoryboardLayout, AZeroLengthBlockMapsToItsLeftEdge) {
  Place(kQMTrackVideo, 0, 1000);
  Place(kQMTrackVideo, 1000, 0);
  Place(kQMTrackVideo, 1000, 1000);
  QMStoryboardLayout layout(&sequence, 1000, 400, 0);
  const QMStoryboardBlocks& blocks = layout.Blocks();
  int zeroBlocks = 0;
  for (int i = 0; i < blocks.GetTotalBlocks(); ++i) {
    const QMStoryboardBlock& block = blocks.Blocks()[size_t(i)];
    // The empty block is recognised by its equal ends instead of an assumed index.
    if (block.end != block.start) continue;
    ++zeroBlocks;
    // Checked in the middle and at the last pixel of the block, where a linear mapping over a real
    // span would have moved on from the start.
    EXPECT_EQ(layout.GetPositionFromPixel(i * 300 + 150), block.start);
    EXPECT_EQ(layout.GetPositionFromPixel(i * 300 + 299), block.start);
  }
  // Without this count the test would pass unnoticed if the empty clip produced no block, as the
  // loop would then check nothing.
  ASSERT_EQ(zeroBlocks, 1);
  // 1500 is the middle of the last clip; the remainder leaves only the place inside its block,
  // whatever the block's index.
  EXPECT_EQ(layout.GetPixelFromPosition(1500) % 300, 150);
}

TEST_F(StoryboardLayout, GeometryAtTheLargestAndASmallerBlock) {
  Place(kQMTrackVideo, 0, 1000);
  // Taken from the track itself, since the layout compares addresses.
  const QMTrackClip& clip = *sequence.GetTrack(sequence.GetTrackAtIndex(0, kQMTrackVideo, false))->clips.begin();
  struct Case {
    int height;
    // With B = 300 the frame is 280 wide and 280 / 1.7777 = 157 high, so it runs from 50 to 207.
    // With B = 179 it is 159 by 89, and its left edge is 209 + 89 - 79 = 219.
    LRectangle clip, frame, duration, transitions, transitionDuration, sound, videoFx, soundFx, volume;
  } cases[] = {
      {400,
       {209, 50, 509, 350},
       {219, 50, 499, 207},
       {324, 318, 394, 334},
       {484, 103, 534, 153},
       {484, 152, 534, 182},
       {209, 225, 509, 300},
       {350, 187, 368, 205},
       {336, 280, 354, 298},
       {364, 280, 382, 298}},
      {200,
       {209, 11, 388, 190},
       {219, 11, 378, 100},
       {263, 158, 333, 174},
       {363, 30, 413, 80},
       {363, 79, 413, 109},
       {209, 107, 388, 151},
       {289, 80, 307, 98},
       {275, 131, 293, 149},
       {303, 131, 321, 149}},
  };
  for (const Case& c : cases) {
    QMStoryboardLayout layout(&sequence, 1000, c.height, 0);
    const LRectangle r = layout.GetClipPosition(&clip);
    const std::pair<LRectangle, LRectangle> table[] = {
        {r, c.clip},
        {layout.GetVideoFramePosition(r), c.frame},
        {layout.GetDurationButton(r), c.duration},
        {layout.GetTransitionsButton(r), c.transitions},
        {layout.GetTransitionsDurationButton(r, true), c.transitionDuration},
        {layout.GetSoundFramePosition(r), c.sound},
        {layout.GetVideoEffectsButton(r), c.videoFx},
        {layout.GetSoundEffectsButton(r), c.soundFx},
        {layout.GetVolumeButton(r), c.volume},
    };
    int row = 0;
    for (const auto& [got, want] : table) EXPECT_TRUE(Same(got, want)) << c.height << " row " << row++ << ": " << got;
    // With no transition the rectangle is empty, so there is nothing to draw or hit.
    EXPECT_EQ(layout.GetTransitionsDurationButton(r, false).GetWidth(), 0);
  }
}

TEST_F(StoryboardLayout, AClipIsScrolledToTheEdgeItWasBeyond) {
  const QMTrackClip* clips[5];
  // The addresses are kept while further clips are placed, so this relies on the track not moving
  // its clips in memory when it grows.
  for (int i = 0; i < 5; ++i) clips[i] = &Place(kQMTrackVideo, i * 1000, 1000);
  struct Case {
    // Clip 3, counted from 0, ends at 1409 when unscrolled, so it needs 900 + 300 - 1000 + 209 =
    // 409. At that offset it ends exactly at 1000, which still counts as in view, so asking again
    // changes nothing.
    int scroll, clip, wanted;
  } cases[] = {
      {0, 3, 409},    // beyond the right edge: it ends at the window's edge
      {409, 3, 409},  // in view: nothing changes
      {409, 0, 0},    // under the header: at the left edge
      {400, 1, 300},  // half under the header
      {0, 1, 0},      // ends at 809: in view
      {0, 2, 109},    // ends at 1109: one past the edge
  };
  for (const Case& c : cases) {
    QMStoryboardLayout layout(&sequence, 1000, 400, c.scroll);
    EXPECT_EQ(layout.ScrollToShow(*clips[c.clip]), c.wanted) << c.scroll << " " << c.clip;
  }
}

TEST_F(StoryboardLayout, HitTestsFindTheClipOrTheGapUnderThePoint) {
  const QMTrackClip& a = Place(kQMTrackVideo, 2000, 1000);
  // Scrolled by 100, the gap's block covers window x 109 to 408 and the clip's 409 to 708. The
  // points below sit on either side of those seams, so an error of one pixel would show.
  QMStoryboardLayout layout(&sequence, 1000, 400, 100);
  int start = -1, end = -1;
  EXPECT_EQ(layout.GetClipAtPoint(209 + 300 - 100, 200), a.handle);
  EXPECT_EQ(layout.GetClipAtPoint(209 + 300 - 100, 20), 0u);  // above the row
  EXPECT_EQ(layout.GetClipAtPoint(200, 200), 0u);             // the header
  EXPECT_TRUE(layout.GetGapAtPoint(209 + 299 - 100, 200, start, end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2000);
  EXPECT_FALSE(layout.GetGapAtPoint(209 + 300 - 100, 200, start, end));
  EXPECT_FALSE(layout.GetGapAtPoint(209 + 600 - 100, 200, start, end));  // past the last block
}

TEST_F(StoryboardLayout, WithoutATrackPixelsAreMinusOne) {
  QMStoryboardLayout layout(nullptr, 1000, 400, 0);
  EXPECT_EQ(layout.GetPixelFromPosition(100), -1);
  EXPECT_EQ(layout.GetClipAtPoint(300, 200), 0u);
  // There are no blocks, so only the button reach is left.
  EXPECT_EQ(layout.GetTrackWidth(true), 26);
}

}  // namespace
