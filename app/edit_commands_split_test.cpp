/*
 * Drives the split and un-split commands against a fake host and checks the project they leave
 * behind. Tests place clips on one video and one audio track, move the timeline or preview cursor,
 * run a command, and compare the tracks as short text. Links, groups, bin clips, undo steps and
 * effect key frames are checked beside the layout. Commands can replace the current project data,
 * so tests hold on to handles and look clips up again after each command. The key frame test also
 * saves the project and reads it back through Python.
 */
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "llib/effects/one_parameter_effect_records.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Describe;
using qmtest::Layout;
using qmtest::Place;

// Stands in for the clip preview and playback state. The defaults are no previewed clip and
// nothing playing, so a test sets only the fields its command reads.
class PreviewHost : public qmtest::FakeHost {
public:
  uint32_t GetClipPreviewClip() override { return previewed; }
  int GetClipPreviewPosition() override { return position; }
  bool IsSequencePreviewPlaying() override { return playing; }
  uint32_t previewed = 0;
  int position = 0;
  bool playing = false;
};

// The host is declared before the commands and the media because both are built from it; members
// are initialised in order of declaration, and the constructor body runs after them all.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // Starting from no tracks makes v1 and a1 the first of their kind, which the tests that pass a
    // track index rely on.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  // Looked up on each call, because a command that prepares an undo step can change which sequence
  // is current. A reference kept across a command may show the earlier step.
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Gives each clip as start-end@in, separated by spaces: "0-500@0 500-1000@500" is a clip cut at
  // 500 whose right piece starts 500 ms into the source.
  std::string On(uint32_t track) { return Layout(*Sequence().GetTrack(track)); }
  QMTrackClip& Clip(uint32_t handle) { return *Sequence().GetTrackClip(handle); }
  // A video clip at..at+length with its sound, linked.
  std::pair<uint32_t, uint32_t> PutPair(int at, int length, int soundAt = -1) {
    // A negative soundAt puts the sound level with the video; any other value shifts it, as for a
    // sound that starts later than its picture. Handles are returned, as they stay usable after
    // the references have gone out of date.
    QMTrackClip& v = Place(Sequence(), video, v1, at, 0, length);
    QMTrackClip& a = Place(Sequence(), sound, a1, soundAt < 0 ? at : soundAt, 0, length);
    v.LinkClip(&a);
    a.LinkClip(&v);
    return {v.handle, a.handle};
  }
  // The other clip of a linked pair, 0 for none or one that does not link back.
  uint32_t Partner(uint32_t handle) {
    // Clip() dereferences its lookup, so the handle must name a clip that exists now. Requiring
    // the link back catches a pair where only one side was updated.
    const QMTrackClip* partner = Sequence().GetTrackClip(Clip(handle).GetLinkedClip());
    return partner && partner->GetLinkedClip() == handle ? partner->handle : 0;
  }
  // At the exact time of a cut this gives the right piece: after a cut of 2000-3000 at 2500, time
  // 2500 belongs to 2500-3000.
  uint32_t ClipAt(uint32_t track, int time) {
    const QMTrackClip* clip = Sequence().GetTrack(track)->GetClipFromPosition(time);
    return clip ? clip->handle : 0;
  }
  PreviewHost host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 10000, "v.mov");
  uint32_t v1 = 0, a1 = 0;
};

// The clip lies at 1000-2000 and the limits are not symmetric. At 1001 a left piece of 1 ms is
// accepted, while at 1999 the right piece would be 1 ms and no cut is made; 1998 leaves it 2 ms.
TEST(EditCommandsSplit, AllTracksSplitWhereEachPieceKeepsSomeLength) {
  struct Case {
    int at;
    bool split;
  } cases[] = {{0, false}, {1000, false}, {1001, true}, {1500, true}, {1998, true}, {1999, false}};
  for (const Case& c : cases) {
    Fixture f;
    f.PutPair(1000, 1000);
    f.Sequence().SetTimelinePosition(c.at);
    const std::string before = Describe(f.Project());
    f.commands.EvSplitAllTracks();
    // Holds for the uncut cases too, because the command prepares its step before any track is
    // examined. The undo below must therefore bring back the same description in every case.
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Split All Tracks"));
    EXPECT_EQ(f.Sequence().GetTrack(f.v1)->clips.GetCount(), c.split ? 2u : 1u) << c.at;
    EXPECT_EQ(f.Sequence().GetTrack(f.a1)->clips.GetCount(), c.split ? 2u : 1u) << c.at;
    if (c.split) {
      // The right pieces are linked to each other, the left ones still are.
      const uint32_t right = f.ClipAt(f.v1, c.at);
      EXPECT_EQ(f.Partner(right), f.ClipAt(f.a1, c.at)) << c.at;
      EXPECT_EQ(f.Partner(f.ClipAt(f.v1, 1000)), f.ClipAt(f.a1, 1000)) << c.at;
    }
    f.commands.CmUndo();
    EXPECT_EQ(Describe(f.Project()), before) << c.at;
  }
  // While the sequence plays, and on an empty sequence, nothing happens and no step is left.
  Fixture f;
  // Placing clips and moving the cursor add no undo steps here, so a changed index could only come
  // from the commands. The first call is stopped by the empty sequence, the later ones by
  // playback.
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvSplitAllTracks();
  f.PutPair(0, 1000);
  f.Sequence().SetTimelinePosition(500);
  f.host.playing = true;
  f.commands.EvSplitAllTracks();
  f.commands.EvSplitClipsSelected();
  f.commands.EvSplitVideoTrack(0);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
  EXPECT_EQ(f.On(f.v1), "0-1000@0");
}

TEST(EditCommandsSplit, TracksOfAKindSplitAloneAndAWhollyLaterSoundFollowsTheRightPiece) {
  Fixture f;
  const auto [v, a] = f.PutPair(0, 1000);
  // The video lies at 2000-3000 and its sound at 2600-3600, so a cut at 2500 goes through the
  // video alone. The first pair ends at 1000 and is not touched.
  const auto [later, laterSound] = f.PutPair(2000, 1000, 2600);
  f.Sequence().SetTimelinePosition(2500);
  f.commands.EvSplitAllTracks();
  // The sound from 2600 was not cut; it lies after the left piece and links to the right.
  EXPECT_EQ(f.On(f.a1), "0-1000@0 2600-3600@0");
  EXPECT_EQ(f.Partner(laterSound), f.ClipAt(f.v1, 2500));
  // The left piece keeps the old handle, so this shows that the link moved to the right piece and
  // was not copied.
  EXPECT_EQ(f.Clip(later).GetLinkedClip(), 0u);

  // The video tracks alone: the sound stays whole and the pieces are unlinked from it.
  f.Sequence().SetTimelinePosition(500);
  // Track 1 is the first video track. The cut at 500 falls in the first clip only; the break at
  // 2500 in the layout below is from the command before.
  f.commands.EvSplitVideoTrack(1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Split Video Track(s)"));
  EXPECT_EQ(f.On(f.v1), "0-500@0 500-1000@500 2000-2500@0 2500-3000@500");
  EXPECT_EQ(f.On(f.a1), "0-1000@0 2600-3600@0");
  EXPECT_EQ(f.Clip(v).GetLinkedClip(), 0u);
  EXPECT_EQ(f.Clip(a).GetLinkedClip(), 0u);
  f.Sequence().SetTimelinePosition(300);
  // Index 0 means all audio tracks. Only the first sound lies under 300, and the video pieces must
  // stay as they were.
  f.commands.EvSplitAudioTrack(0);
  EXPECT_EQ(f.On(f.a1), "0-300@0 300-1000@300 2600-3600@0");
  EXPECT_EQ(f.On(f.v1), "0-500@0 500-1000@500 2000-2500@0 2500-3000@500");
  // A track index that names no track splits nothing.
  f.commands.EvSplitAudioTrack(5);
  EXPECT_EQ(f.On(f.a1), "0-300@0 300-1000@300 2600-3600@0");
}

TEST(EditCommandsSplit, TheSelectedClipsTracksSplitAndASpanningGroupBecomesTwo) {
  Fixture f;
  const auto [v, a] = f.PutPair(0, 2000);
  // Lies on the same track but wholly after the cursor, so it is not cut; it shows which of the
  // two groups a later member joins.
  const uint32_t other = Place(f.Sequence(), f.video, f.v1, 3000, 0, 1000).handle;
  const uint32_t v2 = f.Sequence().AddTrack(kQMTrackVideo);
  Place(f.Sequence(), f.video, v2, 0, 0, 2000);  // not selected: stays whole
  auto* group = new QMGroup;
  group->AddClip(v);
  group->AddClip(a);
  group->AddClip(other);
  f.Sequence().groups.AddBottom(group);
  // Only the video is named here, yet its linked sound on a1 is cut as well. The clip on v2 also
  // spans the cursor and stays whole, since nothing on that track is selected.
  f.Sequence().SelectClip(v);
  f.Sequence().SetTimelinePosition(1000);
  f.commands.EvSplitClipsSelected();
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Split Track(s)"));
  EXPECT_EQ(f.On(f.v1), "0-1000@0 1000-2000@1000 3000-4000@0");
  EXPECT_EQ(f.On(f.a1), "0-1000@0 1000-2000@1000");
  EXPECT_EQ(f.On(v2), "0-2000@0");
  ASSERT_EQ(f.Sequence().groups.GetCount(), 2u);
  // The old handles are the left pieces, so their group is the one before the cut. The right group
  // holds both new pieces and the clip at 3000.
  const QMGroup* left = f.Sequence().GetGroupForTrackClip(v);
  const QMGroup* right = f.Sequence().GetGroupForTrackClip(f.ClipAt(f.v1, 1500));
  EXPECT_NE(left, right);
  EXPECT_EQ(left, f.Sequence().GetGroupForTrackClip(a));
  EXPECT_EQ(right, f.Sequence().GetGroupForTrackClip(other));
  EXPECT_EQ(right, f.Sequence().GetGroupForTrackClip(f.ClipAt(f.a1, 1500)));

  // Nothing selected, or a cursor on no selected clip: no step.
  const uint32_t index = f.Project().GetCurrentIndex();
  // 2500 falls in the gap between the clips at 1000-2000 and 3000-4000. The later cursor at 500
  // does lie inside a clip, so there only the cleared selection stops the command.
  f.Sequence().SetTimelinePosition(2500);
  f.commands.EvSplitClipsSelected();
  f.Sequence().selection.Clear();
  f.Sequence().SetTimelinePosition(500);
  f.commands.EvSplitClipsSelected();
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

// The key frames of each effect of the clip's chain in the saved file, read back by the
// project file verifier, the effect's data decoded again by Python: "position:value ...".
std::string SavedKeys(QMProject& project, uint32_t clip) {
  // Failures come back as text in place of the keys, so the comparison in the test prints the
  // reason. The folder must outlive the verifier's run, which reads the file from it.
  qmtest::TempDir folder;
  const std::string path = folder.file("split.qmj");
  {
    // The inner block closes the stream, which writes out its buffer before the verifier opens the
    // file.
    LStringLongTemplate<char> text;
    project.SaveToString(text, false, false);
    std::ofstream out(path, std::ios::binary);
    out << text.GetString();
  }
  // Matched against the end of the line, so that clip 1 is not taken for clip 12. The length is
  // tested first because the subtraction on unsigned sizes would wrap for a shorter line.
  const std::string tail = "|hclip=" + std::to_string(clip);
  for (const std::string& line : qmtest::VerifyProjectFile(path)) {
    if (line.rfind("verifier failed", 0) == 0) return line;
    if (line.rfind("effectchain|", 0) != 0 || line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
      continue;
    }
    const size_t start = line.find("|data0=");
    if (start == std::string::npos) return "no effect";
    const size_t end = line.find('|', start + 1);
    // Skips the 7 characters of "|data0=" and stops at the next bar, so only the chain's first
    // effect is read.
    const std::string data = line.substr(start + 7, end - start - 7);
    // The data is parsed as a URL query holding a key count and numbered positions and values. %g
    // drops trailing zeros and print ends with a newline, which is why the expected strings end in
    // one.
    qmtest::ToolResult r = qmtest::RunTool(
        {"python3", "-c",
         "import sys\nfrom urllib.parse import parse_qs\nd = parse_qs(sys.argv[1], strict_parsing=True)\n"
         "print(' '.join('%g:%g' % (float(d['position%d' % i][0]), float(d['value%d' % i][0]))"
         " for i in range(int(d['keys'][0]))))",
         data});
    return r.exitCode == 0 ? r.out : "python failed: " + r.err;
  }
  return "no chain";
}

TEST(EditCommandsSplit, KeyFramesAtAQuarterAndThreeQuartersLandMidPieceInTheSavedFile) {
  for (double speed : {1.0, 2.0}) {
    Fixture f;
    QMTrackClip& v = Place(f.Sequence(), f.video, f.v1, 0);
    v.GetEffectChain().speed = speed;
    v.SetIn(0);
    v.SetOut(2000);  // 2000 ms of timeline
    auto* item = new LEffectNoise;
    item->AddKey(0.25, 25);
    item->AddKey(0.75, 75);
    v.GetEffectChain().effects.AddBottom(item);
    const uint32_t left = v.handle;
    f.Sequence().SetTimelinePosition(1000);
    f.commands.EvSplitAllTracks();
    const uint32_t right = f.ClipAt(f.v1, 1500);
    // Without a cut, the lookup at 1500 would return the original clip, and both checks below
    // would read the same chain.
    ASSERT_NE(right, left);
    EXPECT_EQ(SavedKeys(f.Project(), left), "0:25 0.5:25 1:50\n") << speed;
    EXPECT_EQ(SavedKeys(f.Project(), right), "0:50 0.5:75 1:75\n") << speed;
  }
}

TEST(EditCommandsSplit, UnsplitJoinsTheSoundPiecesOnlyWhenTheirChainsAreEqual) {
  for (bool sameEffects : {true, false}) {
    Fixture f;
    const auto [v, a] = f.PutPair(0, 1000);
    f.Sequence().SetTimelinePosition(400);
    f.commands.EvSplitAllTracks();
    const uint32_t rightVideo = f.ClipAt(f.v1, 700), rightSound = f.ClipAt(f.a1, 700);
    // One extra effect on the right sound is enough to make the two chains differ; the video
    // pieces stay equal in both rounds.
    if (!sameEffects) f.Clip(rightSound).GetEffectChain().effects.AddBottom(new LEffectNoise);
    f.commands.hUnsplitFirst = v;
    f.commands.hUnsplitSecond = rightVideo;
    f.commands.EvUnSplitClips();
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Un-split Clips"));
    EXPECT_EQ(f.commands.hUnsplitFirst, 0u);
    EXPECT_EQ(f.On(f.v1), "0-1000@0") << sameEffects;
    EXPECT_EQ(f.On(f.a1), sameEffects ? "0-1000@0" : "0-400@0 400-1000@400");
    // When the sounds stay apart, the joined video has no single partner, so all links are dropped
    // rather than left pointing at one half.
    EXPECT_EQ(f.Partner(v), sameEffects ? a : 0u);
    EXPECT_EQ(f.Clip(a).GetLinkedClip(), sameEffects ? v : 0u);
    if (!sameEffects) {
      EXPECT_EQ(f.Clip(rightSound).GetLinkedClip(), 0u);
    }
    // The first piece is selected even when its sound could not be joined, and the second piece's
    // handle no longer finds a clip.
    EXPECT_EQ(f.Sequence().GetMainSelection(), v);
    EXPECT_EQ(f.Sequence().GetTrackClip(rightVideo), nullptr);
  }
  // A still joins its lengths; pieces that are gone leave everything as it is.
  Fixture f;
  QMClipImage& image = AddMedia<QMClipImage>(f.Project(), 3000, "p.png");
  const uint32_t first = Place(f.Sequence(), image, f.v1, 0).handle;
  f.Sequence().SetTimelinePosition(1000);
  f.commands.EvSplitAllTracks();
  f.commands.hUnsplitFirst = first;
  f.commands.hUnsplitSecond = f.ClipAt(f.v1, 2000);
  f.commands.EvUnSplitClips();
  EXPECT_EQ(f.On(f.v1), "0-3000@0");
  // The pieces of 1000 and 2000 ms must also add up in the still's maximum duration, not only in
  // its place on the track.
  EXPECT_EQ(f.Clip(first).GetMaxDuration(true), 3000);
  const std::string before = f.On(f.v1);
  f.commands.hUnsplitFirst = first;
  // A handle that names no clip makes the join fail, and the layout must not change.
  f.commands.hUnsplitSecond = 123456;
  f.commands.EvUnSplitClips();
  EXPECT_EQ(f.On(f.v1), before);
}

TEST(EditCommandsSplit, ThePreviewSplitsATimelineClipAtItsCursorAndABinClipIntoTwo) {
  Fixture f;
  // On the timeline this is 1000-2000, showing source 500-1500. Preview positions 500 and 1500 are
  // exactly its ends and 2000 lies beyond, so the loop below must add no undo step.
  const uint32_t v = Place(f.Sequence(), f.video, f.v1, 1000, 500, 1500).handle;
  f.host.previewed = v;
  const uint32_t index = f.Project().GetCurrentIndex();
  for (int outside : {500, 1500, 2000}) {
    f.host.position = outside;
    f.commands.EvClipPreviewSplit();
  }
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
  f.host.position = 900;  // source time: 400 ms into the clip
  f.commands.EvClipPreviewSplit();
  // Cursor 900 maps to 1000 + 900 - 500 = 1400, and the right piece takes 900 as its in point.
  EXPECT_EQ(f.On(f.v1), "1000-1400@500 1400-2000@900");

  // A bin clip with its sound: the clip keeps the part before the cursor, a new clip of
  // its own name takes the rest, with a new sound linked to it.
  const uint32_t video = f.video.handle, sound = f.sound.handle;
  // The fixture's clips belong to the step before now: the current ones are looked up.
  f.Project().GetProjectClip(video)->SetLinkedClip(sound);
  f.Project().GetProjectClip(sound)->SetLinkedClip(video);
  const size_t clips = f.Project().GetCurrentData()->clips.GetCount();
  f.host.previewed = video;
  f.host.position = 4000;
  f.commands.EvClipPreviewSplit();
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Split Clip"));
  // Two more clips: the right half of the video and the right half of its linked sound.
  ASSERT_EQ(f.Project().GetCurrentData()->clips.GetCount(), clips + 2);
  const QMClip* left = f.Project().GetProjectClip(video);
  const QMClip* leftSound = f.Project().GetProjectClip(sound);
  EXPECT_EQ(left->GetOut(true), 4000);
  EXPECT_EQ(leftSound->GetOut(true), 4000);
  const QMClip* right = nullptr;
  // The new clip's handle is not returned by the command, so it is found as the video clip in the
  // bin that is not the original.
  for (const QMClip& clip : f.Project().GetCurrentData()->clips) {
    if (clip.handle != video && clip.GetType() == kQMClipVideo) right = &clip;
  }
  ASSERT_NE(right, nullptr);
  // Only the video half gets a new name; the new sound checked below keeps the name of its source.
  EXPECT_STRNE(right->GetName(), "v.mov");
  EXPECT_EQ(right->GetIn(true), 4000);
  EXPECT_EQ(right->GetOut(true), 10000);
  const QMClip* rightSound = f.Project().GetProjectClip(right->GetLinkedClip());
  ASSERT_NE(rightSound, nullptr);
  EXPECT_NE(rightSound->handle, sound);
  EXPECT_EQ(rightSound->GetLinkedClip(), right->handle);
  EXPECT_STREQ(rightSound->GetName(), "v.mov");
  EXPECT_EQ(rightSound->GetIn(true), 4000);
  EXPECT_EQ(left->GetLinkedClip(), sound);
  // A single undo must remove both new clips and give the original its full length back.
  f.commands.CmUndo();
  EXPECT_EQ(f.Project().GetCurrentData()->clips.GetCount(), clips);
  EXPECT_EQ(f.Project().GetProjectClip(video)->GetOut(true), 10000);
}

}  // namespace
