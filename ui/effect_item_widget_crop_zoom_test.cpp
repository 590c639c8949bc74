#include "ui/effect_item_widget_crop_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "llib/gui/gui_cursor.h"
#include "platform/ui/cursor.h"
#include "ui/effect_item_widget_test_support.h"

namespace {

using Widget = QMEffectItemWidgetCropZoom;

// The picture is 480 x 360 from x 80 (see the test support): fraction f of the width is
// pixel 80 + 480 f, of the height 360 f.
class CropWidget : public qmtest::EffectWidgetTest {
protected:
  Widget& Made(const QMPointRect& selection) {
    widget_.SetSelection(selection);
    Show(widget_);
    return widget_;
  }
  Widget widget_{listener_};
};

TEST_F(CropWidget, TheHitTestFollowsTheFlipsOfTheCorners) {
  struct Case {
    QMPointRect selection;
    int topLeft, topRight, bottomRight, bottomLeft, leftEdge, topEdge;
  };
  const Case cases[] = {
      {{0.2, 0.2, 0.8, 0.8}, 1, 3, 9, 7, 4, 2},
      {{0.8, 0.2, 0.2, 0.8}, 3, 1, 7, 9, 6, 2},  // X1 = 80, X2 = 20
      {{0.2, 0.8, 0.8, 0.2}, 7, 9, 3, 1, 4, 8},  // only Y flipped
      {{0.8, 0.8, 0.2, 0.2}, 9, 7, 1, 3, 6, 8},
  };
  for (const Case& c : cases) {
    Widget& w = Made(c.selection);
    // Handles centred 1 pixel inside the corners (176, 72) and (464, 288).
    EXPECT_EQ(w.UpdateMoveType(177, 73), c.topLeft);
    EXPECT_EQ(w.UpdateMoveType(463, 73), c.topRight);
    EXPECT_EQ(w.UpdateMoveType(463, 287), c.bottomRight);
    EXPECT_EQ(w.UpdateMoveType(177, 287), c.bottomLeft);
    EXPECT_EQ(w.UpdateMoveType(177, 180), c.leftEdge);
    EXPECT_EQ(w.UpdateMoveType(320, 73), c.topEdge);
    EXPECT_EQ(w.UpdateMoveType(300, 200), 5);
    EXPECT_EQ(w.UpdateMoveType(100, 20), 0);
  }
  // Top-left of the x-flipped rectangle drags X2 and Y1.
  Widget& w = Made({0.8, 0.2, 0.2, 0.8});
  ASSERT_TRUE(w.EvLButtonDown(177, 73));
  w.EvMouseMove(128, 36);
  EXPECT_NEAR(w.GetSelection().x2, 0.1, 1e-9);
  EXPECT_NEAR(w.GetSelection().y1, 0.1, 1e-9);
  EXPECT_DOUBLE_EQ(w.GetSelection().x1, 0.8);
  EXPECT_TRUE(w.EvLButtonUp(128, 36));
  EXPECT_EQ(w.GetSelection(), QMPointRect(0.1, 0.1, 0.8, 0.8)) << "ordered at the end of the drag";
  EXPECT_EQ(listener_.ends, 1);
}

TEST_F(CropWidget, AForcedRatioLocksTheCornersAndKeepsTheRatioAboutTheCentre) {
  Widget& w = Made({0.25, 0.25, 0.75, 0.75});
  w.Lock(4.0 / 3.0);  // the picture is 4:3 too: the fractions' ratio is 1
  EXPECT_EQ(w.UpdateMoveType(201, 91), 5) << "the corner handle is not a handle now";
  ASSERT_TRUE(w.EvLButtonDown(320, 91));
  EXPECT_EQ(w.GetMoveType(), 2);
  w.EvMouseMove(320, 54);  // y1 to 0.15
  const QMPointRect& s = w.GetSelection();
  EXPECT_NEAR(s.y1, 0.15, 1e-9);
  EXPECT_NEAR(s.x2 - s.x1, s.y2 - s.y1, 1e-9);
  EXPECT_NEAR((s.x1 + s.x2) / 2, 0.5, 1e-9);
  w.EvLButtonUp(320, 54);

  // 16:9 over the 4:3 picture: a width of 4/3 of the height, in fractions.
  w.Lock(16.0 / 9.0);
  w.UpdateSelection();
  EXPECT_NEAR(w.GetSelection().x2 - w.GetSelection().x1, 4.0 / 3.0 * (w.GetSelection().y2 - w.GetSelection().y1),
              1e-9);
  // A double click at a ratio wider than the picture reaches past both sides.
  w.EvDoubleClick(300, 200);
  EXPECT_LT(w.GetSelection().x1, 0);
  EXPECT_GT(w.GetSelection().x2, 1);

  // Ratios that are no ratio leave it unlocked.
  w.Lock(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(w.IsLocked());
  w.Lock(0);
  EXPECT_FALSE(w.IsLocked());
}

TEST_F(CropWidget, TheCursorNamesWhatAPressWouldDrag) {
  namespace ui = platform::ui;
  Widget& w = Made({0.25, 0.25, 0.75, 0.75});
  struct Case {
    int x, y, cursor;
  } const cases[] = {{201, 180, ui::kThemeResizeLeftRightCursor}, {320, 91, ui::kThemeResizeUpDownCursor},
                     {300, 200, ui::kThemePointingHandCursor}, {201, 91, ui::kThemeCrossCursor}};
  for (const Case& c : cases) {
    LGuiCursor::Restore();
    EXPECT_FALSE(w.EvMouseMove(c.x, c.y));
    EXPECT_EQ(ui::GetCurrentThemeCursor(), c.cursor) << c.x << "," << c.y;
  }
  w.Lock(4.0 / 3.0);
  LGuiCursor::Restore();
  w.EvMouseMove(201, 91);
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemePointingHandCursor) << "a locked corner is only the inside";
  LGuiCursor::Restore();
}

TEST_F(CropWidget, APressOutsideOrWithoutPictureIsNotTakenAndAClickReportsNothing) {
  Widget fresh(listener_);
  fresh.Init(window_, kControl);
  EXPECT_FALSE(fresh.EvLButtonDown(300, 200)) << "no picture painted yet";
  Widget& w = Made({0.25, 0.25, 0.75, 0.75});
  EXPECT_FALSE(w.EvLButtonDown(100, 20));
  w.EvLButtonUp(100, 20);
  ASSERT_TRUE(w.EvLButtonDown(300, 200));
  EXPECT_FALSE(w.EvLButtonUp(300, 200));
  EXPECT_EQ(listener_.changes, 0);
  EXPECT_EQ(listener_.ends, 0);

  // Dragging the inside keeps the size and stops at the picture's edge.
  ASSERT_TRUE(w.EvLButtonDown(300, 200));
  w.EvMouseMove(0, 0);
  EXPECT_EQ(w.GetSelection(), QMPointRect(0, 0, 0.5, 0.5));
}

TEST_F(CropWidget, TheOutsideIsDarkenedAndTheInsideUntouched) {
  const LPixelColour white(255, 255, 255, 255);
  auto paint = [&](painttest::BufferCanvas& canvas, const QMPointRect& selection) -> const LImageBuffer& {
    widget_.SetSelection(selection);
    widget_.Init(window_, kControl);
    painttest::FillBuffer(canvas.buffer, white);
    LRectangle picture(80, 0, 560, 360);
    widget_.EvPaint(canvas.ctx(), picture);
    return canvas.Finish();
  };
  painttest::BufferCanvas canvas(kWidth, kHeight), nanCanvas(kWidth, kHeight);
  const LImageBuffer& shot = paint(canvas, {0.25, 0.25, 0.75, 0.75});
  EXPECT_EQ(painttest::At(shot, 300, 200), white);
  for (auto [x, y] : {std::pair{150, 200}, {300, 50}, {500, 200}, {300, 330}, {20, 20}}) {
    const LPixelColour c = painttest::At(shot, x, y);
    EXPECT_NEAR(c.red, 128, 2) << x << "," << y;
    EXPECT_EQ(c.red, c.green);
  }
  EXPECT_EQ(qmtest::DotProbe(shot, 316, 90, 1, 0, 4), "aaaa") << "the top edge handle is filled";
  EXPECT_NE(painttest::At(shot, 200, 95), white) << "a corner handle too, while unlocked";

  // Corners that are not numbers: the whole picture, nothing shaded over it.
  const LImageBuffer& nan = paint(nanCanvas, {std::nan(""), 0, 1, 1});
  EXPECT_EQ(widget_.GetSelection(), QMPointRect(0, 0, 1, 1));
  EXPECT_EQ(painttest::At(nan, 300, 200), white);
  EXPECT_EQ(painttest::At(nan, 100, 200), white);
}

}  // namespace
