/*
 * Checks how a track view turns tracks, clips and positions into rows, button places, cached
 * states and repaint requests. The first two tests pass plain numbers to static functions; the
 * others share a fixture with a project, its sequence, the caches and a ruler. Where rows matter,
 * a test edits the sequence, calls UpdateViewData to rebuild them and reads the result back.
 * FindCaches comes after a rebuild and fills in a clip's states or sound. While the ruler starts
 * at 0, clip offsets can be read as x positions.
 */
#include <gtest/gtest.h>

#include "llib/effects/transition_catalogue.h"
#include "llib/media/wave_test_support.h"
#include "ui/track_view_test_support.h"

namespace {

using namespace trackviewtest;

TEST(TrackViewRows, ExpandedHeightFollowsTrackCountAndContents) {
  struct Case {
    int count;
    bool firstEmpty;
    int viewHeight, expected;
  };
  // Two or three tracks get 49 pixels each, whatever they hold. A single empty track takes the
  // whole view, and one with clips leaves 22 pixels free: 300 - 22 = 278. At 71 that gives exactly
  // 49; at 60 it gives 38, raised to 49. No track at all counts as one empty track.
  for (Case c : {Case{2, false, 300, 49}, {3, true, 300, 49}, {1, true, 300, 300}, {1, false, 300, 278},
                 {1, false, 71, 49}, {1, false, 60, 49}, {0, true, 120, 120}}) {
    EXPECT_EQ(QMTrackView::GetExpandedTrackHeight(c.count, c.firstEmpty, c.viewHeight), c.expected)
        << c.count << " " << c.firstEmpty << " " << c.viewHeight;
  }
}

TEST(TrackViewRows, CollapsedRowsShowThumbnailsOnlyWiderThan35Pixels) {
  struct Case {
    int width, rowHeight;
    bool collapsed, shows;
  };
  // The limit is tested on both sides, 35 and 36, and holds for a collapsed row only: the expanded
  // one shows frames even at a width of 1.
  for (Case c : {Case{35, 22, true, false}, {36, 22, true, true}, {0, 22, true, false}, {1, 49, false, true}}) {
    EXPECT_EQ(QMTrackView::CanClipShowThumbFrames(c.width, c.rowHeight, c.collapsed), c.shows) << c.width;
  }
}

class TrackViewModel : public TrackViewTest {};

TEST_F(TrackViewModel, VideoRowsStackBottomUpAndAudioRowsTopDown) {
  for (int type : {int(kQMTrackVideo), int(kQMTrackAudio)}) {
    SCOPED_TRACE(type);
    std::vector<uint32_t> tracks = Tracks(type, 3);
    // One collapsed row in the middle makes a wrong order or a uniform row height shift the
    // expected tops.
    Track(tracks[1]).collapsed[0] = true;
    QMTrackView view(project, cache, gui, ruler, type);
    Shape(view, 400, 300);
    view.UpdateViewData();
    ASSERT_EQ(view.GetTrackCount(), 3);
    // Heights 49, 22, 49.
    std::vector<int> tops = type == kQMTrackVideo ? std::vector<int>{251, 229, 180} : std::vector<int>{0, 49, 71};
    // Video tops count up from the bottom: 300 - 49 = 251, 251 - 22 = 229, 229 - 49 = 180. Audio
    // tops count down from 0: 49, then 49 + 22 = 71.
    for (int i = 0; i < 3; ++i) {
      int top = -1;
      EXPECT_EQ(view.GetTrackAtPosition(tops[size_t(i)], &top), i);
      EXPECT_EQ(top, tops[size_t(i)]);
      // The pixel just above a row's top belongs to its neighbour: the next index on video, the
      // previous one on audio. Above the last video row and the first audio row there is none,
      // hence -1.
      int above = type == kQMTrackVideo ? (i + 1 < 3 ? i + 1 : -1) : i - 1;
      EXPECT_EQ(view.GetTrackAtPosition(tops[size_t(i)] - 1, nullptr), above);
    }
    if (type == kQMTrackVideo) {
      EXPECT_EQ(view.GetTrackAtPosition(299, nullptr), 0);
      EXPECT_EQ(view.GetTrackAtPosition(179, nullptr), -1);  // the new-track strip
    } else {
      // The audio rows end at 49 + 22 + 49 = 120, the first free pixel.
      EXPECT_EQ(view.GetTrackAtPosition(120, nullptr), -1);
    }
    // One past the bottom pixel, 299, so it hits nothing for either type.
    EXPECT_EQ(view.GetTrackAtPosition(300, nullptr), -1);
  }
}

TEST_F(TrackViewModel, OneTrackTakesTheHeightLessTheStripWhenItHoldsClips) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 1);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 400, 300);
  view.UpdateViewData();
  EXPECT_EQ(view.GetRowHeight(0), 300);
  PlaceVideo(video[0], 0, 1000);
  view.UpdateViewData();
  EXPECT_EQ(view.GetRowHeight(0), 278);
  // No rebuild follows: the height comes from the view's current size, 60 - 22 = 38, raised to 49.
  Shape(view, 400, 60);
  EXPECT_EQ(view.GetRowHeight(0), 49);
  // No audio track at all: laid out as one empty track, nothing to hit.
  Tracks(kQMTrackAudio, 0);
  QMTrackView audio(project, cache, gui, ruler, kQMTrackAudio);
  Shape(audio, 400, 300);
  audio.UpdateViewData();
  EXPECT_EQ(audio.GetTrackCount(), 0);
  EXPECT_EQ(audio.GetTrackAtPosition(10, nullptr), -1);
}

// Row entries outlive their tracks: the view keeps spare ones and fills them again, so their
// addresses and the ghosts hung on them must survive both shrinking and growing.
TEST_F(TrackViewModel, EntriesAreReusedAndGrowingKeepsEveryGhostList) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 5);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 400, 300);
  view.UpdateViewData();
  std::vector<QMTrackViewData*> entries;
  for (int i = 0; i < 5; ++i) {
    entries.push_back(&view.GetTrackData(i));
    auto* ghost = new QMGhostClip(kQMGhostMoving);
    // A different start in each row, 0 to 400, lets the last check tell whose ghost it finds.
    ghost->start = 100 * i;
    view.AddGhostClip(i, ghost);
  }
  // Three of the five tracks go. The count falls to 2 while the capacity stays 5, and a spare
  // entry must let go of its track and clips.
  for (int i = 4; i >= 2; --i) sequence.DeleteTrack(tracks[size_t(i)]);
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackCount(), 2);
  EXPECT_EQ(view.GetTrackCapacity(), 5);
  EXPECT_EQ(view.GetTrackData(3).track, nullptr);
  EXPECT_EQ(view.GetTrackData(3).clipCount, 0);
  // 2 + 2 = 4 fits the five entries, so nothing grows; three more make 7, and the capacity
  // follows.
  for (int i = 0; i < 2; ++i) sequence.AddTrack(kQMTrackVideo);
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackCount(), 4);
  EXPECT_EQ(view.GetTrackCapacity(), 5);
  for (int i = 0; i < 3; ++i) sequence.AddTrack(kQMTrackVideo);
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackCount(), 7);
  EXPECT_EQ(view.GetTrackCapacity(), 7);
  // Rows 2 to 4 had no track for a while, yet they too keep their address and their one ghost.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(&view.GetTrackData(i), entries[size_t(i)]);
    ASSERT_EQ(view.GetTrackData(i).ghosts.GetCount(), 1u) << i;
    EXPECT_EQ(view.GetTrackData(i).ghosts.GetFirst()->start, 100 * i);
  }
  view.AddGhostClip(9, new QMGhostClip(kQMGhostMoving));  // no such row: dropped
  view.ClearGhostClips();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(view.GetTrackData(i).ghosts.IsEmpty());
}

TEST_F(TrackViewModel, GhostRangeCountsStartsOnly) {
  Tracks(kQMTrackVideo, 2);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  view.UpdateViewData();
  auto ghost = [](int start, int duration) {
    auto* g = new QMGhostClip(kQMGhostMoving);
    g->start = start;
    g->duration = duration;
    return g;
  };
  // Row -1 is accepted, and its start of 700 counts like the others. Its end, 5700, must not turn
  // up in a result.
  view.AddGhostClip(-1, ghost(700, 5000));
  view.AddGhostClip(1, ghost(300, 100));
  view.AddGhostClip(0, ghost(-50, 10));
  struct Case {
    int first, last, wantFirst, wantLast;
  };
  // The starts are 700, 300 and -50, and the range is only ever widened. From 1000..1000 the lower
  // end moves to -50; from 0..200 both ends move; -100..10000 already holds every start.
  for (Case c : {Case{1000, 1000, -50, 1000}, {0, 200, -50, 700}, {-100, 10000, -100, 10000}}) {
    int first = c.first, last = c.last;
    view.ComputeGhostClipRange(first, last);
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(last, c.wantLast);
  }
}

TEST_F(TrackViewModel, ButtonsShowBeyond58PixelsOnVideoAnd52OnAudio) {
  struct Case {
    int type, length;
    bool linked, buttons, chain;
  };
  // Each limit is tested on both sides: 58 and 59 for video buttons, 52 and 53 for audio ones, 84
  // and 85 for the chain icon. The last case is long enough for the icon but is not linked.
  for (Case c : {Case{kQMTrackVideo, 58, false, false, false}, {kQMTrackVideo, 59, false, true, false},
                 {kQMTrackAudio, 52, false, false, false}, {kQMTrackAudio, 53, false, true, false},
                 {kQMTrackVideo, 84, true, true, false}, {kQMTrackVideo, 85, true, true, true},
                 {kQMTrackAudio, 85, false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.length));
    std::vector<uint32_t> tracks = Tracks(c.type, 1);
    QMTrackClip& clip = c.type == kQMTrackVideo ? PlaceVideo(tracks[0], 100, c.length) : PlaceSound(tracks[0], 100, c.length);
    clip.SetLinkedClip(c.linked ? 12345 : 0);
    QMTrackView view(project, cache, gui, ruler, c.type);
    Shape(view, 1000, 200);
    // Replaces the fixture's span of 999 ms over 1000 pixels, under which a 58 ms clip would
    // measure about 58.06 pixels and lie past the limit.
    qmtest::Shape(ruler, 1000, 40, 1000, 0, 1000);  // the ruler's width over its span: exactly 1
    EXPECT_EQ(view.CanClipShowButtons(clip, Track(tracks[0])), c.buttons);
    EXPECT_EQ(view.CanClipShowChainIcon(clip), c.chain);
    // A locked track shows no buttons, however long the clip is.
    Track(tracks[0]).locked = true;
    EXPECT_FALSE(view.CanClipShowButtons(clip, Track(tracks[0])));
  }
}

// The three clips cover the ways neighbours meet: joined starts at 400, where first ends, and
// apart starts at 800, after a gap of 100.
TEST_F(TrackViewModel, ButtonPositions) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  QMTrackClip& first = PlaceVideo(tracks[0], 100, 300);
  QMTrackClip& joined = PlaceVideo(tracks[0], 400, 300);
  QMTrackClip& apart = PlaceVideo(tracks[0], 800, 400);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1001, 300);
  view.UpdateViewData();
  QMTrack& track = Track(tracks[0]);
  int x = 0, y = 0;
  // The row starts at 200 and is 49 high. The effect button sits 8 pixels in from the clip's
  // start, 100 + 8, and 28 below the row's top. The fade-in button shares its x but lies 6 below
  // the top; the volume button is 23 to the right of the effect button.
  view.GetEffectButtonPosition(first, track, 200, 49, x, y);
  EXPECT_EQ(x, 108);
  EXPECT_EQ(y, 228);
  view.GetFadeInButtonPosition(first, 200, 49, false, x, y);
  EXPECT_EQ(x, 108);
  EXPECT_EQ(y, 206);
  view.GetVolumeButtonPosition(first, 200, 49, false, x, y);
  EXPECT_EQ(x, 131);
  EXPECT_EQ(y, 228);
  // The button needs a free stretch before the clip: joined touches its predecessor, so it gets
  // none.
  EXPECT_TRUE(view.CanClipShowFadeInButton(first, track));
  EXPECT_FALSE(view.CanClipShowFadeInButton(joined, track));
  EXPECT_TRUE(view.CanClipShowFadeInButton(apart, track));

  track.collapsed[0] = true;
  // On a collapsed row the effect button moves right: by 23 for first, which can show a fade-in
  // button, and by 12 for joined, which cannot.
  view.GetEffectButtonPosition(first, track, 200, 22, x, y);
  EXPECT_EQ(x, 108 + 23);
  EXPECT_EQ(y, 202);
  view.GetEffectButtonPosition(joined, track, 200, 22, x, y);
  EXPECT_EQ(x, 408 + 12);
  track.collapsed[0] = false;

  // Left of the view start the buttons keep to the view.
  qmtest::Shape(ruler, 1001, 40, 2000, 200, 1200);
  // The view now starts at 200, so first begins 100 pixels to the left of it, and the button goes
  // to 0 + 8 instead of -100 + 8.
  view.GetEffectButtonPosition(first, track, 0, 49, x, y);
  EXPECT_EQ(x, 8);
  // Back to a start of 0, for which the rectangles below are worked out.
  qmtest::Shape(ruler, 1001, 40, 2000, 0, 1000);

  // Here the button lies across the cut at 400, from 400 - 9 to 400 + 15. After joined comes a
  // gap, so its button stays inside the clip, from 700 - 26 to 700 - 2.
  EXPECT_EQ(view.GetTransitionButtonRect(first, track, 200, 49), LRectangle(391, 206, 415, 224));  // touches the next
  EXPECT_EQ(view.GetTransitionButtonRect(joined, track, 200, 49), LRectangle(674, 206, 698, 224));
  // Kept 17 pixels inside the view's right edge.
  EXPECT_EQ(view.GetTransitionButtonRect(apart, track, 200, 49).left, 1001 - 17 - 26);
}

// The view keeps the states found for a clip until that clip or the whole sequence is flagged as
// changed.
TEST_F(TrackViewModel, EditedClipsGetFreshStatesAndOthersKeepTheirs) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 1);
  QMTrackClip& a = PlaceVideo(tracks[0], 0, 1000);
  QMTrackClip& b = PlaceVideo(tracks[0], 1000, 1000);
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  ASSERT_TRUE(made.Get());
  Track(tracks[0]).SetTransition(a.handle, made);
  QMTrackView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1000, 200);
  Rebuild(view);
  QMTrackClipViewData& da = view.GetTrackData(0).clips[0];
  QMTrackClipViewData& db = view.GetTrackData(0).clips[1];
  ASSERT_NE(da.outgoing, nullptr);
  EXPECT_EQ(db.incoming, da.outgoing);
  // A rebuild looks up no states for a new clip; FindCaches fills them in.
  EXPECT_EQ(da.plainState, nullptr);
  view.FindCaches(da);
  view.FindCaches(db);
  ASSERT_NE(da.thumbnailState, nullptr);
  std::string thumbnail = da.thumbnailState->text.GetString();
  // The text is the plain state's, then &speedChange=1.000000, then &checkerboard=1, whose 15
  // characters must come last.
  EXPECT_EQ(thumbnail.rfind("&checkerboard=1"), thumbnail.size() - 15);
  EXPECT_NE(thumbnail.find("&speedChange="), std::string::npos);
  EXPECT_EQ(thumbnail.find("&checkerboard"), std::string(da.plainState->text.GetString()).size() +
                                                  std::string("&speedChange=1.000000").size());
  EXPECT_EQ(da.outgoingState, db.incomingState);
  ASSERT_NE(da.outgoingState, nullptr);
  const QMClipState* aPlain = da.plainState;
  const QMClipState* bPlain = db.plainState;
  const QMClipState* transition = da.outgoingState;
  // Entries are counted per clip, not per state: plain, thumbnail and transition states of two
  // clips make 2.
  EXPECT_EQ(view.GetStateCacheSize(), 2u);

  // Rebuild clears the changed flags first, so nothing counts as edited and the same state objects
  // must come back.
  Rebuild(view);
  EXPECT_EQ(view.GetTrackData(0).clips[0].plainState, aPlain);
  EXPECT_EQ(view.GetTrackData(0).clips[1].plainState, bPlain);
  EXPECT_EQ(view.GetTrackData(0).clips[1].incomingState, transition);

  b.SetIn(100);  // the edit sets the changed flag
  // UpdateViewData alone, since Rebuild would clear the flag and hide the edit.
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackData(0).clips[0].plainState, aPlain);
  EXPECT_EQ(view.GetTrackData(0).clips[1].plainState, nullptr);
  EXPECT_EQ(view.GetStateCacheSize(), 1u);
  view.FindCaches(view.GetTrackData(0).clips[1]);
  EXPECT_NE(view.GetTrackData(0).clips[1].plainState, nullptr);

  sequence.SetChanged(true);  // a changed sequence changes every clip's picture
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackData(0).clips[0].plainState, nullptr);
  EXPECT_EQ(view.GetStateCacheSize(), 0u);
}

TEST_F(TrackViewModel, WaveformEntriesSurviveRebuildsAndNeedTheSoundCached) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 1);
  std::string media = dir.file("song.mov"), decoded = dir.file("decoded.wav"), damaged = dir.file("bad.wav");
  ASSERT_TRUE(qmtest::WriteFile(media, "a film"));
  ASSERT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(2, 48000, std::vector<int>(9600, 1000))));
  std::string other = dir.file("other.mov");
  ASSERT_TRUE(qmtest::WriteFile(other, "another film"));
  std::string broken = dir.file("broken.mov");
  ASSERT_TRUE(qmtest::WriteFile(broken, "a third film"));
  ASSERT_TRUE(qmtest::WriteFile(damaged, "RIFF....WAVEjunk"));
  // The three clips get three outcomes: song is cached and readable, broken is registered with a
  // file that is no valid wave, and other is never registered. The peak path is registered as
  // well, but no file is written there.
  CacheSound(media, decoded, dir.file("peaks.grf"));
  CacheSound(broken, damaged);
  PlaceSound(tracks[0], 0, 100, media);
  PlaceSound(tracks[0], 200, 100, other);
  PlaceSound(tracks[0], 400, 100, broken);
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1000, 200);
  Rebuild(view);
  QMTrackViewData& data = view.GetTrackData(0);
  for (int j = 0; j < 3; ++j) view.FindCaches(data.clips[size_t(j)]);
  ASSERT_NE(data.clips[0].waveformSource, nullptr);
  EXPECT_FALSE(data.clips[0].waveformSource->Error());
  EXPECT_EQ(data.clips[0].waveformSource->GetSampleRate(), 48000);
  EXPECT_STREQ(data.clips[0].peakFilePath, "");  // the peak file is not there yet
  EXPECT_EQ(data.clips[1].waveformSource, nullptr);  // not cached yet
  EXPECT_EQ(data.clips[2].waveformSource, nullptr);  // the cached sound is damaged
  const LSoundSource* source = data.clips[0].waveformSource;

  // The edit sets the changed flag, which makes a video clip lose its states; the opened sound
  // must stay, at the same address.
  sequence.GetTrackClip(data.clips[0].clip->handle)->SetIn(10);
  view.UpdateViewData();
  EXPECT_EQ(view.GetTrackData(0).clips[0].waveformSource, source);
  // One entry for three clips: the two lookups that failed leave none.
  EXPECT_EQ(view.GetWaveformCacheSize(), 1u);
  sequence.RemoveTrackClip(view.GetTrackData(0).clips[0].clip->handle);
  view.UpdateViewData();
  EXPECT_EQ(view.GetWaveformCacheSize(), 0u);
}

// Clips of one file, each a project clip of its own, read one opened cached sound; it
// stays open for those left when one goes.
TEST_F(TrackViewModel, ClipsOfOneFileShareOneOpenedSound) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 1);
  std::string media = dir.file("song.mov"), decoded = dir.file("decoded.wav");
  std::string other = dir.file("other.mov"), otherDecoded = dir.file("other.wav");
  ASSERT_TRUE(qmtest::WriteFile(media, "a film"));
  ASSERT_TRUE(qmtest::WriteFile(other, "another film"));
  ASSERT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(2, 48000, std::vector<int>(9600, 1000))));
  // The rate differs from the first sound's, so 22050 or 48000 tells which file a clip reads.
  ASSERT_TRUE(qmtest::WriteFile(otherDecoded, wavetest::Wave16(1, 22050, std::vector<int>(4410, 500))));
  CacheSound(media, decoded);
  CacheSound(other, otherDecoded);
  PlaceSound(tracks[0], 0, 100, media);
  PlaceSound(tracks[0], 200, 100, other);
  PlaceSound(tracks[0], 400, 100, media);
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  Shape(view, 1000, 200);
  Rebuild(view);
  QMTrackViewData& data = view.GetTrackData(0);
  for (int j = 0; j < 3; ++j) view.FindCaches(data.clips[size_t(j)]);
  for (int j = 0; j < 3; ++j) ASSERT_NE(data.clips[size_t(j)].waveformSource, nullptr) << j;
  // Each clip has an entry of its own, 3 in all, while clips 0 and 2 reach the same opened sound
  // through Get.
  EXPECT_EQ(view.GetWaveformCacheSize(), 3u);
  EXPECT_EQ(data.clips[0].waveformSource->Get(), data.clips[2].waveformSource->Get());
  EXPECT_NE(data.clips[0].waveformSource->Get(), data.clips[1].waveformSource->Get());
  EXPECT_EQ(data.clips[1].waveformSource->GetSampleRate(), 22050);

  // With clip 0 gone, the one at 400 moves from index 2 to 1. FindCaches is not called for it
  // again, so its source must come through the rebuild.
  sequence.RemoveTrackClip(data.clips[0].clip->handle);
  view.UpdateViewData();
  QMTrackViewData& left = view.GetTrackData(0);
  ASSERT_EQ(left.clipCount, 2);
  ASSERT_NE(left.clips[1].waveformSource, nullptr);
  EXPECT_FALSE(left.clips[1].waveformSource->Error());
  EXPECT_EQ(left.clips[1].waveformSource->GetSampleRate(), 48000);
  // A clip of the file placed after the rebuild finds the one still open.
  PlaceSound(tracks[0], 600, 100, media);
  view.UpdateViewData();
  QMTrackViewData& grown = view.GetTrackData(0);
  view.FindCaches(grown.clips[2]);
  ASSERT_NE(grown.clips[2].waveformSource, nullptr);
  EXPECT_EQ(grown.clips[2].waveformSource->Get(), grown.clips[1].waveformSource->Get());
}

TEST_F(TrackViewModel, CursorMovesRepaintTwoColumnsOrTheWholeDisabledView) {
  Tracks(kQMTrackVideo, 1);
  RecordingView view(project, cache, gui, ruler, kQMTrackVideo);
  Shape(view, 1000, 200);
  view.UpdateViewData();
  // Moves the ruler without a notification, so the log holds only what UpdateTimelineCursor asks
  // for.
  ruler.SetPositionNoNotify(300, false);
  view.UpdateTimelineCursor();
  // The new column is marked first, then the old one at 0 is repainted at once.
  EXPECT_EQ(view.log, (std::vector<std::string>{"mark 300 1", "now 0 1"}));
  view.log.clear();
  view.UpdateTimelineCursor();
  EXPECT_TRUE(view.log.empty());
  view.enabled = false;
  ruler.SetPositionNoNotify(450, false);
  view.UpdateTimelineCursor();
  EXPECT_EQ(view.log, (std::vector<std::string>{"all"}));
  // The position is recorded on the disabled path too, so the next move knows which column to
  // clear.
  EXPECT_EQ(view.GetLastCursorX(), 450);
}

}  // namespace
