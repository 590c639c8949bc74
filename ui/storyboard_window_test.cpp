/*
 * Paints the storyboard row off screen and compares single pixels, and checks what it asks to have
 * repainted, blitted or stored. The fixture has a project of blank clips and an engine without
 * queues, so stills and cache regions come in when a test hands them over. Place adds clips,
 * SetTimeline gives the board its ruler, Paint sizes the board and draws it into a fresh canvas,
 * and Arrive delivers a still as a finished job. In a 1200 by 400 window blocks are 300 pixels
 * wide from x 209 on, which is where most coordinates below come from.
 */
#include "ui/storyboard_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "engine/gui_video_cache_region.h"
#include "llib/effects/clip_state.h"
#include "engine/process_queue_interface.h"
#include "engine/storyboard_thumb_frames_queue.h"
#include "engine/cache_manager.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gui/paint_test_support.h"
#include "llib/media/wave_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/project_test_support.h"
#include "project/project.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/peak_file_test_support.h"
#include "ui/video_time_line_control.h"
#include "ui/wave_profile_test_support.h"

namespace {

using painttest::At;

struct Rgb {
  int r, g, b;
  // Comparing member by member lets EXPECT_EQ take colours, and the stream operator below makes a
  // failure print the three channels.
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }
Rgb Pixel(const LImageBuffer& image, int x, int y) {
  LPixelColour c = At(image, x, y);
  return {c.red, c.green, c.blue};
}

struct NoReceiver : LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// The repaints and blits asked for, in window pixels.
class RecordingStoryboard : public QMStoryboardWindow {
public:
  using QMStoryboardWindow::QMStoryboardWindow;
  // The request is noted and nothing is painted. The far edges are stored as x + w and y + h, so
  // right and bottom lie one past the last pixel covered.
  void RepaintRect(int x, int y, int w, int h) override { repaints.push_back(LRectangle(x, y, x + w, y + h)); }
  void ScrollRect(int dx, int x, int y, int w, int h) override {
    scrolls.push_back(dx);
    blitted = LRectangle(x, y, x + w, y + h);
  }
  std::vector<LRectangle> repaints;
  std::vector<int> scrolls;
  LRectangle blitted;
};

class StoryboardWindowTest : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  // Adds a blank clip of the given length to the first track of the type and returns the handle of
  // its place on the track, not of the clip in the project. The sequence's duration is brought up
  // to date each time, so a test can paint straight after placing.
  uint32_t Place(int trackType, int offset, int length) {
    auto* clip = new QMClipBlank;
    clip->SetSourceDuration(length);
    clip->SetOut(length);
    project.AddClip(clip);
    const uint32_t handle = sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, trackType, false), offset);
    sequence.UpdateDuration(false);
    return handle;
  }
  // The image is reached through canvas, which the next Paint replaces, so a reference from an
  // earlier call must not be read after it.
  LImageBuffer& Paint(int width = 1200, int height = 400) {
    board.SetSizeForTest(width, height);
    canvas = std::make_unique<painttest::ViewCanvas>(width, height);
    board.PaintRow(canvas->ctx());
    return canvas->Finish();
  }
  // A finished record of the storyboard queue, as the main window forwards it.
  void Arrive(uint32_t clip, LProcessResult result, bool withImage = true) {
    // The item is not deleted here: with a finished record the board takes it over and frees it,
    // even when it stores nothing. The record itself is on the stack and has to last no longer
    // than the call.
    auto* item = new QMQueueItemStoryboardThumbFrames(&engine, clip);
    if (withImage) {
      item->image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 256, 144));
      for (int y = 0; y < 144; ++y) {
        // Written as 32-bit words, a pixel has blue in its lowest byte: 0x40 blue, 0xC0 green,
        // 0x20 red and 0xFF alpha.
        uint32_t* row = item->image.GetPictureRowAs<uint32_t>(y);
        for (int x = 0; x < 256; ++x) row[x] = 0xFF20C040u;  // opaque (32, 192, 64)
      }
    }
    QMProcessQueueNotificationData record;
    record.kind = QMProcessQueueNotificationData::kFinished;
    record.item = item;
    record.result = result;
    board.EvQueuedNotifyData(6, &record, sizeof record);
  }

  NoReceiver handler;
  qmtest::TempDir dir;
  // No queues: nothing runs behind the window.
  QMEngine engine{handler, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; },
                  dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  LVideoTimeLineControl ruler;
  // Declared after the project, engine, cache and ruler it works with, so it is destroyed before
  // them.
  RecordingStoryboard board{project, engine, gui};
  std::unique_ptr<painttest::ViewCanvas> canvas;
};

TEST_F(StoryboardWindowTest, BlocksShowTheirSelectionGradientTheGapItsArrowAndTheEmptyTrackItsHint) {
  board.SetTimeline(ruler);
  {
    const LImageBuffer& empty = Paint();
    int dark = 0;
    // Dark pixels are counted instead of comparing letter shapes, so the check does not depend on
    // how the font draws them.
    for (int x = 229; x < 600; ++x)
      for (int y = 179 - 10; y < 179 + 10; ++y) dark += Pixel(empty, x, y).r < 100;
    EXPECT_GT(dark, 50) << "the hint's letters in the row";
  }
  // gap 0..2000, a, b, c
  const uint32_t a = Place(kQMTrackVideo, 2000, 1000);
  const uint32_t b = Place(kQMTrackVideo, 3000, 1000);
  Place(kQMTrackVideo, 4000, 1000);
  sequence.SelectClip(a);
  // The second call adds to the selection: a stays selected in a paler colour of its own, and c
  // has none.
  sequence.SelectClip(b);  // the main selection
  const LImageBuffer& image = Paint();
  // B = 300, Y = 39, a block's top 50; its first row is the gradient's top colour.
  const int top = 50;
  struct Case {
    int block;
    Rgb top;
  } cases[] = {{1, {172, 162, 245}}, {2, {40, 90, 245}}, {3, {182, 182, 182}}};
  // A block's left edge is 209 + 300 x its number: 509, 809 and 1109. The last is cut off by the
  // window's edge at 1200, but its sample at 1114 is still inside. The differences of the three
  // channels are added up and may come to 6.
  for (const Case& c : cases) {
    const Rgb got = Pixel(image, 209 + 300 * c.block + 5, top);
    EXPECT_LE(std::abs(got.r - c.top.r) + std::abs(got.g - c.top.g) + std::abs(got.b - c.top.b), 6)
        << "block " << c.block << ": " << got;
    const Rgb low = Pixel(image, 209 + 300 * c.block + 5, top + 299);
    EXPECT_LT(low.r + low.g + low.b, got.r + got.g + got.b) << "darker below";
  }
  // The gap: the double arrow's head left, its label dark in the middle.
  EXPECT_EQ(Pixel(image, 209 + 45 + 30, top + 78), (Rgb{40, 90, 245}));
  int label = 0;
  for (int x = 209 + 100; x < 209 + 200; ++x)
    for (int y = top + 78 - 8; y < top + 78 + 8; ++y) label += Pixel(image, x, y).r < 30;
  EXPECT_GT(label, 20) << "\"0:00:02.000\" on the arrow";
  EXPECT_EQ(Pixel(image, 100, top + 200), (Rgb{144, 161, 175})) << "the header column";
  // On the seam after a, the transitions button with its picture (519) in its middle.
  EXPECT_EQ(Pixel(image, 809 - 9, top + 78 - 7), (Rgb{244, 248, 255}));
}

TEST_F(StoryboardWindowTest, TooSmallAWindowPaintsItsBackgroundOnly) {
  Place(kQMTrackVideo, 0, 1000);
  board.SetTimeline(ruler);
  // The header column takes 209 pixels, so none are left for blocks. The track height comes out as
  // 0 and even the header column keeps the plain background.
  const LImageBuffer& image = Paint(209, 300);
  EXPECT_EQ(board.GetTrackHeight(), 0);
  for (int x : {0, 100, 208})
    for (int y : {0, 150, 278}) EXPECT_EQ(Pixel(image, x, y), (Rgb{173, 191, 206})) << x << "," << y;
}

TEST_F(StoryboardWindowTest, OutsideTheInAndOutPointsTheRowIsDarkened) {
  Place(kQMTrackVideo, 0, 10000);
  Place(kQMTrackVideo, 10000, 10000);
  // A 10 s block is 300 pixels, so the in point at 5 s falls at 209 + 150 = 359: x 250 lies before
  // it and 409 after. The out point is where the second clip ends, so it darkens neither clip.
  sequence.SetIn(5000);
  sequence.SetOut(20000);
  board.SetTimeline(ruler);
  const LImageBuffer& image = Paint();
  // Alpha 175 of black over the background: 173 x 80 / 255 = 54.
  const Rgb shaded = Pixel(image, 250, 10);
  EXPECT_NEAR(shaded.r, 173 * 80 / 255, 3) << shaded;
  EXPECT_EQ(Pixel(image, 209 + 200, 10), (Rgb{173, 191, 206})) << "right of the in point";
}

TEST_F(StoryboardWindowTest, TheDropIndicatorIsAnArrowAboveTheRow) {
  Place(kQMTrackVideo, 0, 1000);
  board.SetTimeline(ruler);
  // The position is a window x: 509 is the right edge of the one block, which starts at 209.
  board.SetDropIndicator(true, 509);
  const LImageBuffer& image = Paint();
  const Rgb highlight{LGuiColor::GetSysHighlightColor().GetRed(), LGuiColor::GetSysHighlightColor().GetGreen(),
                      LGuiColor::GetSysHighlightColor().GetBlue()};
  EXPECT_EQ(Pixel(image, 509, 39 - 20), highlight) << "the arrow's shaft";
  EXPECT_EQ(Pixel(image, 509, 200), highlight) << "the bar over the row";
  EXPECT_EQ(Pixel(image, 530, 39 - 20), (Rgb{173, 191, 206})) << "beside the shaft";
}

TEST_F(StoryboardWindowTest, AStillIsStoredAndScaledOnceUntilTheBlockSizeChanges) {
  const uint32_t a = Place(kQMTrackVideo, 0, 1000);
  board.SetTimeline(ruler);
  board.SetSizeForTest(1200, 400);
  Arrive(a, kLProcessCompleted);
  ASSERT_NE(gui.GetStoryboardThumbframe(a), nullptr);
  const LImageBuffer& image = Paint();
  EXPECT_EQ(Pixel(image, 209 + 150, 50 + 78), (Rgb{32, 192, 64})) << "the still in the frame";
  Paint();
  Paint();
  EXPECT_EQ(board.GetThumbResizeCount(), 1) << "kept while the block and the still stay";
  // Another window height gives another block size, so the kept copy no longer fits. The still
  // that arrives after it has the same pixels as the first and is scaled anew all the same: the
  // copy goes with the stored still, not with its contents.
  board.LayoutControls(0, 0, 1200, 200);
  Paint(1200, 200);
  EXPECT_EQ(board.GetThumbResizeCount(), 2) << "a new block size scales again";
  Arrive(a, kLProcessCompleted);
  Paint(1200, 200);
  EXPECT_EQ(board.GetThumbResizeCount(), 3) << "a new still scales again";
}

TEST_F(StoryboardWindowTest, AStillForAClipGoneOrAFailedJobIsFreedAndStoresNothing) {
  const uint32_t a = Place(kQMTrackVideo, 0, 1000);
  board.SetSizeForTest(1200, 400);
  // Three ways to end up without a still: a handle that is on no track, a failed job that does
  // carry an image, and a completed one without an image. Arrive allocated each item, so the board
  // has to free it on these paths too.
  Arrive(987654, kLProcessCompleted);
  Arrive(a, kLProcessFailed);
  Arrive(a, kLProcessCompleted, false);
  EXPECT_EQ(gui.GetStoryboardThumbframe(987654), nullptr);
  EXPECT_EQ(gui.GetStoryboardThumbframe(a), nullptr);
  EXPECT_TRUE(board.repaints.empty()) << "nothing to draw";
  // A record that is not a job's end leaves the item with the worker.
  QMQueueItemStoryboardThumbFrames running(&engine, a);
  QMProcessQueueNotificationData started;
  started.kind = QMProcessQueueNotificationData::kStarted;
  started.item = &running;
  board.EvQueuedNotifyData(6, &started, sizeof started);
  // A notice without a record has to be passed over before anything is read from it.
  board.EvQueuedNotifyData(6, nullptr, 0);
}

TEST_F(StoryboardWindowTest, AScrollBlitsTheRowAndRepaintsTheUncoveredStripeAndTheCursor) {
  for (int i = 0; i < 10; ++i) Place(kQMTrackVideo, i * 1000, 1000);
  board.SetTimeline(ruler);
  ruler.SetEnd(10000);
  ruler.SetPosition(500, false);
  Paint();  // the cursor drawn at 500 ms: block area pixel 150
  board.repaints.clear();
  // 50 px in: a sixth of the first block.
  sequence.SetViewRegion(167, 5000, true);
  board.UiUpdateScroll();
  // At 300 pixels a second 167 ms is 50.1 pixels, so the picture moves left by a whole 50.
  ASSERT_EQ(board.scrolls, (std::vector<int>{-50}));
  EXPECT_EQ(board.blitted.left, 210);
  EXPECT_EQ(board.blitted.GetHeight(), 301);
  ASSERT_FALSE(board.repaints.empty());
  // The uncovered stripe, x 1150 to 1200, is asked for first; the loop below therefore starts at 1
  // and checks the rest.
  EXPECT_EQ(board.repaints[0].left, 1200 - 50) << "the stripe the blit uncovered";
  EXPECT_EQ(board.repaints[0].GetWidth(), 50);
  int columns = 0;
  for (size_t i = 1; i < board.repaints.size(); ++i) {
    const LRectangle& r = board.repaints[i];
    // The blit carries the drawn cursor along with the row, so its moved column has to be
    // repainted or a stale line would stay there.
    if (r.GetWidth() == 1) ++columns;
    EXPECT_TRUE(r.GetWidth() == 1 || r.top == 0 || r.top >= 39 + 301) << "only the cursor and the stripes off the row";
  }
  EXPECT_GE(columns, 1) << "the old cursor's column, moved with the blit";

  board.repaints.clear();
  // Painting again draws the cursor at its scrolled column, 309, which is the old place the next
  // update has to cover.
  Paint();
  board.repaints.clear();
  ruler.SetPosition(1500, false);
  board.UpdateTimelineCursor();
  ASSERT_EQ(board.repaints.size(), 1u);
  // From the old x (150 - 50 + 209) to the new (450 - 50 + 209), both columns included.
  EXPECT_EQ(board.repaints[0].left, 309);
  // The new column is 450 - 50 + 209 = 609, and the right edge lies one past it.
  EXPECT_EQ(board.repaints[0].right, 610);
}

TEST_F(StoryboardWindowTest, TheCacheBarShowsTheCachedHalfThroughASpeedChangeAndTheFadeInOrange) {
  const uint32_t a = Place(kQMTrackVideo, 0, 4000);
  QMTrackClip& clip = *sequence.GetTrackClip(a);
  // The speed comes before the duration update, the second Place and GetState: the next clip
  // starts at the end of the shortened one, and the regions are filed under the state text, which
  // has to be that of the clip as it is painted.
  clip.GetEffectChain().speed = 2;  // 4 s of media over 2 s of timeline
  sequence.UpdateDuration(false);
  const uint32_t b = Place(kQMTrackVideo, clip.GetOffsetEnd(true), 1000);
  sequence.GetTrackClip(b)->fadeInDuration = 500;
  QMClipState state;
  clip.GetState(state, project, clip.GetIn(false), clip.GetOut(false), true, nullptr);
  LList<QMGUIVideoCacheRegion> regions;
  // Regions count in media time: 2000 of 4000 ms is half the media and, at an even speed, half the
  // block. The colour changes at 209 + 150 = 359, between the samples at 349 and 369.
  regions.AddBottom(new QMGUIVideoCacheRegion(0, 2000));  // the media's first half
  gui.SetVideoCacheRegions(state.text.GetString(), regions);
  board.SetTimeline(ruler);
  const LImageBuffer& image = Paint();
  const int y = 40;  // the bar over the row's top, 3 high from Y = 39
  EXPECT_EQ(Pixel(image, 209 + 10, y), (Rgb{134, 192, 95}));
  EXPECT_EQ(Pixel(image, 209 + 140, y), (Rgb{134, 192, 95}));
  EXPECT_EQ(Pixel(image, 209 + 160, y), (Rgb{212, 212, 212})) << "the uncached half";
  // The fade takes 500 of the clip's 1000 ms, so orange runs from 509 to 659 and the sample at 709
  // is grey again.
  EXPECT_EQ(Pixel(image, 509 + 100, y), (Rgb{215, 127, 12})) << "the next clip's fade-in, half its block";
  EXPECT_EQ(Pixel(image, 509 + 200, y), (Rgb{212, 212, 212}));
}

// A 10-second stereo sound at 48 kHz whose level grows.
std::vector<int> RisingSound(int frames) {
  std::vector<int> samples;
  for (int f = 0; f < frames; ++f) {
    // The level climbs from 0.05 towards 0.95, which keeps the largest sample near 30400, inside
    // 16 bits. The first channel's negative half-waves are scaled by 0.6 and the second channel
    // has its own pitch and phase, so a profile with up and down swapped, or with a channel left
    // out, would not match.
    const double level = 0.05 + 0.9 * f / frames, wave = std::sin(2 * M_PI * 173.0 * f / 48000);
    samples.push_back(int(32000 * level * wave * (wave > 0 ? 1.0 : 0.6)));
    samples.push_back(int(-30000 * level * std::sin(2 * M_PI * 61.0 * f / 48000 + 1)));
  }
  return samples;
}

TEST_F(StoryboardWindowTest, TheLinkedSoundsWaveformFromItsPeakFileEqualsPythonsProfile) {
  const std::string media = dir.file("song.mov"), decoded = dir.file("song.wav"), peaks = dir.file("song.grf");
  // The film is just text, so its sound has to come from the two cache entries made below. They
  // are keyed by the film's fingerprint, which is why it is written first.
  ASSERT_TRUE(qmtest::WriteFile(media, "a film with sound"));
  ASSERT_TRUE(qmtest::WriteFile(decoded, wavetest::Wave16(2, 48000, RisingSound(480000))));
  ASSERT_TRUE(trackviewtest::WritePeakFile(decoded.c_str(), peaks.c_str()));
  for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
    QMCacheFile entry;
    // The id is filled in first and the film's fingerprint is then added to its text. The result
    // has to match the id looked up for the sound's path, or no waveform would be found.
    QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
    entry.dataFilePath = (type == kQMCacheTypeSoundData ? decoded : peaks).c_str();
    ASSERT_TRUE(engine.GetCacheManager().AddCacheFile(entry));
  }
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 10000);
  sound.SetFilePath(media.c_str());
  QMTrackClip& heard = qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0, 0, 10000);
  const uint32_t picture = Place(kQMTrackVideo, 0, 10000);
  // The picture is a blank clip; the link is what leads from it to the sound whose waveform is
  // drawn under it.
  sequence.GetTrackClip(picture)->SetLinkedClip(heard.handle);
  board.SetTimeline(ruler);
  const LImageBuffer& image = Paint();
  const auto& up = board.GetWaveformProfile(true);
  const auto& down = board.GetWaveformProfile(false);
  std::vector<std::string> got;
  for (size_t i = 0; i < up.size(); ++i) got.push_back(std::to_string(up[i]) + " " + std::to_string(down[i]));
  ASSERT_EQ(got.size(), 300u) << "a column a pixel of the block";
  // Ten seconds at 48 kHz are 480000 frames, so each of the 300 columns covers 1600 of them.
  EXPECT_EQ(got, trackviewtest::PythonWaveProfile(decoded, "peaks", 0, 480000, 300));
  // The sound frame (209, 225)..(509, 300): its middle at 262; a loud column late in the
  // clip reaches far up and down in the waveform's colour.
  const int h = 37, x = 280;
  // The sound frame is 75 high, which gives 37 to each side of the middle, and a profile value of
  // 255 would fill that. The pixel compared lies one inside the column's tip; a reach above 10
  // makes sure that it is well away from the middle line.
  const int reach = int(up[size_t(x)] / 255.0 * h);
  ASSERT_GT(reach, 10);
  EXPECT_EQ(Pixel(image, 209 + x, 262 - reach + 1), (Rgb{50, 58, 85}));
}

TEST_F(StoryboardWindowTest, ACachedTransitionIsOrangeOnTheCacheBarsOfBothItsClips) {
  const uint32_t a = Place(kQMTrackVideo, 0, 4000);
  Place(kQMTrackVideo, 4000, 4000);
  QMTrack& track = *sequence.GetTrack(sequence.GetTrackAtIndex(0, kQMTrackVideo, false));
  LPtr<QMTransitionBase> made = QMTransitionCreate(1);
  made->durationa = 1000;
  made->durationb = 1000;
  // The handle is noted before the transition is handed over, so that the track's own one can be
  // looked up whatever becomes of made.
  const uint32_t handle = made->handle;
  track.SetTransition(a, made);
  const QMTransitionBase* transition = track.GetTransition(handle);
  ASSERT_NE(transition, nullptr);
  board.SetTimeline(ruler);
  const int y = 40;
  const Rgb grey{212, 212, 212}, orange{215, 127, 12};
  {
    const LImageBuffer& image = Paint();
    EXPECT_EQ(Pixel(image, 509 - 30, y), grey) << "not cached: the transition's part of the bar is grey";
    EXPECT_EQ(Pixel(image, 509 + 30, y), grey);
  }
  QMClipState state;
  project.GetTransitionState(*transition, state);
  LList<QMGUIVideoCacheRegion> regions;
  // The transition spans 434 to 584, 75 pixels on either side of the seam at 509. Of the cached
  // 1.5 s, the first second covers the part in a and the other half second reaches about 37 pixels
  // into b, to 546: 509 + 10 is orange and 509 + 60 grey.
  regions.AddBottom(new QMGUIVideoCacheRegion(0, 1500));  // three quarters of its 2 s
  gui.SetVideoCacheRegions(state.text.GetString(), regions);
  const LImageBuffer& image = Paint();
  // 1 s of a 4-second clip is 75 px: out of a all of it (0.75 x 2 > 1), into b half (0.25 x 2).
  EXPECT_EQ(Pixel(image, 509 - 70, y), orange);
  EXPECT_EQ(Pixel(image, 509 - 5, y), orange);
  EXPECT_EQ(Pixel(image, 509 + 10, y), orange);
  EXPECT_EQ(Pixel(image, 509 + 60, y), grey) << "the uncached rest into b";
  EXPECT_EQ(Pixel(image, 509 - 120, y), grey) << "before the transition";
}

TEST_F(StoryboardWindowTest, NothingIsPaintedWhileTheProjectLoads) {
  Place(kQMTrackVideo, 0, 1000);
  board.SetTimeline(ruler);
  project.SetLoading(true);
  const LImageBuffer& image = Paint();
  // Not even the row's background, (173, 191, 206), has been drawn over the white canvas.
  EXPECT_EQ(Pixel(image, 300, 200), (Rgb{255, 255, 255}));
  project.SetLoading(false);
}

}  // namespace

namespace {

TEST(StoryboardStandIn, TheEmptyStoryboardFreesAFinishedItemAndLeavesARunningOne) {
  QMStoryboardView empty;
  QMProcessQueueNotificationData record;
  record.kind = QMProcessQueueNotificationData::kFinished;
  // The item has neither an engine nor a known clip: freeing it must not depend on either.
  record.item = new QMQueueItemStoryboardThumbFrames(nullptr, 7);
  empty.EvQueuedNotifyData(6, &record, sizeof record);  // the leak check sees it freed
  // The same record serves again for an item on the stack, which the view must leave alone on a
  // start notice.
  QMQueueItemStoryboardThumbFrames running(nullptr, 7);
  record.kind = QMProcessQueueNotificationData::kStarted;
  record.item = &running;
  empty.EvQueuedNotifyData(6, &record, sizeof record);
  // Starting from -1 shows that both values are written; the region is 0 to 1, so its length is
  // not zero.
  int start = -1, end = -1;
  empty.GetViewRegion(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
}

}  // namespace
