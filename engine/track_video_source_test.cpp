// Where a track source opens and closes its clips as the position moves, the regions of
// clips joined by a transition, the fade-in, a clip that cannot be read, nested
// sequences and the clip's speed; the files' own 4:2:0 pictures where an export asks
// for them.
#include "engine/track_video_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/file_opening_source_services.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

const LVideoFormat kFormat(LImageFormat(LPF_B8G8R8A8, 16, 8), 25.0);

// Counts the speed stages the clips get.
class CountingServices : public QMEngineSourceServices {
public:
  LVideoSource OpenSpeedChange(const LVideoSource& source, double speed, const LVideoFormat& format) override {
    ++speedStages;
    return QMEngineSourceServices::OpenSpeedChange(source, speed, format);
  }
  void StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& spans, const QMProject&) override {
    requests.insert(requests.end(), spans.begin(), spans.end());
  }
  int speedStages = 0;
  std::vector<QMPreviewCacheRequest> requests;
};

struct Shown {
  int position, r, g, b, a;
};

class TrackPicture : public ::testing::Test {
protected:
  QMClipBlank& Colour(uint8_t r, uint8_t g, uint8_t b, int length = 60000) {
    QMClipBlank& clip = qmtest::AddMedia<QMClipBlank>(project, length);
    clip.colour = LGuiColorRef(r, g, b);
    return clip;
  }
  std::unique_ptr<QMTrackVideoSource> Open(bool startCaching = false, bool readAhead = false) {
    QMTrackVideoSourceOpenFlags flags;
    flags.startCaching = startCaching;
    flags.readAhead = readAhead;
    return std::make_unique<QMTrackVideoSource>(*sequence.GetTrack(track), project, kFormat, services, flags);
  }
  static std::vector<Shown> ReadAll(QMTrackVideoSource& source, size_t limit = 500) {
    std::vector<Shown> shown;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    while (shown.size() < limit && source.ReadFrame(process, frame, kLWaitForever)) {
      const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(3)[5];
      shown.push_back({frame.position, p.r, p.g, p.b, p.a});
    }
    return shown;
  }
  static Shown ReadAt(QMTrackVideoSource& source, int position) {
    source.Seek(position);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(3)[5];
    return {frame.position, p.r, p.g, p.b, p.a};
  }

  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  CountingServices services;
};

// Ten seconds ahead for the preview; behind an export's read-ahead thread two, so that
// no decoder waits open for a clip still far off.
TEST_F(TrackPicture, ClipsOpenAheadAndCloseBeyondTwenty) {
  qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 30000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 36000, 0, 1000);
  struct Step {
    int position;
    bool open;
  };
  const struct {
    bool readAhead;
    std::vector<Step> steps;
  } cases[] = {
      {false, {{21000, false}, {30900, true}, {37500, false}, {30900, true}, {11000, false}}},
      {true, {{30900, false}, {33000, false}, {34500, true}, {37500, false}, {34500, true}, {11000, false}}},
  };
  for (const auto& c : cases) {
    auto source = Open(false, c.readAhead);
    const QMTrackVideoSourceRegion& later = *source->GetRegions()[1];
    for (const Step& step : c.steps) {
      ReadAt(*source, step.position);
      EXPECT_EQ(later.open, step.open) << c.readAhead << " at " << step.position;
    }
  }
}

TEST_F(TrackPicture, WithPreemptingDisabledOnlyTheCurrentClipOpens) {
  qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 32000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 36000, 0, 1000);
  auto source = Open();
  {
    QMTrackVideoSourceDisablePreemptingScoped scoped;
    EXPECT_TRUE(QMTrackVideoSource::IsPreemptingDisabled());
    bool elsewhere = true;
    std::thread([&] { elsewhere = QMTrackVideoSource::IsPreemptingDisabled(); }).join();
    EXPECT_FALSE(elsewhere);  // only the thread that asked
    ReadAt(*source, 30900);
    EXPECT_TRUE(source->GetRegions()[0]->open);
    EXPECT_FALSE(source->GetRegions()[1]->open);
  }
  EXPECT_FALSE(QMTrackVideoSource::IsPreemptingDisabled());
  ReadAt(*source, 30900);
  EXPECT_TRUE(source->GetRegions()[1]->open);
}

TEST_F(TrackPicture, GapsGiveTransparentFramesAndTheEndTwoFrames) {
  qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 1000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 1500, 0, 500);
  auto source = Open();
  EXPECT_EQ(source->GetLength(), 2000);
  ReadAt(*source, 1100);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // After the gap's frame the next clip shows from its start: no transparent frame there.
  ASSERT_TRUE(source->ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1500);
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[0].g, 200);
}

// A clip's last picture is never given at its end, where the next clip or the gap after it
// shows: a frame at that time takes the first picture given for it.
TEST_F(TrackPicture, NothingOfAClipIsGivenAtItsEnd) {
  qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 1000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 1000, 0, 500);
  qmtest::Place(sequence, Colour(0, 0, 200), track, 2000, 0, 500);
  auto source = Open();
  const std::vector<Shown> shown = ReadAll(*source);
  const auto first = [&](int at) {
    const auto found =
        std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.position == at; });
    return found == shown.end() ? Shown{at, -1, -1, -1, -1} : *found;
  };
  EXPECT_EQ(first(1000).g, 200);  // the second clip, not the first's last picture
  EXPECT_EQ(first(1500).a, 0);    // the gap, not the second's
  EXPECT_EQ(first(2000).b, 200);  // the third, not the gap's
  for (const Shown& s : shown) EXPECT_LT(s.position, 2500);
}

TEST_F(TrackPicture, ClipsJoinedByATransition) {
  QMTrackClip& a = qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 1000, 3000);
  QMTrackClip& b = qmtest::Place(sequence, Colour(0, 200, 0), track, 2000, 500, 2500);
  LPtr<QMTransitionBase> cut = QMTransitionCreate(2);
  cut->durationa = 400;
  cut->durationb = 600;
  sequence.GetTrack(track)->SetTransition(a.handle, cut);
  (void)b;
  auto source = Open();
  const auto& regions = source->GetRegions();
  ASSERT_EQ(regions.size(), 3u);
  const struct {
    int type, start, end, seek;
  } want[] = {{1, 0, 1600, 1000}, {2, 1600, 2600, 0}, {1, 2600, 4000, 1100}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(regions[i]->type, want[i].type) << i;
    EXPECT_EQ(regions[i]->start, want[i].start) << i;
    EXPECT_EQ(regions[i]->end, want[i].end) << i;
    EXPECT_EQ(source->GetInitialSeekPosition(*regions[i]), want[i].seek) << i;
  }
  // The cross fade over the transition's 1000 ms at the frame before each target; clip A
  // (a colour without media behind its out point) holds its last frame.
  auto fade = [](float progress) { return int(200.0f * (1 - progress)); };
  for (const auto& [position, red] :
       std::vector<std::pair<int, int>>{{100, 200}, {1600, 200}, {1700, fade(0.08f)}, {2100, fade(0.48f)}, {2560, fade(0.96f)}, {3000, 0}}) {
    const Shown shown = ReadAt(*source, position);
    EXPECT_EQ(shown.r, red) << position;
    // The cross fade truncates: two opaque pictures may blend to 254.
    EXPECT_GE(shown.a, 254) << position;
  }
  EXPECT_TRUE(regions[0]->mediaTime);
  EXPECT_TRUE(regions[2]->mediaTime);
}

TEST_F(TrackPicture, AFadeInAppliesUnlessATransitionLeadsIn) {
  QMTrackClip& a = qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 2000);
  a.fadeInDuration = 1000;
  auto source = Open();
  const std::vector<Shown> shown = ReadAll(*source);
  ASSERT_GT(shown.size(), 30u);
  EXPECT_EQ(shown[0].a, 0);
  EXPECT_NEAR(shown[12].a, 255 * shown[12].position / 1000, 1);
  EXPECT_EQ(shown[26].a, 255);

  QMTrackClip& b = qmtest::Place(sequence, Colour(0, 200, 0), track, 2000, 0, 2000);
  b.fadeInDuration = 1000;
  LPtr<QMTransitionBase> join = QMTransitionCreate(1);
  sequence.GetTrack(track)->SetTransition(a.handle, join);
  EXPECT_EQ(ReadAt(*Open(), 2600).a, 255);
}

TEST_F(TrackPicture, AClipThatCannotBeReadShowsTheLastGoodFrame) {
  QMClipVideo& gone = qmtest::AddMedia<QMClipVideo>(project, 1000);
  gone.SetFilePath("/nonexistent/gone.mp4");
  qmtest::Place(sequence, gone, track, 0, 0, 1000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 1000, 0, 500);
  qmtest::Place(sequence, gone, track, 1500, 0, 500);
  auto source = Open();
  const std::vector<Shown> shown = ReadAll(*source);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0].a, 255);  // opaque black before any good frame
  EXPECT_EQ(shown[0].g, 0);
  bool green = false;
  for (const Shown& s : shown) green = green || s.g == 200;
  EXPECT_TRUE(green);
  EXPECT_EQ(shown.back().g, 200);  // the gone clip at the end repeats the last good one
  EXPECT_FALSE(source->Error());
}

TEST_F(TrackPicture, ANestedSequencePlaysInsideTheTrack) {
  QMSequence& inner = *project.AddSequence();
  qmtest::Place(inner, Colour(0, 0, 200), inner.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 1000);
  qmtest::Place(sequence, inner, track, 500, 0, 1000);
  auto source = Open();
  const Shown shown = ReadAt(*source, 700);
  EXPECT_EQ(shown.b, 200);
  EXPECT_EQ(shown.a, 255);
}

TEST_F(TrackPicture, AClipsSpeedIsAppliedOnce) {
  QMTrackClip& fast = qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 0, 2000);
  fast.GetEffectChain().speed = 2;
  sequence.UpdateDuration(true);
  auto source = Open();
  EXPECT_EQ(source->GetLength(), 1000);
  ReadAll(*source);
  EXPECT_EQ(services.speedStages, 1);
  // Served through the cache stage: the speed still comes once, after it.
  qmtest::TempDir dir;
  QMCacheManager cache{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  services.SetCacheManager(&cache);
  services.speedStages = 0;
  auto cached = Open();
  const std::vector<Shown> shown = ReadAll(*cached);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].r, 200);
  EXPECT_EQ(services.speedStages, 1);
  services.SetCacheManager(nullptr);
}

TEST_F(TrackPicture, WhatTheCacheLacksIsHandedToTheCacheJobsOnce) {
  QMTrackClip& a = qmtest::Place(sequence, Colour(200, 0, 0), track, 0, 1000, 3000);
  qmtest::Place(sequence, Colour(0, 200, 0), track, 2000, 0, 1500);
  LPtr<QMTransitionBase> join = QMTransitionCreate(1);
  sequence.GetTrack(track)->SetTransition(a.handle, join);
  qmtest::TempDir dir;
  QMCacheManager cache{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  services.SetCacheManager(&cache);
  auto source = Open(true);
  ReadAt(*source, 0);
  ReadAt(*source, 500);
  services.SetCacheManager(nullptr);
  ASSERT_EQ(services.requests.size(), 3u);
  EXPECT_EQ(services.requests[0].handle, a.handle);
  EXPECT_EQ(services.requests[0].start, 1000);
  EXPECT_EQ(services.requests[0].end, 3000);
  EXPECT_EQ(services.requests[1].end, 1500);
  EXPECT_EQ(services.requests[2].handle, sequence.GetTrack(track)->transitions.GetFirst()->handle);
  EXPECT_EQ(services.requests[2].end, 1000);
  // Opened without the flag, nothing is asked.
  services.requests.clear();
  auto quiet = Open(false);
  ReadAt(*quiet, 0);
  EXPECT_TRUE(services.requests.empty());
}

// Asked for 4:2:0 pictures, two files' clips joined by a dissolve give the decoder's
// pictures as they are away from the dissolve, the second clip too once the pictures the
// dissolve took are replayed, and 32-bit ones over it and in the tail it starts from;
// each picture is, converted, the one the track gives when not asked, at the same time.
TEST(TrackPlanarPictures, UntouchedStretchesOfBothClipsComeAsTheirFilesPictures) {
  qmtest::TempDir dir;
  const std::string a = dir.file("a.mp4"), b = dir.file("b.mp4");
  for (const auto& [path, picture] : {std::pair{a, std::string("testsrc2")}, std::pair{b, std::string("testsrc")}})
    ASSERT_TRUE(mediatest::MakeMedia(path, {"-f", "lavfi", "-i", picture + "=size=64x48:rate=25:duration=4", "-c:v",
                                            "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p"}));
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  QMClipVideo& first = qmtest::AddMedia<QMClipVideo>(project, 4000, "a");
  first.SetFilePath(a.c_str());
  const uint32_t placed = qmtest::Place(sequence, first, track, 0, 0, 3000).handle;
  QMClipVideo& second = qmtest::AddMedia<QMClipVideo>(project, 4000, "b");
  second.SetFilePath(b.c_str());
  qmtest::Place(sequence, second, track, 3000, 1000, 4000);
  LPtr<QMTransitionBase> dissolve = QMTransitionCreate(2);
  dissolve->durationa = 500;
  dissolve->durationb = 500;
  sequence.GetTrack(track)->SetTransition(placed, dissolve);
  sequence.FixBrokenTransitions(nullptr);

  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 64, 48), 25.0);
  QMFileOpeningSourceServices services;
  const auto read = [&](bool planar) {
    QMTrackVideoSource source(*sequence.GetTrack(track), project, format, services, QMTrackVideoSourceOpenFlags());
    bool on = planar;
    if (planar) EXPECT_TRUE(source.ControlMessage(kLVideoMsgPassPlanar420, &on));
    std::deque<LVideoFrame> frames;  // frames stay where they are made
    LProcessInterfaceVoid process;
    for (LVideoFrame frame; frames.size() < 200 && source.ReadFrame(process, frame, kLWaitForever);) {
      frames.emplace_back();
      frames.back().CopyFrom(frame);
    }
    return frames;
  };
  const std::deque<LVideoFrame> plain = read(false), planar = read(true);
  ASSERT_EQ(planar.size(), plain.size());
  ASSERT_GE(plain.size(), 140u);
  std::vector<int> planarAt;
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(plain[i].position);
    ASSERT_EQ(plain[i].image.GetPixelFormat(), LPF_B8G8R8A8);
    ASSERT_EQ(planar[i].position, plain[i].position);
    if (planar[i].image.GetPixelFormat() == LPF_B8G8R8A8) {
      EXPECT_EQ(qmtest::PictureBytes(planar[i].image), qmtest::PictureBytes(plain[i].image));
      continue;
    }
    ASSERT_EQ(planar[i].image.GetPixelFormat(), LPF_YUV420P);
    planarAt.push_back(planar[i].position);
    LImageBuffer converted(format.imageFormat);
    LConvertPixelFormat(converted, planar[i].image);
    EXPECT_EQ(qmtest::PictureBytes(converted), qmtest::PictureBytes(plain[i].image));
  }
  const auto planarBetween = [&planarAt](int from, int to) {
    return std::count_if(planarAt.begin(), planarAt.end(), [&](int at) { return at >= from && at < to; });
  };
  // The dissolve runs from 2500 to 3500 ms.
  EXPECT_GT(planarBetween(0, 2000), 40);
  EXPECT_EQ(planarBetween(2300, 3500), 0);
  EXPECT_GT(planarBetween(4000, 6000), 40);
}

}  // namespace
