/*
 * Tests the fade edits and the lookups that go with them. The edits run on a lone sound clip whose
 * points are set and read back as pairs of time and level, which lets a table state the whole
 * curve before and after. The lookups need a project with linked and unlinked clips, both in the
 * project and placed on tracks. Handles that find nothing are tried as well, since commands may
 * carry them.
 */
#include "project/clip_fades.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

using Points = std::vector<std::pair<int64_t, double>>;

// Replaces the whole curve, so a case starts from exactly the points it lists.
void SetPoints(QMClip& clip, const Points& points) {
  clip.GetFadeList().Clear();
  for (auto [time, level] : points)
    clip.GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(time), level, 1));
}

// Also checks the fade type of each point, so points added by an edit must have the same type as
// those set by the test.
Points GetPoints(const QMClip& clip) {
  Points points;
  for (const LSoundClipFadePoint& point : clip.GetFadeList()) {
    EXPECT_EQ(point.fadeType, 1);
    points.emplace_back(point.position.GetTime(), point.level);
  }
  return points;
}

// A sound of 10 s whose region is 2..8 s.
struct Sound {
  // The duration of 10000 exceeds the out point, which lets the cases tell a limit at the full
  // length from one at the out point.
  Sound() {
    clip.SetDuration(10000);
    clip.SetIn(2000);
    clip.SetOut(8000);
  }
  QMClipSound clip;
};

TEST(ClipFadeEdits, FadesRampFromAndToTheCurveAndReplaceThePointsTheyCover) {
  struct Case {
    const char* name;
    bool fadeIn;
    int length;
    Points before, after;
  };
  // The inner end of a fade in is 2000 + length, at most 10000; that of a fade out is 8000 -
  // length, at least 0. An empty curve has level 0.0 everywhere, hence the 0.0 at 3000 and 7000 in
  // the cases without points. In the third case the curve is flat at 0.5 from 3000 to 5000, so the
  // ramp ends with 0.5 at 4000 although the point at 3000 is gone.
  const std::vector<Case> cases = {
      {"in on no points", true, 1000, {}, {{2000, -1.0}, {3000, 0.0}}},
      {"in past the full length ends there, not at the out point", true, 9000, {}, {{2000, -1.0}, {10000, 0.0}}},
      {"in takes the level where it ends before removing the points",
       true,
       2000,
       {{1000, 0.0}, {3000, 0.5}, {5000, 0.5}, {6000, -0.5}},
       {{2000, -1.0}, {4000, 0.5}, {5000, 0.5}, {6000, -0.5}}},
      {"a second in of the same length replaces the first and every point before the in point",
       true,
       1000,
       {{500, -0.2}, {2000, -1.0}, {3000, 0.0}, {7000, -0.3}},
       {{2000, -1.0}, {3000, 0.0}, {7000, -0.3}}},
      {"out on no points", false, 1000, {}, {{7000, 0.0}, {8000, -1.0}}},
      {"out longer than the out point starts at 0 and removes every point",
       false,
       9000,
       {{1000, 0.5}, {9000, 0.1}},
       {{0, 0.0}, {8000, -1.0}}},
      {"out keeps earlier points and the level where it starts",
       false,
       2000,
       {{1000, 0.0}, {5000, 0.5}, {7000, 0.0}, {9500, 0.3}},
       {{1000, 0.0}, {5000, 0.5}, {6000, 0.25}, {8000, -1.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sound sound;
    SetPoints(sound.clip, c.before);
    // Cleared after the setup, so that the check below sees only what the edit itself did.
    sound.clip.SetChanged(false);
    if (c.fadeIn)
      QMClipFadeIn(sound.clip, c.length);
    else
      QMClipFadeOut(sound.clip, c.length);
    // Levels are compared exactly: the interpolated 0.5 and 0.25 have exact binary forms, and kept
    // points are not recalculated.
    EXPECT_EQ(GetPoints(sound.clip), c.after);
    EXPECT_TRUE(sound.clip.IsChanged());
  }
}

TEST(ClipFadeEdits, ADeleteTakesTheFirstPointAtExactlyThatTime) {
  Sound sound;
  SetPoints(sound.clip, {{1000, 0.1}, {2000, 0.2}, {2000, 0.3}});
  sound.clip.SetChanged(false);
  EXPECT_FALSE(QMClipDeleteFadePoint(sound.clip, 1500));
  EXPECT_FALSE(QMClipDeleteFadePoint(sound.clip, -1000));
  // A time of 32 bits widened without its sign would be 4294966296.
  EXPECT_FALSE(QMClipDeleteFadePoint(sound.clip, int64_t(uint32_t(-1000))));
  EXPECT_FALSE(sound.clip.IsChanged());
  EXPECT_TRUE(QMClipDeleteFadePoint(sound.clip, 2000));
  // Of the two points at 2000 the one with level 0.2 came first and is gone; 0.3 stays.
  EXPECT_EQ(GetPoints(sound.clip), (Points{{1000, 0.1}, {2000, 0.3}}));
  EXPECT_TRUE(sound.clip.IsChanged());
}

// Film has a sound partner both in the project and on the timeline, song is sound alone, and
// silent is pictures without a partner.
TEST(ClipFadeEdits, CommandsFindTheSoundOfAClipThroughItsLink) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  sequence.tracks.Clear();
  const uint32_t videoTrack = sequence.AddTrack(kQMTrackVideo), audioTrack = sequence.AddTrack(kQMTrackAudio);
  QMClipVideo& film = AddMedia<QMClipVideo>(project, 4000, "film.mov");
  QMClipSound& filmSound = AddMedia<QMClipSound>(project, 4000, "film.mov");
  film.LinkClip(&filmSound);
  QMClipVideo& silent = AddMedia<QMClipVideo>(project, 4000, "silent.mov");
  QMClipSound& song = AddMedia<QMClipSound>(project, 4000, "song.wav");
  QMTrackClip& placedFilm = Place(sequence, film, videoTrack, 0);
  QMTrackClip& placedSound = Place(sequence, filmSound, audioTrack, 0);
  placedFilm.LinkClip(&placedSound);
  placedSound.LinkClip(&placedFilm);
  QMTrackClip& placedSong = Place(sequence, song, audioTrack, 5000);
  QMTrackClip& placedSilent = Place(sequence, silent, videoTrack, 5000);

  // Pairs of the handle given and the handle expected. A placed film leads to the placed sound,
  // not to the project's sound clip; 0 and an unknown handle give 0.
  const std::vector<std::pair<uint32_t, uint32_t>> fades = {
      {song.handle, song.handle},          {film.handle, filmSound.handle},
      {silent.handle, 0},                  {placedSong.handle, placedSong.handle},
      {placedFilm.handle, placedSound.handle}, {placedSilent.handle, 0},
      {0, 0},                              {999999, 0},
  };
  for (auto [given, found] : fades) EXPECT_EQ(QMResolveFadeSoundClip(project, given), found) << given;

  EXPECT_EQ(QMResolveVolumeClip(project, &song), &song);
  // The film has a linked sound, yet the volume lookup gives null for a project clip of pictures,
  // where the fade lookup gives the partner.
  EXPECT_EQ(QMResolveVolumeClip(project, &film), nullptr);
  EXPECT_EQ(QMResolveVolumeClip(project, &placedSong), &placedSong);
  EXPECT_EQ(QMResolveVolumeClip(project, &placedFilm), &placedSound);
  EXPECT_EQ(QMResolveVolumeClip(project, &placedSilent), nullptr);
  EXPECT_EQ(QMResolveVolumeClip(project, nullptr), nullptr);
  // With the shown clip gone, the type cannot be determined, so both lookups give nothing even
  // though the track clip itself still exists.
  placedSong.shownClip = 999999;
  EXPECT_EQ(QMResolveVolumeClip(project, &placedSong), nullptr);
  EXPECT_EQ(QMResolveFadeSoundClip(project, placedSong.handle), 0u);
}

// The two clips adjoin at 3000, and the transition is set on the first, which is the clip whose
// maximum it reduces.
TEST(ClipFadeEdits, TheVideoFadeInLeavesTheTransitionsFirstHalfFree) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  sequence.tracks.Clear();
  const uint32_t track = sequence.AddTrack(kQMTrackVideo);
  QMClipVideo& film = AddMedia<QMClipVideo>(project, 10000, "film.mov");
  QMTrackClip& first = Place(sequence, film, track, 0, 0, 3000);
  QMTrackClip& second = Place(sequence, film, track, 3000, 0, 3000);
  EXPECT_EQ(QMGetTrackClipFadeInMaximum(sequence, first), 3000);
  LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
  transition->hclipb = second.handle;
  transition->durationa = 1200;
  sequence.GetTrack(track)->SetTransition(first.handle, transition);
  ASSERT_NE(first.transition, 0u);
  // 3000 - 1200. A first half as long as the clip, set next, leaves 0.
  EXPECT_EQ(QMGetTrackClipFadeInMaximum(sequence, first), 1800);
  sequence.GetTransition(first.transition)->durationa = 3000;
  EXPECT_EQ(QMGetTrackClipFadeInMaximum(sequence, first), 0);
  // A reference that names nothing counts for nothing.
  first.transition = 424242;
  EXPECT_EQ(QMGetTrackClipFadeInMaximum(sequence, first), 3000);
}

}  // namespace
