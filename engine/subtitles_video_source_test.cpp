// The subtitle layer: change points, area placement, stacking, failures; then through the
// sequence graph over a picture.
#include "engine/subtitles_video_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_source_services.h"
#include "llib/graphics/image.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/gui/font_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/project_test_support.h"

namespace {

LVideoFormat Format(int w, int h) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, w, h), 25); }

// Fills its whole area with the colour, so that where it lands is plain to see.
QMSubtitleClip* Filled(int start, int end, const LGuiColorRef& colour) {
  auto* clip = new QMSubtitleClip;
  clip->startOffset = start;
  clip->SetDuration(end - start);
  clip->SetText("x");
  clip->settings.fullBackground = true;
  clip->settings.backColor = colour;
  return clip;
}

struct Frame {
  int position;
  std::string colour;  // "r g b a" of the pixel looked at
};

std::string PixelAt(const LVideoFrame& frame, int x, int y) {
  const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
  return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b) + " " + std::to_string(p.a);
}

// Reads until the source ends or limit frames have come, and notes one pixel of each. The same
// frame object is used throughout, so content left from an earlier frame would show if the source
// did not clear it.
std::vector<Frame> ReadAll(LVideoSourceBase& source, int x, int y, size_t limit = 100) {
  std::vector<Frame> frames;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (frames.size() < limit && source.ReadFrame(process, frame, kLWaitForever)) {
    frames.push_back({frame.position, PixelAt(frame, x, y)});
  }
  return frames;
}

std::vector<int> Positions(const std::vector<Frame>& frames) {
  std::vector<int> p;
  for (const Frame& f : frames) p.push_back(f.position);
  return p;
}

class SubtitleLayer : public testing::Test {
protected:
  // Fonts are fixed before the layer draws text, and a failure here ends the test before its body
  // runs.
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }

  // The order counts: sequence and track are references that reach into the project declared
  // before them.
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  QMSubtitleTrack& track = sequence.subtitleTrack;
  QMEngineSourceServices services;
};

TEST_F(SubtitleLayer, FramesComeAtChangePointsWithLaterSubtitlesOnTop) {
  // The spans overlap from 2000 to 3000, where the subtitle added last must cover the first.
  track.clips.AddBottom(Filled(1000, 3000, LGuiColorRef(255, 0, 0)));
  track.clips.AddBottom(Filled(2000, 5000, LGuiColorRef(0, 255, 0)));
  QMSubtitlesVideoSource source(sequence, project, Format(64, 32), services, 0, 0);
  EXPECT_EQ(source.GetLength(), 5000);
  ASSERT_TRUE(source.Seek(0));
  const std::vector<Frame> frames = ReadAll(source, 5, 5);
  // 0 is a change point even with no subtitle there, and the frame at 5000 is the clear one that
  // takes the last subtitle off the screen.
  ASSERT_EQ(Positions(frames), (std::vector<int>{0, 1000, 2000, 3000, 5000}));
  EXPECT_EQ(frames[0].colour, "0 0 0 0");
  EXPECT_EQ(frames[1].colour, "255 0 0 255");
  EXPECT_EQ(frames[2].colour, "0 255 0 255") << "the second over the first";
  EXPECT_EQ(frames[3].colour, "0 255 0 255");
  EXPECT_EQ(frames[4].colour, "0 0 0 0");
  EXPECT_TRUE(source.IsEnd());

  // 2500 lies between change points, so reading starts at 2000, the last one before it. The limit
  // of 2 leaves the frame at 5000 unread.
  ASSERT_TRUE(source.Seek(2500));
  const std::vector<Frame> after = ReadAll(source, 5, 5, 2);
  ASSERT_EQ(Positions(after), (std::vector<int>{2000, 3000}));
  EXPECT_EQ(after[0].colour, "0 255 0 255");
}

TEST_F(SubtitleLayer, TheAreaIsCentredAndHeldToTheOutput) {
  track.clips.AddBottom(Filled(0, 1000, LGuiColorRef(0, 0, 255)));
  // Area asked for, then the expected top left: 1280 x 200 in 1920 x 1080 gives (1920 - 1280) / 2
  // = 320 and (1080 - 200) / 2 = 440. A 0 or an oversized value takes the full output, so the
  // offset is 0.
  const struct {
    int w, h, x, y;
  } cases[] = {{0, 0, 0, 0}, {1280, 200, 320, 440}, {4000, 3000, 0, 0}, {1280, 0, 320, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    QMSubtitlesVideoSource source(sequence, project, Format(1920, 1080), services, c.w, c.h);
    EXPECT_EQ(source.GetAreaX(), c.x);
    EXPECT_EQ(source.GetAreaY(), c.y);
    ASSERT_TRUE(source.Seek(0));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(PixelAt(frame, c.x, c.y), "0 0 255 255");
    // The neighbours just outside the area must stay clear; at offset 0 there is no such pixel.
    if (c.x > 0) {
      EXPECT_EQ(PixelAt(frame, c.x - 1, c.y), "0 0 0 0");
    }
    if (c.y > 0) {
      EXPECT_EQ(PixelAt(frame, c.x, c.y - 1), "0 0 0 0");
    }
  }
}

TEST_F(SubtitleLayer, OnlyTheInkedPartIsKeptAndItLandsWhereTheWholePictureWould) {
  auto* clip = new QMSubtitleClip;
  clip->SetDuration(1000);
  clip->SetText("Two lines\nof text");
  clip->settings.verticalAlign = 2;
  clip->verticalMargin = 5;
  track.clips.AddBottom(clip);
  const LVideoFormat area = Format(200, 100);
  LVideoSource whole = clip->OpenSource(project, area, services, nullptr);
  ASSERT_TRUE(whole.Seek(0));
  LProcessInterfaceVoid process;
  LVideoFrame picture;
  ASSERT_TRUE(whole.ReadFrame(process, picture, kLWaitForever));
  LImageBuffer want(LImageFormat(LPF_B8G8R8A8, 320, 240));
  want.Clear(LPixelColour(0, 0, 0, 0));
  // The reference is the whole subtitle picture, blended uncropped onto a clear image at the
  // area's place: (320 - 200) / 2 = 60 and (240 - 100) / 2 = 70.
  LImage::CopyAlphaBlend(picture.image, want, 60, 70, 0, 0, 200, 100);

  QMSubtitlesVideoSource source(sequence, project, Format(320, 240), services, 200, 100);
  ASSERT_TRUE(source.Seek(0));
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  int inked = 0;
  for (int y = 0; y < 240; ++y) {
    ASSERT_EQ(std::memcmp(frame.image.GetPictureRow(y), want.GetPictureRow(y), 320 * 4), 0) << "row " << y;
    // Byte 3 of a pixel is its alpha. Counting the inked pixels keeps two empty pictures from
    // passing as equal.
    for (int x = 0; x < 320; ++x) inked += frame.image.GetPictureRow(y)[x * 4 + 3] != 0;
  }
  EXPECT_GT(inked, 100);
}

TEST_F(SubtitleLayer, IdenticalSpansShareChangePointsAndAnEmptyTrackGivesOneClearFrame) {
  {
    // With no subtitles the list holds just 0, so the single clear frame comes from that added 0,
    // not from a region.
    QMSubtitlesVideoSource empty(sequence, project, Format(16, 16), services, 0, 0);
    EXPECT_EQ(empty.GetLength(), 0);
    ASSERT_TRUE(empty.Seek(0));
    const std::vector<Frame> frames = ReadAll(empty, 1, 1);
    ASSERT_EQ(Positions(frames), std::vector<int>{0});
    EXPECT_EQ(frames[0].colour, "0 0 0 0");
  }
  track.clips.AddBottom(Filled(100, 900, LGuiColorRef(9, 9, 9)));
  track.clips.AddBottom(Filled(100, 900, LGuiColorRef(8, 8, 8)));
  QMSubtitlesVideoSource source(sequence, project, Format(16, 16), services, 0, 0);
  // Two starts at 100 and two ends at 900 fold into one each; with 0 that makes three.
  EXPECT_EQ(source.GetPositions().GetCount(), 3u);
  ASSERT_TRUE(source.Seek(0));
  EXPECT_EQ(Positions(ReadAll(source, 1, 1)), (std::vector<int>{0, 100, 900}));
}

// Its first text overlays fail.
class FailingServices : public QMEngineSourceServices {
public:
  // Number of calls still to fail; each failing call uses one up, and later calls go to the real
  // service.
  int failures = 1;
  LVideoSource OpenTextOverlay(const LVideoSource& background, const LTextTitleEffectSettings& settings,
                               int pixelSize, int horizontalMargin, int verticalMargin) override {
    if (failures > 0) {
      --failures;
      // An empty source makes the layer's Render return false, which leaves the region undrawn.
      return LVideoSource();
    }
    return QMEngineSourceServices::OpenTextOverlay(background, settings, pixelSize, horizontalMargin,
                                                   verticalMargin);
  }
};

TEST_F(SubtitleLayer, ASubtitleThatFailsIsLeftOutAndTriedAgain) {
  track.clips.AddBottom(Filled(0, 2000, LGuiColorRef(255, 255, 0)));
  track.clips.AddBottom(Filled(1000, 3000, LGuiColorRef(0, 255, 255)));
  FailingServices failing;
  QMSubtitlesVideoSource source(sequence, project, Format(16, 16), failing, 0, 0);
  ASSERT_TRUE(source.Seek(0));
  const std::vector<Frame> frames = ReadAll(source, 1, 1);
  ASSERT_EQ(Positions(frames), (std::vector<int>{0, 1000, 2000, 3000}));
  EXPECT_EQ(frames[0].colour, "0 0 0 0") << "not drawn, and the frame still cleared";
  // The first frame used up the single failure. At 1000 the first subtitle is tried again, but the
  // second covers it, so the colour here cannot show the retry.
  EXPECT_EQ(frames[1].colour, "0 255 255 255");
  EXPECT_EQ(frames[2].colour, "0 255 255 255");
  EXPECT_EQ(frames[3].colour, "0 0 0 0");
  // Back at 0 the first subtitle stands alone, where its colour can be seen.
  ASSERT_TRUE(source.Seek(0));
  EXPECT_EQ(ReadAll(source, 1, 1, 1)[0].colour, "255 255 0 255") << "tried again";
}

TEST_F(SubtitleLayer, TheSequenceShowsSubtitlesOnTopForTheirSpanOnly) {
  QMClipBlank& red = qmtest::AddMedia<QMClipBlank>(project, 10000);
  red.colour = LGuiColorRef(200, 0, 0);
  // The red clip fills 0 to 3000, so there is picture before, under and after the subtitle's span
  // of 1000 to 2000.
  qmtest::Place(sequence, red, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0, 0, 3000);
  track.clips.AddBottom(Filled(1000, 2000, LGuiColorRef(0, 200, 0)));
  QMSequenceOpenSourceFlags flags;
  flags.region = false;
  flags.startCaching = false;
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    sequence.subtitlesShown = shown;
    LVideoSource source = services.OpenSequenceVideoSource(sequence, project, Format(32, 16), flags);
    ASSERT_TRUE(source.Seek(0));
    // A still clip gives frames at change points too: each frame stands until the next.
    std::vector<Frame> frames;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    // Stops at the first frame from 3000 on, past the clip; the count of 200 bounds the loop.
    while (frames.size() < 200 && source.ReadFrame(process, frame, kLWaitForever) && frame.position < 3000) {
      frames.push_back({frame.position, PixelAt(frame, 11, 7)});
    }
    std::vector<std::string> seen;
    for (const Frame& f : frames) {
      const std::string at = std::to_string(f.position) + ": " + f.colour;
      // Keeps a frame only when its colour differs from the last one kept, comparing the text from
      // the colon on. The result lists the colour changes, however many frames the sequence gives.
      if (seen.empty() || seen.back().substr(seen.back().find(':')) != at.substr(at.find(':'))) seen.push_back(at);
    }
    if (shown) {
      EXPECT_EQ(seen, (std::vector<std::string>{"0: 200 0 0 255", "1000: 0 200 0 255", "2000: 200 0 0 255"}));
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{"0: 200 0 0 255"}));
    }
  }
}

}  // namespace
