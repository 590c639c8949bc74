// Render states: what enters the identity of a clip, track and sequence, and that equal
// renders find the same cache entries.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "llib/effects/animation.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Keys;
using qmtest::Place;
using qmtest::PythonQueryFields;

// The default range of -1 asks for the whole clip. Only enabled effects are asked for, so a test
// that wants the disabled ones too has to call GetState itself.
QMClipState StateOf(const QMClip& clip, const QMProject& project, int start = -1, int end = -1,
                    const QMTrackClip* placement = nullptr) {
  QMClipState state;
  clip.GetState(state, project, start, end, true, placement);
  return state;
}

std::string Text(const QMClipState& state) { return state.text.GetString(); }

// Gives the clip an animated chain, which is what brings the range into its text.
void AddKeyframedOpacity(QMClip& clip) {
  LPtr<LEffectItem> opacity = LEffectCreate(28);
  auto* keyed = dynamic_cast<LAnimation<double>*>(opacity.Get());
  ASSERT_NE(keyed, nullptr);
  // The key is set through a plain pointer into the effect, before the chain takes the effect over
  // in the next step.
  keyed->AddKey(0.5, 40);
  clip.GetEffectChain().AddEffectItem(std::move(opacity));
}

// Sets access and modification time alike, in whole seconds. It returns void because ASSERT_EQ can
// only be used in such a function.
void SetModifiedTime(const std::string& path, long seconds) {
  utimbuf times{seconds, seconds};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The subtitle covers at up to, but not including, at + length: Subtitle(20000, 2000) is shown
// from 20000 to 21999.
QMSubtitleClip* Subtitle(int at, int length) {
  auto* subtitle = new QMSubtitleClip;
  subtitle->startOffset = at;
  subtitle->SetDuration(length);
  return subtitle;
}

// Members are initialised in the order they are declared, before the constructor body runs: file
// needs dir, sequence refers into project, and the tracks are found through sequence.
class RenderStates : public testing::Test {
protected:
  RenderStates() {
    qmtest::WriteFile(file, std::string(1000, 'v'));
    // A fixed size and time make the fingerprint predictable, whenever the test runs.
    SetModifiedTime(file, 1700000000);
  }
  qmtest::TempDir dir;
  std::string file = dir.file("beach.mov");
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  uint32_t videoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t audioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
};

TEST(ClipStateValue, EqualityAndItsTextForm) {
  QMClipState state, cleared;
  cleared.text = "x";
  cleared.in = 4;
  cleared.Clear();
  EXPECT_EQ(state, cleared);
  // The text is the same in both, so only the speed can make them differ.
  QMClipState faster = state;
  faster.speedChange = 2.0;
  EXPECT_NE(faster, state);
  QMClipState ranged;
  ranged.text = "x";
  ranged.in = 10;
  ranged.out = 20;
  ranged.SerialiseSelf();
  EXPECT_EQ(Text(ranged), "x&in=10&out=20&speedChange=1.000000");
}

TEST_F(RenderStates, AVideoStateListsItsFileAndPictureSettingsInOrder) {
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 60000);
  video.SetFilePath(file.c_str());
  video.rotation = 90;
  std::vector<std::string> fields = PythonQueryFields(Text(StateOf(video, project)));
  // The order is part of the text and so of every key built from it: the base fields come first,
  // then the file's fingerprint, then the picture settings.
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"type", "duration", "effect", "filename", "filesize",
                                                    "filemodifiedtime", "stereoformat", "stereostretch",
                                                    "bFlippedVert", "bFlippedHorz", "rotation", "arStretchNum",
                                                    "arStretchDen", "arCropNum", "arCropDen"}));
  EXPECT_EQ(fields[0], "type=3");
  EXPECT_EQ(fields[1], "duration=60000");
  EXPECT_EQ(fields[3], "filename=beach.mov");
  EXPECT_EQ(fields[4], "filesize=1000");
  EXPECT_EQ(fields[5], "filemodifiedtime=1700000000");
  EXPECT_EQ(fields[10], "rotation=90");
}

TEST_F(RenderStates, TheRangeEntersOnlyWhenAnEffectIsKeyframed) {
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 60000);
  video.SetFilePath(file.c_str());
  QMClipState whole = StateOf(video, project);
  EXPECT_EQ(whole.in, 0);
  EXPECT_EQ(whole.out, 60000);
  // The texts are compared, not the states, because in and out still hold the range that was asked
  // for.
  EXPECT_EQ(Text(StateOf(video, project, 1000, 2000)), Text(whole));
  AddKeyframedOpacity(video);
  std::string animated = Text(StateOf(video, project, 1000, 2000));
  EXPECT_NE(animated.find("&in=1000&out=2000"), std::string::npos);
  EXPECT_NE(animated, Text(StateOf(video, project, 1000, 3000)));
  // Through a placement, the placement's chain counts, not the clip's own.
  QMTrackClip& placed = Place(sequence, video, videoTrack, 0);
  // Clears whatever effects the placement has, while the clip keeps its keyframed opacity. The
  // text matching the first one again shows that the clip's chain was not read.
  placed.GetEffectChain().effects.Clear();
  EXPECT_EQ(Text(StateOf(video, project, 1000, 2000, &placed)), Text(whole));
  placed.GetEffectChain().speed = 2;
  // The speed set on the placement alone reaches the state, though the range is left at -1.
  EXPECT_EQ(StateOf(video, project, -1, -1, &placed).speedChange, 2.0);
}

TEST_F(RenderStates, ASoundStateIsTheIdentityOfItsDecodedFileAlone) {
  QMClipSound& sound = AddMedia<QMClipSound>(project, 60000);
  sound.SetFilePath(file.c_str());
  QMClipState before = StateOf(sound, project);
  // A leading "&filename=" proves that no type, duration or effect was written before it.
  EXPECT_TRUE(Text(before).rfind("&filename=", 0) == 0) << Text(before);

  sound.GetEffectChain().AddEffectItem(LEffectCreate(1));  // a video effect
  AddKeyframedOpacity(sound);
  sound.GetEffectChain().AddEffectItem(LEffectCreate(1001));
  sound.GetEffectChain().SetVolume(LdB<float>(-6), LdB<float>(3));
  sound.GetEffectChain().speed = -1.5;
  sound.SetIn(5000);
  sound.SetOut(7000);
  // Effects, volume, speed, region and the range asked for have all changed, yet the whole state
  // compares equal, in and out included.
  EXPECT_EQ(StateOf(sound, project, 100, 900), before);

  qmtest::WriteFile(file, std::string(1001, 'v'));
  // Writing the file also moves its time, so the old time is put back: the size, 1001 instead of
  // 1000, is then the only difference.
  SetModifiedTime(file, 1700000000);
  QMClipState bigger = StateOf(sound, project);
  EXPECT_NE(bigger, before);
  SetModifiedTime(file, 1700000001);
  // Now the size is held and the time moves by one second, which must be enough by itself.
  EXPECT_NE(StateOf(sound, project), bigger);
}

TEST_F(RenderStates, EqualStatesShareCacheEntries) {
  QMClipVideo& one = AddMedia<QMClipVideo>(project, 60000, "one");
  QMClipVideo& two = AddMedia<QMClipVideo>(project, 60000, "two");  // names play no part
  QMClipVideo& flipped = AddMedia<QMClipVideo>(project, 60000);
  for (QMClipVideo* clip : {&one, &two, &flipped}) clip->SetFilePath(file.c_str());
  flipped.flippedHorizontally = true;
  // Stands in for a cache keyed by the serialised state: one and two fall on the same key and
  // flipped gets its own, which makes two entries.
  std::map<std::string, int> cache;
  for (QMClipVideo* clip : {&one, &two, &flipped}) {
    QMClipState state = StateOf(*clip, project);
    state.SerialiseSelf();
    ++cache[Text(state)];
  }
  EXPECT_EQ(cache.size(), 2u);

  QMHandleList same;
  // The search takes the bare text, without the in, out and speed that SerialiseSelf adds.
  project.GetProjectClipsWithStateString(same, Text(StateOf(one, project)).c_str());
  EXPECT_EQ(same.GetCount(), 2u);
  EXPECT_TRUE(same.DoesExist(two.handle));

  // Track clips of both on the video track, and one on the audio track that is not asked.
  QMTrackClip& a = Place(sequence, one, videoTrack, 0, 0, 5000);
  QMTrackClip& b = Place(sequence, two, videoTrack, 5000, 0, 5000);
  Place(sequence, two, audioTrack, 0, 0, 5000);
  QMHandleList placed;
  project.GetVideoTrackClipsWithStateString(placed, Text(StateOf(a, project, 0, 5000)).c_str());
  EXPECT_EQ(placed.GetCount(), 2u);
  EXPECT_TRUE(placed.DoesExist(b.handle));

  // Transitions between clips of equal states, on two tracks, have equal states.
  uint32_t secondTrack = sequence.AddTrack(kQMTrackVideo);
  // The second track holds the same pair in the opposite order. Since both clips have equal
  // states, the order must not matter to the transitions.
  QMTrackClip& c = Place(sequence, two, secondTrack, 0, 0, 5000);
  Place(sequence, one, secondTrack, 5000, 0, 5000);
  for (QMTrackClip* first : {&a, &c}) {
    LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
    sequence.GetTrack(sequence.GetTrackForClip(first->handle))->SetTransition(first->handle, fade);
  }
  QMClipState transitionState;
  project.GetTransitionState(*project.GetTransition(a.transition), transitionState);
  EXPECT_NE(Text(transitionState), "");
  QMHandleList transitions;
  project.GetTransitionsWithState(transitions, transitionState);
  EXPECT_EQ(transitions.GetCount(), 2u);
  // Changing the duration of the second fade alone leaves the first as the only match.
  project.GetTransition(c.transition)->durationa = 400;
  transitions.Clear();
  project.GetTransitionsWithState(transitions, transitionState);
  EXPECT_EQ(transitions.GetCount(), 1u);
}

TEST_F(RenderStates, GeneratedClips) {
  QMClipBlank& blank = AddMedia<QMClipBlank>(project, 5000);
  blank.colour = LGuiColorRef(255, 128, 0);
  LList<QMClipBlankGradientStopColor> stops;
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(1, 2, 3), 0.25f));
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(4, 5, 6), 1.0f));
  blank.SetGradientColors(stops);
  blank.gradient = true;
  std::string text = Text(StateOf(blank, project));
  // The two stops are packed with red highest: 4*65536 + 5*256 + 6 = 263430. The key g appears
  // twice, first as the green 128 and then as the gradient flag 1.
  EXPECT_NE(text.find("&r=255&g=128&b=0&g=1&ns=2&sc0=66051&sp0=25&sc1=263430&sp1=100&gsx=0&gsy=0&gex=0&gey=100"),
            std::string::npos)
      << text;

  QMClipText& title = AddMedia<QMClipText>(project, 5000);
  title.SetText("Hello & welcome");
  std::string still = Text(StateOf(title, project));
  EXPECT_NE(still.find("&scrollingmode=0&fonts=1&font0=Arial&colors=1"), std::string::npos) << still;
  const std::string end = "&text=Hello%20%26%20welcome";
  // The title's text comes last, with its space and ampersand encoded as %20 and %26, so that the
  // ampersand cannot begin a new field.
  EXPECT_EQ(still.substr(still.size() - end.size()), end);
  // A scrolling title depends on how long it runs: its region, or its placement's.
  title.settings.scrollingMode = 1;
  QMTrackClip& placed = Place(sequence, title, videoTrack, 0, 0, 3000);
  EXPECT_NE(Text(StateOf(title, project)).find("&in=0&out=5000"), std::string::npos);
  // The placement's length of 3000 is written, not the title's 5000.
  EXPECT_NE(Text(StateOf(placed, project)).find("&in=0&out=3000"), std::string::npos);
}

TEST_F(RenderStates, TrackClipsShowTheirClipsStateThroughThemselves) {
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000);
  sound.SetFilePath(file.c_str());
  QMTrackClip& placed = Place(sequence, sound, audioTrack, 0);
  // At normal speed the placement adds nothing, so it shares the entries of the sound itself.
  EXPECT_EQ(Text(StateOf(placed, project)), Text(StateOf(sound, project)));
  placed.GetEffectChain().speed = -1;
  EXPECT_EQ(Text(StateOf(placed, project)), Text(StateOf(sound, project)) + "&reverse");
  QMClipState all;
  // With enabledOnly false the speed is still -1, but no "&reverse" is added.
  placed.GetState(all, project, -1, -1, false, nullptr);
  EXPECT_EQ(Text(all), Text(StateOf(sound, project)));  // rendering asks for enabled effects only

  // The placement now refers to a clip that no longer exists. The old text must be cleared rather
  // than left to pass for a valid state.
  project.DeleteProjectClip(sound.handle);
  QMClipState gone;
  gone.text = "old";
  placed.GetState(gone, project, -1, -1, true, nullptr);
  EXPECT_EQ(gone, QMClipState());
}

TEST_F(RenderStates, TracksAndSequencesHoldTheStatesOfWhatTheRangeShows) {
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 60000);
  video.SetFilePath(file.c_str());
  Place(sequence, video, videoTrack, 0, 0, 4000);
  Place(sequence, video, videoTrack, 4000, 0, 4000);
  // Despite its name this track gets a clip, at 20000, beyond the ranges asked below.
  uint32_t empty = sequence.AddTrack(kQMTrackVideo);
  Place(sequence, video, empty, 20000, 0, 1000);

  QMClipState trackState;
  sequence.GetTrack(empty)->GetState(trackState, project, 0, 8000, true);
  // The count covers the whole track, so clips=1 appears although no clip record follows.
  EXPECT_EQ(Text(trackState), "type=1&locked=0&clips=1&solo=0&mute=0");
  // The same state object is used again, so this also needs the earlier text to be replaced. The
  // second clip starts at 4000 and stays out of 0..3000.
  sequence.GetTrack(videoTrack)->GetState(trackState, project, 0, 3000, true);
  std::vector<std::string> fields = PythonQueryFields(Text(trackState));
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"type", "locked", "clips", "solo", "mute", "clip0"}));

  QMClipState state = StateOf(sequence, project, 0, 8000);
  fields = PythonQueryFields(Text(state));
  std::vector<std::string> keys = Keys(fields);
  // The first three keys are type, duration and effect from the base state. Of the three tracks
  // only the one numbered 1 has clips before 8000.
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 3, keys.end()),
            (std::vector<std::string>{"tracks", "track1", "subtitletrack"}));
  EXPECT_EQ(fields[3], "tracks=3");
  // The track's text is inside, URL-encoded once more, with its clips inside that.
  std::vector<std::string> track = PythonQueryFields(fields[4].substr(7));
  EXPECT_EQ(Keys(track), (std::vector<std::string>{"type", "locked", "clips", "solo", "mute", "clip0", "clip1", "in",
                                                   "out", "speedChange"}));
  std::vector<std::string> clip = PythonQueryFields(track[6].substr(6));
  EXPECT_EQ(clip.back(), "speedChange=1.000000");
  EXPECT_NE(std::find(clip.begin(), clip.end(), "offset=4000"), clip.end());

  // A transition after a clip enters its state; hiding the subtitles drops theirs.
  LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
  sequence.GetTrack(videoTrack)->SetTransition(sequence.GetTrack(videoTrack)->clips.GetFirst()->handle, fade);
  std::string withTransition = Text(StateOf(sequence, project, 0, 8000));
  EXPECT_NE(withTransition, Text(state));
  // The equals sign is encoded once by the track, to %3D, and again by the sequence, which turns
  // the percent sign into %25 and gives %253D.
  EXPECT_NE(withTransition.find("transition%253D"), std::string::npos);
  sequence.subtitlesShown = false;
  EXPECT_EQ(Keys(PythonQueryFields(Text(StateOf(sequence, project, 0, 8000)))).back(), "track1");
}

TEST_F(RenderStates, NestedSequencesAndSubtitles) {
  QMSequence& inner = *project.AddSequence();
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 60000);
  Place(inner, video, inner.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 4000);
  QMTrackClip& nested = Place(sequence, inner, videoTrack, 0);
  std::string before = Text(StateOf(sequence, project));
  video.rotation = 180;
  // The rotated clip lies only in the inner sequence, so the change has to travel through the
  // nested state to the outer text.
  EXPECT_NE(Text(StateOf(sequence, project)), before);
  EXPECT_EQ(Text(StateOf(nested, project)).rfind("type=6&", 0), 0u);

  // Nested in itself (a damaged file): the state still ends.
  Place(inner, sequence, inner.GetTrackAtIndex(0, kQMTrackVideo, false), 4000);
  Place(sequence, sequence, videoTrack, 10000);
  EXPECT_GT(StateOf(sequence, project).text.GetLength(), 0u);

  // The subtitle at 20000 is the middle one of five, so it has index 2 counted from either end.
  for (int i = 0; i < 5; ++i) inner.subtitleTrack.clips.AddTop(Subtitle(i * 10000, 2000));
  QMClipState subtitles;
  inner.subtitleTrack.GetState(subtitles, project, 19000, 21000, true);
  std::vector<std::string> keys = Keys(PythonQueryFields(Text(subtitles)));
  EXPECT_EQ(keys, (std::vector<std::string>{"clips", "clip2"}));
  // The end is exclusive: the subtitle at 20000 still covers 21999, but 22000 is already empty.
  EXPECT_FALSE(inner.subtitleTrack.IsRegionEmpty(21999, 22000));
  EXPECT_TRUE(inner.subtitleTrack.IsRegionEmpty(22000, 30000));
  EXPECT_FALSE(inner.subtitleTrack.IsRegionEmpty(0, 50000));
}

}  // namespace
