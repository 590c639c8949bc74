/*
 * Runs the curves panel against a scripted clip and a dialog that records messages, so a test can
 * follow a request from cursor to graph. Moving the cursor and calling UiPositionChange arms the
 * panel's histogram timer; the timer starts a read on the worker thread, whose end shows up as
 * message 16. The tests then call EvThreadDone themselves, which brings the result into the graph.
 * Some tests let the timer fire in the main loop, others fire it by hand to control what the
 * thread is doing at that moment.
 */
#include "ui/effect_item_window_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/test_gui_application.h"
#include "ui/effect_panel_test_host.h"
#include "ui/histogram_test_source.h"
#include "ui/test_dialog_support.h"

namespace {

// Copies row by row, 4 bytes a pixel, so any padding between rows stays out of the comparison. An
// invalid image gives an empty string.
std::string Pixels(const LImageBuffer& image) {
  std::string bytes;
  for (int y = 0; image.IsValid() && y < image.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.GetPictureRow(y)), size_t(image.GetWidth()) * 4);
  return bytes;
}

using Curves = QMEffectItemWindowCurves;

class CurvesPanel : public qmtest::EffectPanelTest {
protected:
  void SetUp() override {
    EffectPanelTest::SetUp();
    // The dialog has to be told of the thread's done message before a panel exists, as Done()
    // waits for it.
    dialog_.HandleInterWinMessage(dialog_, QMRGBHistogramThread::kMessageDone);
    // One flat grey puts every pixel of a frame into a single bin, 147, which makes the expected
    // count exact.
    clip_.script.Fill(147, 147, 147, 512, 288);
  }
  Curves& Panel() {
    Curves& panel = Host(std::make_unique<Curves>(dialog_, 700, item_, ruler_));
    panel.SetPlaybackSource(*clip_.source);
    return panel;
  }
  // Message 16 within 10 s; the dialog then hands the result to the panel.
  bool Done() {
    return platform::ui::test::RunMainLoopUntil([&] { return dialog_.Count(16) > 0; }, 10000);
  }
  // The command is sent by hand after the selection is set, since it is the command that makes the
  // panel switch curves.
  void Choose(Curves& panel, int index) {
    panel.PDLSetCurSel(Curves::kChannelList, index);
    panel.Command(Curves::kCmChannel, 0);
  }

  LEffectCurves item_;
  qmtest::ScriptedClip clip_;
};

TEST_F(CurvesPanel, AChannelListAndTheGraphAndNoLanes) {
  Curves& panel = Panel();
  EXPECT_EQ(panel.GetParameterCount(), 0);
  EXPECT_EQ(panel.extraHeight, 323);
  EXPECT_EQ(panel.GetTotalHeight(), 71 + 323);
  EXPECT_EQ(panel.GetEffectItemAtIndex(0), nullptr);
  const char* names[] = {"RGB", "Red", "Green", "Blue"};
  ASSERT_EQ(panel.PDLGetCount(Curves::kChannelList), 4);
  for (int i = 0; i < 4; ++i) {
    char text[260] = {};
    panel.PDLGetText(Curves::kChannelList, i, text);
    EXPECT_STREQ(text, names[i]);
    EXPECT_EQ(panel.PDLGetItemData(Curves::kChannelList, i), i);
  }
  EXPECT_EQ(panel.PDLGetCurSel(Curves::kChannelList), 0);
  RECT list, graph;
  panel.GetControlRectPixels(Curves::kChannelList, list);
  panel.GetControlRectPixels(Curves::kGraph, graph);
  EXPECT_EQ(list.left, 16);
  EXPECT_EQ(list.right, kPanelWidth - 16);
  EXPECT_EQ(graph.left, 16);
  EXPECT_EQ(graph.right, kPanelWidth - 16);
  EXPECT_EQ(graph.top - list.top, 31);
  EXPECT_EQ(graph.bottom - graph.top, 260);
}

TEST_F(CurvesPanel, TheChosenChannelsCurveIsEditedAndAnEditAsksNoNewHistogram) {
  // Three points set green apart from the other curves, which have two, so the count below proves
  // which curve the graph shows.
  item_.green.SetPoints({LCurvePoint(0, 0), LCurvePoint(100, 180), LCurvePoint(255, 255)});
  item_.green.UpdateCurveValues();
  Curves& panel = Panel();
  Choose(panel, 2);
  EXPECT_EQ(panel.GetGraph().GetChannel(), kQMCurveChannelGreen);
  EXPECT_EQ(panel.GetGraph().GetSettings().GetPointCount(), 3u);

  // Disarmed first, so that a timer found armed after the edit could come only from the edit.
  panel.TimerReset(Curves::kTimerHistogram);
  LCurveSettings edited = panel.GetGraph().GetSettings();
  edited.SetPoints({LCurvePoint(0, 40), LCurvePoint(255, 200)});
  edited.UpdateCurveValues();
  panel.GetGraph().SetSettings(edited);
  // Empties the record, so the counts below start at the edit.
  dialog_.Take();
  panel.EvCurveChanged();
  EXPECT_EQ(item_.green.GetPointCount(), 2u);
  EXPECT_TRUE(std::equal(item_.green.GetTable(), item_.green.GetTable() + 256,
                         panel.GetGraph().GetSettings().GetTable()));
  EXPECT_EQ(item_.green.GetPoints().GetFirst()->y, 40);
  EXPECT_EQ(item_.master.GetPointCount(), 2u) << "the other curves stay";
  EXPECT_EQ(dialog_.Count(10), 1);
  EXPECT_FALSE(panel.IsTimerArmed(Curves::kTimerHistogram)) << "the panel's own edit is no new position";
  panel.EvCurveFinishedChanging();
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(CurvesPanel, TheCursorAtRestBringsTheFramesHistogramIntoTheGraph) {
  Curves& panel = Panel();
  SetCursor(2500);
  panel.UiPositionChange();
  EXPECT_EQ(panel.GetPositionToAnalyse(), 2500);
  EXPECT_TRUE(panel.IsTimerArmed(Curves::kTimerHistogram));
  ASSERT_TRUE(Done());
  EXPECT_EQ(clip_.script.lastSeek.load(), 2500);
  // Taken after the read is done but before the panel gets the result, so the difference is the
  // work of EvThreadDone.
  const std::string before = Pixels(panel.GetGraph().GetHistogramImage());
  panel.EvThreadDone(true);
  EXPECT_NE(Pixels(panel.GetGraph().GetHistogramImage()), before) << "the bars are drawn";
  LSizedArray<int> c, r, g, b;
  panel.GetThread()->GetHistograms(c, r, g, b);
  // 512 * 288 = 147456, the whole frame in one bin.
  EXPECT_EQ(c.GetData()[147], 512 * 288);
  // The next rest asks once: the idle thread is no busy one.
  dialog_.Take();
  SetCursor(3000);
  panel.UiPositionChange();
  ASSERT_TRUE(Done());
  panel.EvThreadDone(true);
  // The condition is never true, so the loop runs its full 300 ms and a needless second request
  // would have time to report.
  platform::ui::test::RunMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(dialog_.Count(16), 1);
}

// A request while the thread reads is asked again once its result is in, at the last position.
TEST_F(CurvesPanel, ARequestWhileBusyIsRepeatedForTheLastPosition) {
  Curves& panel = Panel();
  // Holds the thread inside its read, so the second request is sure to meet a busy thread.
  clip_.script.held = true;
  SetCursor(1000);
  panel.UiPositionChange();
  panel.EvTimer(Curves::kTimerHistogram);
  // Without this wait the cursor could move on before the first read has begun, and nothing would
  // be repeated.
  ASSERT_GE(clip_.script.reading.WaitEvent(10000), 1);
  SetCursor(3000);
  panel.UiPositionChange();
  panel.EvTimer(Curves::kTimerHistogram);
  // Cleared before the gate opens, so the repeated read is not held as well.
  clip_.script.held = false;
  clip_.script.gate.Set();
  ASSERT_TRUE(Done());
  // Drops the first result's message; otherwise the next Done() would return at once on the old
  // one.
  dialog_.Take();
  panel.EvThreadDone(true);
  ASSERT_TRUE(Done());
  EXPECT_EQ(clip_.script.lastSeek.load(), 3000);
}

TEST_F(CurvesPanel, WhilePlayingTheListAndTheGraphAreDisabled) {
  Curves& panel = Panel();
  for (bool playing : {true, false}) {
    panel.SetPlayback(playing);
    panel.EnableControls();
    EXPECT_EQ(panel.IsControlEnabled(Curves::kChannelList), !playing);
    EXPECT_EQ(panel.IsControlEnabled(Curves::kGraph), !playing);
  }
}

TEST_F(CurvesPanel, DestroyingThePanelStopsItsThreadFirst) {
  Curves& panel = Panel();
  clip_.script.held = true;
  SetCursor(1000);
  panel.UiPositionChange();
  panel.EvTimer(Curves::kTimerHistogram);
  ASSERT_GE(clip_.script.reading.WaitEvent(10000), 1);
  // The read is still held here and the test never opens the gate, so Destroy has to end the
  // thread by itself.
  panel.Destroy();
  EXPECT_EQ(panel.GetThread(), nullptr);
  // Gives a late message the chance to arrive before the count is checked.
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(dialog_.Count(16), 0);
  // The panel is already destroyed, so the fixture must not keep its pointer.
  panel_ = nullptr;
}

}  // namespace
