/*
 * Drives QMEditCommands through sound fades, fade point edits, video fade-ins and clip volume, and
 * checks what each leaves behind. The Fixture builds a small project inside a fake Host, whose
 * public fields script the answers of dialogs and whose log collects the calls coming back from
 * the commands. A test sets up clips directly, calls a command, then compares the fade points, the
 * number of undo steps, the undo name and the drained log. The last test goes further and mixes
 * real audio, measures it with sox and reads the saved project back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/effects/transition.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/video_position_text.h"
#include "llib/media/wave_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/volume_percent.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;
using Points = std::vector<std::pair<int64_t, double>>;

// Dialog answers are read from the public fields at the moment of the call, so a test must set
// them before it calls the command. The log keeps the order of the calls, and the tests compare
// that order too.
class Host : public qmtest::FakeHost {
public:
  bool IsEffectsDialogOpen() override { return effectsDialogOpen; }
  // The question is noted before the answer is decided, so a cancelled dialog still shows up in
  // asked. A fadeLength of 0 or less plays the Cancel button and leaves length untouched.
  bool AskSoundFadeLength(bool fadeIn, LSoundTime& length) override {
    asked.push_back(fadeIn ? "in" : "out");
    if (fadeLength <= 0) return false;
    length.SetTime(fadeLength);
    return true;
  }
  // What the dialog was opened with is kept even when it is cancelled. A null volumeAnswer means
  // Cancel; otherwise the pointed-to pair belongs to the test and must outlive the call.
  bool AskClipVolume(LdB<float>& volume, bool& mute) override {
    dialogOpenedWith = {volume.GetDB(), mute};
    if (!volumeAnswer) return false;
    volume = LdB<float>(volumeAnswer->first);
    mute = volumeAnswer->second;
    return true;
  }
  // The whole dialog is flattened into one string, so a single comparison covers prompt, current
  // value, limits and range text. A negative timeAnswer cancels, which leaves 0 usable as an
  // answer; the answer is not held to min and max here.
  bool AskTimeInRange(const char* prompt, const char* current, int min, int max, const char* rangeText,
                      int64_t& time) override {
    timeDialog = std::string(prompt) + " [" + current + "] " + std::to_string(min) + ".." + std::to_string(max) +
                 " " + rangeText;
    if (timeAnswer < 0) return false;
    time = timeAnswer;
    return true;
  }
  void UpdateClipPreviewFadePoints() override { log.push_back("clip preview fade points"); }
  uint32_t GetClipPreviewClip() override { return clipPreviewClip; }
  uint32_t GetSequencePreviewClip() override { return sequencePreviewClip; }
  void ReloadPreview(bool sequencePreview) override {
    log.push_back(sequencePreview ? "sequence preview reload" : "clip preview reload");
  }
  void UpdateTrackClipSourceVolume(bool sequencePreview, const QMTrackClip& clip) override {
    log.push_back(std::string(sequencePreview ? "sequence" : "clip") + " volume " + std::to_string(clip.handle));
  }
  void UpdateTrackClipSourceMute(bool sequencePreview, const QMTrackClip& clip) override {
    log.push_back(std::string(sequencePreview ? "sequence" : "clip") + " mute " + std::to_string(clip.handle));
  }
  void UpdateViewForClip(uint32_t clip) override { log.push_back("view for " + std::to_string(clip)); }
  void UpdateSequencePreview() override { log.push_back("sequence preview"); }
  // Just the clip in buttonClip has a button on show. For another clip the rectangle stays unset
  // and the result is false.
  bool GetHitVolumeButtonRect(uint32_t clip, LRectangle& r) override {
    if (clip != buttonClip) return false;
    r = LRectangle(40, 50, 60, 70);
    return true;
  }
  // Volume and mute are stored twice, as opening value and as current value, so that a later
  // change can be told from the state at opening. A null rectangle is recorded as "window",
  // otherwise the right and bottom edges are, as in "60,70".
  bool OpenVolumePopup(uint32_t clip, double volume, bool muted, const LRectangle* at) override {
    popup = QMVolumePopupValues{clip, volume, volume, muted, muted};
    popupOpen = true;
    popupAt = at ? std::to_string(at->right) + "," + std::to_string(at->bottom) : "window";
    return true;
  }
  // Closing does not clear popupOpen, so the values stay readable afterwards; a test that wants to
  // see whether a pop-up opens must reset the flag itself.
  const QMVolumePopupValues* GetVolumePopup() override { return popupOpen ? &popup : nullptr; }
  // Hands over the log and leaves it empty, so the next comparison sees just the calls made since
  // this one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  bool effectsDialogOpen = false;
  int fadeLength = 1000;
  std::vector<std::string> asked;
  std::pair<float, bool> dialogOpenedWith{0, false};
  const std::pair<float, bool>* volumeAnswer = nullptr;
  std::string timeDialog;
  int64_t timeAnswer = -1;
  uint32_t clipPreviewClip = 0, sequencePreviewClip = 0, buttonClip = 0;
  QMVolumePopupValues popup;
  bool popupOpen = false;
  std::string popupAt;
  std::vector<std::string> log;
};

// The pop-up of the clip volume button as the window's would be: it holds the values of
// its opening and sends what the user does at once.
class FakeVolumePopup {
public:
  FakeVolumePopup(Host& host, QMEditCommands& commands) : host_(host), commands_(commands) {}
  // The pop-up keeps the exact fraction while the message carries it cut down to whole hundredths:
  // 0.257 gives int(25.7) = 25 and is sent as 0.25. The stored value is set first, so it is
  // already current while the command runs.
  void Slide(double fraction) {
    host_.popup.volume = fraction;
    commands_.EvTrackClipVolumeChanged(host_.popup.clip, int(fraction * 100) / 100.0);  // message 2000
  }
  void Mute(bool muted) {
    host_.popup.muted = muted;
    commands_.EvTrackClipMuted(host_.popup.clip, muted);  // message 2001
  }
  // Passes no values and leaves the host's pop-up as it is, so the same opening values still apply
  // if the pop-up is used and closed again.
  void Close() { commands_.EvVolumeSliderPopupWindowClosed(); }  // command 2562

private:
  Host& host_;
  QMEditCommands& commands_;
};

// Flattens the list into pairs of time in milliseconds and level, which gtest can compare and
// print. Levels are compared exactly, so the tests use values such as 0.5 and 0.25 that a double
// holds without rounding, or the very literal that was put in.
Points GetPoints(const QMClip& clip) {
  Points points;
  for (const LSoundClipFadePoint& point : clip.GetFadeList()) points.emplace_back(point.position.GetTime(), point.level);
  return points;
}

// Writes to the clip directly and not through a command, so the points become the starting state
// without an edit of their own to count or undo.
void SetPoints(QMClip& clip, const Points& points) {
  clip.GetFadeList().Clear();
  for (auto [time, level] : points) clip.GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(time), level, 1));
}

// The order of the members matters: commands is built on host, and the media references point into
// host.project, so host must come first. The constructor body runs after all of them and can
// therefore use song and film.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // The tracks the sequence starts with are dropped, so v1 and a1 are the ones the tests work
    // on.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    // An in point away from 0 makes a fade that starts at the clip's in point differ from one that
    // starts at the beginning of the file.
    song.SetIn(2000);
    film.LinkClip(&filmSound);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Both lookups dereference their result, so the handle must belong to an existing clip. The
  // made-up handle 424242 is therefore passed to commands and not to these.
  QMClip& Clip(uint32_t handle) { return *host.project.GetClip(handle); }
  QMTrackClip& Track(uint32_t handle) { return *Sequence().GetTrackClip(handle); }
  // A film on the video track with its sound linked on the audio track.
  std::pair<uint32_t, uint32_t> PlaceFilm(int at) {
    // The two are linked in both directions, so a command given the picture can find the sound and
    // the other way round. The media pair in the constructor is linked from film to filmSound.
    QMTrackClip& picture = Place(Sequence(), film, v1, at);
    QMTrackClip& sound = Place(Sequence(), filmSound, a1, at);
    picture.LinkClip(&sound);
    sound.LinkClip(&picture);
    return {picture.handle, sound.handle};
  }
  // Tests compare this with an earlier reading and not with a fixed number, so steps made during
  // the setup do not matter.
  uint32_t Steps() { return Project().GetUndoRedoCount(); }

  Host host;
  QMEditCommands commands{host};
  QMClipSound& song = AddMedia<QMClipSound>(host.project, 10000, "song.wav");  // in 2 s, out 10 s
  QMClipVideo& film = AddMedia<QMClipVideo>(host.project, 4000, "film.mov");
  QMClipSound& filmSound = AddMedia<QMClipSound>(host.project, 4000, "film.mov");
  QMClipVideo& silent = AddMedia<QMClipVideo>(host.project, 4000, "silent.mov");
  uint32_t v1 = 0, a1 = 0;
};

TEST(EditCommandsFades, FadesAreOneStepEachWhoseUndoGivesThePointsBack) {
  // Times are in milliseconds. Level -1.0 is the silent end of a fade, 0.0 leaves the sound as it
  // is, and values between and above are points that were there before.
  struct Case {
    const char* name;
    bool fadeIn;
    int length;
    Points before, after;
  };
  // The song runs from 2000 to 10000. A fade in of 60000 is cut to 10000 and takes the level found
  // there, 0.5 from the point at 5000. A fade out of 60000 reaches back to 0, past the in point.
  // In the last case 4000 lies halfway between 0.0 at 3000 and 1.0 at 5000, which gives 0.5;
  // reading it after the point at 3000 was removed would lose that slope.
  const std::vector<Case> cases = {
      {"in on no points", true, 1500, {}, {{2000, -1.0}, {3500, 0.0}}},
      {"in past the out point ends at the full length", true, 60000, {{5000, 0.5}}, {{2000, -1.0}, {10000, 0.5}}},
      {"out longer than the out point", false, 60000, {{500, 0.5}, {9000, 0.0}}, {{0, 0.0}, {10000, -1.0}}},
      {"a second fade in of the same length",
       true,
       1000,
       {{1000, -0.5}, {2000, -1.0}, {3000, 0.0}, {6000, 0.25}},
       {{2000, -1.0}, {3000, 0.0}, {6000, 0.25}}},
      {"the level at the inner end is taken first",
       true,
       2000,
       {{3000, 0.0}, {5000, 1.0}},
       {{2000, -1.0}, {4000, 0.5}, {5000, 1.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new project for each case keeps the steps, the log and the autosaves of one case out of
    // the next.
    Fixture f;
    SetPoints(f.song, c.before);
    const uint32_t steps = f.Steps();
    if (c.fadeIn)
      f.commands.EvFadeIn(f.song.handle, c.length, true);
    else
      f.commands.EvFadeOut(f.song.handle, c.length, true);
    EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), c.after);
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.Project().GetUndoName(), std::string(c.fadeIn ? "Fade In" : "Fade Out"));
    // The song is not on the timeline, so neither a view nor the sequence preview is told.
    EXPECT_EQ(f.host.Take(), std::vector<std::string>{"clip preview fade points"});
    // The autosave after the edit holds the new points.
    EXPECT_NE(f.host.autosaved.back(), f.host.autosaved.front());
    // The undo must also restore points the fade dropped, such as the one at 1000 in front of the
    // in point.
    f.commands.CmUndo();
    EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), c.before);
  }
}

TEST(EditCommandsFades, AFadeCommandFindsTheSoundAsksTheLengthAndFollowsTheDialog) {
  Fixture f;
  // A video acts on its linked sound; without one nothing is asked.
  f.commands.EvClipFadeIn(f.film.handle);
  EXPECT_EQ(GetPoints(f.Clip(f.filmSound.handle)), (Points{{0, -1.0}, {1000, 0.0}}));
  const uint32_t steps = f.Steps();
  // Emptied so that the check below speaks for the next two commands alone.
  f.host.asked.clear();
  f.commands.EvClipFadeOut(f.silent.handle);
  f.commands.EvClipFadeIn(424242);
  EXPECT_TRUE(f.host.asked.empty());
  EXPECT_EQ(f.Steps(), steps);
  // Cancelled: nothing.
  f.host.fadeLength = 0;
  f.commands.EvClipFadeOut(f.song.handle);
  // The sound was found and the question put, which tells this case from the clips above where the
  // dialog never came up.
  EXPECT_EQ(f.host.asked, std::vector<std::string>{"out"});
  EXPECT_TRUE(f.song.GetFadeList().IsEmpty());
  EXPECT_EQ(f.Steps(), steps);
  // With an effects dialog open the edit is made without a step.
  f.host.fadeLength = 500;
  f.host.effectsDialogOpen = true;
  f.commands.EvClipFadeOut(f.song.handle);
  // The fade starts at the out point less the length, 10000 - 500 = 9500, with level 0.0 because
  // the list was empty.
  EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), (Points{{9500, 0.0}, {10000, -1.0}}));
  EXPECT_EQ(f.Steps(), steps);
  // The menu's form takes the clip preview's clip.
  f.host.effectsDialogOpen = false;
  f.host.clipPreviewClip = f.song.handle;
  f.commands.EvClipFadeIn();
  // The fade in covers 2000 to 2500 and leaves the earlier fade out alone, since its points lie
  // outside that stretch.
  EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), (Points{{2000, -1.0}, {2500, 0.0}, {9500, 0.0}, {10000, -1.0}}));
  EXPECT_EQ(f.Steps(), steps + 1);
}

TEST(EditCommandsFades, OnATimelineClipTheSequenceViewsAndPreviewFollow) {
  Fixture f;
  auto [picture, sound] = f.PlaceFilm(0);
  f.host.Take();
  f.commands.EvClipFadeIn(picture);
  EXPECT_EQ(GetPoints(f.Track(sound)), (Points{{0, -1.0}, {1000, 0.0}}));
  // The points belong to the sound on the timeline alone; neither its picture nor the media clip
  // it was placed from gets them.
  EXPECT_TRUE(f.Track(picture).GetFadeList().IsEmpty());
  EXPECT_TRUE(f.filmSound.GetFadeList().IsEmpty());
  EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"clip preview fade points", "view for " + std::to_string(sound),
                                                      "sequence preview reload"}));
  // The effects browser's rows: fade in and out ask, no fade clears as a step of its own.
  f.commands.EvEffectsPopupWindowFadeOut(f.film.handle);
  // Given a media clip, the same command works on the linked media sound: 4000 - 1000 = 3000.
  EXPECT_EQ(GetPoints(f.Clip(f.filmSound.handle)), (Points{{3000, 0.0}, {4000, -1.0}}));
  // With this flag set a fade adds no step, as the test above shows; clearing the points adds one
  // all the same.
  f.host.effectsDialogOpen = true;
  const uint32_t steps = f.Steps();
  f.commands.EvEffectsPopupWindowNoFade(sound);
  EXPECT_TRUE(f.Track(sound).GetFadeList().IsEmpty());
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Clear Fade Points"));
}

TEST(EditCommandsFades, PointEditsFromTheWaveView) {
  Fixture f;
  // 4294967291 is 2^32 - 5, the value that -5 turns into as an unsigned 32-bit number. The delete
  // at -5 below would hit this point if the time were narrowed that way.
  SetPoints(f.song, {{3000, 0.5}, {4294967291LL, 0.25}});
  const uint32_t steps = f.Steps();
  const int autosaves = f.host.autosaves;
  // No point at the time: the step stays, nothing else happens; a negative time is no
  // large one.
  f.commands.EvDeleteFadePoint(f.song.handle, 3001, true);
  f.commands.EvDeleteFadePoint(f.song.handle, -5, true);
  EXPECT_EQ(f.Steps(), steps + 2);
  EXPECT_EQ(f.host.autosaves, autosaves + 2);  // the steps' own
  EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), (Points{{3000, 0.5}, {4294967291LL, 0.25}}));
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Delete Fade Point"));
  EXPECT_TRUE(f.host.Take().empty());
  f.commands.EvDeleteFadePoint(f.song.handle, 3000, true);
  EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), (Points{{4294967291LL, 0.25}}));
  EXPECT_EQ(f.host.Take(), std::vector<std::string>{"clip preview fade points"});

  // A drag's end replaces the list; the preview is told only when it shows the clip, and
  // nothing is autosaved after the step's own.
  LList<LSoundClipFadePoint> dragged;
  // AddBottom keeps the order of the calls, so the points are added by rising time.
  dragged.AddBottom(new LSoundClipFadePoint(LSoundTime(2500), -0.5, 1));
  dragged.AddBottom(new LSoundClipFadePoint(LSoundTime(7000), 0.1, 1));
  const int before = f.host.autosaves;
  // The list travels as its address in an integer and stays owned by the test; 0 in that place, as
  // further down, means no list.
  f.commands.EvUpdateSoundClip(f.song.handle, reinterpret_cast<intptr_t>(&dragged), true);
  EXPECT_EQ(GetPoints(f.Clip(f.song.handle)), (Points{{2500, -0.5}, {7000, 0.1}}));
  EXPECT_EQ(f.host.autosaves, before + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Edit Sound Clip"));
  EXPECT_TRUE(f.host.Take().empty());
  f.host.clipPreviewClip = f.song.handle;
  f.host.effectsDialogOpen = true;
  const uint32_t stepsNow = f.Steps();
  // The same edit with the step switched off and an effects dialog open: no step and so no
  // autosave, but the preview now shows this clip and is told.
  f.commands.EvUpdateSoundClip(f.song.handle, reinterpret_cast<intptr_t>(&dragged), false);
  EXPECT_EQ(f.host.autosaves, before + 1);
  EXPECT_EQ(f.Steps(), stepsNow);
  EXPECT_EQ(f.host.Take(), std::vector<std::string>{"clip preview fade points"});
  // Clips that carry no sound points, and a list of none, are left alone.
  f.commands.EvUpdateSoundClip(f.film.handle, reinterpret_cast<intptr_t>(&dragged), true);
  f.commands.EvUpdateSoundClip(f.song.handle, 0, true);
  f.commands.EvClearFadePoints(f.film.handle, true);
  EXPECT_EQ(f.Steps(), stepsNow);
  EXPECT_TRUE(f.film.GetFadeList().IsEmpty());
}

TEST(EditCommandsFades, TheVideoFadeInOfATimelineClip) {
  Fixture f;
  // The two films meet at 4000, so a transition can run from the first into the second.
  auto [first, sound] = f.PlaceFilm(0);
  auto [second, secondSound] = f.PlaceFilm(4000);
  (void)sound;
  (void)secondSound;
  // Set beforehand so that the dialog has a current value other than 0 to show.
  f.Track(first).fadeInDuration = 250;
  // The dialog's limits: the clip's length less the first half of its transition.
  LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
  // The limit follows from durationa, the part of the transition that lies in the first clip: 4000
  // - 1500 = 2500.
  transition->hclipb = second;
  transition->durationa = 1500;
  f.Sequence().GetTrack(f.v1)->SetTransition(first, transition);
  f.host.timeAnswer = 1200;
  const uint32_t steps = f.Steps();
  f.host.Take();
  f.commands.EvTrackClipFadeIn(first);
  // Two buffers are needed because both texts are used in one expression; with a shared one the
  // second text could overwrite the first.
  char current[260], longest[260];
  EXPECT_EQ(f.host.timeDialog, std::string("Fade In Duration [") + LVideoPositionToText(250, current, true) +
                                   "] 0..2500 Maximum fade in duration for this clip is " +
                                   LVideoPositionToText(2500, longest, true));
  EXPECT_EQ(f.Track(first).fadeInDuration, 1200);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Fade In Clip"));
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.host.Take(), std::vector<std::string>{"sequence preview reload"});
  // Cancelled: no step.
  f.host.timeAnswer = -1;
  f.commands.EvTrackClipFadeIn(first);
  EXPECT_EQ(f.Steps(), steps + 1);
  // A transition over the whole clip leaves no room: no dialog.
  f.Sequence().GetTransition(f.Track(first).transition)->durationa = 4000;
  // The fake keeps the text of the last dialog, so it is emptied first; an empty string afterwards
  // proves that none opened. The second call passes a media clip, which is not on the timeline.
  f.host.timeDialog.clear();
  f.commands.EvTrackClipFadeIn(first);
  f.commands.EvTrackClipFadeIn(f.film.handle);
  EXPECT_EQ(f.host.timeDialog, "");

  // The fade-in handle dragged on the timeline, on a clip that follows a gap (one that a
  // transition leads into has none).
  const uint32_t alone = Place(f.Sequence(), f.silent, f.v1, 12000).handle;
  // The second film starts at 4000 with the transition leading into it, so its fade stays 0. The
  // other clip starts at 12000, well after the second film ends at 8000.
  f.commands.EvTrackClipFadeInDurationChanged(second, 700);
  EXPECT_EQ(f.Track(second).fadeInDuration, 0);
  f.commands.EvTrackClipFadeInDurationChanged(alone, 700);
  EXPECT_EQ(f.Track(alone).fadeInDuration, 700);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Fade In Duration"));
  for (int duration : {0, -5}) {
    // Put back to 700 each time, so that the 0 seen afterwards comes from the command and not from
    // the round before.
    f.Track(alone).fadeInDuration = 700;
    f.commands.EvTrackClipFadeInDurationChanged(alone, duration);
    EXPECT_EQ(f.Track(alone).fadeInDuration, 0);
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Remove Fade In"));
  }
  EXPECT_EQ(f.host.Take().back(), "sequence preview");
  // A clip that is gone: the step alone.
  const uint32_t before = f.Steps();
  f.commands.EvTrackClipFadeInDurationChanged(424242, 100);
  EXPECT_EQ(f.Steps(), before + 1);
}

TEST(EditCommandsFades, TheVolumePopupChangesLiveAndCommitsOneStep) {
  Fixture f;
  auto [picture, sound] = f.PlaceFilm(0);
  // Set directly on both channels, without a step; this is the state the undo further down must
  // return to.
  f.Track(sound).GetEffectChain().SetVolume(LdB<float>(-6.0f), LdB<float>(-6.0f));
  // The button is that of the picture, although the pop-up it opens works on the sound.
  f.host.buttonClip = picture;
  // The picture's button opens the pop-up of its sound, at the button.
  f.commands.EvClipVolume(picture, true);
  ASSERT_TRUE(f.host.popupOpen);
  EXPECT_EQ(f.host.popup.clip, sound);
  // The pop-up works in fractions of the slider and not in dB, hence the conversion.
  EXPECT_NEAR(f.host.popup.openingVolume, QMGetVolumePercentFromDB(LdB<float>(-6.0f)), 1e-9);
  EXPECT_EQ(f.host.popupAt, "60,70");
  FakeVolumePopup popup(f.host, f.commands);
  const uint32_t steps = f.Steps();
  f.host.Take();
  popup.Slide(0.25);
  popup.Mute(true);
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolumeLeft().GetDB(), QMGetDBFromVolumePercent(0.25).GetDB(), 1e-4);
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolumeRight().GetDB(), QMGetDBFromVolumePercent(0.25).GetDB(), 1e-4);
  EXPECT_TRUE(f.Track(sound).GetEffectChain().IsMute());
  // Live changes reach the clip and the previews at once but leave the undo list alone until the
  // pop-up closes.
  EXPECT_EQ(f.Steps(), steps);
  const std::string s = std::to_string(sound);
  // For volume and mute alike, the sequence preview is told before the clip preview.
  EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"sequence volume " + s, "clip volume " + s, "sequence mute " + s,
                                                      "clip mute " + s}));
  popup.Close();
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Volume"));
  EXPECT_TRUE(f.Track(sound).GetEffectChain().IsMute());
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolume().GetDB(), QMGetDBFromVolumePercent(0.25).GetDB(), 1e-4);
  // The clip already had its new volume when the step was made, so the step must hold the opening
  // values. The undo goes back to -6 dB unmuted in one go, not to a state between the slide and
  // the mute.
  f.commands.CmUndo();
  EXPECT_FALSE(f.Track(sound).GetEffectChain().IsMute());
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolume().GetDB(), -6.0, 1e-3);

  // Opened and closed untouched (or put back as it was): no step. Without a button on
  // show it opens under the window.
  f.host.buttonClip = 0;
  f.commands.EvClipVolume(sound, true);
  EXPECT_EQ(f.host.popupAt, "window");
  const uint32_t untouched = f.Steps();
  popup.Close();
  // Muting and unmuting ends where the pop-up opened. What counts is the difference between
  // opening and closing values, not whether anything was touched.
  popup.Mute(true);
  popup.Mute(false);
  popup.Close();
  EXPECT_EQ(f.Steps(), untouched);
  // A clip of pictures alone has no volume to show.
  f.host.popupOpen = false;
  f.commands.EvClipVolume(Place(f.Sequence(), f.silent, f.v1, 9000).handle, true);
  EXPECT_FALSE(f.host.popupOpen);
}

TEST(EditCommandsFades, TheVolumeDialogAndTheMuteToggle) {
  Fixture f;
  auto [picture, sound] = f.PlaceFilm(0);
  // The host keeps just a pointer to this pair, so it is a named local that lives as long as the
  // test.
  const std::pair<float, bool> answer{-6.0f, true};
  f.host.volumeAnswer = &answer;
  f.host.sequencePreviewClip = sound;
  // The dialog form on a timeline video changes its linked sound.
  f.commands.EvClipVolume(picture, false);
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolumeLeft().GetDB(), -6.0, 1e-4);
  EXPECT_NEAR(f.Track(sound).GetEffectChain().GetVolumeRight().GetDB(), -6.0, 1e-4);
  EXPECT_TRUE(f.Track(sound).GetEffectChain().IsMute());
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Volume"));
  EXPECT_EQ(f.host.Take().back(), "sequence preview reload");
  // Message 1029 from the bins on a sound clip, cancelled: nothing.
  f.host.volumeAnswer = nullptr;
  const uint32_t steps = f.Steps();
  // The song gets as far as the dialog, which is cancelled. The unknown handle and the film
  // without sound have no volume to change.
  f.commands.EvClipVolume(f.song.handle);
  f.commands.EvClipVolume(424242);
  f.commands.EvEffectsPopupWindowVolume(f.silent.handle);
  EXPECT_EQ(f.Steps(), steps);
  EXPECT_FLOAT_EQ(f.host.dialogOpenedWith.first, 0.0f);

  // The mute toggle of the timeline's main selection: a video gives way to its sound.
  f.Sequence().SelectClip(picture);
  f.host.Take();
  f.commands.EvSelectedTrackClipMuteUnmute();
  // The dialog above left the sound muted, so the first toggle unmutes and the second mutes again;
  // the undo name tells which way it went.
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Unmute Clip"));
  EXPECT_FALSE(f.Track(sound).GetEffectChain().IsMute());
  const std::string s = std::to_string(sound);
  EXPECT_EQ(f.host.Take(), (std::vector<std::string>{"clip mute " + s, "sequence mute " + s}));
  f.commands.EvSelectedTrackClipMuteUnmute();
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Mute Clip"));
  EXPECT_TRUE(f.Track(sound).GetEffectChain().IsMute());
}

// A field of a verifier line ("...|key=value|..."); "" when missing.
std::string Field(const std::string& line, const std::string& key) {
  // The bar in front and the equals sign behind make the key match as a whole, so "pos1" is not
  // found inside "pos10".
  const std::string mark = "|" + key + "=";
  const size_t at = line.find(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  // For the last field no further bar exists and find gives npos; the count is then so large that
  // substr stops at the end of the line.
  return line.substr(from, line.find('|', from) - from);
}

// One sox figure ("RMS lev dB", "Pk lev dB") of the stretch of the file; -200 for -inf.
double SoxLevel(const std::string& path, const char* start, const char* length, const char* figure) {
  // The stats effect prints its table to stderr, while -n discards the audio itself.
  qmtest::ToolResult stats = qmtest::RunTool({"sox", path, "-n", "trim", start, length, "stats"});
  EXPECT_EQ(stats.exitCode, 0) << stats.err;
  const size_t at = stats.err.find(figure);
  // 999 is no level a mix could have, so a missing figure stands out from a measured one.
  if (at == std::string::npos) return 999;
  // Twelve characters take in the first column, which for stereo is the overall figure; atof skips
  // the blanks in front and stops at the next one.
  const std::string value = stats.err.substr(at + std::string(figure).size(), 12);
  return value.find("-inf") != std::string::npos ? -200 : std::atof(value.c_str());
}

TEST(EditCommandsFades, TheSequenceMixFollowsTheFadeTheVolumeAndTheMute) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  // Declared after the directory and before the services that point to it, so the cache is
  // destroyed while its folder still exists.
  QMCacheManager cache(dir.path().c_str(), dir.file("cache.cmdt").c_str());
  QMEngineSourceServices services;
  services.SetCacheManager(&cache);
  // The decoded sound of the clip's file stands in the cache.
  const std::string media = dir.file("t.wav"), decoded = dir.file("decoded.wav");
  ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", media, "synth", "4", "sine", "440"}).exitCode, 0);
  ASSERT_EQ(qmtest::RunTool({"sox", media, "-b", "16", decoded}).exitCode, 0);
  QMCacheFile entry;
  // The entry is keyed by the media file but its data is the decoded copy. The tone clip below is
  // given the same media path, which ties it to this entry.
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
  QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
  entry.dataFilePath = decoded.c_str();
  ASSERT_TRUE(cache.AddCacheFile(entry));

  Fixture f;
  QMClipSound& tone = AddMedia<QMClipSound>(f.Project(), 4000, "t.wav");
  tone.SetFilePath(media.c_str());
  const uint32_t placed = Place(f.Sequence(), tone, f.a1, 0, 0, 4000).handle;
  int mixes = 0;
  auto mix = [&] {
    // A new name for each mix keeps the earlier files for comparison.
    const std::string out = dir.file("out" + std::to_string(++mixes) + ".wav");
    {
      // The inner block destroys the job and its sink before the path is returned, so sox reads
      // the file after the writer is gone.
      LPRSourceToSink job("Mix", f.Sequence().OpenSequenceSoundSource(f.Project(), services, false),
                          LWaveFile::OpenSinkPCM(out.c_str(), 48000, 2, 16), false);
      LProcessInterfaceVoid progress;
      // An EXPECT and not an ASSERT, because the latter returns without a value and this lambda
      // returns a string.
      EXPECT_EQ(Process(progress, job), kLProcessCompleted);
    }
    return out;
  };
  const std::string plain = mix();
  // Three stretches are measured: the first 10 ms and the last 100 ms of the coming one-second
  // fade, and a second well behind it that the fade must not touch.
  const double plainStart = SoxLevel(plain, "0", "0.01", "RMS lev dB");
  const double plainLate = SoxLevel(plain, "0.9", "0.1", "RMS lev dB");
  const double plainTail = SoxLevel(plain, "2", "1", "RMS lev dB");
  // A full-scale sine has an RMS of 1/√2 of its peak, about -3.01 dB.
  EXPECT_NEAR(plainStart, -3.0, 0.5);

  f.commands.EvFadeIn(placed, 1000, true);
  const std::string faded = mix();
  const double fadedStart = SoxLevel(faded, "0", "0.01", "RMS lev dB");
  const double fadedLate = SoxLevel(faded, "0.9", "0.1", "RMS lev dB");
  // From silence the fade rises in dB from -100 dB, as sox's logarithmic fade does: its
  // first 10 ms lie more than 60 dB under the tone, its last 100 ms (-10 dB to 0 dB)
  // 4.08 dB under it in power.
  EXPECT_LT(fadedStart, plainStart - 60.0);
  // The smallest step of a 16-bit sample is about -90.3 dB, so the first millisecond may hold no
  // more than that.
  EXPECT_LT(SoxLevel(faded, "0", "0.001", "Pk lev dB"), -90.0);
  // A ramp in dB from -10 to 0 has the mean power (1 - 0.1) / ln 10 = 0.391, which is -4.08 dB.
  EXPECT_NEAR(fadedLate, plainLate - 4.08, 0.3);
  EXPECT_NEAR(SoxLevel(faded, "2", "1", "RMS lev dB"), plainTail, 0.05);

  // The saved project holds the same points, as an independent reader finds them.
  LStringLongTemplate<char> text;
  f.Project().SaveToString(text, false, true);
  const std::string path = dir.file("faded.qmj");
  ASSERT_TRUE(qmtest::WriteFile(path, text.GetString()));
  std::vector<std::string> verdict = qmtest::VerifyProjectFile(path);
  // Stops the test here if nothing came back, since the next line reads the first entry.
  ASSERT_FALSE(verdict.empty());
  EXPECT_EQ(verdict[0], "checksum ok");
  Points saved;
  for (const std::string& line : verdict) {
    // Points of every effect chain land in one list, so the comparison relies on the placed tone
    // being the one clip with a fade. A line without the field gives an empty string, which atoi
    // reads as 0.
    if (line.rfind("effectchain|", 0) != 0 || Field(line, "fadepoints") == "0") continue;
    for (int i = 0; i < std::atoi(Field(line, "fadepoints").c_str()); ++i)
      saved.emplace_back(std::atoll(Field(line, "pos" + std::to_string(i)).c_str()),
                         std::atof(Field(line, "volume" + std::to_string(i)).c_str()));
  }
  EXPECT_EQ(saved, GetPoints(f.Track(placed)));
  // The literal values are checked as well, since two empty lists would pass the comparison above.
  EXPECT_EQ(saved, (Points{{0, -1.0}, {1000, 0.0}}));

  f.commands.ChangeClipVolume(placed, LdB<float>(-6.0f), false);
  // Measured behind the fade, where the volume change is the one difference from the plain mix.
  EXPECT_NEAR(SoxLevel(mix(), "2", "1", "RMS lev dB"), plainTail - 6.0, 0.2);
  // The volume goes back to 0 dB along with the mute, so the silence can come from the mute alone.
  // The exact -200 means that not one sample in the four seconds differs from zero.
  f.commands.ChangeClipVolume(placed, LdB<float>(0.0f), true);
  EXPECT_EQ(SoxLevel(mix(), "0", "4", "Pk lev dB"), -200);
  std::printf("mix RMS dB: plain start %.2f, 0.9-1.0 s %.2f, 2-3 s %.2f; faded start %.2f, 0.9-1.0 s %.2f\n",
              plainStart, plainLate, plainTail, fadedStart, fadedLate);
}

}  // namespace
