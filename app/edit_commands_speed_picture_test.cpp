#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_speed.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// A host whose speed and duration dialogs answer as told and whose previews note reloads.
class SpeedHost : public qmtest::FakeHost {
public:
  bool AskClipSpeed(double& value, bool& pitchFollows) override {
    asked = value;
    if (!speed) return false;
    value = *speed;
    pitchFollows = pitch;
    return true;
  }
  bool AskTimeInRange(const char* prompt, const char*, int min, int max, const char*, int64_t& time) override {
    questions.push_back(std::string(prompt) + " " + std::to_string(min) + ".." + std::to_string(max));
    if (duration < 0) return false;
    time = duration;
    return true;
  }
  uint32_t GetClipPreviewClip() override { return previewed; }
  void ReloadPreview(bool sequencePreview) override { reloads.push_back(sequencePreview); }
  void ReloadThumbsForClip(uint32_t clip) override { thumbs.push_back(clip); }
  std::optional<double> speed;
  bool pitch = false;
  double asked = 0;
  int64_t duration = -1;  // -1 cancels
  uint32_t previewed = 0;
  std::vector<bool> reloads;
  std::vector<uint32_t> thumbs;
};

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  std::string On(uint32_t track) { return Layout(*Sequence().GetTrack(track)); }
  uint32_t Put(uint32_t track, int at, int in, int length) {
    const QMClip& shown = track == a1 ? static_cast<const QMClip&>(sound) : video;
    return Place(Sequence(), shown, track, at, in, in + length).handle;
  }
  QMTrackClip& Clip(uint32_t handle) { return *Sequence().GetTrackClip(handle); }
  void Link(uint32_t a, uint32_t b) {
    Clip(a).SetLinkedClip(b);
    Clip(b).SetLinkedClip(a);
  }
  uint32_t Steps() { return Project().GetUndoRedoCount(); }
  SpeedHost host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 10000, "v.mov");
  QMClipImage& still = AddMedia<QMClipImage>(host.project, 1500, "p.png");
  uint32_t v1 = 0, v2 = 0, a1 = 0;
};

TEST(ClipSpeedModel, MirroringAndRotationSums) {
  QMClipVideo clip;
  clip.SetSourceDuration(10000);
  clip.SetSourceIn(2000);
  clip.SetSourceOut(5000);
  EXPECT_TRUE(QMSetClipSpeed(clip, -1.0, true));
  EXPECT_EQ(clip.GetIn(false), 5000);
  EXPECT_EQ(clip.GetOut(false), 8000);
  EXPECT_TRUE(clip.GetEffectChain().audioPitchChange);
  // Same direction: the region stays.
  EXPECT_FALSE(QMSetClipSpeed(clip, -2.0, false));
  EXPECT_EQ(clip.GetIn(false), 5000);
  for (auto [rotation, angle, sum] : {std::tuple{0, 90, 90}, {270, 90, 0}, {0, -90, -90}, {-270, -180, -90},
                                      {INT32_MAX - 10, 90, int((int64_t(INT32_MAX) + 80) % 360)}})
    EXPECT_EQ(QMSumRotation(rotation, angle), sum) << rotation << " " << angle;
  EXPECT_EQ(QMClampedTime(int64_t(INT32_MAX) + 5), INT32_MAX);
}

TEST(ClipSpeedModel, AClipAtAHighSpeedKeepsAMillisecond) {
  Fixture f;
  const uint32_t a = f.Put(f.v1, 0, 0, 1);
  f.Clip(a).GetEffectChain().speed = 1000;
  EXPECT_EQ(QMTrackClipTimelineLength(f.Project(), f.Clip(a)), 1);
}

TEST(EditCommandsSpeed, ReversingASpeedMirrorsTheRegionAndTheLinkedClipFollows) {
  Fixture f;
  const uint32_t a = f.Put(f.v1, 0, 2000, 3000), s = f.Put(f.a1, 0, 2000, 3000);
  f.Link(a, s);
  f.host.speed = -1.0;
  f.commands.EvClipSpeedChange(a);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Speed"));
  for (uint32_t h : {a, s}) {
    EXPECT_EQ(f.Clip(h).GetIn(false), 5000);
    EXPECT_EQ(f.Clip(h).GetOut(false), 8000);
    EXPECT_EQ(f.Clip(h).GetEffectChain().speed, -1.0);
  }
  // Twice restores, and the undo of one gives the earlier state back.
  f.commands.CmReverseClip(a);
  f.commands.CmReverseClip(a);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Reverse Clip"));
  EXPECT_EQ(f.Clip(a).GetIn(false), 5000);
  EXPECT_EQ(f.Clip(a).GetEffectChain().speed, -1.0);
  f.commands.CmReverseClip(a);
  EXPECT_EQ(f.Clip(a).GetIn(false), 2000);
  EXPECT_EQ(f.Clip(s).GetOut(false), 5000);
  EXPECT_EQ(f.Clip(s).GetEffectChain().speed, 1.0);
  f.commands.CmUndo();
  EXPECT_EQ(f.Clip(a).GetIn(false), 5000);
}

TEST(EditCommandsSpeed, RefusalsAndCancelsChangeNothing) {
  Fixture f;
  const uint32_t a = f.Put(f.v1, 0, 0, 3000);
  const uint32_t steps = f.Steps();
  f.commands.EvClipSpeedChange(f.Sequence().handle);
  ASSERT_EQ(f.host.warnings.size(), 1u);
  EXPECT_EQ(f.host.warnings[0],
            "Speed Change: A sequence can't have its speed altered unless it is placed onto another sequence first.");
  f.commands.EvClipSpeedChange(a);  // cancelled
  f.host.speed = 0.0;
  f.commands.EvClipSpeedChange(a);
  f.commands.EvClipSpeedChange(987654);
  EXPECT_EQ(f.Steps(), steps);
  EXPECT_EQ(f.On(f.v1), "0-3000@0");
}

TEST(EditCommandsSpeed, ATimelineLengthChangeRipplesAsItShould) {
  struct Case {
    const char* what;
    double speed;
    bool storyboard, locked;
    const char *v1, *v2, *a1;
  } cases[] = {
      // Shorter: the gap it opened closes, the one that was there stays.
      {"shorter", 2.0, false, false, "0-1500@0 1500-3500@0 5500-6500@0", "", ""},
      // Longer: what has its middle after the old end moves on all tracks; the linked
      // sound moves once, with its video.
      {"longer", 0.5, false, false, "0-6000@0 6000-8000@0 10000-11000@0", "500-1500@0 6500-8000@0", "6000-8000@0"},
      // A locked track: nothing moves, the overlap is resolved.
      {"locked", 0.5, false, true, "", "500-1500@0 3500-5000@0", "3000-5000@0"},
      // The storyboard moves the first video track's later clips.
      {"storyboard", 2.0, true, false, "0-1500@0 1500-3500@0 5500-6500@0", "500-1500@0 3500-5000@0", "1500-3500@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.host.views.storyboard = c.storyboard;
    const uint32_t a = f.Put(f.v1, 0, 0, 3000), b = f.Put(f.v1, 3000, 0, 2000);
    f.Put(f.v1, 7000, 0, 1000);
    if (std::string(c.what) != "shorter") {
      f.Put(f.v2, 500, 0, 1000);   // middle before the old end
      f.Put(f.v2, 3500, 0, 1500);  // middle after it
      f.Link(b, f.Put(f.a1, 3000, 0, 2000));
    }
    if (c.locked) f.Sequence().GetTrack(f.v2)->locked = true;
    f.host.speed = c.speed;
    f.commands.EvClipSpeedChange(a);
    if (c.locked) {
      // The clip took its speed; no clip of the track overlaps another.
      EXPECT_EQ(f.Clip(a).GetEffectChain().speed, 0.5);
      int end = 0;
      for (const QMTrackClip& clip : f.Sequence().GetTrack(f.v1)->clips) {
        EXPECT_GE(clip.offset, end) << c.what << " " << f.On(f.v1);
        end = clip.GetOffsetEnd(true);
      }
    } else {
      EXPECT_EQ(f.On(f.v1), c.v1) << c.what;
    }
    EXPECT_EQ(f.On(f.v2), c.v2) << c.what;
    EXPECT_EQ(f.On(f.a1), c.a1) << c.what;
  }
}

// Two shots with their sound and a dissolve between them over music that runs under both:
// the music keeps the sequence whole, so no gap of the sequence opens, yet what followed
// the faster shot closes up behind it on its tracks and the dissolve keeps joining them.
// With Option held (no ripple) the gap stays and the dissolve faces it.
TEST(EditCommandsSpeed, AFasterShotOverMusicClosesUpBehindItAndKeepsItsDissolve) {
  for (bool option : {false, true}) {
    Fixture f;
    const uint32_t a2 = f.Sequence().AddTrack(kQMTrackAudio);
    const uint32_t a = f.Put(f.v1, 0, 0, 4000), b = f.Put(f.v1, 4000, 0, 4000);
    f.Link(a, f.Put(f.a1, 0, 0, 4000));
    f.Link(b, f.Put(f.a1, 4000, 0, 4000));
    f.Put(f.v1, 9000, 0, 1000);  // after a gap of its own, which stays
    Place(f.Sequence(), f.sound, a2, 0, 0, 10000);
    f.Sequence().SelectClip(a);
    f.commands.CmTransitionSet(2, 0);
    if (option) f.host.keys = QMEditCommands::kOption;
    f.host.speed = 2.0;
    f.commands.EvClipSpeedChange(a);
    if (!option) {
      EXPECT_EQ(f.On(f.v1), "0-2000@0 2000-6000@0 7000-8000@0");
      EXPECT_EQ(f.On(f.a1), "0-2000@0 2000-6000@0");
    } else {
      EXPECT_EQ(f.On(f.v1), "0-2000@0 4000-8000@0 9000-10000@0");
      EXPECT_EQ(f.On(f.a1), "0-2000@0 4000-8000@0");
    }
    EXPECT_EQ(f.On(a2), "0-10000@0") << "the music stays";
    const QMTrack& track = *f.Sequence().GetTrack(f.v1);
    ASSERT_EQ(track.transitions.GetCount(), 1u) << option;
    const QMTransitionBase& dissolve = *track.transitions.GetFirst();
    EXPECT_EQ(dissolve.hclipa, a);
    EXPECT_EQ(dissolve.hclipb, option ? 0u : b) << "the dissolve joins the shots, or faces the gap";
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Speed"));
  }
}

// A video and its linked sound selected from the sound (the main selection stays the sound
// when the video is then chosen): slowing down is done on the video, whose track makes room
// for it by moving the clip after it (on the sound's track nothing moved, and the longer
// video overwrote the next one); the sound follows it.
TEST(EditCommandsSpeed, TheLinkedSoundOfAVideoGivesTheChangeToTheVideo) {
  Fixture f;
  const uint32_t a = f.Put(f.v1, 0, 0, 3000), s = f.Put(f.a1, 0, 0, 3000);
  f.Link(a, s);
  f.Put(f.v1, 3000, 0, 2000);
  f.Sequence().SelectClipAndGroup(f.Project(), s);
  f.Sequence().SelectClipAndGroup(f.Project(), a);
  ASSERT_EQ(f.Sequence().GetMainSelection(), s);
  f.host.speed = 0.5;
  f.commands.EvClipSpeedChange(f.commands.GetMainSelectedClip());
  EXPECT_EQ(f.On(f.v1), "0-6000@0 6000-8000@0");
  EXPECT_EQ(f.On(f.a1), "0-6000@0");
  EXPECT_EQ(f.Clip(s).GetEffectChain().speed, 0.5);
}

TEST(EditCommandsDuration, StillsTakeADayVideosTheirSourceAndTheLinkedSoundFollows) {
  Fixture f;
  const uint32_t v = f.Put(f.v1, 0, 1000, 2000), s = f.Put(f.a1, 0, 1000, 2000);
  f.Link(v, s);
  const uint32_t p = Place(f.Sequence(), f.still, f.v2, 0).handle;
  const uint32_t later = f.Put(f.v1, 3000, 0, 1000);
  f.host.duration = 4000;
  f.commands.EvTrackClipDuration(v);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Duration"));
  EXPECT_EQ(f.Clip(v).GetOut(false), 5000);
  EXPECT_EQ(f.Clip(s).GetOut(false), 5000);
  // The later clip of the first video track moved by the change.
  EXPECT_EQ(f.Clip(later).offset, 5000);
  f.host.duration = 86400000;
  f.commands.EvTrackClipDuration(p);
  EXPECT_EQ(f.Clip(p).GetOffsetEnd(true), 86400000);
  EXPECT_EQ(f.host.questions, (std::vector<std::string>{"Clip Duration 1..10000", "Clip Duration 1..86400000"}));
  const uint32_t steps = f.Steps();
  f.host.duration = 0;
  f.commands.EvTrackClipDuration(v);
  EXPECT_EQ(f.host.warnings, std::vector<std::string>{"Duration Invalid: You must enter a valid duration."});
  f.host.duration = -1;
  f.commands.EvTrackClipDuration(v);
  EXPECT_EQ(f.Steps(), steps);
}

TEST(EditCommandsPicture, RotationsFlipsAndAspectsLandOnTheirFields) {
  Fixture f;
  QMClipImage& stereo = AddMedia<QMClipImage>(f.Project(), 1500, "s.png");
  stereo.stereoFormat = 2;
  QMHandleList both;
  both.AddHandle(f.video.handle);
  both.AddHandle(stereo.handle);
  for (int i = 0; i < 4; ++i) {
    f.commands.EvRotateClips(90, both);
    if (i == 0) {
      EXPECT_EQ(static_cast<QMClipImage*>(f.Project().GetClip(f.video.handle))->rotation, 90);
    }
  }
  auto picture = [&](uint32_t h) { return static_cast<QMClipImage*>(f.Project().GetClip(h)); };
  EXPECT_EQ(picture(f.video.handle)->rotation, 0);
  const uint32_t steps = f.Steps();
  QMHandleList one;
  one.AddHandle(stereo.handle);
  f.commands.EvRotateClips(90, one);
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(picture(stereo.handle)->rotation, 0);
  f.commands.EvRotateClip(f.video.handle, -90);
  EXPECT_EQ(picture(f.video.handle)->rotation, -90);

  f.host.binsSelection = {f.video.handle, f.sound.handle};
  f.commands.EvFlipClipsProjectWindow(true, false);
  EXPECT_TRUE(picture(f.video.handle)->flippedHorizontally);
  EXPECT_FALSE(picture(f.video.handle)->flippedVertically);
  f.host.previewed = f.video.handle;
  f.commands.EvFlipClipClipPreview(true, true);
  EXPECT_FALSE(picture(f.video.handle)->flippedHorizontally);
  EXPECT_TRUE(picture(f.video.handle)->flippedVertically);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Flip Clips"));

  f.commands.EvForceAspectRatioClipPreview(4, 3, true);
  f.commands.EvForceAspectRatioProjectWindow(16, 9, false);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Force Aspect Ratio"));
  EXPECT_EQ(picture(f.video.handle)->GetCropAspectRatio().num, 4);
  EXPECT_EQ(picture(f.video.handle)->GetCropAspectRatio().den, 3);
  EXPECT_EQ(picture(f.video.handle)->GetStretchAspectRatio().num, 16);
  EXPECT_EQ(picture(f.video.handle)->GetStretchAspectRatio().den, 9);
}

TEST(EditCommandsPicture, BlankColoursAndTheThumbnailFrame) {
  Fixture f;
  auto* blank = new QMClipBlank;
  blank->gradient = true;
  f.Project().AddClip(blank);
  const uint32_t h = blank->handle;
  auto live = [&] { return static_cast<QMClipBlank*>(f.Project().GetClip(h)); };
  uint32_t steps = f.Steps();
  f.commands.EvClipColorModeChanged(h, true);
  EXPECT_EQ(f.Steps(), steps);
  EXPECT_FALSE(live()->gradient);
  f.commands.EvClipColorModeChanged(h, false);
  f.commands.EvClipSolidColorChanged(h, 0x1200, 0x3400, 0x5600);
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Clip Color"));
  EXPECT_FALSE(live()->gradient);
  EXPECT_EQ(live()->colour.green, 0x3400);

  // The gradient: the step holds the sent settings, the project what it had.
  QMClipBlank sent(*live());
  sent.gradient = true;
  LList<QMClipBlankGradientStopColor> stops;
  for (int i = 0; i < 20; ++i) stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(1, 2, 3), i / 19.0f));
  sent.SetGradientColors(stops);
  steps = f.Steps();
  f.commands.EvClipGradientColorChanged(reinterpret_cast<intptr_t>(&sent));
  EXPECT_EQ(f.Steps(), steps + 1);
  EXPECT_FALSE(live()->gradient);
  f.commands.CmUndo();
  EXPECT_TRUE(live()->gradient);
  EXPECT_EQ(live()->GetGradientColors().GetCount(), 18u);

  f.commands.EvChangeClipThumbPosition(f.video.handle, 1234);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Thumbframe Position"));
  EXPECT_EQ(f.Project().GetClip(f.video.handle)->GetThumbPosition(), 1234);
}

}  // namespace

namespace {

TEST(EditCommandsSpeed, AShortenedTransitionIsReported) {
  Fixture f;
  const uint32_t a = f.Put(f.v1, 0, 0, 4000);
  f.Put(f.v1, 4000, 0, 4000);
  f.Sequence().SelectClip(a);
  f.commands.CmTransitionSet(2, 0);  // Cross Fade, 500 ms each side
  ASSERT_EQ(f.Sequence().GetTrack(f.v1)->transitions.GetCount(), 1u);
  f.host.warnings.clear();
  f.host.speed = 2.0;  // 2 s: the transition still fits
  f.commands.EvClipSpeedChange(a);
  EXPECT_TRUE(f.host.warnings.empty());
  f.host.speed = 20.0;  // 200 ms: it must shrink
  f.commands.EvClipSpeedChange(a);
  EXPECT_EQ(f.host.warnings,
            std::vector<std::string>{"Duration: The duration of surrounding transitions has been shortened."});
}

}  // namespace
