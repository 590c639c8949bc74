/*
 * Checks a QMSequence through its public methods: track order and names, play region, gaps, snap
 * points, selection, groups and removal. Tests of bare tracks build their own sequence, while
 * those that need media derive from SequenceOfClips and put clips on its two tracks with Place.
 * Many expectations rest on list order: a new sequence holds its audio track before its video
 * track, and the main selection is the first entry of the selection list. Small helpers turn lists
 * into vectors or text so that order and duplicates are compared too.
 */
#include "project/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

std::vector<std::string> TrackNames(const QMSequence& sequence) {
  std::vector<std::string> names;
  for (const QMTrack& track : sequence.tracks) names.push_back(track.GetName());
  return names;
}

// Keeps the list's order and its repeated entries, which the selection test relies on.
std::vector<uint32_t> Handles(const QMHandleList& list) {
  std::vector<uint32_t> handles;
  for (const QMHandle& node : list) handles.push_back(node.handle);
  return handles;
}

// Writes each gap as start-end followed by a space, so a single gap reads "0-1000 " and no gap
// gives an empty string.
std::string Gaps(const QMSequence& sequence, const QMHandleList& excluded = QMHandleList()) {
  LList<QMSequenceGapDescriptor> gaps;
  sequence.GetGaps(gaps, excluded);
  std::string text;
  for (const QMSequenceGapDescriptor& gap : gaps) text += std::to_string(gap.start) + "-" + std::to_string(gap.end) + " ";
  return text;
}

// The project has to come first, since the sequence, the track handles and the media are all taken
// from it while the members are initialised in order.
class SequenceOfClips : public testing::Test {
protected:
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  uint32_t videoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t audioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 100000);
};

TEST(Sequence, NewSequencesAndTheNamesOfNewTracks) {
  QMSequence sequence;
  EXPECT_EQ(TrackNames(sequence), (std::vector<std::string>{"Audio Track 1", "Video Track 1"}));
  for (const QMTrack& track : sequence.tracks) EXPECT_FALSE(track.collapsed[0]);
  EXPECT_TRUE(sequence.subtitlesShown);
  EXPECT_EQ(sequence.GetType(), kQMClipSequence);
  sequence.AddTrack(kQMTrackVideo);
  EXPECT_EQ(TrackNames(sequence).back(), "Video Track 2");
  // The following names probe how the next number is found. A name without a number is passed
  // over, spaces around a number do no harm, and the later 7 does not lower the result, because
  // the largest number counts and not the last. The huge number must end at 2147483647 instead of
  // wrapping round.
  sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->SetName("Video Track 3");
  sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->SetName("Video Track x");
  sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->SetName("Video Track  7 ");
  sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->SetName("Video Track 99999999999999");
  sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->SetName("Video Track 7");
  EXPECT_EQ(sequence.GetTrack(sequence.AddTrack(kQMTrackVideo))->GetName(), std::string("Video Track 2147483647"));
  // An unknown type such as 5 still gives a track, named as an audio track, but type 0 adds none
  // and returns 0.
  uint32_t other = sequence.AddTrack(5);
  EXPECT_STREQ(sequence.GetTrack(other)->GetName(), "Audio Track 2");
  EXPECT_EQ(sequence.AddTrack(0), 0u);
}

TEST(Sequence, TrackPlacesAndMoves) {
  QMSequence sequence;  // audio, video
  uint32_t audio1 = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  uint32_t video1 = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t audio2 = sequence.AddTrack(kQMTrackAudio);
  uint32_t video2 = sequence.AddTrack(kQMTrackVideo);
  uint32_t video3 = sequence.AddTrack(kQMTrackVideo);
  // With a track type the index counts tracks of that type, and with 0 it counts all. The order
  // here is audio1, video1, audio2, video2, video3, so video2 is 1 among the video tracks and 3 in
  // the whole list.
  EXPECT_EQ(sequence.GetTrackIndex(video2, kQMTrackVideo), 1);
  EXPECT_EQ(sequence.GetTrackIndex(video2, 0), 3);
  EXPECT_EQ(sequence.GetTrackIndex(424242, 0), -1);
  EXPECT_EQ(sequence.GetTrackCount(kQMTrackVideo), 3);
  EXPECT_EQ(sequence.GetTrackCount(0), 5);
  EXPECT_EQ(sequence.GetTrackAtIndex(1, kQMTrackAudio, false), audio2);
  EXPECT_EQ(sequence.GetTrackAtIndex(2, kQMTrackAudio, false), 0u);
  // The flag true asks about moving towards the end of the list. The answer depends on tracks of
  // the same type: video1 has audio1 before it, yet cannot move forward because it is the first
  // video track.
  EXPECT_TRUE(sequence.IsTrackAbleToMove(video1, true));
  EXPECT_FALSE(sequence.IsTrackAbleToMove(video1, false));
  EXPECT_FALSE(sequence.IsTrackAbleToMove(video3, true));
  EXPECT_TRUE(sequence.IsTrackAbleToMove(video3, false));

  EXPECT_FALSE(sequence.MoveTrack(video3, 5));  // past the last place
  EXPECT_FALSE(sequence.MoveTrack(video1, -1));  // onto its own place: nothing moves
  EXPECT_FALSE(sequence.MoveTrack(video2, 0));
  EXPECT_EQ(TrackNames(sequence), (std::vector<std::string>{"Audio Track 1", "Video Track 1", "Audio Track 2",
                                                            "Video Track 2", "Video Track 3"}));
  // Too large a step towards the start is cut short at the first place of the type, unlike one
  // past the end, which is refused above. So video3 lands just before video1 and not before
  // audio1.
  EXPECT_TRUE(sequence.MoveTrack(video3, -5));
  EXPECT_EQ(TrackNames(sequence), (std::vector<std::string>{"Audio Track 1", "Video Track 3", "Video Track 1",
                                                            "Audio Track 2", "Video Track 2"}));
  EXPECT_TRUE(sequence.MoveTrack(video3, 1));
  EXPECT_EQ(TrackNames(sequence), (std::vector<std::string>{"Audio Track 1", "Video Track 1", "Video Track 3",
                                                            "Audio Track 2", "Video Track 2"}));
  // One step means one track of the same type: audio1 passes both video tracks and audio2 to stand
  // right after the next audio track.
  EXPECT_TRUE(sequence.MoveTrack(audio1, 1));
  EXPECT_EQ(TrackNames(sequence), (std::vector<std::string>{"Video Track 1", "Video Track 3", "Audio Track 2",
                                                            "Audio Track 1", "Video Track 2"}));

  QMHandleList handles;
  // The 7 put in beforehand shows that the handles are appended and the list is not cleared first.
  handles.AddHandle(7);
  sequence.GetVideoTrackHandles(handles);
  EXPECT_EQ(Handles(handles), (std::vector<uint32_t>{7, video1, video3, video2}));
  sequence.currentTrack = video3;
  sequence.DeleteTrack(video3);
  EXPECT_EQ(sequence.currentTrack, 0u);
  // Two video tracks are left, so index 3 does not exist. The flag true adds a single track, not
  // as many as the index would need, which the total of 5 confirms.
  uint32_t added = sequence.GetTrackAtIndex(3, kQMTrackVideo, true);
  EXPECT_STREQ(sequence.GetTrack(added)->GetName(), "Video Track 3");
  EXPECT_EQ(sequence.GetTrackCount(0), 5);
}

TEST(Sequence, LocksAndSoloTracks) {
  QMSequence sequence;
  EXPECT_FALSE(sequence.IsAnyTrackLocked());
  EXPECT_FALSE(sequence.AreAllTracksLocked());
  for (QMTrack& track : sequence.tracks) {
    if (track.type == kQMTrackVideo) track.locked = true;
  }
  EXPECT_TRUE(sequence.AreAllVideoTracksLocked());
  EXPECT_FALSE(sequence.AreAllSoundTracksLocked());
  EXPECT_TRUE(sequence.IsAnyTrackLocked());
  for (QMTrack& track : sequence.tracks) track.locked = true;
  EXPECT_TRUE(sequence.AreAllTracksLocked());
  // The first track of a new sequence is the audio track, so this makes a sound track solo and no
  // video track.
  sequence.tracks.GetFirst()->solo = true;
  EXPECT_TRUE(sequence.HasSoloSoundTrack());
  EXPECT_FALSE(sequence.HasSoloVideoTrack());
}

TEST_F(SequenceOfClips, ThePlayRegionFollowsTheEndItStoodOn) {
  struct Case {
    int in, out, newEnd, wantIn, wantOut;
  } cases[] = {{0, 10000, 12000, 0, 12000}, {0, 8000, 12000, 0, 8000},  {0, 0, 12000, 0, 12000},
               {2000, 10000, 5000, 2000, 5000}, {7000, 10000, 5000, 5000, 5000}};
  // The clip first ends at 10000. An end of 10000 or 0 follows the new length and an end of 8000
  // stays. When the clip shrinks to 5000, a start of 7000 is pulled back to 5000 and the region
  // becomes empty.
  for (const Case& c : cases) {
    QMSequence s;
    QMTrackClip& clip = Place(s, video, s.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 10000);
    s.SetIn(c.in);
    s.SetOut(c.out);
    clip.SetOut(c.newEnd);
    EXPECT_EQ(s.UpdateDuration(true), c.newEnd);
    EXPECT_EQ(s.GetMaxDuration(false), c.newEnd);
    EXPECT_EQ(s.GetIn(false), c.wantIn) << c.out;
    EXPECT_EQ(s.GetOut(false), c.wantOut) << c.out;
    // Without the flag only the length follows.
    s.SetOut(1);
    clip.SetOut(20000);
    EXPECT_EQ(s.UpdateDuration(false), 20000);
    EXPECT_EQ(s.GetOut(false), 1);
  }
  // The length is the latest offset + duration: a clip with an empty region adds nothing.
  Place(sequence, video, videoTrack, 50000, 300, 300);
  // The clip at 50000 shows media 300 to 300, so it adds 50000 + 0 to the length.
  EXPECT_EQ(sequence.UpdateDuration(true), 50000);
}

TEST_F(SequenceOfClips, GapsAreStretchesNoTrackCovers) {
  EXPECT_EQ(Gaps(sequence), "");
  Place(sequence, video, videoTrack, 1000, 0, 2000);
  Place(sequence, video, audioTrack, 2000, 0, 3000);
  // The clips cover 1000 to 3000 on one track and 2000 to 5000 on the other. They overlap, so the
  // stretch before the first of them is the sole gap.
  EXPECT_EQ(Gaps(sequence), "0-1000 ");
  QMSequence apart;
  uint32_t track = apart.GetTrackAtIndex(0, kQMTrackVideo, false);
  Place(apart, video, track, 0, 0, 2000);
  QMTrackClip& middle = Place(apart, video, track, 2500, 0, 500);
  Place(apart, video, track, 4000, 0, 2000);
  EXPECT_EQ(Gaps(apart), "2000-2500 3000-4000 ");
  QMHandleList excluded;
  excluded.AddHandle(middle.handle);
  // Leaving out the clip at 2500 to 3000 joins the two gaps around it into one.
  EXPECT_EQ(Gaps(apart, excluded), "2000-4000 ");
  // A play region beyond the last clip ends in a gap.
  apart.SetDuration(8000);
  apart.SetOut(9000);
  apart.SetIn(1000);
  // The last clip ends at 6000 and GetDuration(false) reaches 8000 for this region, which gives
  // the closing gap.
  EXPECT_EQ(Gaps(apart), "2000-2500 3000-4000 6000-8000 ");
}

TEST_F(SequenceOfClips, SnapPointsInTheirOrder) {
  sequence.SetViewRegion(500, 9000, false);
  Place(sequence, video, videoTrack, 1000, 0, 2000);
  QMTrackClip& skipped = Place(sequence, video, videoTrack, 4000, 0, 1000);
  Place(sequence, video, audioTrack, 2000, 0, 3000);
  sequence.SetTimelinePosition(2500);
  sequence.AddBookmark("one", 7000, LGuiColorRef());
  sequence.AddBookmark("two", 1000, LGuiColorRef());
  QMHandleList excluded;
  excluded.AddHandle(skipped.handle);
  LSizedArray<int> points;
  sequence.GetSnapPoints(points, excluded);
  std::vector<int> got(points.GetData(), points.GetData() + points.GetSize());
  // The audio track comes first in a new sequence.
  EXPECT_EQ(got, (std::vector<int>{0, 500, 9000, 2500, 2000, 5000, 1000, 3000, 1000, 7000}));
}

TEST_F(SequenceOfClips, ViewRegionsAndTheAutomaticThumbnail) {
  int start = -1, end = -1;
  sequence.GetViewRegion(start, end, true);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
  // An empty region is ignored, so the timeline keeps its initial end of 1. The last argument
  // selects the storyboard's region, which is stored apart from the timeline's.
  sequence.SetViewRegion(5000, 5000, false);
  sequence.GetViewRegion(start, end, false);
  EXPECT_EQ(end, 1);
  sequence.SetViewRegion(2000, 9000, true);
  sequence.GetViewRegion(start, end, true);
  EXPECT_EQ(start, 2000);
  EXPECT_EQ(end, 9000);

  EXPECT_EQ(sequence.GetThumbPosition(), 0);
  Place(sequence, video, videoTrack, 0, 0, 45000);
  Place(sequence, video, audioTrack, 0, 0, 90000);  // sound does not count
  // The step is 45000 / 20 = 2250, cut down to whole seconds, 2000. Half the length is 22500, and
  // the last multiple of the step up to there is 22000. The longer audio track would have given
  // another result.
  EXPECT_EQ(sequence.GetThumbPosition(), 22000);
  sequence.SetThumbPosition(30000);
  EXPECT_EQ(sequence.GetThumbPosition(), 30000);
  sequence.SetOut(25000);  // a stored position past the play region is ignored
  EXPECT_EQ(sequence.GetThumbPosition(), 22000);
}

TEST_F(SequenceOfClips, KindsOfClipsShownNestedSequencesIncluded) {
  QMSequence& nested = *project.AddSequence();
  QMClipSound& sound = AddMedia<QMClipSound>(project, 5000);
  Place(nested, sound, nested.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  Place(sequence, nested, videoTrack, 0);
  EXPECT_TRUE(sequence.HasClipWithType(project, kQMClipSound));
  // A nested sequence is searched and does not itself count as a hit, so asking for sequences
  // finds none although one is placed here.
  EXPECT_FALSE(sequence.HasClipWithType(project, kQMClipSequence));
  EXPECT_FALSE(sequence.HasClipWithType(project, kQMClipVideo));
  // Nested in each other (a damaged file): the search still ends.
  Place(nested, sequence, nested.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // No video is placed anywhere, so the search has to go through both sequences and cannot end
  // early with a hit.
  EXPECT_FALSE(nested.HasClipWithType(project, kQMClipVideo));
  // Clips inside the nested sequence are not counted.
  EXPECT_EQ(sequence.GetTotalTrackClips(), 1u);
  EXPECT_FALSE(sequence.IsEmpty());
  // Tracks alone do not make a sequence non-empty, as a new one already has two.
  EXPECT_TRUE(QMSequence().IsEmpty());
}

TEST_F(SequenceOfClips, SelectingClipsWithTheirGroupsOrPartners) {
  QMTrackClip& picture = Place(sequence, video, videoTrack, 0, 0, 1000);
  QMTrackClip& sound = Place(sequence, video, audioTrack, 0, 0, 1000);
  QMTrackClip& other = Place(sequence, video, videoTrack, 2000, 0, 1000);
  QMTrackClip& third = Place(sequence, video, audioTrack, 5000, 0, 1000);
  picture.LinkClip(&sound);
  sound.LinkClip(&picture);

  sequence.SelectClipAndGroup(project, picture.handle);
  EXPECT_EQ(Handles(sequence.selection), (std::vector<uint32_t>{picture.handle, sound.handle}));
  sequence.SelectClipAndGroup(project, picture.handle);  // already selected
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 2u);
  // Deselecting either partner takes both out.
  sequence.DeselectClipAndGroup(project, sound.handle);
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 0u);

  auto* group = new QMGroup;
  group->AddClip(other.handle);
  group->AddClip(third.handle);
  sequence.groups.AddBottom(group);
  sequence.SelectClip(third.handle);
  sequence.SelectClipAndGroup(project, other.handle);
  // The other member again (a second entry), then the clip: the main selection.
  EXPECT_EQ(Handles(sequence.selection), (std::vector<uint32_t>{other.handle, third.handle, third.handle}));
  EXPECT_EQ(sequence.GetMainSelection(), other.handle);
  // This takes out one entry for each member of the group. The third clip was listed twice, so one
  // entry of it remains.
  sequence.DeselectClipAndGroup(project, third.handle);
  EXPECT_EQ(Handles(sequence.selection), (std::vector<uint32_t>{third.handle}));

  // A partner the project does not know selects nothing.
  other.SetLinkedClip(424242);
  sequence.groups.Clear();
  sequence.selection.Clear();
  sequence.SelectClipAndGroup(project, other.handle);
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 0u);
  // This is the handle of the media clip, not of one of its placements on a track.
  sequence.SelectClipAndGroup(project, video.handle);  // no track clip
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 0u);

  sequence.SelectAll();
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 4u);
  EXPECT_EQ(sequence.GetMainSelection(), other.handle);  // the last clip of the last track
  // Selecting a clip that is already selected makes it the main selection without adding a second
  // entry, so the count stays 4.
  sequence.SelectClip(sound.handle);
  EXPECT_EQ(sequence.GetMainSelection(), sound.handle);
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 4u);
  sequence.GetTrack(audioTrack)->locked = true;
  // One clip on a locked track is enough here, while the main selection is judged by its own track
  // alone. That is why choosing the picture, on the unlocked video track, changes the second
  // answer.
  EXPECT_TRUE(sequence.IsSelectedClipLocked());
  EXPECT_TRUE(sequence.IsMainSelectedClipLocked());
  sequence.SelectClip(picture.handle);
  EXPECT_FALSE(sequence.IsMainSelectedClipLocked());
}

TEST_F(SequenceOfClips, GroupsMoveTogetherAndGapsCloseWithThem) {
  uint32_t secondVideo = sequence.AddTrack(kQMTrackVideo);
  QMTrackClip& a = Place(sequence, video, videoTrack, 5000, 0, 1000);
  QMTrackClip& b = Place(sequence, video, audioTrack, 5000, 0, 1000);
  QMTrackClip& c = Place(sequence, video, secondVideo, 6000, 0, 1000);
  QMTrackClip& d = Place(sequence, video, secondVideo, 200, 1000, 2000);
  auto* group = new QMGroup;
  for (QMTrackClip* member : {&a, &b, &c, &d}) group->AddClip(member->handle);
  sequence.groups.AddBottom(group);
  int start = 0, end = 0;
  ASSERT_TRUE(sequence.GetGroupRegion(*group, start, end));
  // The region runs from the earliest start, d at 200, to the latest end, c at 6000 + 1000.
  EXPECT_EQ(start, 200);
  EXPECT_EQ(end, 7000);
  QMGroup empty;
  EXPECT_FALSE(sequence.GetGroupRegion(empty, start, end));

  // Moving a left: its own track is the caller's, b is done already; d falls off the
  // start and is trimmed.
  QMHandleList done, moved;
  done.AddHandle(b.handle);
  sequence.OffsetGroupedClips(a, -700, done, moved);
  EXPECT_EQ(a.offset, 5000);
  EXPECT_EQ(b.offset, 5000);
  EXPECT_EQ(c.offset, 5300);
  // 200 - 700 is -500, so d is put at 0 and loses its first 500 ms: its start in the media goes
  // from 1000 to 1500 while its end stays at 2000.
  EXPECT_EQ(d.offset, 0);
  EXPECT_EQ(d.GetIn(false), 1500);
  EXPECT_EQ(d.GetOut(false), 2000);
  // These are c and d. Neither a nor b was moved, so they are not listed.
  EXPECT_EQ(moved.GetCount(), 2u);
  // Moved so far before 0 that nothing is left: gone.
  uint32_t dropped = d.handle;
  sequence.OffsetGroupedClips(a, -1000);
  EXPECT_EQ(sequence.GetTrackClip(dropped), nullptr);
  EXPECT_EQ(Layout(*sequence.GetTrack(secondVideo)), "4300-5300@0");
  EXPECT_EQ(b.offset, 4000);

  // Without a group the linked partner moves.
  sequence.groups.Clear();
  a.LinkClip(&b);
  b.LinkClip(&a);
  sequence.OffsetGroupedClips(a, 1000);
  EXPECT_EQ(b.offset, 5000);

  // Closing the gap before a on the video track: a moves, and its partner with it.
  sequence.CloseGap(*sequence.GetTrack(videoTrack), 1000, 3000);
  EXPECT_EQ(a.offset, 3000);
  EXPECT_EQ(b.offset, 3000);
  sequence.CloseGap(*sequence.GetTrack(videoTrack), 1000, 1000);
  EXPECT_EQ(a.offset, 3000);
}

TEST_F(SequenceOfClips, AGroupOnTheClosedTrackMovesItsOtherMembersOnce) {
  QMTrackClip& a = Place(sequence, video, videoTrack, 4000, 0, 1000);
  QMTrackClip& b = Place(sequence, video, videoTrack, 6000, 0, 1000);
  QMTrackClip& c = Place(sequence, video, audioTrack, 8000, 0, 1000);
  auto* group = new QMGroup;
  for (QMTrackClip* member : {&a, &b, &c}) group->AddClip(member->handle);
  sequence.groups.AddBottom(group);
  // Both a and b belong to the group and both move by 2000, but c must follow once: 8000 becomes
  // 6000, not 4000.
  sequence.CloseGap(*sequence.GetTrack(videoTrack), 0, 2000);
  EXPECT_EQ(a.offset, 2000);
  EXPECT_EQ(b.offset, 4000);
  EXPECT_EQ(c.offset, 6000);
}

TEST_F(SequenceOfClips, RemovingATrackClipTakesItsTransitionAndShortensTheSequence) {
  QMTrackClip& a = Place(sequence, video, videoTrack, 0, 0, 1000);
  QMTrackClip& b = Place(sequence, video, videoTrack, 1000, 0, 1000);
  LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
  sequence.GetTrack(videoTrack)->SetTransition(b.handle, fade);
  EXPECT_NE(sequence.GetTransition(b.transition), nullptr);
  EXPECT_EQ(sequence.GetDuration(false), 2000);
  // Kept for the checks below, as b is not to be used once it has been removed.
  uint32_t removed = b.handle;
  sequence.SelectClip(removed);
  sequence.RemoveTrackClip(removed);
  EXPECT_TRUE(sequence.GetTrack(videoTrack)->transitions.IsEmpty());
  EXPECT_EQ(sequence.GetMaxDuration(false), 1000);
  // The play region ended at the old length of 2000 and shrinks with it.
  EXPECT_EQ(sequence.GetOut(false), 1000);
  EXPECT_TRUE(sequence.IsClipSelected(removed));  // the caller cleans the selection
  EXPECT_EQ(sequence.GetTrackForClip(a.handle), videoTrack);
  EXPECT_EQ(sequence.GetTrackType(a.handle), kQMTrackVideo);
  EXPECT_EQ(sequence.GetTrackType(removed), 0);
  // Both forms refuse bad input: a null clip gives false, and a track that does not exist gives
  // handle 0.
  EXPECT_FALSE(sequence.AddClipToTrack(nullptr, videoTrack));
  EXPECT_EQ(sequence.AddClipToTrack(video, 424242, 0), 0u);
}

}  // namespace
