/*
 * Checks the ruler against a real storyboard window, by reading painted pixels and by sending
 * mouse events. The fixture ties the two together and fixes their sizes, so a block is 300 px wide
 * and expected columns can be written as plain numbers. Tests place clips first, then paint or
 * press, and read the image or the recorded reports.
 */
#include "ui/storyboard_ruler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_blank.h"
#include "project/project.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/storyboard_window.h"
#include "ui/time_ruler_test_support.h"

namespace {

using painttest::At;

struct NoReceiver : LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// The storyboard 1200 x 400 (blocks of 300) with its ruler 991 x 40 over the block area.
class StoryboardRuler : public testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    board.SetSizeForTest(1200, 400);
    board.SetTimeline(ruler);
    ruler.SetNotify(&reports, 0);
    ruler.nUserEdit = 25;
    ruler.surfaceWidth = 991;
    ruler.surfaceHeight = 40;
    ruler.EvSize();
  }
  // Mouse moves can leave a tip showing, so it is hidden before the ruler goes away.
  void TearDown() override { ruler.TipHide(); }
  void Place(int trackType, int offset, int length) {
    auto* clip = new QMClipBlank;
    clip->SetSourceDuration(length);
    clip->SetOut(length);
    project.AddClip(clip);
    sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, trackType, false), offset);
    sequence.UpdateDuration(false);
    // Run after the sequence's duration is updated, so the ruler's end covers the clip just added.
    ruler.SetEnd(sequence.GetMaxDuration(true));
  }
  // The returned image belongs to canvas and lasts until the next Paint replaces it.
  LImageBuffer& Paint() {
    canvas = std::make_unique<painttest::ViewCanvas>(991, 40);
    ruler.Paint(canvas->ctx());
    return canvas->Finish();
  }
  // The columns of tick grey just above the tick's middle line.
  std::vector<int> Ticks(const LImageBuffer& image) {
    std::vector<int> xs;
    // This row crosses the upper half of the ticks. The scan leaves out columns 0 and 990, where
    // the frame is drawn in the same grey.
    const int y = ruler.GetTimeLinePartHeight() - 2;
    for (int x = 1; x < 990; ++x) {
      LPixelColour c = At(image, x, y);
      if (c.red == 173 && c.green == 173 && c.blue == 173) xs.push_back(x);
    }
    return xs;
  }
  // Dark pixels of the labels' row over the columns.
  int Ink(const LImageBuffer& image, int from, int to) {
    int ink = 0;
    // Columns are clipped to the image, so callers may pass a range that runs over an edge. The
    // threshold of 100 takes in black text but not the tick grey of 173.
    for (int x = std::max(from, 0); x < std::min(to, 991); ++x)
      for (int y = 1; y < ruler.GetTimeLinePartHeight() - 6; ++y) ink += At(image, x, y).red < 100;
    return ink;
  }
  LTimeLineBookmark* AddBookmark(const char* name, int position) {
    auto* bookmark = new LTimeLineBookmark(name, position, LGuiColorRef(0, 120, 200));
    ruler.GetBookmarks().AddBottom(bookmark);
    return bookmark;
  }

  // The order of these members matters: board refers to project, engine and gui, and ruler refers
  // to board, so each is built after what it uses and destroyed before it.
  NoReceiver handler;
  qmtest::TempDir dir;
  QMEngine engine{handler, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; },
                  dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  QMStoryboardWindow board{project, engine, gui};
  QMNonLinearVideoTimeLineControl ruler{board};
  qmtest::RulerReports reports;
  std::unique_ptr<painttest::ViewCanvas> canvas;
};

TEST_F(StoryboardRuler, ThereIsOneTickAtEveryBlockBoundaryWithItsTimeLabel) {
  Place(kQMTrackVideo, 0, 1000);
  Place(kQMTrackVideo, 1000, 60000);
  Place(kQMTrackVideo, 61000, 500);
  const LImageBuffer& image = Paint();
  // Exact equality also shows that the extra pass Paint makes after the last block adds no further
  // column.
  EXPECT_EQ(Ticks(image), (std::vector<int>{300, 600, 900})) << "whatever the blocks' durations";
  for (int x : {300, 600, 900}) EXPECT_GT(Ink(image, x - 30, x + 30), 10) << "the label over " << x;
  EXPECT_EQ(Ink(image, 100, 200), 0) << "no label between boundaries";
}

TEST_F(StoryboardRuler, LabelsTooCloseToTheOneBeforeAreLeftOut) {
  board.SetSizeForTest(1200, 60);  // blocks of 39: labels are wider than a block
  for (int i = 0; i < 20; ++i) Place(kQMTrackVideo, i * 1000, 1000);
  const LImageBuffer& image = Paint();
  const std::vector<int> ticks = Ticks(image);
  // Twenty blocks of 39 px end at 780, inside the 991 px ruler, so no tick is lost at the edge.
  ASSERT_EQ(ticks.size(), 20u);
  // Labels are runs of inked columns at least 10 apart.
  std::vector<std::pair<int, int>> runs;
  // Gaps under 8 columns count as space between characters and join the run; Paint leaves 10 or
  // more between labels, so two labels are not merged.
  for (int x = 0; x < 991; ++x) {
    if (Ink(image, x, x + 1) == 0) continue;
    if (!runs.empty() && x - runs.back().second < 8)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  ASSERT_GT(runs.size(), 3u);
  EXPECT_LT(runs.size(), 20u) << "some ticks go without a label";
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_GE(runs[i].first - runs[i - 1].second, 10) << i;
}

// The length of 5000 comes from the audio clip alone. The label is checked for ink, not for its
// wording.
TEST_F(StoryboardRuler, WithoutClipsOnTheFirstVideoTrackTheOneTickIsABlockInWithTheLength) {
  Place(kQMTrackAudio, 0, 5000);
  const LImageBuffer& image = Paint();
  EXPECT_EQ(Ticks(image), (std::vector<int>{300}));
  EXPECT_GT(Ink(image, 260, 340), 10);
}

TEST_F(StoryboardRuler, BookmarksInOneBlockAreToldApartByTheirMidpointAtAnyScroll) {
  for (int i = 0; i < 6; ++i) Place(kQMTrackVideo, i * 60000, 60000);
  // 60 s over 300 px: 200 ms a pixel; the two stand 8 px apart in the third block.
  AddBookmark("a", 120000 + 100 * 200);
  AddBookmark("b", 120000 + 108 * 200);
  // Six blocks make 1800 px, wide enough that an offset of 377 is not clamped.
  for (int scroll : {0, 150, 377}) {
    board.SetScrollOffset(scroll);
    // Unscrolled, the two stand at 700 and 708 with their midpoint at 704, so a + 3 and b - 3 lie
    // just on either side of it. b + 30 is beyond the 10 px reach of both.
    const int a = 600 + 100 - scroll, b = 600 + 108 - scroll;
    ASSERT_NE(ruler.GetBookmarkAtPixel(a + 3), nullptr) << scroll;
    EXPECT_STREQ(ruler.GetBookmarkAtPixel(a + 3)->GetName(), "a") << scroll;
    EXPECT_STREQ(ruler.GetBookmarkAtPixel(b - 3)->GetName(), "b") << scroll;
    EXPECT_EQ(ruler.GetBookmarkAtPixel(b + 30), nullptr) << scroll;
  }
}

TEST_F(StoryboardRuler, ABookmarkDraggedOntoTheCursorsPlaceWaitsThere) {
  for (int i = 0; i < 3; ++i) Place(kQMTrackVideo, i * 3000, 3000);
  // Paint sets iLastPixel, which the mouse handlers need above zero.
  Paint();
  ruler.SetPositionNoNotify(4500, false);  // the middle of the second block: x 450
  LTimeLineBookmark* mark = AddBookmark("m", 1000);  // x 100
  // A bookmark is taken only at or below the label part, hence y 35 near the bottom of the 40 px
  // ruler.
  ruler.EvLButtonDown(100, 35);
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"down m"}));
  ruler.EvMouseMove(450, 35);
  EXPECT_EQ(mark->position, 1000) << "onto the cursor: it waits";
  EXPECT_TRUE(reports.Take().empty());
  ruler.EvMouseMove(460, 35);
  EXPECT_EQ(mark->position, ruler.GetPositionFromPixel(460));
  EXPECT_EQ(reports.Take(), (std::vector<std::string>{"moved m from 1000"}));
}

TEST_F(StoryboardRuler, NothingIsPaintedWhileTheProjectLoads) {
  Place(kQMTrackVideo, 0, 1000);
  project.SetLoading(true);
  const LImageBuffer& image = Paint();
  // Had it been painted, columns 0 and 990 would carry the frame's grey, whose red is 173.
  for (int x : {0, 300, 990}) EXPECT_EQ(At(image, x, 20).red, 255) << x;
  project.SetLoading(false);
}

}  // namespace
