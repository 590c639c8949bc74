#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// A host whose clip preview shows a chosen clip and notes its clamping.
class PreviewHost : public qmtest::FakeHost {
public:
  uint32_t GetClipPreviewClip() override { return previewed; }
  void SetClipPreviewClamping(int min, int max) override { clamping = {min, max}; }
  void ReloadPreview(bool sequencePreview) override { reloads.push_back(sequencePreview); }
  uint32_t previewed = 0;
  std::pair<int, int> clamping{0, 0};
  std::vector<bool> reloads;
};

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  std::string On(uint32_t track) { return Layout(*Sequence().GetTrack(track)); }
  // Clip at..at+length of the long video from source in.
  uint32_t Put(uint32_t track, int at, int in, int length, bool select = false) {
    const QMClip& shown = track == a1 ? static_cast<const QMClip&>(sound) : video;
    QMTrackClip& clip = Place(Sequence(), shown, track, at, in, in + length);
    if (select) Sequence().SelectClip(clip.handle);
    return clip.handle;
  }
  // A timeline drag of an edge from one pixel to another (10 ms a pixel).
  void Drag(bool startEdge, int fromX, int toX) {
    commands.EvResizeClipsBeginSequence(startEdge, fromX);
    commands.EvResizeClipsProgressSequence(startEdge, toX);
    tipWhileDragging = host.views.tip;
    ghostsWhileDragging = host.views.ghosts;
    commands.EvResizeClipsEndSequence(startEdge, toX);
  }
  PreviewHost host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 10000, "v.mov");
  QMClipImage& still = AddMedia<QMClipImage>(host.project, 1500, "p.png");
  uint32_t v1 = 0, a1 = 0;
  std::string tipWhileDragging;
  int ghostsWhileDragging = 0;
};

TEST(EditCommandsResize, EdgesStopAtTheSourceAndEveryClipKeepsAMillisecond) {
  struct Case {
    bool still, startEdge;
    int in, fromX, toX;
    const char* layout;
  } cases[] = {
      // A start edge dragged past the end leaves 1 ms; with ripple the gap before it closes.
      {false, true, 500, 200, 400, "2000-2001@999"},
      // A start edge stops at the source's start, an end edge at its length.
      {false, true, 300, 200, 100, "1700-2500@0"},
      {false, false, 9000, 250, 500, "2000-3000@9000"},
      // An end edge pulled before the start leaves 1 ms.
      {false, false, 500, 250, 100, "2000-2001@500"},
      // A still has no source: its end runs on, its start too (up to the sequence's start).
      {true, false, 0, 350, 600, "2000-6000@0"},
      {true, true, 0, 200, 0, "0-3500@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    if (c.still) {
      s.SelectClip(Place(s, f.still, f.v1, 2000).handle);
    } else {
      f.Put(f.v1, 2000, c.in, 500, true);
    }
    f.host.keys = QMEditCommands::kShift;  // no snapping
    f.Drag(c.startEdge, c.fromX, c.toX);
    EXPECT_EQ(f.On(f.v1), c.layout) << c.still << c.startEdge << " " << c.toX;
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Resize Clips"));
    f.commands.CmUndo();
    EXPECT_EQ(f.On(f.v1), c.still ? "2000-3500@0" : "2000-2500@" + std::to_string(c.in));
  }
}

TEST(EditCommandsResize, RippleGrowthPushesWhatFollowsTheCollision) {
  Fixture f;
  // v1: the grown clip, its neighbour and a later one; a1: a clip whose first half holds
  // the collision point (pushed), one whose first half does not (stays), one after.
  const uint32_t grown = f.Put(f.v1, 0, 0, 1000, true);
  f.Put(f.v1, 1000, 0, 1000);
  f.Put(f.v1, 3000, 0, 1000);
  f.Put(f.a1, 0, 0, 1800);
  f.Put(f.a1, 5000, 0, 1000);
  const uint32_t v2 = f.Sequence().AddTrack(kQMTrackVideo);
  Place(f.Sequence(), f.video, v2, 800, 0, 600);
  f.host.keys = QMEditCommands::kShift;
  f.Drag(false, 100, 130);  // the end edge 300 ms later
  EXPECT_EQ(f.On(f.v1), "0-1300@0 1300-2300@0 3300-4300@0");
  EXPECT_EQ(f.On(f.a1), "0-1800@0 5300-6300@0");
  EXPECT_EQ(f.On(v2), "1100-1700@0");
  EXPECT_EQ(f.Sequence().GetTrackClip(grown)->GetDuration(true), 1300);

  // A start edge grown with ripple pushes the clip itself by what it overlaps: the clip
  // before stays whole.
  Fixture g;
  g.Put(g.v1, 0, 0, 1000);
  g.Put(g.v1, 1000, 2000, 1000, true);
  g.Put(g.v1, 3000, 0, 1000);
  g.host.keys = QMEditCommands::kShift;
  g.Drag(true, 100, 60);
  EXPECT_EQ(g.On(g.v1), "0-1000@0 1000-2400@1600 3400-4400@0");
}

TEST(EditCommandsResize, ShrinkingClosesTheGapUnlessAltIsHeld) {
  for (unsigned keys : {0u, unsigned(QMEditCommands::kOption)}) {
    Fixture f;
    f.Put(f.v1, 0, 0, 1000, true);
    f.Put(f.v1, 1000, 0, 1000);
    f.host.keys = keys | QMEditCommands::kShift;
    f.Drag(false, 100, 70);
    EXPECT_EQ(f.On(f.v1), keys ? "0-700@0 1000-2000@0" : "0-700@0 700-1700@0") << keys;
    // Growing again with Alt overwrites the neighbour instead of pushing it.
    if (keys) {
      f.Drag(false, 70, 120);
      EXPECT_EQ(f.On(f.v1), "0-1200@0 1200-2000@200");
    }
  }
}

TEST(EditCommandsResize, ALockedClipShowsItsOutlineButNothingChanges) {
  Fixture f;
  f.Put(f.v1, 0, 0, 1000, true);
  f.Sequence().GetTrack(f.v1)->locked = true;
  const uint32_t before = f.Project().GetCurrentIndex();
  f.Drag(false, 100, 150);
  EXPECT_EQ(f.ghostsWhileDragging, 1);
  EXPECT_EQ(f.host.views.cursor, 18);
  EXPECT_EQ(f.Project().GetCurrentIndex(), before);
  EXPECT_EQ(f.On(f.v1), "0-1000@0");
  EXPECT_EQ(f.host.views.ghosts, 0);
  EXPECT_TRUE(f.host.views.tip.empty());
}

TEST(EditCommandsResize, TheTipSaysWhatTheEdgeChanges) {
  struct Case {
    bool still, startEdge;
    int toX;
    unsigned keys;
    const char* tip;
  } cases[] = {
      {true, true, 250, QMEditCommands::kShift, "Offset: 0:00:02.500\nDuration: 0:00:00.500"},
      {false, true, 250, QMEditCommands::kShift, "Start Time: 0:00:02.000\r\nDuration: 0:00:00.500"},
      {true, false, 250, QMEditCommands::kShift, "Duration: 0:00:01.000"},
      {false, false, 250, QMEditCommands::kShift, "End Time: 0:00:02.000\r\nDuration: 0:00:01.000"},
      // 50 ms from the clip at 5000: the edge snaps and the tip says how to stop it.
      {false, false, 495, 0,
       "End Time: 0:00:04.500\r\nDuration: 0:00:03.500\r\nHold Shift to disable snapping"},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    if (c.still) {
      s.SelectClip(Place(s, f.still, f.v1, 1500).handle);
    } else {
      f.Put(f.v1, 1500, 1000, 1500, true);  // 1500..3000 from 1000
    }
    f.Put(f.v1, 5000, 0, 500);
    s.SetViewRegion(0, 20000, false);
    f.host.keys = c.keys;
    // The edge under the pointer: the start at 1500, the end at 3000.
    const int fromX = c.startEdge ? 150 : 300;
    f.commands.EvResizeClipsBeginSequence(c.startEdge, fromX);
    f.commands.EvResizeClipsProgressSequence(c.startEdge, c.toX);
    EXPECT_EQ(f.host.views.tip, c.tip) << c.still << c.startEdge << " " << c.toX;
    EXPECT_EQ(f.host.views.snapLine != -1, c.keys == 0);
  }
}

TEST(EditCommandsResize, TheClipPreviewOfABinClipChangesOnlyItAndItsPartner) {
  Fixture f;
  f.video.LinkClip(&f.sound);
  f.sound.LinkClip(&f.video);
  const uint32_t video = f.video.handle, sound = f.sound.handle, still = f.still.handle;
  f.Put(f.v1, 0, 0, 2000, true);
  auto clip = [&](uint32_t handle) { return f.Project().GetProjectClip(handle); };
  f.host.previewed = video;
  f.commands.EvResizeClipsBegin(false, true);
  f.commands.EvResizeClipsProgressClipPreview(false, 6000);
  EXPECT_EQ(f.host.views.ghosts, 0);
  f.commands.EvResizeClipsEndClipPreview(false, 6000);
  f.commands.EvResizeClipsBegin(true, true);
  f.commands.EvResizeClipsEndClipPreview(true, 1500);
  EXPECT_EQ(clip(video)->GetIn(true), 1500);
  EXPECT_EQ(clip(video)->GetOut(true), 6000);
  EXPECT_EQ(clip(sound)->GetIn(true), 1500);
  EXPECT_EQ(clip(sound)->GetOut(true), 6000);
  EXPECT_EQ(f.On(f.v1), "0-2000@0");
  EXPECT_EQ(f.host.clamping, std::make_pair(0, INT32_MAX));
  // A typed duration of a still is its new length; one beyond a video's source is held,
  // and one before its in point leaves a millisecond.
  f.host.previewed = still;
  f.commands.EvClipChangeDuration(0, 40000);
  EXPECT_EQ(clip(still)->GetDuration(true), 40000);
  EXPECT_EQ(clip(still)->GetMaxDuration(true), 40000);
  f.host.previewed = video;
  f.commands.EvClipChangeDuration(0, 40000);
  EXPECT_EQ(clip(video)->GetOut(true), 10000);
  f.commands.EvClipChangeDuration(0, -5);
  EXPECT_EQ(clip(video)->GetOut(true), 1501);
  f.commands.CmUndo();
  f.commands.CmUndo();
  f.commands.CmUndo();
  f.commands.CmUndo();
  EXPECT_EQ(clip(video)->GetOut(true), 6000);
  EXPECT_EQ(clip(video)->GetIn(true), 0);
}

TEST(EditCommandsResize, ThePreviewedTrackClipResizesWithItsPartner) {
  Fixture f;
  const uint32_t v = f.Put(f.v1, 0, 0, 2000);
  const uint32_t a = f.Put(f.a1, 0, 0, 2000);
  f.Sequence().GetTrackClip(v)->SetLinkedClip(a);
  f.Sequence().GetTrackClip(a)->SetLinkedClip(v);
  f.Put(f.v1, 4000, 0, 1000);
  f.host.previewed = v;
  f.host.keys = QMEditCommands::kOption;
  f.commands.EvResizeClipsBegin(false, true);
  f.commands.EvResizeClipsProgressClipPreview(false, 3000);
  EXPECT_EQ(f.host.views.ghosts, 2);
  EXPECT_EQ(f.host.clamping, std::make_pair(0, 3000));
  f.commands.EvResizeClipsEndClipPreview(false, 3000);
  EXPECT_EQ(f.On(f.v1), "0-3000@0 4000-5000@0");
  EXPECT_EQ(f.On(f.a1), "0-3000@0");
}

TEST(EditCommandsResize, TheSequenceEndMarkerSnapsToTheLengthAndUndoGivesTheOldPoints) {
  struct Case {
    int to, out;
  } cases[] = {{4994, 4994}, {4995, 5000}, {5003, 5000}, {3000, 3000}};
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 0, 5000);
    QMSequence& s = f.Sequence();
    ASSERT_EQ(s.GetOut(true), 5000);
    f.commands.EvResizeSequenceBegin();
    f.commands.EvResizeSequenceProgress(false, c.to);
    f.commands.EvResizeSequenceEnd(false);
    EXPECT_EQ(f.Sequence().GetOut(true), c.out) << c.to;
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Sequence End"));
    EXPECT_FALSE(f.commands.bSequenceResizing);
    f.commands.CmUndo();
    EXPECT_EQ(f.Sequence().GetOut(true), 5000) << c.to;
  }
  // The start marker, and progress without a begin changes nothing.
  Fixture f;
  f.Put(f.v1, 0, 0, 5000);
  f.commands.EvResizeSequenceProgress(true, 1000);
  EXPECT_EQ(f.Sequence().GetIn(true), 0);
  f.commands.EvResizeSequenceBegin();
  f.commands.EvResizeSequenceProgress(true, 1000);
  f.commands.EvResizeSequenceEnd(true);
  EXPECT_EQ(f.Sequence().GetIn(true), 1000);
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Change Sequence Start"));
  f.commands.CmUndo();
  EXPECT_EQ(f.Sequence().GetIn(true), 0);
}

}  // namespace
