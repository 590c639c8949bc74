/*
 * Checks the dotted shapes pixel by pixel on a small buffer, the Shift and Control queries under
 * set modifier states, and the tip that the handler shows over a paint control. The first two open
 * no window; the tip test gets one from the OverlayTip fixture, where a Shapes object is attached
 * to the paint control with Init and detached with Destroy.
 */
#include "ui/widget_base.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

// Gives the pure virtual EvPaint an empty body so that an object can be created and the base
// class's methods called directly.
class Shapes : public QMWidgetBase {
public:
  void EvPaint(LPaintContext&, LRectangle&) override {}
};

// LPixelColour takes blue first and red third, while FromChannels takes red first, so kRed and
// kRedColour are the same colour.
const LPixelColour kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kRed(0, 0, 255, 255);
const LGuiColor kRedColour = LGuiColor::FromChannels(0xFF00, 0, 0);

// The row's pixels as 'w' white, 'r' red, '.' untouched.
std::string Row(const LImageBuffer& shot, int y, int from, int to) {
  std::string out;
  for (int x = from; x < to; ++x) {
    const LPixelColour c = painttest::At(shot, x, y);
    out += c == kWhite ? 'w' : c == kRed ? 'r' : '.';
  }
  return out;
}

TEST(WidgetBase, ShapesAreWhiteUnderAFourOnFourOffDashOfTheColour) {
  Shapes shapes;
  painttest::BufferCanvas canvas(60, 40);
  painttest::FillBuffer(canvas.buffer, kBlack);
  shapes.DrawDotLine(canvas.ctx(), kRedColour, 0, 5, 40, 5);
  shapes.DrawDotFrame(canvas.ctx(), kRedColour, 50, 10, 50, 32);  // no width at all
  const LImageBuffer& shot = canvas.Finish();
  EXPECT_EQ(Row(shot, 5, 1, 25), "rrrrwwwwrrrrwwwwrrrrwwww");
  std::string column;
  for (int y = 10; y < 32; ++y) {
    const LPixelColour c = painttest::At(shot, 50, y);
    column += c == kWhite ? 'w' : c == kRed ? 'r' : '.';
  }
  // The path runs 22 pixels down and back up over them. With a period of 8, the way up begins 6
  // into a period, in the last 2 white pixels, so its dashes land on those of the way down.
  EXPECT_EQ(column, "rrrrwwwwrrrrwwwwrrrrww") << "a zero-width frame is a vertical line, white and dashed";
}

TEST(WidgetBase, ShiftStopsSnappingAndOnlyControlLocks) {
  Shapes shapes;
  struct Case {
    uint32_t modifiers;
    bool snapping, locking;
  };
  const Case cases[] = {
      {0, true, false},
      {ui::kShiftKey, false, false},
      {ui::kShiftKey | ui::kCmdKey | ui::kOptionKey, false, true},
      {ui::kCmdKey, true, true},
      {ui::kControlKey | ui::kOptionKey, true, false},  // Meta and Alt are not Ctrl
  };
  for (const Case& c : cases) {
    ui::SetCurrentKeyModifiers(c.modifiers);
    EXPECT_EQ(shapes.IsSnapping(), c.snapping) << c.modifiers;
    EXPECT_EQ(shapes.IsLocking(), c.locking) << c.modifiers;
  }
  // The modifiers are global state; they are cleared so that later tests start with no key held.
  ui::SetCurrentKeyModifiers(0);
}

class OverlayTip : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 300));
    window_.AddPaintControl(2002, 0, 0, 320, 240);
  }
  void TearDown() override {
    // The bubble is hidden while its window still exists.
    window_.BubbleTipHide();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  qmtest::RecordingWindow window_;
  Shapes shapes_;
};

TEST_F(OverlayTip, ADetachedHandlerHasNoSizeAndTheSameTipShowsOnce) {
  EXPECT_EQ(shapes_.GetWidthPixels(), 0);
  EXPECT_EQ(shapes_.GetHeightPixels(), 0);
  EXPECT_FALSE(shapes_.TipShow("Scale: 100.00%", 40, 40, nullptr)) << "no control to show it over";
  shapes_.Init(window_, 2002);
  EXPECT_EQ(shapes_.GetWidthPixels(), 320);
  EXPECT_EQ(shapes_.GetHeightPixels(), 240);

  shapes_.ResetTipPosition();
  ASSERT_TRUE(shapes_.TipShow("Scale: 100.00%", 40, 40, nullptr));
  ASSERT_TRUE(window_.GetBubbleTip().IsShown());
  EXPECT_STREQ(window_.GetBubbleTip().GetBody(), "Scale: 100.00%");
  // Were it shown again, the bubble would take the text back.
  window_.BubbleTipSetText("marked");
  shapes_.TipShow("SCALE: 100.00%", 40, 40, nullptr);
  EXPECT_STREQ(window_.GetBubbleTip().GetBody(), "marked") << "the same text in another case at the same place";
  shapes_.TipShow("Scale: 100.00%", 41, 40, nullptr);
  EXPECT_STREQ(window_.GetBubbleTip().GetBody(), "Scale: 100.00%") << "another place";

  // Hiding also clears the remembered text; otherwise the same text at 41, 40 would be taken as
  // already shown.
  shapes_.HideTip();
  EXPECT_FALSE(window_.GetBubbleTip().IsShown());
  EXPECT_STREQ(shapes_.GetLastText(), "");
  shapes_.TipShow("Scale: 100.00%", 41, 40, nullptr);
  EXPECT_TRUE(window_.GetBubbleTip().IsShown()) << "after the hide the same tip shows again";

  shapes_.Destroy();
  EXPECT_EQ(shapes_.GetWidthPixels(), 0);
  EXPECT_EQ(shapes_.GetHeightPixels(), 0);
}

}  // namespace
