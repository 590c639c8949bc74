/*
 * Runs the track and group commands against a small project and checks the model, the undo step's
 * name and the questions put to the user. Most tests build a fresh fixture, place clips directly
 * in the sequence, call a command and then look tracks and clips up by handle. Undo and redo go
 * through the same command object, so they show which value a step kept. Two tests go further: one
 * saves the project and reads its track records back, the other mixes the sequence to a sound file
 * and measures it with sox.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/unix/process_interface_void.h"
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

// Plays the user from a script: answers are used from front to back, and an empty list means the
// question is cancelled.
class Host : public qmtest::FakeHost {
public:
  bool AskText(const char*, const char* prompt, const char*, const char*, std::string& text) override {
    // Recorded before the answer is looked at, so a cancelled question is counted too, along with
    // the text it offered.
    prompts.push_back(prompt + std::string(" [") + text + "]");
    if (answers.empty()) return false;
    text = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  // Only notes the handle, which lets a test count how often a slider movement reached the host.
  void UpdateTrackSourceVolume(uint32_t track) override { followed.push_back(track); }
  std::vector<std::string> answers, prompts;
  std::vector<uint32_t> followed;
};

// The host is declared before commands and other because both are initialised from it, and members
// are built in the order they are declared.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // Empties the list so the four tracks added next are the whole sequence, in the order v1, v2,
    // a1, a2.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    a2 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  QMTrack& Track(uint32_t track) { return *Sequence().GetTrack(track); }
  // Places the clip straight in the model, so no undo step arises from the setup.
  QMTrackClip& Put(uint32_t track, int at, int length, bool select = false) {
    QMTrackClip& clip = Place(Sequence(), other, track, at, 0, length);
    if (select) Sequence().SelectClip(clip.handle);
    return clip;
  }
  // Builds a group without EvGroupSelectedTrackClips, so tests can start from groups that hold
  // unselected clips.
  void Group(std::vector<uint32_t> members) {
    auto* group = new QMGroup;
    for (uint32_t member : members) group->AddClip(member);
    Sequence().groups.AddBottom(group);
  }
  // Lists the handles of both kinds in one row, as the sequence stores them.
  std::vector<uint32_t> Order() {
    std::vector<uint32_t> order;
    for (const QMTrack& track : Sequence().tracks) order.push_back(track.handle);
    return order;
  }
  Host host;
  QMEditCommands commands{host};
  QMClipVideo& other = AddMedia<QMClipVideo>(host.project, 10000, "other.mov");
  uint32_t v1 = 0, v2 = 0, a1 = 0, a2 = 0;
};

// Each row gives a starting value, and the expected caption names the change away from it. The
// mute rows use the output flag, so true expects "Mute Track".
TEST(EditCommandsTracks, TogglesInvertTheirFlagAsAStepNamedForTheChange) {
  struct Case {
    void (QMEditCommands::*command)(uint32_t);
    bool QMTrack::*flag;
    bool start;
    const char* caption;
  } cases[] = {
      {&QMEditCommands::EvToggleTrackOutput, &QMTrack::output, true, "Hide Track"},
      {&QMEditCommands::EvToggleTrackOutput, &QMTrack::output, false, "Show Track"},
      {&QMEditCommands::EvTrackMuteToggle, &QMTrack::output, true, "Mute Track"},
      {&QMEditCommands::EvToggleTrackMute, &QMTrack::output, false, "Unmute Track"},
      {&QMEditCommands::EvToggleTrackSolo, &QMTrack::solo, true, "Disable Solo"},
      {&QMEditCommands::EvToggleTrackSolo, &QMTrack::solo, false, "Enable Solo"},
      {&QMEditCommands::EvToggleTrackLocked, &QMTrack::locked, true, "Unlock Track"},
      {&QMEditCommands::EvToggleTrackLocked, &QMTrack::locked, false, "Lock Track"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Set directly in the model, so the command's own step is the one that CmUndo takes back
    // below.
    f.Track(f.a1).*c.flag = c.start;
    (f.commands.*c.command)(f.a1);
    EXPECT_EQ(f.Project().GetUndoName(), std::string(c.caption));
    EXPECT_EQ(f.Track(f.a1).*c.flag, !c.start) << c.caption;
    // Undo has to bring back the starting value, which fails if the flag were changed before the
    // step was prepared.
    f.commands.CmUndo();
    EXPECT_EQ(f.Track(f.a1).*c.flag, c.start) << c.caption;
  }
  // Collapsing works on the track's current tab only.
  Fixture f;
  // Tab 12 is expected to lead to entry 2 of collapsed, so the tab number is not itself the index.
  f.Track(f.v1).SetCurrentTab(12);
  // Read instead of assumed, so the expected caption holds whichever way the track starts.
  const bool before = f.Track(f.v1).collapsed[2];
  f.commands.EvToggleTrackCollapsed(f.v1);
  EXPECT_EQ(f.Track(f.v1).collapsed[2], !before);
  EXPECT_EQ(f.Project().GetUndoName(), std::string(before ? "Expand Track" : "Collapse Track"));
  // A track that is gone: no step.
  const uint32_t index = f.Project().GetCurrentIndex();
  // The handle belongs to no track; both toggles must return before PrepareUndo, so the project
  // index stays put.
  f.commands.EvToggleTrackOutput(987654);
  f.commands.EvToggleTrackLocked(987654);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

// v1 is locked directly, v2 through the group, and a2 only through the link of the clip on v2, so
// the search must go on from tracks it has found. a1 holds no clip and stays unlocked.
TEST(EditCommandsTracks, LockingTakesTheTracksOfGroupsAndLinksAlong) {
  Fixture f;
  QMTrackClip& picture = f.Put(f.v1, 0, 1000);
  QMTrackClip& grouped = f.Put(f.v2, 0, 1000);
  QMTrackClip& heard = f.Put(f.a2, 0, 1000);
  f.Group({picture.handle, grouped.handle});
  // Linked to the grouped clip: found through the track the group added.
  grouped.LinkClip(&heard);
  heard.LinkClip(&grouped);
  f.commands.EvToggleTrackLocked(f.v1);
  EXPECT_TRUE(f.Track(f.v1).locked);
  EXPECT_TRUE(f.Track(f.v2).locked);
  EXPECT_TRUE(f.Track(f.a2).locked);
  EXPECT_FALSE(f.Track(f.a1).locked);
  // The second toggle starts from v1 again, now locked, and must unlock the whole set.
  f.commands.EvToggleTrackLocked(f.v1);
  for (uint32_t track : {f.v1, f.v2, f.a1, f.a2}) EXPECT_FALSE(f.Track(track).locked);
}

// The command gathers v1, a1 and a2. v1 goes while there are three video tracks; a1 goes while
// there are two audio tracks; a2 is then the last and stays.
TEST(EditCommandsTracks, DeletingEmptyTracksKeepsOneOfEachKindAndEveryLockedOne) {
  Fixture f;
  const uint32_t v3 = f.Sequence().AddTrack(kQMTrackVideo);
  // Locked though empty, so it is passed over but still counts as a video track.
  f.Track(f.v2).locked = true;
  f.Put(v3, 0, 1000);
  f.commands.EvDeleteTrack(-1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Delete Empty Tracks"));
  // v1 is empty and goes; v2 is locked; one audio track stays though both are empty.
  EXPECT_EQ(f.Order(), (std::vector<uint32_t>{f.v2, f.a2, v3}));
  // With four empty, unlocked tracks the command can't delete them all: one of each kind must
  // remain.
  Fixture all;
  all.commands.EvDeleteTrack(-1);
  EXPECT_EQ(all.Sequence().GetTrackCount(kQMTrackVideo), 1);
  EXPECT_EQ(all.Sequence().GetTrackCount(kQMTrackAudio), 1);
}

// Three clips share a group so that two are left after the deletion and the group survives; with
// two, the remaining one would not make a group.
TEST(EditCommandsTracks, ADeletedTracksPartnersStayInPlaceUnlinked) {
  Fixture f;
  QMTrackClip& picture = f.Put(f.v2, 500, 1000, true);
  QMTrackClip& heard = f.Put(f.a1, 500, 1000, true);
  QMTrackClip& third = f.Put(f.v1, 0, 300, true);
  picture.LinkClip(&heard);
  heard.LinkClip(&picture);
  f.Group({picture.handle, heard.handle, third.handle});
  // The handles are kept because picture goes with its track, and its reference must not be used
  // afterwards.
  const uint32_t gone = picture.handle, stays = heard.handle;
  f.host.answer = false;  // "Cancel"
  f.commands.EvDeleteTrack(f.v2);
  ASSERT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.host.questions[0], "Delete Track: Deleting this track will delete all clips on it.");
  // Cancelling must leave the track, which it can only do because the question comes before any
  // change.
  EXPECT_NE(f.Sequence().GetTrack(f.v2), nullptr);
  f.host.answer = true;
  f.commands.EvDeleteTrack(f.v2);
  EXPECT_EQ(f.Sequence().GetTrack(f.v2), nullptr);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Delete Track"));
  const QMTrackClip* left = f.Sequence().GetTrackClip(stays);
  ASSERT_NE(left, nullptr);
  // The partner stays at its old position; only its link is reset to 0.
  EXPECT_EQ(left->offset, 500);
  EXPECT_EQ(left->GetLinkedClip(), 0u);
  ASSERT_EQ(f.Sequence().groups.GetCount(), 1u);
  EXPECT_FALSE(f.Sequence().groups.GetFirst()->ContainsClip(gone));
  EXPECT_FALSE(f.Sequence().IsClipSelected(gone));
  // The last track of a kind stays, with a warning.
  f.commands.EvDeleteTrack(f.v1);
  ASSERT_EQ(f.host.warnings.size(), 1u);
  EXPECT_EQ(f.host.warnings[0], "Can't Delete Track: You can't delete the last audio or video track.");
  EXPECT_NE(f.Sequence().GetTrack(f.v1), nullptr);
}

// The step is prepared before the move, so the index grows by one even in the first two rows,
// where the order doesn't change.
TEST(EditCommandsTracks, MovingATrackPastItsEndChangesNothingButLeavesTheStep) {
  struct Case {
    bool up;
    int track;  // 0 v1, 1 v2, 2 a1, 3 a2
    int places;
    // The expected order, written as positions in the handles array below. The row moving track 2
    // down by 5 is held to 1 place, so a1 and a2 swap: 0, 1, 3, 2.
    std::vector<int> order;
  } cases[] = {
      {true, 1, 1, {0, 1, 2, 3}},   // the top video track up
      {false, 3, 1, {0, 1, 2, 3}},  // the last audio track down
      {true, 0, 1, {1, 0, 2, 3}},
      {false, 2, 5, {0, 1, 3, 2}},  // held to the end
      {false, 1, 1, {1, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    Fixture f;
    const uint32_t handles[] = {f.v1, f.v2, f.a1, f.a2};
    const uint32_t index = f.Project().GetCurrentIndex();
    if (c.up) {
      f.commands.EvTrackMoveUp(handles[c.track], c.places);
    } else {
      f.commands.EvTrackMoveDown(handles[c.track], c.places);
    }
    std::vector<uint32_t> expected;
    for (int i : c.order) expected.push_back(handles[i]);
    EXPECT_EQ(f.Order(), expected) << c.up << c.track;
    EXPECT_EQ(f.Project().GetCurrentIndex(), index + 1);
    EXPECT_EQ(f.Project().GetUndoName(), std::string(c.up ? "Move Track Up" : "Move Track Down"));
  }
}

// The first prompt must offer the current name. In the second row both "   " and "" trim to
// nothing, so three questions are asked before "Music" is taken.
TEST(EditCommandsTracks, ARenameIsAskedAgainWhileEmptyAndCutAtACharacterBoundary) {
  Fixture f;
  // 258 letters plus the 2 bytes of the last one make 260. The expected name has 258, so the last
  // letter is dropped whole and not cut between its bytes.
  std::string longName(258, 'x');
  longName += "\xC3\xA9";  // the 2-byte letter would end at byte 260
  struct Case {
    std::vector<std::string> answers;
    std::string name;
    size_t asked;
  } cases[] = {
      {{"  Dialogue  "}, "Dialogue", 1},
      {{"   ", "", "Music"}, "Music", 3},
      {{}, "Audio Track 1", 1},  // cancelled: the step stays, the name too
      {{longName}, std::string(258, 'x'), 1},
  };
  for (const Case& c : cases) {
    Fixture g;
    g.host.answers = c.answers;
    g.commands.EvTrackRename(g.a1);
    EXPECT_EQ(g.Track(g.a1).GetName(), c.name);
    EXPECT_EQ(g.host.prompts.size(), c.asked);
    EXPECT_EQ(g.host.prompts[0], "Enter a new track name: [Audio Track 1]");
    EXPECT_EQ(g.Project().GetUndoName(), std::string("Rename Track"));
  }
}

TEST(EditCommandsTracks, AVolumeDragIsOneStepWhoseUndoGivesTheStartValue) {
  Fixture f;
  f.Track(f.a1).volume = 0.8;
  const uint32_t index = f.Project().GetCurrentIndex();
  // Each movement must reach the host, giving three entries in followed, while the project index
  // stays the same.
  for (int percent : {70, 55, 40}) f.commands.EvChangeTrackVolume(f.a1, percent);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);  // no step while dragging
  EXPECT_EQ(f.host.followed.size(), 3u);
  EXPECT_DOUBLE_EQ(f.Track(f.a1).volume, 0.4);
  // 80 is the value from before the drag. The model holds 0.4 at this point and must still hold it
  // after the step is made.
  f.commands.EvChangeTrackVolumeFinished(f.a1, 80);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Track Volume"));
  EXPECT_DOUBLE_EQ(f.Track(f.a1).volume, 0.4);
  f.commands.CmUndo();
  EXPECT_DOUBLE_EQ(f.Track(f.a1).volume, 0.8);
  // Redo must return to the dragged value, so the step has to keep both ends of the drag: 0.8 and
  // 0.4.
  f.commands.CmRedo();
  EXPECT_DOUBLE_EQ(f.Track(f.a1).volume, 0.4);
  // The pan the same way.
  f.commands.EvChangeTrackPan(f.a1, -30);
  // The drag started from 0, and that is what undo must give back, not -0.3.
  f.commands.EvChangeTrackPanFinished(f.a1, 0);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Track Pan"));
  f.commands.CmUndo();
  EXPECT_DOUBLE_EQ(f.Track(f.a1).pan, 0.0);
}

// Changes each setting through its command, saves, and reads the track records back, so the
// expected text depends on both the commands and the saving.
TEST(EditCommandsTracks, TheSavedTrackRecordsShowTheSettings) {
  Fixture f;
  f.commands.EvTrackMuteToggle(f.a1);
  f.commands.EvToggleTrackSolo(f.a2);
  f.commands.EvToggleTrackLocked(f.v2);
  f.commands.EvChangeTrackVolume(f.a1, 35);
  // 100 is only the start value for undo; the record must show the dragged 35.
  f.commands.EvChangeTrackVolumeFinished(f.a1, 100);
  f.commands.EvChangeTrackPan(f.a2, -25);
  f.commands.EvChangeTrackPanFinished(f.a2, 0);
  LStringLongTemplate<char> text;
  f.Project().SaveToString(text, false, true);
  qmtest::TempDir folder;
  const std::string path = folder.file("tracks.qmj");
  ASSERT_TRUE(qmtest::WriteFile(path, text.GetString()));
  std::vector<std::string> verdict = qmtest::VerifyProjectFile(path);
  ASSERT_FALSE(verdict.empty());
  // Checked first, so the records below are read from a file whose checksum matches.
  ASSERT_EQ(verdict[0], "checksum ok");
  std::vector<std::string> tracks;
  for (const std::string& line : verdict) {
    // Searching backwards from position 0 can only match there, so this tests whether the line
    // starts with "track|".
    if (line.rfind("track|", 0) != 0) continue;
    std::string summary;
    for (const char* key : {"output", "solo", "locked", "volume", "pan"}) {
      // The bar and the equals sign make the whole field name match, not a part of another one.
      const std::string field = std::string("|") + key + "=";
      const size_t at = line.find(field);
      // Takes the text up to the next bar: in "|volume=35|" the bar is 10 places on and the field
      // 8 long, leaving 2 characters. For the last field find gives npos, and substr stops at the
      // end of the line. A missing field becomes "-", as expected for volume and pan on the video
      // tracks.
      summary += std::string(key) + "=" + (at == std::string::npos ? "-" : line.substr(at + field.size(),
                                                                                         line.find('|', at + 1) - at -
                                                                                             field.size())) + " ";
    }
    tracks.push_back(summary);
  }
  EXPECT_EQ(tracks, (std::vector<std::string>{
                        "output=1 solo=0 locked=0 volume=- pan=- ",
                        "output=1 solo=0 locked=1 volume=- pan=- ",
                        "output=0 solo=0 locked=0 volume=35 pan=0 ",
                        "output=1 solo=1 locked=0 volume=100 pan=-25 ",
                    }));
}

// Compares the measured peak before muting, while muted and after undo, so the output flag is
// tested by what is heard and not only by its value.
TEST(EditCommandsTracks, AMutedAudioTrackMixesToSilence) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  QMCacheManager cache(dir.path().c_str(), dir.file("cache.cmdt").c_str());
  QMEngineSourceServices services;
  services.SetCacheManager(&cache);
  // The decoded sound of a film: sox's sine at half scale, standing in the cache.
  const std::string media = dir.file("film.mov"), decoded = dir.file("decoded.wav");
  // The content is plain text, so the sound can't come from decoding this file; it comes from the
  // cache entry made below.
  ASSERT_TRUE(qmtest::WriteFile(media, "not really a film"));
  ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", decoded, "synth", "1", "sine", "441",
                             "vol", "0.5"})
                .exitCode,
            0);
  QMCacheFile entry;
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
  // The fingerprint is taken from the same path the sound clip gets below, which ties the entry to
  // that clip.
  QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
  entry.dataFilePath = decoded.c_str();
  ASSERT_TRUE(cache.AddCacheFile(entry));

  Fixture f;
  QMClipSound& sound = AddMedia<QMClipSound>(f.Project(), 1000, "film.mov");
  // Replaces the bare name given to AddMedia with the full path used for the cache entry.
  sound.SetFilePath(media.c_str());
  Place(f.Sequence(), sound, f.a1, 0, 0, 1000);
  // The peak of the sequence's mix written to a WAVE file, as sox measures it.
  auto peak = [&](const char* name) {
    const std::string out = dir.file(name);
    {
      // The file is finished when the last holder of its sink lets go: the job too.
      LPRSourceToSink job("Mix", f.Sequence().OpenSequenceSoundSource(f.Project(), services, false),
                          LWaveFile::OpenSinkPCM(out.c_str(), 48000, 2, 16), false);
      LProcessInterfaceVoid progress;
      EXPECT_EQ(Process(progress, job), kLProcessCompleted);
    }
    // With -n as output sox writes no sound, and its statistics arrive on the error stream, hence
    // stats.err.
    qmtest::ToolResult stats = qmtest::RunTool({"sox", out, "-n", "stats"});
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
    const size_t length = stats.err.find("Length s");
    // "Length s" has 8 characters, so the number is read from just after it. A missing line counts
    // as 0.0 and fails; this keeps an empty or short file from passing as silence.
    EXPECT_NEAR(length == std::string::npos ? 0.0 : std::atof(stats.err.c_str() + length + 8), 1.0, 0.001);
    EXPECT_EQ(stats.err.find("WARN"), std::string::npos) << stats.err;
    const size_t at = stats.err.find("Pk lev dB");
    return at == std::string::npos ? std::string("?") : stats.err.substr(at, stats.err.find('\n', at) - at);
  };
  const std::string heard = peak("heard.wav");
  // The unmuted mix has to be audible first, or the silence below would prove nothing about
  // muting.
  EXPECT_EQ(heard.find("-inf"), std::string::npos) << heard;
  f.commands.EvTrackMuteToggle(f.a1);
  const std::string muted = peak("muted.wav");
  // A peak of -inf dB means that every sample is zero, not merely quiet.
  EXPECT_NE(muted.find("-inf"), std::string::npos) << muted;
  f.commands.CmUndo();
  // The whole peak line is compared, so undo must bring back the same level and not just some
  // sound.
  EXPECT_EQ(peak("again.wav"), heard);
}

// d shares a group with a and b but isn't selected. Grouping a, b and c dissolves that old group,
// so d ends up in none, while the new group has exactly three members.
TEST(EditCommandsGroups, GroupingTakesClipsOutOfTheirGroupsAndUngroupingDissolves) {
  Fixture f;
  QMTrackClip& a = f.Put(f.v1, 0, 500, true);
  QMTrackClip& b = f.Put(f.v1, 1000, 500, true);
  QMTrackClip& c = f.Put(f.v2, 0, 500, true);
  QMTrackClip& d = f.Put(f.a1, 0, 500);
  f.Group({a.handle, b.handle, d.handle});
  f.commands.EvGroupSelectedTrackClips();
  // The name also shows that the ungrouping done inside the command made no step of its own on
  // top.
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Group Clips"));
  ASSERT_EQ(f.Sequence().groups.GetCount(), 1u);
  const QMGroup& group = *f.Sequence().groups.GetFirst();
  EXPECT_EQ(group.members.GetCount(), 3u);
  for (uint32_t member : {a.handle, b.handle, c.handle}) EXPECT_TRUE(group.ContainsClip(member));
  EXPECT_EQ(f.Sequence().GetGroupForTrackClip(d.handle), nullptr);
  f.commands.EvUnGroupSelectedTrackClips(true);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Ungroup Clips"));
  EXPECT_TRUE(f.Sequence().groups.IsEmpty());
  // Undo takes back the ungrouping, so the one group made before it must be there again.
  f.commands.CmUndo();
  EXPECT_EQ(f.Sequence().groups.GetCount(), 1u);
  // One selected clip: nothing.
  f.Sequence().selection.Clear();
  f.Sequence().SelectClip(a.handle);
  // A single selected clip must return before PrepareUndo, so the index may not move.
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvGroupSelectedTrackClips();
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

// Four members are used so that x and y still form a group once picture and its partner have left.
TEST(EditCommandsGroups, RemovingFromAGroupTakesThePartnerAlong) {
  Fixture f;
  QMTrackClip& picture = f.Put(f.v1, 0, 500);
  QMTrackClip& heard = f.Put(f.a1, 0, 500);
  QMTrackClip& x = f.Put(f.v1, 1000, 500);
  QMTrackClip& y = f.Put(f.v2, 1000, 500);
  picture.LinkClip(&heard);
  heard.LinkClip(&picture);
  f.Group({picture.handle, heard.handle, x.handle, y.handle});
  f.Sequence().SelectClipAndGroup(f.Project(), picture.handle);
  // The command works from the main selection, so picture is selected once more after its whole
  // group.
  f.Sequence().SelectClip(picture.handle);
  f.commands.EvRemoveFromGroup();
  ASSERT_EQ(f.Sequence().groups.GetCount(), 1u);
  const QMGroup& group = *f.Sequence().groups.GetFirst();
  EXPECT_EQ(group.members.GetCount(), 2u);
  EXPECT_FALSE(group.ContainsClip(picture.handle));
  EXPECT_FALSE(group.ContainsClip(heard.handle));
  // Leaving the group must also end the selection of both clips, the partner's included, though
  // only picture was handed to the deselecting call.
  EXPECT_FALSE(f.Sequence().IsClipSelected(picture.handle));
  EXPECT_FALSE(f.Sequence().IsClipSelected(heard.handle));
}

}  // namespace
