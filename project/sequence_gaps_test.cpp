/*
 * Checks the gap arithmetic in two steps: GetNewGaps on bare ranges, through a table of overlaps,
 * and CloseGaps on a small sequence built from real clips. Gaps and track layouts are compared as
 * text, so a failure prints the whole arrangement and not one number.
 */
#include "project/sequence_gaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

using Ranges = std::vector<std::pair<int, int>>;

void Fill(LList<QMSequenceGapDescriptor>& list, const Ranges& ranges) {
  for (auto [start, end] : ranges) list.AddBottom(new QMSequenceGapDescriptor(start, end));
}

// A space follows each range, the last one too, so the expected strings end in a space and an
// empty list gives an empty string.
std::string Text(const LList<QMSequenceGapDescriptor>& list) {
  std::string text;
  for (const QMSequenceGapDescriptor& gap : list) text += std::to_string(gap.start) + "-" + std::to_string(gap.end) + " ";
  return text;
}

TEST(SequenceGaps, NewGapsAreThePartsThatWereNotGapsBefore) {
  struct Case {
    Ranges before, after;
    std::string expected;
  } cases[] = {
      {{}, {{0, 100}}, "0-100 "},
      {{{0, 100}}, {{0, 100}}, ""},
      {{{0, 50}}, {{0, 100}}, "50-100 "},                  // equal starts cut the front
      {{{50, 100}}, {{0, 100}}, "0-50 "},                  // equal ends cut the tail
      {{{20, 40}}, {{0, 100}}, "0-20 40-100 "},            // an old gap inside splits
      {{{0, 30}}, {{10, 100}}, "30-100 "},                 // an old gap reaching in from before
      {{{50, 200}}, {{0, 100}}, "0-50 "},                  // reaching out past the end
      {{{0, 200}}, {{10, 100}}, ""},                       // covering it whole
      {{{200, 300}}, {{0, 100}}, "0-100 "},                // elsewhere
      {{{10, 20}, {40, 50}}, {{0, 100}}, "0-10 20-40 50-100 "},
      {{{0, 10}}, {{0, 10}, {20, 30}}, "20-30 "},
  };
  // The three lists are made anew for each case, so no range is left over from the case before.
  for (const Case& c : cases) {
    LList<QMSequenceGapDescriptor> before, after, out;
    Fill(before, c.before);
    Fill(after, c.after);
    GetNewGaps(before, after, out);
    EXPECT_EQ(Text(out), c.expected) << Text(before) << "| " << Text(after);
  }
}

// A sequence stripped to one picture and one sound track, with a project clip of each kind to
// place on them.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    video = s.AddTrack(kQMTrackVideo);
    audio = s.AddTrack(kQMTrackAudio);
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  // Declared before clip and sound, whose initializers pass it to AddMedia; the constructor body
  // runs after all of them.
  QMProject project{true};
  QMClipVideo& clip = AddMedia<QMClipVideo>(project, 10000, "v");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000, "s");
  uint32_t video = 0, audio = 0;
};

TEST(SequenceGaps, ClosingGapsPullsLaterClipsEarlierButKeepsPartnersAligned) {
  {
    // The clip at 2000 lies behind one gap and moves by 1000. The clip at 5000 lies behind both
    // and moves by 1000 + 2000 = 3000, to 2000.
    Fixture f;
    QMSequence& s = f.Sequence();
    Place(s, f.clip, f.video, 0, 0, 1000);
    Place(s, f.clip, f.video, 2000, 0, 1000);
    Place(s, f.clip, f.video, 5000, 0, 1000);
    LList<QMSequenceGapDescriptor> gaps;
    s.GetGaps(gaps);
    ASSERT_EQ(Text(gaps), "1000-2000 3000-5000 ");
    CloseGaps(s, gaps);
    EXPECT_EQ(Layout(*s.GetTrack(f.video)), "0-1000@0 1000-2000@0 2000-3000@0");
    EXPECT_EQ(s.GetMaxDuration(false), 3000);
  }
  {
    // The clip after the first gap is linked to a sound before it: that gap stays, the
    // second still closes.
    Fixture f;
    QMSequence& s = f.Sequence();
    Place(s, f.clip, f.video, 0, 0, 1000);
    QMTrackClip& after = Place(s, f.clip, f.video, 2000, 0, 1000);
    Place(s, f.clip, f.video, 5000, 0, 1000);
    QMTrackClip& partner = Place(s, f.sound, f.audio, 500, 0, 300);
    after.LinkClip(&partner);
    partner.LinkClip(&after);
    LList<QMSequenceGapDescriptor> gaps;
    s.GetGaps(gaps);
    ASSERT_EQ(Text(gaps), "1000-2000 3000-5000 ");
    CloseGaps(s, gaps);
    // The clip at 5000 moves by the second gap's 2000 alone, to 3000, and the linked pair keeps
    // its 1500 ms between sound and picture.
    EXPECT_EQ(Layout(*s.GetTrack(f.video)), "0-1000@0 2000-3000@0 3000-4000@0");
    EXPECT_EQ(Layout(*s.GetTrack(f.audio)), "500-800@0");
  }
}

}  // namespace
