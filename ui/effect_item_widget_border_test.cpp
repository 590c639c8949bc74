/*
 * Checks the border widget's grip, its conversion of pointer positions to widths, and the pictures
 * it cannot measure. The fixture's listener writes each reported width back into the effect
 * record, which closes the loop a real panel would close. Drag() runs a whole gesture from a known
 * width, and the tests compare the stored width and the listener's counts of changes and ends.
 */
#include "ui/effect_item_widget_border.h"

#include <gtest/gtest.h>

#include "ui/effect_item_widget_test_support.h"

namespace {

// The 480 x 360 picture centred in the 640 x 360 control; at width 0.1 the inner edge is
// 36 pixels in: (116, 36) to (524, 324).
class BorderWidget : public qmtest::EffectWidgetTest {
protected:
  void SetUp() override {
    EffectWidgetTest::SetUp();
    listener_.onChange = [this](QMWidgetBase&) { border_.width.SetConstant(widget_.GetWidth()); };
    Show(widget_);
  }
  // A press, one move and the release; the width afterwards.
  double Drag(int pressX, int pressY, int x, int y) {
    // Every drag starts from 0.1, because the press points used below lie on the inner edges of
    // that width.
    border_.width.SetConstant(0.1);
    // Forgets the last pointer position; otherwise a move to the point where the previous drag
    // ended would return false.
    widget_.EvMouseOut();
    EXPECT_TRUE(widget_.EvLButtonDown(pressX, pressY));
    EXPECT_TRUE(widget_.EvMouseMove(x, y));
    widget_.EvLButtonUp(x, y);
    return border_.width.GetConstant();
  }

  LEffectBorder border_;
  QMEffectItemWidgetBorder widget_{listener_, border_};
};

TEST_F(BorderWidget, APressWithinFivePixelsOfAnInnerEdgeStartsADrag) {
  LRectangle inner;
  widget_.GetBorderRect(inner);
  EXPECT_EQ(inner.left, 116);
  EXPECT_EQ(inner.top, 36);
  EXPECT_EQ(inner.right, 524);
  EXPECT_EQ(inner.bottom, 324);
  struct Case {
    int x, y;
    bool drags;
  };
  const Case cases[] = {
      {121, 180, true},  {122, 180, false}, {111, 180, true}, {110, 180, false},
      {529, 180, true},  {530, 180, false}, {300, 31, true},  {300, 30, false},
      {300, 329, true},  {300, 330, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widget_.EvLButtonDown(c.x, c.y), c.drags) << c.x << "," << c.y;
    EXPECT_FALSE(widget_.EvLButtonUp(c.x, c.y)) << "a press alone changes nothing";
  }
  EXPECT_EQ(listener_.ends, 0);
}

TEST_F(BorderWidget, TheWidthFollowsThePointerMirroredAboutTheCentreWithinItsRange) {
  // Across: (x - 80) / (320 - 80) of a wide picture.
  EXPECT_DOUBLE_EQ(Drag(116, 180, 80, 180), 0) << "at the outer edge";
  EXPECT_DOUBLE_EQ(Drag(116, 180, 104, 180), 0.1);
  // Unclamped this would be 220 / 240, about 0.92; the result is the record's maximum.
  EXPECT_DOUBLE_EQ(Drag(116, 180, 300, 180), 0.2) << "deep inside";
  EXPECT_DOUBLE_EQ(Drag(524, 180, 536, 180), 0.1) << "the right edge mirrors onto the left";
  EXPECT_DOUBLE_EQ(Drag(116, 180, 540, 180), Drag(116, 180, 100, 180)) << "past the centre the pointer mirrors";
  // Down: (y - 0) / 180, divided by 480 / 360.
  EXPECT_DOUBLE_EQ(Drag(300, 36, 300, 24), 0.1);
  EXPECT_DOUBLE_EQ(Drag(300, 324, 300, 336), 0.1);
  // Eight drags, as the comparison of 540 with 100 makes two, and each ends with one finish
  // notice.
  EXPECT_EQ(listener_.ends, 8);
  EXPECT_STREQ(Tip(), "Width: 10%");
}

TEST_F(BorderWidget, APictureReachingTheMiddleOrWithoutHeightKeepsTheWidth) {
  QMEffectItemWidgetBorder fresh(listener_, border_);
  fresh.Init(window_, kControl);
  EXPECT_FALSE(fresh.EvLButtonDown(0, 0)) << "before the first paint";
  Show(fresh, LRectangle(320, 0, 640, 360));  // as narrow as half the control
  LRectangle inner;
  fresh.GetBorderRect(inner);
  // The press is taken, but the picture starts at the control's middle, so the span is 0 and the
  // move measures nothing; GetWidth() keeps the value loaded at the press.
  ASSERT_TRUE(fresh.EvLButtonDown(inner.left, 180));
  fresh.EvMouseMove(inner.left + 20, 180);
  EXPECT_DOUBLE_EQ(fresh.GetWidth(), 0.1);
  EXPECT_FALSE(fresh.EvLButtonUp(inner.left + 20, 180));
  Show(fresh, LRectangle(80, 100, 560, 100));
  EXPECT_FALSE(fresh.EvLButtonDown(80, 100));
  EXPECT_DOUBLE_EQ(border_.width.GetConstant(), 0.1);
  EXPECT_EQ(listener_.changes, 0);
}

}  // namespace
