// The preview pane's time axis offscreen, with watched players and written-down children:
// in and out drags and their clamping, the in/out commands, the cursor steps, seeks, the
// autoscroll ticks, the messages of each kind, the coloured regions, the temporary seek and
// scrubbing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "llib/effects/clip_state.h"
#include "llib/unix/file.h"
#include "project/clip_text.h"
#include "project/sequence.h"
#include "project/track.h"
#include "llib/sys/product_preferences.h"
#include "ui/clip_preview_test_host.h"

namespace {

using previewtest::Message;
using previewtest::PlayerCall;

// Adds nothing of its own: Make, Video, RulerWidth, host_, children_, project_, services_ and
// panes_ are inherited from PaneTest. The argument of Make is the pane's kind, which decides the
// message ids and the time origin checked below.
class ClipPreviewTimelineTest : public previewtest::PaneTest {};

// Three copies of the points are compared after each drag: the value told to the host, the ruler's
// pair and the clip's pair. They may differ. In dragged to 1000 with a clamp of 2000 to 8000 is
// reported as 1000 and stays 1000 on the ruler, while the clip's in becomes 2000.
TEST_F(ClipPreviewTimelineTest, CrossedInAndOutPointsArePushedApartAndTheClampingHoldsTheClipsOwnCopy) {
  // The dragged point gives way when the two meet: in at 500 onto out at 500 becomes 499. Where it
  // has no room, the ruler keeps both points equal and the clip's other point moves instead. With
  // length 501 the ruler ends at 500, so out stays 500 and the clip's in drops to 499; at 0 the
  // clip's out rises to 1.
  struct Case {
    const char* what;
    int clipLength, rulerIn, rulerOut;
    bool in;
    int clampMin, clampMax;
    int reported, rulerInAfter, rulerOutAfter, clipIn, clipOut;
  } cases[] = {
      {"in onto out", 8001, 500, 500, true, 0, INT_MAX, 499, 499, 500, 499, 500},
      {"out onto in", 8001, 500, 500, false, 0, INT_MAX, 501, 500, 501, 500, 501},
      {"out onto in at the ruler's end", 501, 500, 500, false, 0, INT_MAX, 500, 500, 500, 499, 500},
      {"in at 0 onto out at 0", 8001, 0, 0, true, 0, INT_MAX, 0, 0, 0, 0, 1},
      {"in dragged below the clamp", 8001, 1000, 5000, true, 2000, 8000, 1000, 1000, 5000, 2000, 5000},
      {"out dragged beyond the clamp", 9001, 3000, 9000, false, 2000, 8000, 9000, 3000, 9000, 3000, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    previewtest::WatchedPane& pane = Make(1);
    pane.OpenClip(Video(c.clipLength).handle, false);
    pane.SetInOutPointClamping(c.clampMin, c.clampMax);
    // The points are written straight into the ruler, as a drag would have left them, so that they
    // are already crossed or out of range when the handler runs.
    pane.GetRuler().tpIn = c.rulerIn;
    pane.GetRuler().tpOut = c.rulerOut;
    // Opening the clip may have produced messages; clearing here leaves only those caused by the
    // drag.
    host_.said.clear();
    pane.tlnInPointDragging(c.in);
    EXPECT_EQ(host_.Only({4002}), (std::vector<Message>{{4002, c.in, c.reported}}));
    EXPECT_EQ(pane.GetRuler().tpIn, c.rulerInAfter);
    EXPECT_EQ(pane.GetRuler().tpOut, c.rulerOutAfter);
    EXPECT_EQ(pane.GetClipIn(), c.clipIn);
    EXPECT_EQ(pane.GetClipOut(), c.clipOut);
    EXPECT_EQ(children_.start, c.clipIn) << "the start display shows the clamped in";
    EXPECT_EQ(children_.end, c.clipOut);
  }
}

// Each command sends three messages with the same payload, the flag for in or out and the cursor
// time. Kinds 1 and 3 share one set of ids and kind 2 has another.
TEST_F(ClipPreviewTimelineTest, TheInAndOutCommandsTellTheHostTheWholeChangeInEachKindsMessages) {
  struct Case {
    int kind;
    bool in;
    std::vector<int> ids;
  } cases[] = {
      {1, true, {4001, 4002, 4004}},
      {1, false, {4001, 4002, 4004}},
      {3, true, {4001, 4002, 4004}},
      {2, true, {4013, 4014, 4016}},
      {2, false, {4013, 4014, 4016}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.in ? " in" : " out"));
    previewtest::WatchedPane& pane = Make(c.kind);
    // The clip's own points, 1000 and 6000, differ from the cursor at 3000, so the checks can tell
    // the ruler's new point from the clip's old one.
    QMClipVideo& clip = Video(8000, 1000, 6000);
    pane.OpenClip(clip.handle, false);
    pane.GetRuler().tpIn = 1000;
    pane.GetRuler().tpOut = 6000;
    pane.GetRuler().SetPositionNoNotify(3000, false);
    host_.said.clear();
    if (c.in)
      pane.CmInPoint();
    else
      pane.CmOutPoint();
    const std::vector<Message> want = {
        {c.ids[0], c.in, 3000}, {c.ids[1], c.in, 3000}, {c.ids[2], c.in, 3000}};
    // The filter lists the ids of both sets, so a message from the wrong set fails the comparison
    // as surely as a missing or misplaced one.
    EXPECT_EQ(host_.Only({4001, 4002, 4004, 4013, 4014, 4016}), want);
    // The ruler has the new point at once, whereas the pane's clip points below are still the old
    // ones, because only the host could have changed the clip.
    EXPECT_EQ((c.in ? pane.GetRuler().tpIn : pane.GetRuler().tpOut), 3000);
    // The host here changed nothing: the pane takes the clip's own points back.
    EXPECT_EQ(pane.GetClipIn(), 1000);
    EXPECT_EQ(pane.GetClipOut(), 6000);
    EXPECT_EQ(children_.duration, 8000);
  }
}

// A step goes to the start of the next or previous frame of the sequence's rate (the
// preview's time base), its first whole millisecond, from wherever the cursor stood.
TEST_F(ClipPreviewTimelineTest, StepsGoFrameByFrameStopAtTheRulersEndsAndSeekOnlyWhenTheFrameChanges) {
  // One pane serves all the steps, so a new rate has to take effect on the next step without
  // opening the clip again.
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  const int end = pane.GetRuler().GetEnd();
  ASSERT_EQ(end, 8000);
  // At 30 frames a second frame 2 starts at 66.67 ms, hence 67, and frame 4 at 133.33 ms, hence
  // 134. From 120, inside frame 3, a step back goes to that frame's own start at 100, but from 100
  // it goes on to 67. From 7990 the next start is 8000, which is also the ruler's end.
  struct Case {
    int den;  // frames a second
    int from;
    bool back;
    int to;
  } steps[] = {{30, 10, true, 0},       {30, 0, true, 0},          {30, 100, true, 67},
               {30, 100, false, 134},   {30, 134, true, 100},      {30, 120, true, 100},
               {30, 120, false, 134},   {30, end, false, end},     {30, end - 10, false, end},
               {25, 100, false, 120},   {25, 120, true, 80},       {60, 0, false, 17}};
  for (const Case& c : steps) {
    SCOPED_TRACE(testing::Message() << c.den << " fps from " << c.from << (c.back ? " back" : " forward"));
    // The rate is a stored user setting, not a property of the pane, so it is put back to 30 after
    // the loop for the checks that follow.
    LUserSettingSet<int>("Settings", "PreviewDen", c.den);
    pane.GetRuler().SetPositionNoNotify(c.from, false);
    pane.ScrubBackForward(c.back);
    EXPECT_EQ(pane.GetPosition(), c.to);
    EXPECT_EQ(pane.GetLastShownPosition(), -1) << "the next seek always shows";
  }
  LUserSettingSet<int>("Settings", "PreviewDen", 30);
  // Thirty steps forward from 0 are one second at 30 frames a second.
  pane.GetRuler().SetPositionNoNotify(0, false);
  // Rounding must not pile up from step to step: thirty steps of 33 ms would end at 990 and thirty
  // of 34 ms at 1020, but frame 30 starts at exactly 1000.
  for (int i = 0; i < 30; ++i) pane.ScrubBackForward(false);
  EXPECT_EQ(pane.GetPosition(), 1000);

  // Away from the end, a second Seek to the position already shown is dropped, so two calls leave
  // one entry for the player.
  pane.SetPosition(3000);
  pane.calls.clear();
  pane.Seek();
  pane.Seek();
  EXPECT_EQ(pane.Calls("seek"), (std::vector<PlayerCall>{{"seek", 3000, 0}})) << "one frame asked once";
  // The ruler of this 8001 ms clip ends at 8000, and a position beyond it is cut to that. There
  // the check for a repeated frame does not apply, and both calls reach the player.
  pane.SetPosition(99999);
  EXPECT_EQ(pane.GetPosition(), end) << "held to the ruler";
  pane.calls.clear();
  pane.Seek();
  pane.Seek();
  EXPECT_EQ(pane.Calls("seek").size(), 2u) << "the end is asked every time";
  EXPECT_EQ(children_.cursor, end);
}

TEST_F(ClipPreviewTimelineTest, DraggingAgainstTheLeftEdgeScrollsByItsDepthInTheEdgeZoneEachTick) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(60001).handle, false);
  // Depth is measured in pixels, so the ruler needs a known width before any tick can be worked
  // out.
  RulerWidth(pane, 800);
  ASSERT_EQ(pane.GetRuler().surfaceWidth, 800);
  LVideoTimeLineControl& ruler = pane.GetRuler();
  ruler.SetViewRegion(20000, 30000);
  ruler.SetPositionNoNotify(20000, false);
  // Starting the drag is what arms timer 3002. The ticks are then delivered by calling EvTimer
  // directly, which keeps the test free of real waiting.
  pane.tlnCursorDrag();
  EXPECT_TRUE(pane.IsTimerArmed(3002)) << "the ticks are the pane's own timer";
  int s = 0, e = 0;
  pane.GetViewRegion(s, e);
  // The span is read back from the pane instead of assumed, and every expected amount below is
  // derived from it. Scrolling must leave it unchanged.
  const int span = e - s;
  // At the view start itself: the whole zone, 50 px deep.
  pane.EvTimer(3002);
  pane.GetViewRegion(s, e);
  EXPECT_EQ(s, 20000 - int(50 * 0.0005 * span));
  EXPECT_EQ(e - s, span);
  EXPECT_TRUE(pane.IsTimerArmed(3002));
  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(tick);
    const int before = s;
    // The view start has moved since the last tick, so the cursor is placed anew at 20 px inside
    // it. That leaves a depth of 50 - 20 = 30 px in the zone.
    ruler.SetPositionNoNotify(ruler.GetPositionFromPixel(ruler.GetPixelFromPosition(s) + 20), false);
    const int cursor = ruler.GetPosition();
    pane.EvTimer(3002);
    pane.GetViewRegion(s, e);
    const int amount = int(30 * 0.0005 * span);
    EXPECT_EQ(s, before - amount);
    // The cursor goes back by the same amount as the view and so keeps its place under the pointer
    // while the times slide past.
    EXPECT_EQ(pane.GetPosition(), cursor - amount);
  }
  // Deeper than the zone: nothing moves.
  ruler.SetPositionNoNotify(ruler.GetPositionFromPixel(ruler.GetPixelFromPosition(s) + 60), false);
  const int still = s;
  pane.EvTimer(3002);
  pane.GetViewRegion(s, e);
  EXPECT_EQ(s, still);
  // Ending the drag must disarm the timer as well as clear the active state, or ticks would go on
  // scrolling after the release.
  pane.tlnCursorDrop();
  EXPECT_FALSE(pane.IsAutoscrollActive());
  EXPECT_FALSE(pane.IsTimerArmed(3002));
}

// The cursor stands on the view start, where the test above scrolls by the full zone. Here the
// width of 0 alone keeps the view and the cursor still, since no time per pixel can be worked out
// from it.
TEST_F(ClipPreviewTimelineTest, AnAutoscrollTickDoesNothingWhileTheRulerHasNoWidth) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(60001).handle, false);
  RulerWidth(pane, 0);
  pane.GetRuler().SetViewRegion(20000, 30000);
  pane.GetRuler().SetPositionNoNotify(20000, false);
  pane.TimelineAutoscrollStart();
  pane.EvTimer(3002);
  int s = 0, e = 0;
  pane.GetViewRegion(s, e);
  EXPECT_EQ(s, 20000);
  EXPECT_EQ(pane.GetPosition(), 20000);
  pane.TimelineAutoscrollStop();
}

// The same two events, a new cursor time and a new view region, are given to panes of three kinds.
// Kind 1 sends a single 4049 for both together, kind 4 sends the time in 4009 and no range in
// 4007, and kind 2 sends the time in 4017 and the range itself in 4018.
TEST_F(ClipPreviewTimelineTest, EachKindTellsItsHostOfCursorAndRegionInItsOwnMessages) {
  struct Case {
    int kind;
    std::vector<Message> want;
  } cases[] = {
      {1, {{4049, 0, 0}}},
      {4, {{4009, 1234, 4}, {4049, 0, 0}, {4007, 4, 0}}},
      {2, {{4017, 1234, 1}, {4018, 100, 5100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    previewtest::WatchedPane& pane = Make(c.kind);
    pane.OpenClip(Video(8001).handle, false);
    host_.said.clear();
    pane.vrcnNewPosition(1234);
    // The region is set on the ruler first and the notification is then called by hand, so the
    // handler has the new range to read.
    pane.GetRuler().SetViewRegion(100, 5100);
    pane.tlnViewRegionChanged(0);
    // All five ids are let through, so a kind that also used another kind's message would fail
    // here.
    EXPECT_EQ(host_.Only({4007, 4009, 4017, 4018, 4049}), c.want);
    EXPECT_EQ(pane.GetPosition(), 1234) << "kind 2 through the host's call back";
  }
}

// Cached ranges are filed in clip time and drawn in timeline time. At speed 2, 2000 to 4000
// becomes 1000 to 2000, and 6000 to 7600 becomes 3000 to 3800, cut to 3500 at the out point. 7200
// to 7900 starts past the out point and 0 to 800 ends before the in point, so neither adds a
// region.
TEST_F(ClipPreviewTimelineTest, TheRulerShowsTheInToOutRangeGreyAndTheCachedRangesGreenWithinIt) {
  QMGUICacheManager cache;
  QMClipVideo& video = Video(8000, 1000, 7000);
  // The speed has to be set before the state is taken: the state's text is the key the ranges are
  // filed under, and the pane finds them only if the clip still yields the same text.
  video.GetEffectChain().speed = 2;
  QMClipState state;
  video.GetState(state, project_, video.GetIn(false), video.GetOut(false), true, nullptr);
  LList<QMGUIVideoCacheRegion> cached;
  // The ranges overlap and are out of order on purpose; the regions are expected in ascending
  // order with no duplicates.
  for (auto [a, b] : {std::pair{2000, 4000}, {6000, 7600}, {7200, 7900}, {0, 800}})
    cached.AddBottom(new QMGUIVideoCacheRegion(a, b));
  ASSERT_TRUE(cache.SetVideoCacheRegions(state.text.GetString(), cached));

  struct Region {
    int start, end;
    uint16_t red, green, blue;
    bool operator==(const Region& o) const {
      return start == o.start && end == o.end && red == o.red && green == o.green && blue == o.blue;
    }
  };
  // Copies the ruler's regions into plain values, so that position, order and colour are compared
  // in one step. The grey base comes first and the green ranges follow.
  auto regionsOf = [](QMClipPreview& pane) {
    std::vector<Region> seen;
    for (const LVideoTimeLineMarkRegion& r : pane.GetRuler().GetMarkRegions())
      seen.push_back({r.start, r.end, r.fill.red, r.fill.green, r.fill.blue});
    return seen;
  };
  // In and out at 1000 and 7000 are 500 and 3500 at speed 2.
  const Region grey{500, 3500, 0x9B00, 0x9B00, 0x9B00};
  previewtest::WatchedPane& pane = Make(1, &cache);
  pane.OpenClip(video.handle, false);
  ASSERT_EQ(pane.GetClipIn(), 500) << "timeline units at speed 2";
  EXPECT_EQ(regionsOf(pane), (std::vector<Region>{grey, {1000, 2000, 0x8600, 0xC000, 0x5F00}, {3000, 3500, 0x8600, 0xC000, 0x5F00}}));

  // The effects pane counts from the clip's in point.
  previewtest::WatchedPane& effects = Make(4, &cache);
  effects.OpenClip(video.handle, false);
  // Kind 4 puts the in point at 0, so everything moves left by 500: the base 500 to 3500 becomes 0
  // to 3000, and the cached 1000 to 2000 becomes 500 to 1500.
  effects.UpdateInOutFromClip();
  effects.UpdateTimelineMarkRegion();
  EXPECT_EQ(regionsOf(effects),
            (std::vector<Region>{{0, 3000, 0x9B00, 0x9B00, 0x9B00}, {500, 1500, 0x8600, 0xC000, 0x5F00}, {2500, 3000, 0x8600, 0xC000, 0x5F00}}));

  // Sound clips and sequences show the base only, whatever the cache says.
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, 8000, "sound");
  // No speed is set on this clip, so its points appear on the ruler unscaled, as 1000 to 3500.
  sound.SetIn(1000);
  sound.SetOut(3500);
  previewtest::WatchedPane& soundPane = Make(1, &cache);
  soundPane.OpenClip(sound.handle, false);
  EXPECT_EQ(regionsOf(soundPane), (std::vector<Region>{{1000, 3500, 0x9B00, 0x9B00, 0x9B00}}));

  // No answer from the cache: the base alone.
  QMClipVideo& plain = Video(4000, 0, 4000);
  previewtest::WatchedPane& plainPane = Make(1, &cache);
  plainPane.OpenClip(plain.handle, false);
  EXPECT_EQ(regionsOf(plainPane), (std::vector<Region>{{0, 4000, 0x9B00, 0x9B00, 0x9B00}}));
}

// A temporary seek asks the player for a frame without touching the cursor. Times are held to the
// ruler, so -30 becomes 0 and 99999 becomes 8000, and asking for 5000 twice reaches the player
// once.
TEST_F(ClipPreviewTimelineTest, ATemporarySeekShowsAnotherFrameWhileTheCursorStaysAndSeeksBackAtItsEnd) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001).handle, false);
  pane.SetPosition(2000);
  pane.Seek();
  pane.calls.clear();
  pane.TemporarySeekStart();
  ASSERT_TRUE(pane.IsTemporarySeek());
  pane.TemporarySeek(5000);
  pane.TemporarySeek(5000);
  pane.TemporarySeek(-30);
  pane.TemporarySeek(99999);
  EXPECT_EQ(pane.Calls("seek"), (std::vector<PlayerCall>{{"seek", 5000, 0}, {"seek", 0, 0}, {"seek", 8000, 0}}));
  EXPECT_EQ(pane.GetTemporarySeek(), 8000);
  // While the temporary seek lasts, a time reported by the engine belongs to the borrowed frame.
  // Taking it over would lose the position of 2000 that the end has to return to.
  pane.qmntfTime(5000);
  EXPECT_EQ(pane.GetPosition(), 2000) << "the engine's report does not move the cursor";
  pane.calls.clear();
  pane.TemporarySeekEnd();
  EXPECT_FALSE(pane.IsTemporarySeek());
  // -1 stands for no temporary position; 0 could not, as it is a valid time.
  EXPECT_EQ(pane.GetTemporarySeek(), -1);
  EXPECT_EQ(pane.Calls("seek"), (std::vector<PlayerCall>{{"seek", 2000, 0}}));
  pane.TemporarySeek(3000);
  // The one seek counted is the return to 2000 from above, so the call for 3000 added none.
  EXPECT_EQ(pane.Calls("seek").size(), 1u) << "inactive: nothing";
}

// Dragging shows a frame for every move whatever the setting; the setting only adds sound. The
// sound calls are one start at the cursor's position when the drag begins, one scrub for each move
// and one stop at the drop.
TEST_F(ClipPreviewTimelineTest, ARulerDragScrubsOnlyWithTheSettingOnAPixelsWorthPerMove) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "scrubbing on" : "scrubbing off");
    LUserSettingSet<bool>("Settings", "AudioScrubbing", on);
    QMClipSound& linked = qmtest::AddMedia<QMClipSound>(project_, 8001, "linked");
    QMClipVideo& video = Video(8001);
    // The linked sound clip is what gives the pane audio to scrub while a video clip is open, as
    // the assertion on IsActiveClipAudio confirms.
    video.SetLinkedClip(linked.handle);
    previewtest::WatchedPane& pane = Make(1);
    pane.forward = false;
    pane.OpenClip(video.handle, false);
    ASSERT_TRUE(pane.IsActiveClipAudio());
    RulerWidth(pane, 800);
    // A view of 8000 ms over 800 px fixes the scale at 10 ms a pixel, from which the length of
    // each scrub follows.
    pane.GetRuler().SetViewRegion(0, 8000);
    children_.meterClears = 0;
    pane.calls.clear();
    pane.GetRuler().SetPositionNoNotify(1000, false);
    pane.tlnCursorDrag();
    // The last move jumps 480 ms, yet it scrubs just one pixel's worth, as the two moves of 10 ms
    // do: the length depends on the scale and not on the distance.
    for (int at : {1010, 1020, 1500}) {
      pane.GetRuler().SetPositionNoNotify(at, false);
      pane.tlnPositionChanged(0);
    }
    pane.tlnCursorDrop();
    std::vector<PlayerCall> scrubs;
    for (const PlayerCall& c : pane.calls)
      if (c.what != "seek") scrubs.push_back(c);
    // 8000 ms over 800 px: 10 ms a pixel, 480 samples at 48 kHz.
    const int samples = 10 * QMGetSampleRate() / 1000;
    if (on) {
      EXPECT_EQ(scrubs, (std::vector<PlayerCall>{{"start", 1000, 0},
                                                 {"scrub", 1010, samples},
                                                 {"scrub", 1020, samples},
                                                 {"scrub", 1500, samples},
                                                 {"stop", 0, 0}}));
      EXPECT_EQ(children_.meterClears, 1);
    } else {
      EXPECT_TRUE(scrubs.empty());
      EXPECT_EQ(children_.meterClears, 0);
    }
    EXPECT_FALSE(pane.IsScrubbing());
    // The three seeks are expected in both rounds, so this also shows that scrubbing does not take
    // the place of the picture.
    EXPECT_EQ(pane.Calls("seek").size(), 3u) << "every move shows its frame";
  }
}

// Command 2021 steps back and 2022 forward. The sign of the sample count gives the direction, and
// its size is one frame: 33 ms, or 1584 samples at 48 kHz. The second step joins the scrub already
// running, so there is no second start.
TEST_F(ClipPreviewTimelineTest, AStepWithTheSettingOnScrubsOneStepOfSoundUntilItsTimerEnds) {
  LUserSettingSet<bool>("Settings", "AudioScrubbing", true);
  QMClipSound& linked = qmtest::AddMedia<QMClipSound>(project_, 8001, "linked");
  QMClipVideo& video = Video(8001);
  video.SetLinkedClip(linked.handle);
  previewtest::WatchedPane& pane = Make(1);
  pane.forward = false;
  pane.OpenClip(video.handle, false);
  RulerWidth(pane, 800);
  pane.GetRuler().SetPositionNoNotify(1000, false);
  pane.calls.clear();
  pane.Command(2021, 0);
  pane.Command(2022, 0);
  // One frame at 30 a second: 1000 is frame 30's start, 967 frame 29's.
  const int step = 33 * QMGetSampleRate() / 1000;
  std::vector<PlayerCall> scrubs;
  for (const PlayerCall& c : pane.calls)
    if (c.what != "seek") scrubs.push_back(c);
  EXPECT_EQ(scrubs, (std::vector<PlayerCall>{{"start", 1000, 0}, {"scrub", 967, -step}, {"scrub", 1000, step}}))
      << "one start for both steps";
  // There is no drop to end a step as there is for a drag, so timer 3005 does it. Firing it by
  // hand gives the single stop, which is absent from the list above.
  EXPECT_TRUE(pane.IsTimerArmed(3005));
  pane.EvTimer(3005);
  EXPECT_FALSE(pane.IsScrubbing());
  EXPECT_EQ(pane.Calls("stop").size(), 1u);
}

// The loudest sample a raw capture of the disk driver holds (32-bit stereo at 48 kHz); 0
// for none or no file.
double LoudestOf(const std::string& capture) {
  struct stat info {};
  // A capture that was never created or holds no bytes counts as silence, and sox is not run on
  // it.
  if (::stat(capture.c_str(), &info) != 0 || info.st_size == 0) return 0;
  qmtest::ToolResult stat = qmtest::RunTool(
      {"sox", "-t", "raw", "-r", "48000", "-e", "signed", "-b", "32", "-c", "2", capture, "-n", "stat"});
  // An EXPECT is used because an ASSERT returns without a value and cannot stand in a function
  // that returns a double.
  EXPECT_EQ(stat.exitCode, 0) << stat.err;
  // The stat effect of sox writes its report to standard error, one labelled value to a line. The
  // number is found after the first colon that follows the label, and atof skips the blanks before
  // it.
  const size_t at = stat.err.find("Maximum amplitude");
  if (at == std::string::npos) return 0;
  return std::atof(stat.err.c_str() + stat.err.find(':', at) + 1);
}

// Here the sound goes all the way through SDL's disk driver into a file, and the loudness of that
// file is what is judged. The cursor steps in both rounds; only the sound depends on the setting.
TEST_F(ClipPreviewTimelineTest, AStepOnASoundClipSoundsABurstThatItsTimerEndsAndNothingWithScrubbingOff) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  services_.SetCacheManager(&cache);
  const std::string sine = dir.file("sine.wav");
  // The sine source of ffmpeg gives only an eighth of full scale, so volume=4 raises it to about
  // half. That leaves it well above the 0.1 which the check below asks for.
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=48000:duration=3", "-af", "volume=4", "-ac", "2",
                             "-c:a", "pcm_s16le", sine})
                .exitCode,
            0);
  // The file's decoded sound, as the import leaves it in the cache.
  QMCacheFile entry;
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, entry.id);
  // The key is an empty clip state with the fingerprint of the sound file added to its text. The
  // clip below is given the same path, and the entry's data is the WAV itself, so no import has to
  // run.
  QMCacheManager::AppendFingerprint(entry.id.clipState.text, sine.c_str());
  entry.dataFilePath = sine.c_str();
  ASSERT_TRUE(cache.AddCacheFile(entry));
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project_, 3000, "sine");
  sound.SetFilePath(sine.c_str());

  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "scrubbing on" : "scrubbing off");
    LUserSettingSet<bool>("Settings", "AudioScrubbing", on);
    // Each round writes to a file of its own, so the burst of one can't be mistaken for sound in
    // the other.
    const std::string capture = dir.file(on ? "on.raw" : "off.raw");
    // SDL reads these variables when its audio starts, so they are set before the pane is made.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
      previewtest::WatchedPane& pane = Make(1);
      pane.OpenClip(sound.handle, false);
      RulerWidth(pane, 800);
      pane.GetRuler().SetPositionNoNotify(1000, false);
      pane.Command(2022, 0);
      EXPECT_EQ(pane.IsScrubbing(), on);
      EXPECT_EQ(pane.GetSoundPlayer().GetScrub().IsActive(), on) << "a sound clip scrubs on the sound player";
      // Frame 31 starts at 1033.33 ms, so its first whole millisecond is 1034.
      EXPECT_EQ(pane.GetPosition(), 1034);
      EXPECT_EQ(pane.IsTimerArmed(3005), on);
      // The pane's own timer ends the burst.
      for (int waited = 0; waited < 5000 && pane.IsScrubbing(); waited += 10) {
        platform::ui::test::RunPendingEvents();
        ::usleep(10000);
      }
      EXPECT_FALSE(pane.IsScrubbing());
      EXPECT_FALSE(pane.GetSoundPlayer().GetScrub().IsActive());
      // The pane is taken down before the capture is measured, so that nothing is still writing to
      // the file when sox reads it. The reference pane must not be used after the clear.
      pane.Destroy();
      panes_.clear();
    }
    // The dummy driver is put back so that whatever opens audio next does not write to this
    // round's capture.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const double loudest = LoudestOf(capture);
    if (on)
      EXPECT_GT(loudest, 0.1) << "a burst of the sine";
    else
      EXPECT_EQ(loudest, 0) << "silence";
  }
  // The cache is a local object, so the services must let go of its address before it is
  // destroyed.
  services_.SetCacheManager(nullptr);
}

// Play runs from 1500 to the clip's out point at 2000. A report of 2026 is cut to 2000 during
// play, at the stop and afterwards, so the cursor never comes to rest past the out point.
TEST_F(ClipPreviewTimelineTest, TimesReportedPastTheEndOfThePlayStopThere) {
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(Video(8001, 1000, 2000).handle, false);
  pane.GetRuler().SetPositionNoNotify(1500, false);
  pane.CmPlay();
  pane.qmntfTime(1960);
  pane.qmntfTime(2026);
  EXPECT_EQ(pane.GetPosition(), 2000) << "while playing";
  pane.CmStopPreview();
  pane.qmntfStop(2026);
  EXPECT_EQ(pane.GetPosition(), 2000) << "at the stop";
  pane.qmntfTime(2040);
  EXPECT_EQ(pane.GetPosition(), 2000) << "a late report after it";
  // A seek by the user to a place beyond the out point lifts that limit: the report of 5040 is
  // then taken as it is.
  pane.SetPosition(5000);
  pane.Seek();
  pane.qmntfTime(5000);
  pane.qmntfTime(5040);
  EXPECT_EQ(pane.GetPosition(), 5040) << "the user's own seek beyond it";
}

// Region and cursor are stored per clip. A handle of 0 means the clip that is open, which is why
// the values saved with 0 are found again under first.handle.
TEST_F(ClipPreviewTimelineTest, EachClipKeepsItsRegionAndCursorAndAClipNotFoundChangesNothing) {
  QMClipVideo& first = Video(60001);
  QMClipVideo& second = Video(60001);
  previewtest::WatchedPane& pane = Make(1);
  pane.OpenClip(first.handle, false);
  pane.SetViewRegion(10000, 20000);
  pane.SetPosition(15000);
  pane.SaveClipTimelineSettings(0);
  pane.OpenClip(second.handle, false);
  pane.SetViewRegion(0, 60000);
  pane.SetPosition(100);
  pane.SaveClipTimelineSettings(0);

  // Loading an unknown handle returns false, and saving one is ignored; the region and cursor of
  // the open clip stay as they were.
  EXPECT_FALSE(pane.LoadClipTimelineSettings(987654));
  pane.SaveClipTimelineSettings(987654);
  int s = 0, e = 0;
  pane.GetViewRegion(s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 60000));
  EXPECT_EQ(pane.GetPosition(), 100);

  pane.calls.clear();
  // The settings of the first clip are loaded while the second is still open. The cursor moves
  // with them, so the frame at 15000 is asked for as well.
  EXPECT_TRUE(pane.LoadClipTimelineSettings(first.handle));
  pane.GetViewRegion(s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(10000, 20000));
  EXPECT_EQ(pane.GetPosition(), 15000);
  EXPECT_EQ(pane.Calls("seek"), (std::vector<PlayerCall>{{"seek", 15000, 0}}));

  // A region beyond the ruler keeps its span and ends at the ruler's end.
  pane.SetViewRegion(55000, 65000);
  pane.GetViewRegion(s, e);
  // The ruler ends at 60000, so 55000 to 65000 slides left by 5000 and keeps its 10000 ms instead
  // of being cut short.
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(50000, 60000));
}

// The points are shown only in the rows of kinds 1 and 3 with a video clip whose points may
// change. The edit flags are separate from that: they stay 3 even where no points are shown, and
// drop to 1 only for kind 2 with the storyboard.
TEST_F(ClipPreviewTimelineTest, WhatTheRulerLetsBeDraggedFollowsTheKindTheClipAndTheStoryboard) {
  struct Case {
    int kind;
    bool text, changeable, storyboard;
    bool showsPoints;
    int flags;
  } cases[] = {
      {1, false, true, false, true, 3},  {1, false, false, false, false, 3}, {1, true, true, false, false, 3},
      {3, false, true, false, true, 3},  {2, false, true, true, false, 1},   {2, false, true, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.text ? " text" : "") << (c.changeable ? "" : " fixed")
                                    << (c.storyboard ? " storyboard" : ""));
    previewtest::WatchedPane& pane = Make(c.kind);
    const uint32_t clip = c.text ? qmtest::AddMedia<QMClipText>(project_, 4000, "title").handle : Video(8001).handle;
    pane.OpenClip(clip, false);
    host_.storyboard = c.storyboard;
    // The flag is forced off first, so a true value afterwards can only come from the call being
    // tested.
    pane.GetRuler().bShowInOutPoints = false;
    pane.EnableChangingInOut(c.changeable);
    EXPECT_EQ(pane.GetRuler().bShowInOutPoints, c.showsPoints);
    EXPECT_EQ(pane.GetRuler().nUserEdit, c.flags);
  }
}

// A sequence stores two view regions, and the last argument of SetViewRegion picks the
// storyboard's. The pane has to ask the host which view is showing to take the right one; the
// cursor is common to both.
TEST_F(ClipPreviewTimelineTest, TheSequencePaneTakesTheRegionOfTheViewTheHostShowsAndTheSequencesCursor) {
  QMSequence& sequence = *project_.GetSequence();
  QMClipVideo& video = Video(60001);
  // The placed clip gives the sequence a length of about 60000 ms, so both regions and the cursor
  // at 7000 fit on the ruler.
  qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  sequence.SetViewRegion(1000, 11000, false);
  sequence.SetViewRegion(5000, 45000, true);
  sequence.SetTimelinePosition(7000);
  previewtest::WatchedPane& pane = Make(2);
  pane.OpenClip(sequence.handle, false);
  for (bool storyboard : {false, true}) {
    SCOPED_TRACE(storyboard ? "storyboard" : "timeline");
    host_.storyboard = storyboard;
    pane.calls.clear();
    // The cursor is put back to 0 in each round, so reaching 7000 shows that the update moved it.
    pane.GetRuler().SetPositionNoNotify(0, false);
    pane.UpdateTimelineControls(true);
    int s = 0, e = 0;
    pane.GetViewRegion(s, e);
    EXPECT_EQ(std::make_pair(s, e), storyboard ? std::make_pair(5000, 45000) : std::make_pair(1000, 11000));
    EXPECT_EQ(pane.GetPosition(), 7000);
    EXPECT_EQ(children_.cursor, 7000);
    // The cursor moved each time, but the second time to the frame shown already.
    EXPECT_EQ(pane.Calls("seek").size(), storyboard ? 0u : 1u);
  }
}

}  // namespace
