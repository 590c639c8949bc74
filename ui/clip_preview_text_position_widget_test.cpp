/*
 * Drives the text overlay through its mouse handlers without opening a window, and checks offsets,
 * notifications and painted pixels. A listener counts the changes and ends that the widget
 * reports, while a subclass replaces the Shift query by a plain flag. The fixture hands the widget
 * its picture directly, since otherwise only a paint would set it. The last test paints on
 * canvases and samples pixels.
 */
#include "ui/clip_preview_text_position_widget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"

namespace {

class Notes : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase& widget) override {
    ++changes;
    // A change may be reported only while the drag is on, so the flag must still be set inside the
    // callback.
    EXPECT_TRUE(dynamic_cast<QMClipPreviewTextPositionWidget&>(widget).IsChanging());
  }
  void EvWidgetFinishedChanging(QMWidgetBase&) override { ++ends; }
  int changes = 0, ends = 0;
};

class Widget : public QMClipPreviewTextPositionWidget {
public:
  using QMClipPreviewTextPositionWidget::QMClipPreviewTextPositionWidget;
  bool snapping = true;

protected:
  // Stands in for the keyboard state, so a case can choose snapping without a key being held.
  bool IsSnapping() const override { return snapping; }
};

// A 400 x 200 picture at (20, 10) of the control.
class TextPositionTest : public testing::Test {
protected:
  void SetUp() override { widget.SetPicture(LRectangle(20, 10, 420, 210)); }
  void Offsets(float& x, float& y) { widget.GetOffsets(x, y); }

  Notes notes;
  Widget widget{&notes};
};

TEST_F(TextPositionTest, ADragMovesTheOffsetsByItsShareOfThePictureClampedSnappedAndLocked) {
  struct Case {
    float startX, startY;
    int dx, dy;
    bool snapping, lockX, lockY;
    float x, y;
  };
  // Moves are divided by 400 across and 200 down: in the fourth case 0.5 + 1000 / 400 = 3 is cut
  // to 1, and -900 / 200 = -4.5 to -1.
  const Case cases[] = {
      {0, 0, 100, 50, true, false, false, 0.25f, 0.25f},     // a quarter each way
      {0, 0, 10, -8, true, false, false, 0, 0},              // within 5 % of the centre: snapped
      {0, 0, 10, -8, false, false, false, 0.025f, -0.04f},   // Shift held: not
      {0.5f, 0, 1000, -900, true, false, false, 1, -1},      // at most a picture away
      {0.1f, 0.2f, 100, 50, true, true, false, 0.1f, 0.45f}, // across locked
      {0.1f, 0.2f, 100, 50, true, false, true, 0.35f, 0.2f}, // up and down locked
  };
  for (const Case& c : cases) {
    widget.SetOffsets(c.startX, c.startY);
    widget.SetLocking(c.lockX, c.lockY);
    widget.snapping = c.snapping;
    // Fresh counters, so the totals at the end of the loop belong to one case.
    notes = Notes();
    EXPECT_TRUE(widget.EvLButtonDown(200, 100));
    EXPECT_TRUE(widget.EvMouseMove(200 + c.dx, 100 + c.dy));
    float x = 0, y = 0, oldX = 0, oldY = 0;
    Offsets(x, y);
    widget.GetOldOffsets(oldX, oldY);
    // One pixel is at least 1/400 = 0.0025 of the picture, more than the tolerance, so an error of
    // a single pixel fails. The start offsets fall on whole pixels and lose nothing to truncation.
    EXPECT_NEAR(x, c.x, 1e-3) << c.dx << " " << c.dy;
    EXPECT_NEAR(y, c.y, 1e-3) << c.dx << " " << c.dy;
    EXPECT_EQ(oldX, c.startX) << "the old offsets stay until the drag ends";
    EXPECT_EQ(oldY, c.startY);
    EXPECT_TRUE(widget.EvLButtonUp(200 + c.dx, 100 + c.dy));
    widget.GetOldOffsets(oldX, oldY);
    EXPECT_EQ(oldX, x);
    EXPECT_EQ(notes.changes, 1);
    EXPECT_EQ(notes.ends, 1);
  }
}

TEST_F(TextPositionTest, OnlyADragThatMovedReportsItsEndAndTheRectangleTruncatesTowardsZero) {
  widget.SetOffsets(0, 0);
  widget.EvLButtonDown(100, 100);
  EXPECT_FALSE(widget.EvLButtonUp(100, 100)) << "press and release: nothing";
  EXPECT_EQ(notes.ends, 0);
  EXPECT_FALSE(widget.EvMouseMove(150, 100)) << "a move without the button drags nothing";
  EXPECT_EQ(notes.changes, 0);

  widget.EvLButtonDown(100, 100);
  widget.EvMouseMove(160, 100);
  widget.EvMouseMove(160, 100);  // the same position again: ignored
  widget.EvMouseMove(100, 100);
  EXPECT_TRUE(widget.EvLButtonUp(100, 100)) << "back where it started, but it moved";
  EXPECT_EQ(notes.changes, 2);
  EXPECT_EQ(notes.ends, 1);

  // A double click ends the drag that its press began, without a release.
  widget.EvLButtonDown(0, 0);
  EXPECT_FALSE(widget.EvDoubleClick(0, 0));
  EXPECT_FALSE(widget.IsChanging());

  widget.SetPicture(LRectangle(0, 0, 401, 201));
  widget.SetOffsets(-0.3f, 0.3f);
  LRectangle rect;
  widget.GetPositionRect(rect);
  // 401 * -0.3 = -120.3 becomes -120, where rounding down would give -121. The size is kept: -120
  // + 401 = 281.
  EXPECT_EQ(rect.left, -120);
  EXPECT_EQ(rect.top, 60);
  EXPECT_EQ(rect.right, 281);
  EXPECT_EQ(rect.bottom, 261);
}

TEST_F(TextPositionTest, WhileDraggingADottedFrameShowsWhereTheTextGoes) {
  platform::ui::test::EnsureGuiApplication();
  auto paint = [this](painttest::ViewCanvas& canvas) -> const LImageBuffer& {
    LRectangle picture(20, 10, 420, 210);
    widget.EvPaint(canvas.ctx(), picture);
    return canvas.Finish();
  };
  // The yellow of the widget's frame, with eight bits a channel and the channels in reverse order.
  const LPixelColour white = painttest::White(), yellow(0, 0xD2, 0xFF, 255);
  widget.SetOffsets(0, 0);
  painttest::ViewCanvas first(440, 220), second(440, 220);
  const LImageBuffer& still = paint(first);
  EXPECT_EQ(painttest::At(still, 20, 60), white) << "nothing while not dragged";

  widget.EvLButtonDown(100, 100);
  widget.EvMouseMove(140, 120);  // 0.1 across, 0.1 down: the frame at (60, 30)
  const LImageBuffer& shot = paint(second);
  int dashes = 0, whites = 0;
  // The frame's left edge starts at row 30, so these 160 rows lie on it, clear of the top corner.
  for (int y = 40; y < 200; ++y) {
    const LPixelColour c = painttest::At(shot, 60, y);
    dashes += c == yellow;
    whites += c == white;
  }
  EXPECT_GT(dashes, 50) << "the left edge, dashed in yellow";
  EXPECT_GT(whites, 50) << "over white";
  EXPECT_EQ(painttest::At(shot, 200, 100), white) << "inside stays";
  EXPECT_NE(painttest::At(shot, 200, 30), white) << "the top edge";
}

}  // namespace
