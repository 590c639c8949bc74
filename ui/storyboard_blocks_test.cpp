/*
 * Checks the block list against small sequences of blank clips: where blocks and gaps begin and
 * end, what a position maps to and where a drop snaps. Each test places clips first and builds the
 * blocks afterwards, since the list does not follow later changes.
 */
#include "ui/storyboard_blocks.h"

#include <gtest/gtest.h>

#include "project/clip_blank.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

class StoryboardBlocks : public testing::Test {
protected:
  StoryboardBlocks() : sequence(*project.GetSequence()) {}
  // A clip of the length on the track at the offset.
  void Place(int trackType, int offset, int length) {
    // The clip joins the project before the track gets it. Its source length and its out point are
    // both the length, so it takes up exactly that much of the timeline.
    auto* clip = new QMClipBlank;
    clip->SetSourceDuration(length);
    clip->SetOut(length);
    project.AddClip(clip);
    sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, trackType, false), offset);
    sequence.UpdateDuration(false);
  }

  // Declared before the reference, which is bound to this project's own sequence.
  QMProject project{true};
  QMSequence& sequence;
};

TEST_F(StoryboardBlocks, ClipsAndTheGapsBeforeThemAreTheBlocks) {
  // gap 0..1000, A 1000..3000, B 3000..4001, gap 4001..6000, C 6000..7000; sound to 9000.
  Place(kQMTrackVideo, 1000, 2000);
  // B starts where A ends, so no gap block comes between them.
  Place(kQMTrackVideo, 3000, 1001);
  Place(kQMTrackVideo, 6000, 1000);
  // The longer sound track adds no block: the count stays at 5.
  Place(kQMTrackAudio, 0, 9000);
  QMStoryboardBlocks blocks(sequence);
  ASSERT_EQ(blocks.GetTotalBlocks(), 5);

  // Index 5 is the block count and 6 lies beyond it; both give the track's end, 7000.
  const int starts[] = {0, 1000, 3000, 4001, 6000, 7000, 7000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(blocks.GetPositionForBlockIndex(i), starts[i]) << i;
  EXPECT_EQ(blocks.GetPositionForBlockIndex(-3), 0);
  EXPECT_EQ(blocks.GetDurationForBlockIndex(1), 2000);
  EXPECT_EQ(blocks.GetDurationForBlockIndex(4), 1000);

  // An end belongs to the next block: 3000 is in B, not in A. Over a gap both lookups succeed,
  // since the block lookup falls back to the gap. From 7000 on neither does, and the index is the
  // block count.
  struct Case {
    int position, index, start, end;
    bool block, gap;
  } cases[] = {
      {0, 0, 0, 1000, true, true},         {999, 0, 0, 1000, true, true},
      {1000, 1, 1000, 3000, true, false},  {3000, 2, 3000, 4001, true, false},
      {4001, 3, 4001, 6000, true, true},   {6999, 4, 6000, 7000, true, false},
      {7000, 5, 0, 0, false, false},       {8500, 5, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    // Neither value is compared when no block is found.
    int start = -1, end = -1;
    EXPECT_EQ(blocks.GetBlockIndexForPosition(c.position), c.index) << c.position;
    EXPECT_EQ(blocks.GetBlockAtPosition(c.position, start, end), c.block) << c.position;
    if (c.block) {
      EXPECT_EQ(start, c.start) << c.position;
      EXPECT_EQ(end, c.end) << c.position;
    }
    EXPECT_EQ(blocks.GetGapAtPosition(c.position, start, end), c.gap) << c.position;
  }
}

TEST_F(StoryboardBlocks, ADropGoesBeforeABlockUpToItsMiddleAndAfterItBeyond) {
  Place(kQMTrackVideo, 1000, 2000);
  Place(kQMTrackVideo, 3000, 1001);
  QMStoryboardBlocks blocks(sequence);
  struct Case {
    int time, snapped;
  } cases[] = {
      {0, 0},        {500, 0},       {501, 1000},   // the gap before the first clip
      {1999, 1000},  {2000, 1000},   {2001, 3000},  // the middle itself stays before
      {3500, 3000},  {3501, 4001},                  // 1001 / 2 is 500: the half is truncated
      {4001, 4001},  {9000, 9000},                  // past the last clip: no block
  };
  for (const Case& c : cases) EXPECT_EQ(blocks.SnapDropTime(c.time), c.snapped) << c.time;
}

TEST_F(StoryboardBlocks, WithoutAVideoTrackThereAreNoBlocks) {
  sequence.DeleteTrack(sequence.GetTrackAtIndex(0, kQMTrackVideo, false));
  QMStoryboardBlocks blocks(sequence);
  int start = 0, end = 0;
  EXPECT_EQ(blocks.GetTotalBlocks(), 0);
  EXPECT_EQ(blocks.GetPositionForBlockIndex(2), 0);
  EXPECT_EQ(blocks.GetBlockIndexForPosition(100), 0);
  EXPECT_FALSE(blocks.GetBlockAtPosition(100, start, end));
  // The time comes back unchanged, not as 0 like the positions above.
  EXPECT_EQ(blocks.SnapDropTime(1234), 1234);
}

}  // namespace
