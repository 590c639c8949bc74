/*
 * Checks the navigation functions mostly with tables of cases, each run on its own small timeline
 * or region. The timeline helper turns lists of start and length into video tracks of a real
 * project, so the clip look-ups run against the sequence itself. The cases centre on edges: a
 * position exactly on a border, an empty sequence, and values at the limits of int.
 */
#include "project/sequence_navigation.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// start, length on one track.
using Clips = std::vector<std::pair<int, int>>;

// The members below are initialised before the constructor body runs, so the project and its media
// exist when the clips are placed. The media is 100,000 ms long, more than the clips placed here
// need.
struct Timeline {
  explicit Timeline(const std::vector<Clips>& tracks) {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    for (const Clips& clips : tracks) {
      const uint32_t track = s.AddTrack(kQMTrackVideo);
      for (auto [start, length] : clips) Place(s, media, track, start, 0, length);
    }
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  QMProject project{true};
  QMClipVideo& media = AddMedia<QMClipVideo>(project, 100000, "m.mov");
};

// In the first case one track offers 3000, the end of the clip around 1000, and the other 2000,
// the start of its next clip; 2000 is nearer. Where two clips meet at 1000, the step forward takes
// the second clip's end and the step back the first clip's start.
TEST(SequenceNavigation, ClipBorderStepsStopAtTheNearestBorderOfAnyTrack) {
  struct Case {
    std::vector<Clips> tracks;
    int from;
    bool forward;
    int expected;
  } cases[] = {
      // Inside a clip on one track, before a clip on the other: the first border wins.
      {{{{0, 3000}}, {{2000, 2000}}}, 1000, true, 2000},
      {{{{0, 3000}}, {{5000, 2000}}}, 1000, true, 3000},
      {{{{0, 3000}}, {{2000, 2000}}}, 2500, true, 3000},
      // On a border the step goes past it.
      {{{{0, 1000}, {1000, 1000}}}, 1000, true, 2000},
      {{{{0, 1000}, {1000, 1000}}}, 1000, false, 0},
      // After the last clip forward: nothing; backward: its end, then its start.
      {{{{0, 1000}}}, 5000, true, 5000},
      {{{{0, 1000}}}, 5000, false, 1000},
      {{{{0, 1000}}}, 1000, false, 0},
      // Before every clip backward: nothing.
      {{{{2000, 1000}}}, 500, false, 500},
      {{{{2000, 1000}}}, 500, true, 2000},
      // A gap between clips backward takes the earlier clip's end.
      {{{{0, 1000}, {3000, 1000}}}, 2000, false, 1000},
      {{{{0, 1000}}, {{0, 1500}}}, 2000, false, 1500},
      {{}, 700, true, 700},
  };
  for (const Case& c : cases) {
    Timeline t(c.tracks);
    EXPECT_EQ(QMFindClipBorder(t.Sequence(), c.from, c.forward), c.expected) << c.from << (c.forward ? " >" : " <");
  }
}

// From 1700 the first track offers its end 2000 and the second 3500, so 2000 wins. Back from 3000
// the borders 1000, 1500 and 2000 all lie before the cursor, and the latest is taken.
TEST(SequenceNavigation, ClipBoundaryJumpsTakeTheNearestEdgeOrTheEnds) {
  struct Case {
    std::vector<Clips> tracks;
    int cursor;
    bool forward;
    int expected;
  } cases[] = {
      {{{{1000, 1000}}, {{1500, 2000}}}, 0, true, 1000},
      {{{{1000, 1000}}, {{1500, 2000}}}, 1200, true, 1500},
      {{{{1000, 1000}}, {{1500, 2000}}}, 1700, true, 2000},
      {{{{1000, 1000}}, {{1500, 2000}}}, 2000, true, 3500},
      {{{{1000, 1000}}, {{1500, 2000}}}, 3500, true, 3500},  // at the end: stays
      {{{{1000, 1000}}, {{1500, 2000}}}, 3000, false, 2000},
      {{{{1000, 1000}}, {{1500, 2000}}}, 1000, false, 0},
      {{}, 500, false, 0},
  };
  for (const Case& c : cases) {
    Timeline t(c.tracks);
    EXPECT_EQ(QMFindClipBoundary(t.Sequence(), c.cursor, c.forward, false), c.expected)
        << c.cursor << (c.forward ? " >" : " <");
  }
  // The storyboard counts its first picture track only.
  Timeline t({{{1000, 1000}}, {{1500, 2000}}});
  // With all tracks counted the same cursor stops at 1500, the start on the second track.
  EXPECT_EQ(QMFindClipBoundary(t.Sequence(), 1200, true, true), 2000);
}

// The clip at 0-50 ends below 101, so the end is raised to 101 while the start stays 0. With
// nothing selected the start is 101 - 100 = 1 instead.
TEST(SequenceNavigation, ZoomToTheSelectionShowsAtLeastOneHundredMilliseconds) {
  struct Case {
    Clips selected;
    int timelineEnd;
    int start, end;
  } cases[] = {
      {{{0, 50}}, 10000, 0, 101},
      {{}, 10000, 1, 101},
      {{{2000, 1000}, {5000, 500}}, 10000, 2000, 5500},
      {{{2000, 1000}}, 2500, 2000, 2500},  // held to the timeline's end
      {{{3000, 1000}}, 3050, 2950, 3050},  // and kept 100 ms wide
  };
  for (const Case& c : cases) {
    Timeline t({c.selected});
    QMSequence& s = t.Sequence();
    for (const QMTrack& track : s.tracks)
      for (const QMTrackClip& clip : track.clips) s.SelectClip(clip.handle);
    // Values no case expects, so that an end left unwritten shows up.
    int start = -1, end = -1;
    QMZoomToSelectionRegion(s, c.timelineEnd, start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.start, c.end)) << c.selected.size();
  }
}

// A position on the region's end still counts as inside. From 12000 the span of 8000 is kept,
// giving 4000..12000. In the last case the span is INT_MAX + 90, which an int cannot hold, and the
// start becomes -90.
TEST(SequenceNavigation, AFollowedPositionShiftsTheRegionKeepingItsSpan) {
  struct Case {
    int position, start, end;
    bool shifted;
    int newStart, newEnd;
  } cases[] = {
      {5000, 1000, 9000, false, 1000, 9000},
      {9000, 1000, 9000, false, 1000, 9000},
      {500, 1000, 9000, true, 500, 8500},
      {12000, 1000, 9000, true, 4000, 12000},
      {INT_MAX, -100, INT_MAX - 10, true, -90, INT_MAX},  // no overflow of the span
  };
  for (const Case& c : cases) {
    int start = c.start, end = c.end;
    EXPECT_EQ(QMShiftRegionToPosition(c.position, start, end), c.shifted) << c.position;
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.newStart, c.newEnd)) << c.position;
  }

  Timeline t({{{0, 10000}}});
  // The upper limit itself is allowed, and one more millisecond is held back to it.
  EXPECT_EQ(QMClampFollowedPosition(t.Sequence(), 10000 + 299999), 309999);
  EXPECT_EQ(QMClampFollowedPosition(t.Sequence(), 10000 + 300000), 309999);
  EXPECT_EQ(QMClampFollowedPosition(t.Sequence(), -5), 0);
}

TEST(SequenceNavigation, ARegionNarrowerThanTheMinimumKeepsOneHundredMillisecondsOfTheOld) {
  int start = 5000, end = 5050;
  // The result comes from the old region alone: (2000 - 100) / 2 = 950 off each side. The narrow
  // 5000..5050 only triggers it.
  EXPECT_TRUE(QMHoldMinimumSpan(4000, 6000, start, end));
  EXPECT_EQ(start, 4950);
  EXPECT_EQ(end, 5050);
  // Exactly 100 ms is wide enough, so the region stays.
  start = 5000, end = 5100;
  EXPECT_FALSE(QMHoldMinimumSpan(4000, 6000, start, end));
  EXPECT_EQ(end - start, 100);
}

TEST(SequenceNavigation, NeighbourAndEqualBookmarks) {
  Timeline t({{{0, 10000}}});
  QMSequence& s = t.Sequence();
  // Added out of time order, so the neighbour cannot simply be the next one in the list.
  s.AddBookmark("b", 6000, LGuiColorRef(1, 2, 3));
  s.AddBookmark("a", 2000, LGuiColorRef(1, 2, 3));
  s.AddBookmark("c", 9000, LGuiColorRef(1, 2, 3));
  struct Case {
    int cursor;
    bool forward;
    const char* expected;  // null: none
  } cases[] = {
      {0, true, "a"}, {2000, true, "b"}, {8999, true, "c"}, {9000, true, nullptr},
      {9000, false, "b"}, {2000, false, nullptr}, {2001, false, "a"},
  };
  for (const Case& c : cases) {
    const LTimeLineBookmark* got = QMFindNeighbourBookmark(s, c.cursor, c.forward);
    EXPECT_EQ(got != nullptr ? std::string(got->GetName()) : "none", c.expected ? c.expected : "none") << c.cursor;
  }
  // A separate object with the same contents: equality goes by value, not by identity.
  LTimeLineBookmark probe("b", 6000, LGuiColorRef(1, 2, 3));
  const LTimeLineBookmark* equal = QMFindEqualBookmark(s, probe);
  ASSERT_NE(equal, nullptr);
  EXPECT_STREQ(equal->GetName(), "b");
  // Names are compared with case.
  probe.SetName("B");
  EXPECT_EQ(QMFindEqualBookmark(s, probe), nullptr);
  probe.SetName("b");
  // Changes red from 1 to 257, with position and name equal again, so the colour alone must
  // prevent the match.
  probe.colour.red ^= 0x100;
  EXPECT_EQ(QMFindEqualBookmark(s, probe), nullptr);
}

TEST(SequenceNavigation, ProposedBookmarkColoursAreWholeStepsBelowFullChannels) {
  // The draws sit around the modulus: 254 gives the largest channel, 65,024, while 255 wraps to 0
  // and 256 to 1 * 256. The negative ones wrap upwards, -1 to 254 and -255 to 0.
  const int draws[][3] = {{0, 0, 0}, {254, 255, 256}, {INT_MAX, 32767, 1}, {-1, -255, INT_MIN}};
  for (const auto& d : draws) {
    const LGuiColorRef c = QMProposedBookmarkColour(d[0], d[1], d[2]);
    for (uint16_t channel : {c.red, c.green, c.blue}) {
      EXPECT_EQ(channel % 256, 0) << d[0];
      EXPECT_LT(channel, 65280) << d[0];
    }
  }
  // Three different draws show which channel each one feeds.
  const LGuiColorRef c = QMProposedBookmarkColour(10, 20, 30);
  EXPECT_EQ(c.blue, 10 * 256);
  EXPECT_EQ(c.green, 20 * 256);
  EXPECT_EQ(c.red, 30 * 256);
}

}  // namespace
