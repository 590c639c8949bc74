#include "llib/gui/paint_control_scrollable.h"

#include <gtest/gtest.h>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kList = 40;

class TallList : public LPaintControlScrollable {
public:
  void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly) override {
    (void)ctx;
    if (!measureOnly) ++paints;
    width = contentW;
    height = contentH;
  }
  int contentW = 100;
  int contentH = 1000;
  int paints = 0;
};

class ScrollableTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 320));
    window_.AddPaintControl(kList, 10, 10, 200, 150);
    window_.AddUserPane(kList + kLScrollablePaneIdOffset, 300, 10, 10, 10);  // taken already
  }
  void TearDown() override {
    list_.DestroyPaintControl();
    list_.Destroy();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  qmtest::RecordingWindow window_;
  TallList list_;
};

TEST_F(ScrollableTest, TheScrollViewKeepsTheIdAndThePaneTakesTheFirstFreeOneAbove) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.FindControlHandle(kList), list_.scrollView);
  ControlRef pane = window_.FindControlHandle(kList + kLScrollablePaneIdOffset + 1);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane, list_.GetView());
  EXPECT_EQ(LPaintControl::GetThisProperty(pane), &list_);
  EXPECT_EQ(LPaintControlScrollable::GetScrollableProperty(pane), &list_);
  EXPECT_EQ(list_.contentHeight, 1000);
}

TEST_F(ScrollableTest, OffsetsAreClampedAndTheBarTakesItsRoom) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  list_.SetScrollOffsetY(-5);
  EXPECT_EQ(list_.scrollY, 0);
  list_.SetScrollOffsetY(100000);
  EXPECT_EQ(list_.scrollY, list_.GetVScrollbarMaxPosition());
  EXPECT_GT(list_.scrollY, 0);
  EXPECT_EQ(list_.GetWidthPixels(), list_.surfaceWidth - 16);

  list_.contentH = 10;  // fits now: no bar
  list_.Update();
  EXPECT_EQ(list_.GetWidthPixels(), list_.surfaceWidth);
  EXPECT_EQ(list_.GetHeightPixels(), list_.surfaceHeight);
}

}  // namespace
