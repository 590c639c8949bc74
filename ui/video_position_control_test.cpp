/*
 * Calls the mouse handlers of the time display directly, once with a listener and once without,
 * and checks the hover state, the theme cursor and the reported ids.
 */
#include "ui/video_position_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/cursor.h"

namespace {

namespace ui = platform::ui;
constexpr int kTime = 51;

class Clicks : public LVideoPositionControlNotify {
public:
  void pcnControlClicked(int id) override { ids.push_back(id); }
  std::vector<int> ids;
};

class PositionControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(200, 60));
    window_.AddPaintControl(kTime, 0, 0, 120, 20);
  }
  void TearDown() override {
    // The cursor belongs to the whole application, so a test that failed halfway must not pass its
    // hand on to the next.
    LGuiCursor::Restore();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  qmtest::RecordingWindow window_;
};

TEST_F(PositionControlTest, WithAListenerItIsClickableWithoutOneItOnlyShowsTheTime) {
  // Declared outside the block so that it outlives the control, which keeps a plain pointer to it.
  Clicks clicks;
  {
    LVideoPositionControl clickable;
    ASSERT_TRUE(clickable.Init(window_, kTime, &clicks));
    clickable.EvMouseIn();
    clickable.EvMouseMove(3, 3);
    EXPECT_TRUE(clickable.IsHovered());
    EXPECT_EQ(ui::GetCurrentThemeCursor(), 10);
    clickable.EvLButtonDown(3, 3);
    clickable.EvMouseOut();
    EXPECT_FALSE(clickable.IsHovered());
    // The block ends right after this, and the control's destructor then restores the cursor that
    // is checked below.
    clickable.DestroyPaintControl();
  }
  EXPECT_EQ(clicks.ids, std::vector<int>{kTime});
  EXPECT_EQ(ui::GetCurrentThemeCursor(), 0) << "the arrow again when it goes";

  LVideoPositionControl plain;
  ASSERT_TRUE(plain.Init(window_, kTime, nullptr));
  plain.EvMouseIn();
  plain.EvMouseMove(3, 3);
  plain.EvLButtonDown(3, 3);
  EXPECT_FALSE(plain.IsHovered());
  EXPECT_EQ(ui::GetCurrentThemeCursor(), 0);
  // 61480 ms is 1 minute 1.48 seconds, so "01:01" appears with or without rounding.
  plain.SetPosition(61480);
  char text[260];
  plain.GetText(text);
  EXPECT_NE(std::string(text).find("01:01"), std::string::npos) << text;
  plain.DestroyPaintControl();
}

}  // namespace
