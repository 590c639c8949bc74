/*
 * Checks the clip model without opening any media: times at different speeds, thumbnail and
 * remembered view positions, sound fades, copying, names, kinds, and the reading of old type
 * numbers and paths. Getters called with false return the stored source value, and with true the
 * timeline value, which is the source value divided by the size of the speed. Setters go the other
 * way and multiply, so the order in which speed and times are set matters throughout.
 */
#include "project/clip.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_legacy_path.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

// The speed is set last on purpose. The setters multiply by the present speed, so setting 2 first
// would store an in point of 1000 as 2000.
QMClipVideo VideoClip(int in, int out, int full, double speed) {
  QMClipVideo clip;
  clip.SetDuration(full);
  clip.SetIn(in);
  clip.SetOut(out);
  clip.GetEffectChain().speed = speed;
  return clip;
}

TEST(ClipTime, TimelineValuesDivideByTheSpeedAndRound) {
  // Only the size of the speed counts: at -0.5 the in point 1000 becomes 2000. At 3 the ends round
  // to 333 and 1667, which lie 1334 apart, yet the duration is 1333: it is divided on its own
  // (4000 / 3) and not taken from the rounded ends.
  struct Case {
    double speed;
    int in, out, duration;
  } cases[] = {{2.0, 500, 2500, 2000}, {-0.5, 2000, 10000, 8000}, {1.0, 1000, 5000, 4000}, {3.0, 333, 1667, 1333}};
  for (const Case& c : cases) {
    QMClipVideo clip = VideoClip(1000, 5000, 10000, c.speed);
    EXPECT_EQ(clip.GetIn(true), c.in) << c.speed;
    EXPECT_EQ(clip.GetOut(true), c.out) << c.speed;
    EXPECT_EQ(clip.GetDuration(true), c.duration) << c.speed;
    EXPECT_EQ(clip.GetIn(false), 1000);
    EXPECT_EQ(clip.GetDuration(false), 4000);
  }
}

TEST(ClipTime, SettersMultiplyByTheSpeedAndSetTheFullLengthNotTheRegion) {
  QMClipVideo clip;
  clip.GetEffectChain().speed = 0.3;
  clip.SetChanged(false);
  // 3 * 0.3 is 0.9, which rounds to 1. The region's duration stays 0 because in and out have not
  // been set.
  EXPECT_EQ(clip.SetDuration(3), 1);
  EXPECT_TRUE(clip.IsChanged());
  EXPECT_EQ(clip.GetMaxDuration(false), 1);
  EXPECT_EQ(clip.GetDuration(false), 0);
  clip.GetEffectChain().speed = -2;
  // At a speed of -2 the timeline value 1500 is stored as 3000; the sign does not turn the value
  // negative.
  EXPECT_EQ(clip.SetOut(1500), 3000);
  EXPECT_EQ(clip.SetIn(250), 500);
  // A negative value of a damaged record stays what it was at normal speed, both ways.
  clip.GetEffectChain().speed = 1;
  EXPECT_EQ(clip.SetOut(-22), -22);
  EXPECT_EQ(clip.GetOut(true), -22);
  clip.GetEffectChain().speed = 2;
  EXPECT_EQ(clip.GetOut(true), -11);
  EXPECT_EQ(clip.SetIn(-3), -6);
}

TEST(ClipTime, ASpeedOfZeroPlaysAtNormalSpeedAndHugeValuesStopAtTheLimit) {
  QMClipVideo clip = VideoClip(1000, 5000, 10000, 0);
  EXPECT_EQ(clip.GetOut(true), 5000);
  clip.GetEffectChain().speed = 1e-9;
  // 5000 / 1e-9 is far beyond the int range, so the result is held at INT_MAX instead of
  // overflowing.
  EXPECT_EQ(clip.GetOut(true), INT_MAX);
  clip.GetEffectChain().speed = 1e12;
  EXPECT_EQ(clip.SetOut(INT_MAX), INT_MAX);
}

TEST(ClipTime, ReversedPointsCountFromTheEndOnlyForNegativeSpeed) {
  QMClipVideo clip = VideoClip(1000, 4000, 10000, -1);
  // Played backwards, the region is counted from the end: 10000 - 4000 = 6000 and 10000 - 1000 =
  // 9000.
  EXPECT_EQ(clip.GetInReversed(false), 6000);
  EXPECT_EQ(clip.GetOutReversed(false), 9000);
  clip.GetEffectChain().speed = 1;
  EXPECT_EQ(clip.GetInReversed(false), 1000);
  EXPECT_EQ(clip.GetOutReversed(false), 4000);
}

TEST(ClipTime, AutomaticThumbnailLiesOnAWholeStepInsideTheRegion) {
  EXPECT_EQ(VideoClip(0, 120000, 120000, 1).GetThumbPosition(), 60000);
  // The middle of this region is 65500; the position is taken down to a step before it, not up to
  // one after it.
  EXPECT_EQ(VideoClip(61000, 70000, 120000, 1).GetThumbPosition(), 64000);
  EXPECT_EQ(VideoClip(3000, 18000, 20000, 1).GetThumbPosition(), 3000);
  // The middle's step lies before the in point.
  EXPECT_EQ(VideoClip(61000, 62000, 1200000, 1).GetThumbPosition(), 61000);
  QMClipVideo chosen = VideoClip(0, 120000, 120000, 1);
  // A position chosen by hand comes back unchanged and is not moved onto a step.
  chosen.SetThumbPosition(7);
  EXPECT_EQ(chosen.GetThumbPosition(), 7);
}

TEST(ClipTime, RememberedPositionAndRegionStayNearTheClip) {
  QMClipVideo clip = VideoClip(0, 10000, 10000, 1);
  clip.SetTimelinePosition(-5);
  EXPECT_EQ(clip.GetTimelinePosition(), 0);
  clip.SetTimelinePosition(400000);
  // The upper limit lies 300000 past the clip's end: 10000 + 300000.
  EXPECT_EQ(clip.GetTimelinePosition(), 310000);
  // Both start at 1, so the zeros that follow must have been written by the call.
  int start = 1, end = 1;
  clip.GetTimelineViewRegion(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
  clip.SetTimelineViewRegion(-3, 20000);
  clip.GetTimelineViewRegion(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 10000));
  // Only the full length shrinks here, as the out point is still 10000. The remembered end is
  // therefore held to the full length and not to the region.
  clip.SetDuration(5000);
  clip.GetTimelineViewRegion(start, end);
  EXPECT_EQ(end, 5000);
}

// Each point gets fade type 1, which the region test then expects on the points made by cutting as
// well.
void AddFade(LList<LSoundClipFadePoint>& points, int64_t at, double level) {
  points.AddOrdered(new LSoundClipFadePoint(LSoundTime(at), level, 1));
}

TEST(ClipFades, AmplitudeRunsLinearlyFromTheUnchangedLevelAtZero) {
  LList<LSoundClipFadePoint> points;
  AddFade(points, 1000, 1.0);
  AddFade(points, 3000, 0.0);
  // Before the first point the curve rises from level 0 at position 0, so 500 gives half of the
  // level at 1000. 2000 lies halfway down to 0, and past the last point its level stays.
  std::pair<int, double> cases[] = {{0, 0.0}, {500, 0.5}, {1000, 1.0}, {2000, 0.5}, {5000, 0.0}};
  for (auto [at, level] : cases) EXPECT_DOUBLE_EQ(QMClip::GetFadeAmplitudeAtPosition(points, at), level) << at;
  LList<LSoundClipFadePoint> none;
  EXPECT_EQ(QMClip::GetFadeAmplitudeAtPosition(none, 700), 0.0);
  // A point at 0 starts the curve at its own level.
  LList<LSoundClipFadePoint> fromZero;
  AddFade(fromZero, 0, -1.0);
  // Positions before 0 have level 0, even when a point at 0 sets another level from there on.
  EXPECT_EQ(QMClip::GetFadeAmplitudeAtPosition(fromZero, -10), 0.0);
  EXPECT_EQ(QMClip::GetFadeAmplitudeAtPosition(fromZero, 10), -1.0);
}

std::vector<std::pair<int64_t, double>> Points(const LList<LSoundClipFadePoint>& list) {
  std::vector<std::pair<int64_t, double>> out;
  for (const LSoundClipFadePoint& p : list) out.emplace_back(p.position.GetTime(), p.level);
  return out;
}

TEST(ClipFades, RegionCutsTheCurveAndMakesItRelative) {
  QMClipVideo clip = VideoClip(1000, 5000, 10000, 1);
  AddFade(clip.GetFadeList(), 2000, -1.0);
  AddFade(clip.GetFadeList(), 4000, 0.0);
  LList<LSoundClipFadePoint> region;
  // -1 for both ends means the clip's own region, here 1000..5000.
  clip.GetFadeListInRegion(region, -1, -1);
  // Segment 0 runs from -1 at level 0 to the first point; 1000 lies on it at about -0.5.
  std::vector<std::pair<int64_t, double>> points = Points(region);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].first, 0);
  EXPECT_NEAR(points[0].second, -1001.0 / 2001.0, 1e-12);
  // The fade point at 2000 comes out twice, as the end of one segment and the start of the next.
  // Positions are relative to the in point, so it lies at 1000. The last level is carried on to
  // the region's end, 5000 - 1000 = 4000.
  EXPECT_EQ(points[1], std::make_pair(int64_t(1000), -1.0));
  EXPECT_EQ(points[2], std::make_pair(int64_t(1000), -1.0));
  EXPECT_EQ(points[3], std::make_pair(int64_t(3000), 0.0));
  EXPECT_EQ(points[4], std::make_pair(int64_t(4000), 0.0));
  for (const LSoundClipFadePoint& p : region) EXPECT_EQ(p.fadeType, 1);

  LList<LSoundClipFadePoint> inside;
  clip.GetFadeListInRegion(inside, 2500, 3000);
  // Between -1 at 2000 and 0 at 4000 the curve passes -0.75 at 2500 and -0.5 at 3000.
  EXPECT_EQ(Points(inside), (std::vector<std::pair<int64_t, double>>{{0, -0.75}, {500, -0.5}}));

  LList<LSoundClipFadePoint> empty;
  QMClipVideo noFades = VideoClip(0, 100, 100, 1);
  // Without fade points nothing is added, not even a flat curve.
  noFades.GetFadeListInRegion(empty, -1, -1);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ClipFades, ReversedClipsMirrorTheRegionAndCountPositionsBack) {
  QMClipVideo clip = VideoClip(1000, 4000, 10000, -1);
  AddFade(clip.GetFadeList(), 7000, -1.0);
  LList<LSoundClipFadePoint> region;
  clip.GetFadeListInRegion(region, -1, -1);
  // The region 1000..4000 of the reversed clip is 6000..9000 of the source.
  std::vector<std::pair<int64_t, double>> points = Points(region);
  ASSERT_EQ(points.size(), 4u);
  // Positions count back from the source end of the region: 9000 - 6000 = 3000, 9000 - 7000 =
  // 2000, and 0 at 9000. The list still follows the source, so its positions fall.
  EXPECT_EQ(points[0].first, 3000);
  EXPECT_NEAR(points[0].second, -6001.0 / 7001.0, 1e-12);
  EXPECT_EQ(points[1], std::make_pair(int64_t(2000), -1.0));
  EXPECT_EQ(points[2], std::make_pair(int64_t(2000), -1.0));
  EXPECT_EQ(points[3], std::make_pair(int64_t(0), -1.0));
}

TEST(ClipCopy, CopyFromKeepsTheTargetsIdentityKindAndNote) {
  QMClipVideo video = VideoClip(100, 900, 1000, 2);
  video.SetName("beach");
  video.SetNote("video note");
  video.SetFolder(44);
  video.SetLinkedClip(45);
  video.SetHadLinkedAudio(true);
  video.SetProcessingState(1);
  video.GetEffectChain().AddEffectItem(LEffectCreate(28));
  QMClipText text;
  text.SetNote("text note");
  text.SetChanged(false);
  uint32_t textHandle = text.handle;
  // The base version is called by name because the override in QMClipText returns at once for a
  // clip of another kind. The changed flag was cleared above, so the copy itself must set it.
  text.QMClip::CopyFrom(video);
  EXPECT_EQ(text.handle, textHandle);
  EXPECT_EQ(text.GetType(), kQMClipText);
  EXPECT_STREQ(text.GetNote(), "text note");
  EXPECT_FALSE(text.GetHadLinkedAudio());
  EXPECT_STREQ(text.GetName(), "beach");
  EXPECT_EQ(text.GetFolder(), 44u);
  EXPECT_EQ(text.GetLinkedClip(), 45u);
  EXPECT_EQ(text.GetIn(false), 100);
  EXPECT_EQ(text.GetMaxDuration(false), 1000);
  EXPECT_EQ(text.GetProcessingState(), 1);
  EXPECT_EQ(text.GetEffectChain().speed, 2);
  EXPECT_EQ(text.GetEffectChain().effects.GetCount(), 1u);
  EXPECT_TRUE(text.IsChanged());

  // A copy is the same project object, with its own chain.
  QMClipVideo copy(video);
  EXPECT_EQ(copy.handle, video.handle);
  EXPECT_TRUE(copy.GetHadLinkedAudio());
  EXPECT_STREQ(copy.GetNote(), "video note");
  copy.GetEffectChain().effects.Clear();
  EXPECT_EQ(video.GetEffectChain().effects.GetCount(), 1u);
}

TEST(ClipNames, LongNamesAreCutAtACharacterBoundary) {
  QMClipVideo clip;
  std::string name;
  for (int i = 0; i < 100; ++i) name += "\xE4\xB8\xAD";  // 300 bytes
  clip.SetName(name.c_str());
  // The limit is 259 bytes, but 259 would split the 87th of these three-byte characters, so 86 of
  // them remain: 86 * 3 = 258. Single-byte text fills all 259.
  EXPECT_EQ(std::strlen(clip.GetName()), 258u);
  clip.SetName(std::string(300, 'a').c_str());
  EXPECT_EQ(std::strlen(clip.GetName()), 259u);
  clip.SetName(nullptr);
  EXPECT_STREQ(clip.GetName(), "");
}

TEST(ClipKinds, FileAndStillKinds) {
  QMClipBlank blank;
  QMClipImage image;
  QMClipVideo video;
  QMClipText text;
  QMClipSound sound;
  QMSequence sequence;
  // The track clip shows a still, yet it reports neither file nor still for itself. Whoever needs
  // that must look at the clip it shows.
  QMTrackClip onTrack(blank, 0);
  struct Case {
    const QMClip& clip;
    int type;
    bool file, still;
  } cases[] = {{blank, 1, false, true},    {image, 2, true, true},     {video, 3, true, false},
               {text, 4, false, true},     {sound, 5, true, false},    {sequence, 6, false, false},
               {onTrack, 7, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.clip.GetType(), c.type);
    EXPECT_EQ(c.clip.IsClipFile(), c.file) << c.type;
    EXPECT_EQ(c.clip.IsClipStill(), c.still) << c.type;
  }
}

TEST(ClipLegacy, OldTypeNumbersAndPaths) {
  // -1 passes through unchanged, while numbers without a counterpart, such as 3 and 9, become 0.
  std::pair<int, int> types[] = {{0, 3}, {1, 5}, {2, 2}, {4, 1}, {-1, -1}, {3, 0}, {9, 0}};
  for (auto [legacy, type] : types) EXPECT_EQ(QMClip::GetTypeFromLegacyType(legacy), type) << legacy;

  struct Case {
    const char* path;
    int type;
    const char* rewritten;
  } cases[] = {{"SoundFile/music/a.wav", 5, "/music/a.wav"},
               {"SolidWhite", 1, "255 255 255"},
               {"SolidBlack", 1, "0 0 0"},
               {"SolidRGB255 128 0", 1, "255 128 0"},
               {"ImageFile/pics/b.png", 2, "/pics/b.png"},
               {"/movies/c.mov", 3, "/movies/c.mov"},
               {"solidwhite", 3, "solidwhite"},
               {"SoundFile", 5, ""}};
  for (const Case& c : cases) {
    // The function rewrites the path in place, so each case is copied into a writable buffer
    // first. Prefixes are matched with their case: "solidwhite" is taken as an ordinary video path
    // and left alone.
    char path[260];
    std::strcpy(path, c.path);
    EXPECT_EQ(QMGetClipTypeFromLegacyPath(path), c.type) << c.path;
    EXPECT_STREQ(path, c.rewritten) << c.path;
  }
  EXPECT_EQ(QMGetLegacyStillFrameTypeFromPath("SolidRGB1 2 3"), 2);
  // The prefix alone decides, even with no slash after it; a part of the prefix is not enough.
  EXPECT_EQ(QMGetLegacyStillFrameTypeFromPath("ImageFileX"), 3);
  EXPECT_EQ(QMGetLegacyStillFrameTypeFromPath("Image"), -1);
}

}  // namespace
