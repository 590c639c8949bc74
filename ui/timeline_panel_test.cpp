/*
 * Exercises the panel's zoom arithmetic, its buttons and its scroll bar against a time ruler,
 * inside a 900 by 100 host window. Open places a clip when the test wants a sequence, shapes the
 * ruler, creates the panel and empties the report list, so that what a test reads there comes from
 * its own steps. The tests then drive the panel through Command and EvTimer, as its controls
 * would, and read the outcome back from the ruler, the controls and the reports.
 */
#include "ui/timeline_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "llib/gui/test_control_window.h"
#include "platform/ui/view.h"
#include "ui/time_ruler_test_support.h"
#include "ui/track_view_test_support.h"

namespace {

namespace ui = platform::ui;

class TimelinePanelTest : public trackviewtest::TrackViewTest {
protected:
  TimelinePanelTest() {
    EXPECT_TRUE(host.Open(900, 100));
    // The ruler and the panel report to the same list, so a test can check the order of what both
    // say.
    ruler.SetNotify(&reports, 0);
  }
  ~TimelinePanelTest() override {
    // The panel goes before the host window it was created in, and the pending events run while
    // the fixture's members still exist.
    panel.Destroy();
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // A sequence of the length (none: empty) under a ruler showing [start, stop].
  void Open(int length, int start, int stop, int end = 100000) {
    if (length > 0) {
      PlaceVideo(Tracks(kQMTrackVideo, 1)[0], 0, length);
      sequence.UpdateDuration(false);
    }
    // The ruler's length is separate from the sequence's: with the default 100000 a view can reach
    // past the last clip.
    qmtest::Shape(ruler, 600, 40, end, start, stop);
    ASSERT_TRUE(panel.Init(host));
    panel.MovePixels(0, 0, 900, 24);
    panel.UpdateControls();
    reports.Take();
  }
  int Span() { return ruler.GetSpan(); }
  bool Enabled(int id) { return panel.IsControlEnabled(id); }

  // The panel comes last because its initializer binds to reports, and members are destroyed in
  // reverse order.
  qmtest::RecordingWindow host;
  qmtest::RulerReports reports;
  QMTimelinePanel panel{ruler, reports, project};
};

TEST_F(TimelinePanelTest, ZoomBarAndSpanRoundTripWithinAStep) {
  for (int end : {1000, 100000, 7200000}) {
    for (int span : {100, 101, 2000, end / 3, end - 1, end}) {
      // At an end of 1000 the span 2000 is longer than the ruler and has no position.
      if (span > end) continue;
      int position = QMTimelinePanel::ZoomBarPosition(end, 0, span);
      int back = QMTimelinePanel::ZoomBarSpan(end, position);
      // Positions are whole numbers, so a span comes back only roughly. The tolerance is the
      // difference between the spans of the two neighbouring positions, clamped to 0..32767, and
      // so grows where the scale is coarse.
      int step = std::abs(QMTimelinePanel::ZoomBarSpan(end, std::max(position - 1, 0)) -
                          QMTimelinePanel::ZoomBarSpan(end, std::min(position + 1, 32767)));
      EXPECT_LE(std::abs(back - span), step + 1) << end << " " << span;
    }
    EXPECT_EQ(QMTimelinePanel::ZoomBarPosition(end, 0, end), 0);  // the whole length: left end
    EXPECT_EQ(QMTimelinePanel::ZoomBarSpan(end, 32767), 100);     // right end: 100 ms
  }
  Open(60000, 0, 100000);
  panel.TBSetPosition(QMTimelinePanel::kZoomBar, 20000);
  panel.Command(QMTimelinePanel::kZoomBarChanged, 0);
  // The expected span is worked out from the ruler's 100000 ms, not from the sequence's 60000.
  EXPECT_NEAR(Span(), QMTimelinePanel::ZoomBarSpan(100000, 20000), 1);
}

TEST_F(TimelinePanelTest, AShortClickZoomsOnceAndAHeldButtonOnItsTimer) {
  Open(60000, 0, 100000);
  // Zooming in goes first: the view starts at the ruler's whole length, and the steps in make the
  // room that the steps out need.
  for (bool in : {true, false}) {
    SCOPED_TRACE(in);
    int press = in ? QMTimelinePanel::kZoomInPressed : QMTimelinePanel::kZoomOutPressed;
    int timer = in ? QMTimelinePanel::kTimerZoomIn : QMTimelinePanel::kTimerZoomOut;
    auto further = [in](int before, int after) { return in ? after < before : after > before; };
    int before = Span();
    panel.Command(press, 0);
    // A press alone only arms the timer. The step comes from a tick, or from the release when no
    // tick came before it.
    EXPECT_EQ(Span(), before);
    EXPECT_TRUE(panel.IsTimerArmed(timer));
    // Each release id is its press id plus one: 7010 and 7011 for in, 7012 and 7013 for out.
    panel.Command(press + 1, 0);
    int once = Span();
    EXPECT_TRUE(further(before, once));
    EXPECT_FALSE(panel.IsTimerArmed(timer));

    panel.Command(press, 0);
    panel.EvTimer(timer);
    int first = Span();
    EXPECT_TRUE(further(once, first));
    EXPECT_TRUE(panel.IsTimerArmed(timer));
    panel.EvTimer(timer);
    int second = Span();
    EXPECT_TRUE(further(first, second));
    panel.Command(press + 1, 0);
    EXPECT_EQ(Span(), second);  // no extra step at the release
  }
}

TEST_F(TimelinePanelTest, HeldButtonRepeatsOnTheMainLoop) {
  Open(60000, 0, 60000, 60000);
  int before = Span();
  panel.Command(QMTimelinePanel::kZoomInPressed, 0);
  int first = -1;
  // Two steps while held.
  EXPECT_TRUE(ui::test::RunMainLoopUntil(
      [&] {
        // Keeps the span after the first narrowing; the wait ends only at a second one, so a
        // single step can't pass for a repeat.
        if (first < 0 && Span() < before) first = Span();
        return first >= 0 && Span() < first;
      },
      3000));
  int held = Span();
  panel.Command(QMTimelinePanel::kZoomInReleased, 0);
  EXPECT_EQ(Span(), held);
}

TEST_F(TimelinePanelTest, WholeSequenceShownDisablesZoomingOut) {
  // View, ruler and sequence all end at 60000, so there is nothing wider to show and nowhere to
  // scroll.
  Open(60000, 0, 60000, 60000);
  EXPECT_EQ(panel.TBGetPosition(QMTimelinePanel::kZoomBar), 0);
  EXPECT_FALSE(Enabled(QMTimelinePanel::kZoomOut));
  EXPECT_FALSE(Enabled(QMTimelinePanel::kZoomFull));
  EXPECT_FALSE(Enabled(QMTimelinePanel::kScrollBar));
  EXPECT_EQ(panel.FindControlHandle(QMTimelinePanel::kScrollBar)->GetMaximum(), 0);
  EXPECT_TRUE(Enabled(QMTimelinePanel::kZoomIn));
  EXPECT_TRUE(Enabled(QMTimelinePanel::kZoomBar));
}

TEST_F(TimelinePanelTest, EmptySequenceDisablesZoomInAndFull) {
  Tracks(kQMTrackVideo, 1);
  Open(0, 0, 50000);
  EXPECT_FALSE(Enabled(QMTimelinePanel::kZoomIn));
  EXPECT_FALSE(Enabled(QMTimelinePanel::kZoomFull));
  // The view shows 50000 of the ruler's 100000 ms, so zooming out and scrolling still have room
  // without any clip.
  EXPECT_TRUE(Enabled(QMTimelinePanel::kZoomOut));
  EXPECT_TRUE(Enabled(QMTimelinePanel::kScrollBar));
}

TEST_F(TimelinePanelTest, ZoomFullBringsACursorPastTheEndToTheMiddle) {
  Open(40000, 10000, 20000);
  // The sequence ends at 40000, so this cursor would lie outside the full view; it is expected at
  // 40000 / 2.
  ruler.SetPositionNoNotify(70000, false);
  panel.Command(QMTimelinePanel::kZoomFull, 0);
  int s = 0, e = 0;
  ruler.GetViewRegion(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 40000);
  EXPECT_EQ(ruler.GetPosition(), 20000);
  EXPECT_EQ(reports.said.front(), "region");
  EXPECT_FALSE(Enabled(QMTimelinePanel::kZoomFull));
}

TEST_F(TimelinePanelTest, ScrollBarMovesTheViewRegion) {
  Open(60000, 0, 10000);
  EXPECT_EQ(panel.SBGetPosition(QMTimelinePanel::kScrollBar), 0);
  panel.SBSetPosition(QMTimelinePanel::kScrollBar, 32767);
  panel.Command(QMTimelinePanel::kScrolled, 0);
  int s = 0, e = 0;
  ruler.GetViewRegion(s, e);
  // Position 32767 stands for half the ruler's length: 49999 of 100000 ms here, just as 30000 of
  // 60000 reads back as 32767 in the next test.
  EXPECT_EQ(s, 49999);
  EXPECT_EQ(e - s, 10000);
  EXPECT_EQ(reports.Take(), std::vector<std::string>{"region"});
  panel.Command(QMTimelinePanel::kScrolled, 0);  // the same place: nothing
  EXPECT_TRUE(reports.Take().empty());
}

// The bar is set only when what it shows changes; each view below must still move it, also
// back to a view it showed before and to a whole sequence in view.
TEST_F(TimelinePanelTest, ScrollBarFollowsEveryChangeOfTheView) {
  Open(60000, 0, 10000, 60000);
  // The thumb is the view's share of the ruler: 10000 of 60000 is a sixth, 10923, and 20000 is a
  // third, 21845. With everything in view both values are 0. The third row repeats the second to
  // show that an update without a change leaves the bar alone.
  struct Case {
    int start, stop, position, thumb;
  } cases[] = {{0, 10000, 0, 10923},      {30000, 40000, 32767, 10923}, {30000, 40000, 32767, 10923},
               {30000, 50000, 32767, 21845}, {0, 10000, 0, 10923},      {0, 60000, 0, 0},
               {30000, 40000, 32767, 10923}};
  for (const Case& c : cases) {
    ruler.SetViewRegion(c.start, c.stop);
    panel.UpdateControls();
    EXPECT_EQ(panel.SBGetPosition(QMTimelinePanel::kScrollBar), c.position) << c.start << "-" << c.stop;
    EXPECT_EQ(panel.SBGetThumb(QMTimelinePanel::kScrollBar), c.thumb) << c.start << "-" << c.stop;
  }
  // A bar moved by hand to where the view already is comes back to the view's place.
  panel.SBSetPosition(QMTimelinePanel::kScrollBar, 100);
  // The view is still that of the last row, so comparing views alone would not notice that the bar
  // has moved.
  panel.UpdateControls();
  EXPECT_EQ(panel.SBGetPosition(QMTimelinePanel::kScrollBar), 32767);
}

}  // namespace
