// How each clip kind opens its picture and sound: what it asks of the engine, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace {

using Log = std::vector<std::string>;

// A full HD format at 25 frames per second, the one these tests ask for unless they pass an empty
// LVideoFormat on purpose.
LVideoFormat Format() { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 25.0); }

// gtest builds a new fixture for each test, so the project, the log and the engine's switches
// start fresh. Within one test the switches stay set until changed, and the log grows until it is
// cleared.
class ClipSources : public testing::Test {
protected:
  QMProject project;
  qmtest::RecordingEngine engine;
};

TEST_F(ClipSources, ImageOpensThroughTheOpenerAndIsConvertedToTheFormat) {
  QMClipImage image;
  image.SetFilePath("/p/a.png");
  image.SetDuration(3000);
  image.SetOut(3000);
  image.rotation = 90;
  image.flippedHorizontally = true;
  image.SetCropAspectRatio(LAspectRatio(4, 3));
  // The tag names the outermost source that came back, while the log lists the requests in the
  // order they were made. Both are needed: "converted" alone would not show that the file was
  // opened first.
  EXPECT_EQ(qmtest::TagOf(image.OpenSource(project, Format(), engine, nullptr)), "converted");
  EXPECT_EQ(engine.log, (Log{"image /p/a.png", "convert image"}));
  EXPECT_EQ(engine.lastParams.duration, 3000);
  EXPECT_EQ(engine.lastParams.rotation, 90);
  EXPECT_TRUE(engine.lastParams.flipHorizontal);
  EXPECT_EQ(engine.lastParams.crop.num, 4);
  EXPECT_EQ(engine.lastParams.format.imageFormat.width, 1920);

  engine.failConversion = true;
  EXPECT_EQ(qmtest::TagOf(image.OpenSource(project, Format(), engine, nullptr)), "error");
  // failConversion is still on here, so the result would be an error either way. The log makes the
  // difference: it ends after the open, which shows that a picture that did not open is never
  // handed to the conversion.
  engine.failFileOpens = true;
  engine.log.clear();
  EXPECT_EQ(qmtest::TagOf(image.OpenSource(project, Format(), engine, nullptr)), "error");
  EXPECT_EQ(engine.log, (Log{"image /p/a.png"}));
  engine.log.clear();
  // An empty format ends the call before the engine is asked for anything, hence the empty log.
  EXPECT_EQ(qmtest::TagOf(image.OpenSource(project, LVideoFormat(), engine, nullptr)), "error");
  EXPECT_TRUE(engine.log.empty());
}

TEST_F(ClipSources, StereoscopicPicturesTakeTheModeOfTheOptions) {
  QMClipImage image;
  image.SetFilePath("/p/3d.jpg");
  image.stereoFormat = 7;
  image.stereoStretch = true;
  QMClipOpenSourceFlags flags;
  flags.stereoMode = 2;
  // Opening with flags passes their stereoMode on as the wanted output (2), next to the layout the
  // picture itself is stored in (7).
  EXPECT_EQ(qmtest::TagOf(image.OpenSource(project, Format(), engine, &flags)), "image3d");
  EXPECT_EQ(engine.lastParams.stereoMode, 2);
  EXPECT_EQ(engine.lastParams.stereoFormat, 7);
  EXPECT_TRUE(engine.lastParams.stereoStretch);
  // keepStereoFormat wins over the stereoMode of 2 that is still set: the mode becomes the
  // picture's own format, 7.
  flags.keepStereoFormat = true;
  image.OpenSource(project, Format(), engine, &flags);
  EXPECT_EQ(engine.lastParams.stereoMode, 7);
  // Without flags the mode is 0, although the clip still has its stereo format.
  image.OpenSource(project, Format(), engine, nullptr);
  EXPECT_EQ(engine.lastParams.stereoMode, 0);

  // Ordinary pictures too, when the program converts 2D to 3D.
  QMClipVideo video;
  video.SetFilePath("/p/v.mov");
  engine.convert2DTo3D = true;
  // This clip has no stereo format set, so the engine's switch alone makes the difference. The
  // empty format is accepted here, while an image refuses it.
  EXPECT_EQ(qmtest::TagOf(video.OpenSource(project, LVideoFormat(), engine, nullptr)), "video3d");
}

TEST_F(ClipSources, VideoPlaysFromTheCacheOnlyWhenItCoversTheWholeFile) {
  QMClipVideo video;
  video.SetFilePath("/p/v.mov");
  video.SetDuration(10000);
  video.SetIn(2000);
  video.SetOut(5000);
  // An effect and a region shorter than the file give the clip something that the cache request
  // must leave out.
  video.GetEffectChain().AddEffectItem(LEffectCreate(28));
  QMClipOpenSourceFlags flags;
  flags.useCache = true;
  // The cache has nothing yet, so the clip asks it first and then falls back to the file.
  EXPECT_EQ(qmtest::TagOf(video.OpenSource(project, Format(), engine, &flags)), "video");
  EXPECT_EQ(engine.log, (Log{"cache", "video /p/v.mov"}));
  // The cache was asked about the whole file without effects; the clip keeps its own.
  EXPECT_EQ(engine.cachedClipIn, 0u);
  EXPECT_EQ(engine.cachedClipOut, 10000u);
  EXPECT_EQ(engine.cachedClipEffects, 0u);
  EXPECT_EQ(video.GetIn(false), 2000);
  EXPECT_EQ(video.GetEffectChain().effects.GetCount(), 1u);

  engine.previewCached = true;
  engine.log.clear();
  EXPECT_EQ(qmtest::TagOf(video.OpenSource(project, Format(), engine, &flags)), "cache");
  EXPECT_EQ(engine.log, (Log{"cache"}));
  engine.log.clear();
  // previewCached is still on, but without flags the cache is not even asked.
  EXPECT_EQ(qmtest::TagOf(video.OpenSource(project, Format(), engine, nullptr)), "video");
  EXPECT_EQ(engine.log, (Log{"video /p/v.mov"}));
}

TEST_F(ClipSources, SoundComesFromTheCacheAndFollowsTheChainsSpeed) {
  QMClipSound sound;
  sound.SetFilePath("/p/s.wav");
  sound.SetDuration(9000);
  sound.SetIn(1000);
  sound.SetOut(4000);
  EXPECT_EQ(qmtest::TagOf(sound.OpenSoundSource(project, engine)), "sound");
  char expected[100];
  // The handle is part of the logged request and differs from clip to clip, so the expected line
  // is put together at run time.
  tplsnprintf(expected, sizeof expected, "sound %u /p/s.wav 1000 4000", sound.handle);
  EXPECT_EQ(engine.log, (Log{expected}));
  // A speed other than normal wraps the opened sound in a second source. The sign goes along with
  // it, so the engine receives -1.5 and not 1.5.
  sound.GetEffectChain().speed = -1.5;
  engine.log.clear();
  EXPECT_EQ(qmtest::TagOf(sound.OpenSoundSource(project, engine)), "speed");
  EXPECT_EQ(engine.log.back(), "speed sound -1.5");
  // A sound clip has no picture to open, even with a valid format.
  EXPECT_EQ(qmtest::TagOf(sound.OpenSource(project, Format(), engine, nullptr)), "error");
}

TEST_F(ClipSources, VideoPlaysTheSoundOfItsLinkedClip) {
  auto* sound = new QMClipSound;
  sound->SetFilePath("/p/v.mov");
  auto* video = new QMClipVideo;
  project.GetCurrentData()->clips.AddBottom(sound);
  project.GetCurrentData()->clips.AddBottom(video);
  // The sound clip already has the same path and lies in the same project, but without a link the
  // video does not find it.
  EXPECT_EQ(qmtest::TagOf(video->OpenSoundSource(project, engine)), "error");
  video->LinkClip(sound);
  EXPECT_EQ(qmtest::TagOf(video->OpenSoundSource(project, engine)), "sound");
  // A damaged link from video to video is not followed.
  auto* other = new QMClipVideo;
  project.GetCurrentData()->clips.AddBottom(other);
  video->LinkClip(other);
  // The two videos now point at each other. Asking the partner for its sound in the same way would
  // go round in circles without end.
  other->LinkClip(video);
  EXPECT_EQ(qmtest::TagOf(video->OpenSoundSource(project, engine)), "error");
  QMClipImage image;
  EXPECT_EQ(qmtest::TagOf(image.OpenSoundSource(project, engine)), "error");
}

TEST_F(ClipSources, BlankFramesAndGradients) {
  QMClipBlank blank;
  blank.SetDuration(4000);
  blank.SetOut(4000);
  blank.colour = LGuiColorRef(255, 0, 0);
  EXPECT_EQ(qmtest::TagOf(blank.OpenSource(project, Format(), engine, nullptr)), "blank");
  // Colour channels reach the engine with 16 bits: 255 becomes 255 * 256 = 65280, which is ff00 in
  // hexadecimal.
  EXPECT_EQ(engine.log.back(), "blank ff00 0000 0000 255 4000 still");
  blank.gradient = true;
  // A gradient without stops falls back to a plain black frame, not to the red still held in
  // colour.
  blank.OpenSource(project, Format(), engine, nullptr);
  EXPECT_EQ(engine.log.back(), "blank 0000 0000 0000 255 4000 still");

  LList<QMClipBlankGradientStopColor> stops;
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(7, 0, 0), 0.3f));
  blank.SetGradientColors(stops);
  EXPECT_EQ(qmtest::TagOf(blank.OpenSource(project, Format(), engine, nullptr)), "gradient");
  // A single stop at 0.3 is extended to both ends with its own colour, so the engine gets stops at
  // 0, 0.3 and 1.
  EXPECT_EQ(engine.gradientPositions, (std::vector<float>{0.0f, 0.3f, 1.0f}));
  EXPECT_EQ(engine.gradientColours, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(engine.log.back(), "gradient 3 (0,0)-(0,1) 4000");

  stops.Clear();
  // This position is the float epsilon, 2 to the power of -23. A stop this close to 0 counts as
  // lying at the start, and the other one lies at 1, so no end stops are added and two colours
  // remain.
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(1, 0, 0), 1.1920929e-7f));
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(2, 0, 0), 1.0f));
  blank.SetGradientColors(stops);
  blank.OpenSource(project, Format(), engine, nullptr);
  EXPECT_EQ(engine.gradientColours, (std::vector<int>{1, 2}));
}

TEST_F(ClipSources, TitlesAreDrawnOverATransparentFrameAndCutToTheirRegion) {
  QMClipText title;
  title.SetText("Hi");
  title.SetDuration(5000);
  title.SetOut(5000);
  EXPECT_EQ(qmtest::TagOf(title.OpenSource(project, Format(), engine, nullptr)), "region");
  EXPECT_EQ(engine.log, (Log{"transparent 5000 still", "title transparent Hi", "region title 0 5000"}));
  title.settings.scrollingMode = 1;
  engine.log.clear();
  title.OpenSource(project, Format(), engine, nullptr);
  // A scrolling title changes from frame to frame, so its background is no longer marked still. It
  // is opened before the text and the region, which makes it the first entry.
  EXPECT_EQ(engine.log.front(), "transparent 5000");
  EXPECT_EQ(qmtest::TagOf(title.OpenSoundSource(project, engine)), "error");
}

}  // namespace
