// The green-screen panel, its keyed preview widget and its frame thread: the tolerance push
// rules, the mode shown, picking the key colour from the frame the thread read, one read per
// run of position changes, failures that keep the last frame, and closing during a read.
#include "ui/effect_item_window_chroma_key.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/histogram_test_source.h"

namespace {

namespace ui = platform::ui;
using Key = QMEffectItemWindowChromaKey;

constexpr int kW = 64, kH = 36;

// One frame of a lavfi source at 64 x 36 as BGRA bytes.
std::string Frame(const std::string& source) {
  const qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", source,
                                                "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

class AnsweredKey : public Key {
public:
  using Key::Key;
  bool answer = true;
  LGuiColor chosen = LGuiColor(10, 20, 30);

protected:
  bool PickColour(LGuiColor& colour) override {
    if (answer) colour = chosen;
    return answer;
  }
};

class ChromaKeyPanel : public qmtest::EffectPanelTest {
protected:
  void SetUp() override {
    EffectPanelTest::SetUp();
    dialog_.HandleInterWinMessage(dialog_, QMChromaKeyFrameThread::kMessageDone);
    clip_.script.bytes = Frame("color=c=0x20C040:s=64x36");
    clip_.script.width = kW, clip_.script.height = kH;
  }
  AnsweredKey& Panel() {
    AnsweredKey& panel = Host(std::make_unique<AnsweredKey>(dialog_, 700, key_, ruler_));
    panel.SetPlaybackSource(*clip_.source);
    return panel;
  }
  // Message 15 within 10 s, handed to the panel as the dialog does.
  bool Done(Key& panel) {
    const int before = dialog_.Count(15);
    if (!ui::test::RunMainLoopUntil([&] { return dialog_.Count(15) > before; }, 10000)) return false;
    panel.EvThreadDone(true);
    return true;
  }
  static void Paint(QMWidgetBase& widget, LRectangle picture, painttest::BufferCanvas& canvas) {
    widget.EvPaint(canvas.ctx(), picture);
  }

  LEffectChromaKey key_;
  qmtest::ScriptedClip clip_;
};

TEST_F(ChromaKeyPanel, TheTolerancesPushEachOtherAndReportOneChangeAfterARun) {
  struct Case {
    int bg, fg, moved, to, wantBg, wantFg;
  } cases[] = {
      {9, 10, Key::kBackground, 99, 99, 100},
      {9, 10, Key::kBackground, 10, 10, 11},
      {9, 10, Key::kBackground, 5, 5, 10},
      {30, 40, Key::kForeground, 30, 29, 30},
      {30, 40, Key::kForeground, 1, 0, 1},
      {30, 40, Key::kForeground, 60, 30, 60},
  };
  Key& panel = Panel();
  for (const Case& c : cases) {
    panel.TBSetPosition(Key::kBackground, c.bg), panel.TBSetPosition(Key::kForeground, c.fg);
    key_.background.SetConstant(c.bg), key_.foreground.SetConstant(c.fg);
    panel.TBSetPosition(c.moved, c.to);
    panel.Command(c.moved == Key::kBackground ? Key::kCmBackground : Key::kCmForeground, 0);
    EXPECT_EQ(panel.TBGetPosition(Key::kBackground), c.wantBg) << c.moved << " to " << c.to;
    EXPECT_EQ(panel.TBGetPosition(Key::kForeground), c.wantFg) << c.moved << " to " << c.to;
    EXPECT_DOUBLE_EQ(key_.background.GetConstant(), c.wantBg);
    EXPECT_DOUBLE_EQ(key_.foreground.GetConstant(), c.wantFg);
  }
  // The six moves came faster than 50 ms apart: one change reaches the dialog.
  EXPECT_EQ(dialog_.Count(10), 0);
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return dialog_.Count(10) > 0; }, 10000));
  ui::test::RunMainLoopUntil([] { return false; }, 150);
  EXPECT_EQ(dialog_.Count(10), 1);
  panel.Command(Key::kCmForegroundEnd, 0);
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(ChromaKeyPanel, AnyModeButBrightnessShowsAsColourAndTheRadiosSetIt) {
  key_.mode = LEffectChromaKey::kModeAutomatic;
  Key& panel = Panel();
  EXPECT_TRUE(panel.GetCheck(Key::kColour));
  EXPECT_FALSE(panel.GetCheck(Key::kBrightness));
  EXPECT_EQ(key_.mode, 1);
  EXPECT_EQ(panel.GetTotalHeight(), 4 * 60);
  EXPECT_EQ(panel.GetEffectItemAtIndex(0), nullptr);
  panel.Command(Key::kBrightness, 0);
  EXPECT_EQ(key_.mode, 0);
  EXPECT_TRUE(panel.GetCheck(Key::kBrightness));
  EXPECT_FALSE(panel.GetCheck(Key::kColour));
  EXPECT_EQ(dialog_.Take(), (std::vector<int>{10, 14}));
}

TEST_F(ChromaKeyPanel, APressPicksTheColourUnderThePointerFromTheFrameTheThreadRead) {
  AnsweredKey& panel = Panel();
  QMEffectItemWidgetChromaKey& widget = panel.GetKeyWidget();
  painttest::BufferCanvas canvas(400, 200);
  // Before a frame has come the widget draws nothing and leaves the mouse alone.
  Paint(widget, LRectangle(0, 0, 320, 180), canvas);
  EXPECT_FALSE(widget.EvLButtonDown(100, 100));
  widget.EvLButtonUp(100, 100);
  panel.EvPositionChange(0.25);
  ASSERT_TRUE(Done(panel));
  EXPECT_EQ(clip_.script.lastSeek.load(), 2500);
  Paint(widget, LRectangle(0, 0, 320, 180), canvas);
  ASSERT_EQ(widget.GetScaledImage().GetWidth(), 320);
  // Pressed far outside the picture: its nearest edge pixel, the frame's colour.
  EXPECT_TRUE(widget.EvLButtonDown(900, -40));
  EXPECT_TRUE(widget.EvLButtonUp(900, -40));
  // The frame's pixel as ffmpeg made it (0x20C040 through its YUV, within a few steps).
  const auto* made = reinterpret_cast<const uint8_t*>(clip_.script.bytes.data());
  EXPECT_NEAR(made[2], 0x20, 3);
  EXPECT_NEAR(made[1], 0xC0, 3);
  EXPECT_NEAR(made[0], 0x40, 3);
  EXPECT_EQ(widget.GetPickedRed(), made[2] << 8);
  EXPECT_EQ(widget.GetPickedGreen(), made[1] << 8);
  EXPECT_EQ(widget.GetPickedBlue(), made[0] << 8);
  EXPECT_DOUBLE_EQ(key_.red.GetConstant(), made[2]);
  EXPECT_DOUBLE_EQ(key_.green.GetConstant(), made[1]);
  EXPECT_DOUBLE_EQ(key_.blue.GetConstant(), made[0]);
  EXPECT_EQ(panel.GetSwatch().GetColor().green, made[1] << 8);
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return dialog_.Count(10) > 0; }, 10000));
  EXPECT_EQ(dialog_.Count(14), 0) << "a pick makes no undo point";
  // Keyed on its own colour, the frame turns transparent over the checkerboard.
  Paint(widget, LRectangle(0, 0, 320, 180), canvas);
  const LImageBuffer& shot = canvas.Finish();
  // Squares of the greatest of 180 / 30, 320 / 30 and 2: 10 pixels.
  const LPixelColour light(0xDC, 0xDC, 0xDC, 255), dark(0xAF, 0xAF, 0xAF, 255);
  const LPixelColour a = painttest::At(shot, 1, 1), b = painttest::At(shot, 11, 1), d = painttest::At(shot, 11, 11);
  EXPECT_TRUE((a == light && b == dark) || (a == dark && b == light));
  EXPECT_EQ(painttest::At(shot, 9, 9), a);
  EXPECT_EQ(d, a);
  // During playback it draws nothing and ignores the mouse.
  panel.SetPlayback(true);
  EXPECT_FALSE(widget.EvLButtonDown(10, 10));
  EXPECT_FALSE(widget.EvMouseMove(12, 12));
}

TEST_F(ChromaKeyPanel, TheSwatchPickerSetsTheColourAsOneUndoPoint) {
  AnsweredKey& panel = Panel();
  panel.answer = false;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_TRUE(dialog_.Take().empty());
  EXPECT_DOUBLE_EQ(key_.green.GetConstant(), 255);
  panel.answer = true;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_EQ(dialog_.Take(), (std::vector<int>{10, 14}));
  EXPECT_DOUBLE_EQ(key_.red.GetConstant(), 10);
  EXPECT_DOUBLE_EQ(key_.green.GetConstant(), 20);
  EXPECT_DOUBLE_EQ(key_.blue.GetConstant(), 30);
}

TEST_F(ChromaKeyPanel, TwentyPositionChangesWithinTheDelayMakeOneSeekAndOneRead) {
  Key& panel = Panel();
  for (int i = 0; i < 20; ++i) panel.EvPositionChange(i / 100.0);
  ASSERT_TRUE(Done(panel));
  ui::test::RunMainLoopUntil([] { return false; }, 250);
  EXPECT_EQ(clip_.script.seeks.load(), 1);
  EXPECT_EQ(clip_.script.reads.load(), 1);
  EXPECT_EQ(clip_.script.lastSeek.load(), 1900);
  EXPECT_EQ(dialog_.Count(15), 1);
}

TEST_F(ChromaKeyPanel, AFailedReadEndsTheThreadQuietlyAndKeepsTheLastFrame) {
  Key& panel = Panel();
  panel.EvPositionChange(0.1);
  ASSERT_TRUE(Done(panel));
  ASSERT_TRUE(panel.GetKeyWidget().GetSourceImage().IsValid());
  for (bool qmtest::PictureScript::*fault :
       {&qmtest::PictureScript::failRead, &qmtest::PictureScript::failSeek, &qmtest::PictureScript::failOpen}) {
    clip_.script.*fault = true;
    panel.SetPlaybackSource(*clip_.source);  // opened again, so that a failing open counts
    panel.EvPositionChange(0.2);
    const int opens = clip_.script.opens.load();
    // Past the seek delay, the thread has opened the source again.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return clip_.script.opens.load() > opens; }, 10000));
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !panel.GetThread()->IsRunning(); }, 10000));
    ui::test::RunPendingEvents();
    EXPECT_EQ(dialog_.Count(15), 1);
    EXPECT_TRUE(panel.GetKeyWidget().GetSourceImage().IsValid()) << "the last frame stays";
    clip_.script.*fault = false;
    clip_.script.lastSeek = -1;
  }
  // Mended, the next position starts the thread again.
  panel.EvPositionChange(0.3);
  ASSERT_TRUE(Done(panel));
}

TEST_F(ChromaKeyPanel, ClosingDuringASlowReadJoinsTheThreadAndPostsNothing) {
  Key& panel = Panel();
  clip_.script.held = true;
  panel.EvPositionChange(0.3);
  // The seek waits for the main loop's timer; then the read begins and holds.
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return clip_.script.reads.load() > 0; }, 10000));
  panel.DestroyPanel();
  EXPECT_EQ(panel.GetThread(), nullptr);
  ui::test::RunPendingEvents();
  EXPECT_EQ(dialog_.Count(15), 0);
}

}  // namespace
