// How track clips, tracks and sequences open their pictures and sounds: what they ask of
// the engine, in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "project/clip_image.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"

namespace {

using Log = std::vector<std::string>;
using qmtest::AddMedia;
using qmtest::Place;
using qmtest::TagOf;

// Checks which engine stages the placements, tracks and sequences ask for, and in which order. The
// fixture builds a project with one video and one audio track, and its recording engine appends a
// line to its log for each request. TagOf tells which stage produced the source that came back,
// while the log shows the whole path to it. Tests that open several sources clear the log in
// between where they compare it afresh.
LVideoFormat Format() { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 25.0); }

class TrackClipSources : public testing::Test {
protected:
  QMProject project{true};
  // The members below are initialised in the order they are declared: the sequence comes from the
  // project and the tracks from the sequence, so the order must stay.
  QMSequence& sequence = *project.GetSequence();
  uint32_t videoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t audioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  qmtest::RecordingEngine engine;
};

TEST_F(TrackClipSources, AStillLastsAsLongAsItsPlacement) {
  QMClipImage& image = AddMedia<QMClipImage>(project, 5000);
  image.SetFilePath("/p/a.png");
  // The placement runs to 12000 although the image's own out point is 5000, so the region and the
  // effects must both follow the placement.
  QMTrackClip& placed = Place(sequence, image, videoTrack, 0, 0, 12000);
  EXPECT_EQ(TagOf(placed.OpenSource(project, Format(), engine, nullptr)), "effects");
  EXPECT_EQ(engine.lastParams.duration, 12000);
  EXPECT_EQ(image.GetOut(false), 5000);  // the project clip itself is not touched
  EXPECT_EQ(engine.log, (Log{"image /p/a.png", "convert image", "region converted 0 12000", "effects region"}));
}

TEST_F(TrackClipSources, SpeedAndDirectionOfAPlacement) {
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000);
  video.SetFilePath("/p/v.mov");
  QMTrackClip& placed = Place(sequence, video, videoTrack, 0);
  // The speed stays at -2 for all four cases, so the fixed frame rate and the mirrored region are
  // expected each time. Only the last stage varies with the flags.
  placed.GetEffectChain().speed = -2.0;
  placed.SetSourceIn(1000);
  placed.SetSourceOut(4000);
  struct Case {
    bool withFlags, clipSpeed, reverse;
    const char* speedStage;
  } cases[] = {{true, true, true, "videospeed effects -2"},
               {true, true, false, "videospeed effects 2"},
               {true, false, false, nullptr},
               {false, false, false, nullptr}};
  for (const Case& c : cases) {
    engine.log.clear();
    QMClipOpenSourceFlags flags;
    flags.clipSpeed = c.clipSpeed;
    flags.reverse = c.reverse;
    placed.OpenSource(project, Format(), engine, c.withFlags ? &flags : nullptr);
    // Played backwards, the region is measured from the other end of the 10000 ms media: 10000 -
    // 4000 = 6000 and 10000 - 1000 = 9000.
    Log want{"video /p/v.mov", "fixed video 25", "region fixed 6000 9000", "effects region"};
    if (c.speedStage) want.push_back(c.speedStage);
    EXPECT_EQ(engine.log, want) << c.clipSpeed << c.reverse;
  }
  // At normal speed without keyframes no fixed frame rate is needed.
  placed.GetEffectChain().speed = 1;
  engine.log.clear();
  placed.OpenSource(project, Format(), engine, nullptr);
  // The same in and out points now give 1000..4000, since nothing is mirrored at a forward speed.
  EXPECT_EQ(engine.log, (Log{"video /p/v.mov", "region video 1000 4000", "effects region"}));
}

TEST_F(TrackClipSources, ANestedSequenceOpensWholeWithItsOwnClipSpeeds) {
  QMSequence& inner = *project.AddSequence();
  inner.SetName("inner");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 9000);
  sound.SetFilePath("/p/s.wav");
  Place(inner, sound, inner.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  QMTrackClip& placed = Place(sequence, inner, videoTrack, 0, 1000, 5000);
  placed.GetEffectChain().speed = 1.5;
  QMClipOpenSourceFlags flags;
  // Each value differs from what a null flags pointer gives, so the first log line shows which of
  // them reach the nested sequence.
  flags.nestedUseCache = false;
  flags.clipSpeed = false;
  flags.stereoMode = 3;
  flags.backgroundRendering = true;
  placed.OpenSource(project, Format(), engine, &flags);
  // Speed is 1 although clipSpeed is off: that flag governs the placement's own speed stage and is
  // not handed down. Region 0 opens the sequence whole, and the placement cuts it afterwards.
  EXPECT_EQ(engine.log.front(), "sequence inner subtitles 1 cache 0 speed 1 region 0 stereo 3 keep 1 ahead 1");
  EXPECT_EQ(engine.log.back(), "effects region background");
  engine.log.clear();
  placed.OpenSource(project, Format(), engine, nullptr);
  // With no flags the nested sequence uses the cache, stereo mode 0 and no read-ahead.
  EXPECT_EQ(engine.log.front(), "sequence inner subtitles 1 cache 1 speed 1 region 0 stereo 0 keep 1 ahead 0");

  // Its sound: the nested mix with the placement's chain, cut to the placement.
  engine.log.clear();
  EXPECT_EQ(TagOf(placed.OpenSoundSource(project, engine, true)), "soundregion");
  // The cut is in timeline time: 1000 / 1.5 rounds to 667 and 5000 / 1.5 to 3333.
  EXPECT_EQ(engine.log, (Log{"sequence sound inner 1.5 scrubbing", "soundregion sequence 667 3333"}));
}

TEST_F(TrackClipSources, SoundComesFromTheSoundClipOrAVideosPartner) {
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000);
  sound.SetFilePath("/p/v.mov");
  QMTrackClip& picture = Place(sequence, video, videoTrack, 0, 0, 4000);
  QMTrackClip& heard = Place(sequence, sound, audioTrack, 0, 0, 4000);
  EXPECT_EQ(TagOf(picture.OpenSoundSource(project, engine)), "error");  // no partner
  picture.LinkClip(&heard);
  heard.LinkClip(&picture);
  char line[100];
  // The handle in the expected line is that of the sound's placement, which shows that the video
  // passes the whole request to its partner.
  snprintf(line, sizeof line, "sound %u /p/v.mov 0 4000", heard.handle);
  EXPECT_EQ(TagOf(picture.OpenSoundSource(project, engine)), "sound");
  EXPECT_EQ(engine.log, (Log{line}));
  heard.GetEffectChain().speed = 2;
  engine.log.clear();
  // The same placement takes a different speed stage while scrubbing; at speed 1 neither would be
  // added.
  EXPECT_EQ(TagOf(heard.OpenSoundSource(project, engine, true)), "scrubspeed");
  EXPECT_EQ(TagOf(heard.OpenSoundSource(project, engine, false)), "speed");

  // A partner showing a video too (a damaged file) gives no sound rather than no end.
  QMTrackClip& other = Place(sequence, video, audioTrack, 5000, 0, 1000);
  other.LinkClip(&picture);
  picture.LinkClip(&other);
  // The link from the picture leads to a placement of the same video, and the chain of calls must
  // stop there.
  EXPECT_EQ(TagOf(picture.OpenSoundSource(project, engine)), "error");
  // A clip the project lost, and a track clip outside the project's sequences.
  QMTrackClip loose(sound, 0);
  // The sound is still in the project here; what fails is the search for a track that holds this
  // placement.
  EXPECT_EQ(TagOf(loose.OpenSoundSource(project, engine)), "error");
  project.DeleteProjectClip(sound.handle);
  // The placement itself is still used after its project clip is deleted, so only the lookup of
  // the shown clip may fail.
  EXPECT_EQ(TagOf(heard.OpenSoundSource(project, engine)), "error");
  EXPECT_EQ(TagOf(heard.OpenSource(project, Format(), engine, nullptr)), "error");
}

TEST_F(TrackClipSources, SequencesAndTracksAsSources) {
  sequence.SetName("main");
  QMSequenceOpenSourceFlags flags;
  flags.region = false;
  flags.readAhead = true;
  sequence.OpenSequenceSource(project, Format(), engine, &flags);
  sequence.subtitlesShown = false;
  sequence.OpenSequenceSource(project, Format(), engine, nullptr);
  sequence.OpenSource(project, Format(), engine, nullptr);
  sequence.OpenSoundSource(project, engine);
  sequence.GetTrack(audioTrack)->OpenSoundSource(project, engine, false);
  // The second line drops the subtitles because subtitlesShown is off and no flags were given, and
  // it opens the region. The third, opened as an ordinary clip, has subtitles all the same but
  // neither clip speeds nor region.
  EXPECT_EQ(engine.log, (Log{"sequence main subtitles 1 cache 1 speed 1 region 0 stereo 0 keep 1 ahead 1",
                             "sequence main subtitles 0 cache 1 speed 1 region 1 stereo 0 keep 1 ahead 0",
                             "sequence main subtitles 1 cache 1 speed 0 region 0 stereo 0 keep 1 ahead 0",
                             "sequence sound main 1", "track sound Audio Track 1"}));
}

}  // namespace
