// The mask panel and its polygon widget: the default and reset polygon, inserting, removing,
// snapping and group moves of points, rubber-band selection, keyframes written at the key
// position and moved by the lane, damaged records, and the frame the edited record renders.
#include "ui/effect_item_window_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/mask_source.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/gui/paint_test_support.h"
#include "llib/media/video_stage_test_support.h"
#include "platform/ui/input_state.h"
#include "ui/effect_item_widget_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/video_time_line_control.h"

namespace {

namespace ui = platform::ui;
using Mask = QMEffectItemWindowMask;
using Widget = QMEffectItemWidgetMask;
using Points = std::vector<std::pair<double, double>>;

// The picture of every widget test: 400 x 200 at the control's origin, so a fraction is x / 400
// and y / 200.
const LRectangle kPicture(0, 0, 400, 200);

void SetPolygon(LEffectMask& mask, const Points& points) {
  mask.pointsX.Clear();
  mask.pointsY.Clear();
  for (auto [x, y] : points) mask.AddPoint(x, y);
}

Points PointsAt(const LEffectMask& mask, double at) {
  Points out;
  auto y = mask.pointsY.begin();
  for (auto x = mask.pointsX.begin(); x != mask.pointsX.end() && y != mask.pointsY.end(); ++x, ++y)
    out.emplace_back(x->GetValue(at), y->GetValue(at));
  return out;
}

void ExpectPoints(const LEffectMask& mask, const Points& expected, double at = 0) {
  const Points got = PointsAt(mask, at);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1e-6) << "point " << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-6) << "point " << i;
  }
}

void Paint(QMWidgetBase& widget) {
  painttest::BufferCanvas canvas(400, 200);
  LRectangle picture = kPicture;
  widget.EvPaint(canvas.ctx(), picture);
}

class MenuCountingWidget : public Widget {
public:
  using Widget::Widget;
  int menus = 0;

protected:
  void ShowResetMenu() override { ++menus; }
};

class MaskWidget : public qmtest::EffectWidgetTest {
protected:
  void Drag(Widget& w, int x0, int y0, int x1, int y1) {
    w.EvLButtonDown(x0, y0);
    w.EvMouseMove(x1, y1);
    w.EvLButtonUp(x1, y1);
  }
  LEffectMask mask_;
  MenuCountingWidget widget_{listener_, window_, mask_};
};

TEST_F(MaskWidget, ANewMaskIsTheWholeFrameAndDrawsItsCornersInPixels) {
  ExpectPoints(mask_, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_FALSE(mask_.IsAnimated());
  EXPECT_FALSE(widget_.EvLButtonDown(10, 10)) << "nothing before the first paint";
  Paint(widget_);
  ASSERT_EQ(widget_.GetPointCount(), 4);
  EXPECT_EQ(widget_.GetPoint(2).x, 400);
  EXPECT_EQ(widget_.GetPoint(2).y, 200);
}

TEST_F(MaskWidget, APressOnTheEdgeOfPointsTwoAndThreeInsertsPointThreeAndDragsIt) {
  Paint(widget_);
  // The right edge runs from point 2 (400, 0) to point 3 (400, 200); 4 pixels off it counts.
  EXPECT_TRUE(widget_.EvLButtonDown(396, 100));
  EXPECT_EQ(widget_.GetDraggedPoint(), 2);
  ExpectPoints(mask_, {{0, 0}, {1, 0}, {0.99, 0.5}, {1, 1}, {0, 1}});
  widget_.EvMouseMove(300, 60);
  EXPECT_TRUE(widget_.EvLButtonUp(300, 60));
  ExpectPoints(mask_, {{0, 0}, {1, 0}, {0.75, 0.3}, {1, 1}, {0, 1}});
  EXPECT_EQ(listener_.ends, 1);
  EXPECT_GE(listener_.changes, 2);
  // 6 pixels off an edge is off it: a rubber band starts instead.
  EXPECT_FALSE(widget_.EvLButtonDown(200, 6));
  widget_.EvLButtonUp(200, 6);
  EXPECT_EQ(mask_.GetPointCount(), 5u);
}

TEST_F(MaskWidget, RightClicksRemovePointsDownToThreeThenOfferTheResetMenu) {
  Paint(widget_);
  EXPECT_TRUE(widget_.EvRButtonUp(400, 200));
  ExpectPoints(mask_, {{0, 0}, {1, 0}, {0, 1}});
  EXPECT_EQ(listener_.ends, 1);
  EXPECT_EQ(widget_.menus, 0);
  EXPECT_TRUE(widget_.EvRButtonUp(0, 0));
  EXPECT_EQ(mask_.GetPointCount(), 3u);
  EXPECT_EQ(widget_.menus, 1);
  // Off every point the menu shows too.
  EXPECT_TRUE(widget_.EvRButtonUp(200, 100));
  EXPECT_EQ(widget_.menus, 2);
}

TEST_F(MaskWidget, ADraggedPointSnapsToTheEdgesAndTheOtherPointsUnlessShiftIsHeld) {
  SetPolygon(mask_, {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}});  // (40, 20) (360, 20) (200, 180)
  struct Case {
    int x, y;
    bool shift;
    double fx, fy;
  } cases[] = {
      {203, 196, false, 0.5075, 1.0},  // the bottom edge
      {2, 120, false, 0.0, 0.6},       // the left edge
      {44, 120, false, 0.1, 0.6},      // point 1's x
      {150, 24, false, 0.375, 0.1},    // the other points' y
      {44, 196, true, 0.11, 0.98},     // Shift: where the pointer is
      {46, 26, false, 0.115, 0.13},    // 6 pixels off: no snap
  };
  Paint(widget_);
  for (const Case& c : cases) {
    SetPolygon(mask_, {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}});
    Paint(widget_);
    Shift(c.shift);
    ASSERT_TRUE(widget_.EvLButtonDown(200, 180));
    widget_.EvMouseMove(c.x, c.y);
    widget_.EvLButtonUp(c.x, c.y);
    Shift(false);
    const Points got = PointsAt(mask_, 0);
    EXPECT_NEAR(got[2].first, c.fx, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(got[2].second, c.fy, 1e-6) << c.x << "," << c.y;
  }
}

TEST_F(MaskWidget, AGroupMoveStopsAtThePicturesEdgesWithItsShapeKept) {
  SetPolygon(mask_, {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}});
  Paint(widget_);
  // A band over the top two points selects them.
  EXPECT_FALSE(widget_.EvLButtonDown(20, 5));
  widget_.EvMouseMove(380, 40);
  EXPECT_TRUE(widget_.EvLButtonUp(380, 40));
  EXPECT_EQ(widget_.GetSelectedCount(), 2);
  // Pressed inside their bounds and dragged far up and left.
  EXPECT_TRUE(widget_.EvLButtonDown(200, 25));
  EXPECT_TRUE(widget_.IsGroupMove());
  widget_.EvMouseMove(0, 0);
  EXPECT_TRUE(widget_.EvLButtonUp(0, 0));
  ExpectPoints(mask_, {{0, 0}, {0.8, 0}, {0.5, 0.9}});
  EXPECT_EQ(listener_.ends, 1);
  // And far right: the right point stops at the right edge.
  widget_.EvLButtonDown(160, 5);
  widget_.EvMouseMove(700, 5);
  widget_.EvLButtonUp(700, 5);
  ExpectPoints(mask_, {{0.2, 0}, {1, 0}, {0.5, 0.9}});
}

TEST_F(MaskWidget, AControlBandAddsToTheSelectionAndAPointTakenTwiceCountsOnce) {
  Paint(widget_);
  widget_.EvLButtonDown(-10, -10);
  widget_.EvLButtonUp(20, 20);
  EXPECT_EQ(widget_.GetSelectedCount(), 1);
  ui::SetCurrentKeyModifiers(ui::kCmdKey);
  widget_.EvLButtonDown(-8, -8);
  widget_.EvLButtonUp(15, 15);
  EXPECT_EQ(widget_.GetSelectedCount(), 1);
  EXPECT_TRUE(widget_.IsSelected(0));
  // A single selected point gets no group frame: the grey frame 9 pixels round it is absent.
  painttest::BufferCanvas canvas(400, 200);
  LRectangle picture = kPicture;
  widget_.EvPaint(canvas.ctx(), picture);
  const LImageBuffer& shot = canvas.Finish();
  EXPECT_EQ(painttest::At(shot, 9, 30), painttest::White());
  widget_.EvLButtonDown(380, -10);
  widget_.EvLButtonUp(420, 10);
  ui::SetCurrentKeyModifiers(0);
  EXPECT_EQ(widget_.GetSelectedCount(), 2);
  // Without Control a new band replaces the selection.
  widget_.EvLButtonDown(380, 190);
  widget_.EvLButtonUp(420, 210);
  EXPECT_EQ(widget_.GetSelectedCount(), 1);
  EXPECT_TRUE(widget_.IsSelected(2));
}

TEST_F(MaskWidget, AnAnimatedPolygonTakesItsChangesAsKeyframesAtTheKeyPosition) {
  for (auto* list : {&mask_.pointsX, &mask_.pointsY})
    for (LEffectMask::Coordinate& c : *list) c.AddKey(0, c.GetConstant());
  widget_.SetPosition(0.5);
  Paint(widget_);
  Drag(widget_, 400, 200, 300, 150);
  // Every coordinate has a key at the widget's position; point 3 moved there only.
  for (const auto* list : {&mask_.pointsX, &mask_.pointsY})
    for (const LEffectMask::Coordinate& c : *list) EXPECT_NE(c.GetKeyAtPosition(0.5), nullptr);
  ExpectPoints(mask_, {{0, 0}, {1, 0}, {0.75, 0.75}, {0, 1}}, 0.5);
  EXPECT_DOUBLE_EQ(mask_.pointsX.GetFirst()->GetConstant(), 0);
  // A key position set by the panel wins over the position.
  widget_.SetKeyPosition(0);
  Paint(widget_);
  Drag(widget_, 0, 0, 100, 50);
  ExpectPoints(mask_, {{0.25, 0.25}, {1, 0}, {1, 1}, {0, 1}}, 0);
  EXPECT_NEAR(PointsAt(mask_, 0.5)[0].first, 0, 1e-9);
}

TEST_F(MaskWidget, HoveringAnEdgeShowsWhereAPressWouldInsertAndAPointIsHighlighted) {
  Paint(widget_);
  EXPECT_TRUE(widget_.EvMouseMove(200, 3));
  EXPECT_EQ(widget_.GetInsertionMarker().x, 200);
  EXPECT_EQ(widget_.GetInsertionMarker().y, 3);
  EXPECT_FALSE(widget_.EvMouseMove(200, 3)) << "an unmoved pointer changes nothing";
  EXPECT_FALSE(widget_.EvMouseMove(200, 100)) << "off every edge and point";
  EXPECT_EQ(widget_.GetInsertionMarker().x, -1);
  EXPECT_TRUE(widget_.EvMouseMove(398, 198));
  EXPECT_EQ(widget_.GetHoveredPoint(), 2);
  widget_.EvMouseOut();
  EXPECT_EQ(widget_.GetHoveredPoint(), -1);
  EXPECT_EQ(listener_.changes, 0) << "hovering edits nothing";
}

TEST_F(MaskWidget, ADamagedRecordIsDrawnAsGivenAndNotWrittenUntilEdited) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SetPolygon(mask_, {{0.5, 0.5}, {nan, 0.25}});
  mask_.pointsX.AddBottom(new LEffectMask::Coordinate(0.75));  // an x without its y
  Paint(widget_);
  ASSERT_EQ(widget_.GetPointCount(), 2);
  EXPECT_EQ(widget_.GetPoint(1).x, 0);
  EXPECT_TRUE(std::isnan(PointsAt(mask_, 0)[1].first)) << "drawing writes nothing back";
  // Never fewer than three by a right click: the menu instead.
  EXPECT_TRUE(widget_.EvRButtonUp(200, 100));
  EXPECT_EQ(mask_.GetPointCount(), 2u);
  EXPECT_EQ(widget_.menus, 1);
  Drag(widget_, 0, 50, 40, 60);
  ExpectPoints(mask_, {{0.5, 0.5}, {0.1, 0.3}});
  EXPECT_EQ(mask_.pointsX.GetCount(), 3u);
}

// ---- the panel ----

class CountingMask : public Mask {
public:
  using Mask::Mask;
  std::vector<std::string> menus;

protected:
  void ShowLaneMenu(int, const char* text) override { menus.push_back(text); }
};

class MaskPanel : public qmtest::EffectPanelTest {
protected:
  CountingMask& Panel() { return Host(std::make_unique<CountingMask>(dialog_, 700, mask_, ruler_)); }
  // The lane's middle in the panel's coordinates, and the pixel of a fraction of the clip.
  static constexpr int kLaneY = LEmbeddedWindowTitled::kTitleHeight + Mask::kLaneMiddle;
  int X(double fraction) { return ruler_.GetPixelFromPosition(int(fraction * kClipLength)); }
  void KeyAll(std::initializer_list<double> positions) {
    for (auto* list : {&mask_.pointsX, &mask_.pointsY})
      for (LEffectMask::Coordinate& c : *list)
        for (double p : positions) c.AddKey(p, c.GetValue(p));
  }
  static std::vector<double> Positions(const LEffectMask::Coordinate& c) {
    std::vector<double> out;
    for (const LAnimationKey<double>& k : c.GetKeys()) out.push_back(k.position);
    return out;
  }
  LEffectMask mask_;
};

TEST_F(MaskPanel, OneLaneNoPresetsAndTheFeatheringConstant) {
  mask_.feathering.SetConstant(0.25);
  CountingMask& panel = Panel();
  EXPECT_EQ(panel.GetTotalHeight(), 60);
  EXPECT_EQ(panel.TBGetPosition(Mask::kTrackBar), 25);
  EXPECT_EQ(panel.GetWidget(), &panel.GetMaskWidget());
  KeyAll({0.5});
  panel.TBSetPosition(Mask::kTrackBar, 40);
  panel.Command(Mask::kCmFeathering, 0);
  panel.Command(Mask::kCmFeatheringEnd, 0);
  EXPECT_DOUBLE_EQ(mask_.feathering.GetConstant(), 0.4);
  EXPECT_FALSE(mask_.feathering.IsAnimated()) << "feathering is never keyed";
  EXPECT_EQ(dialog_.Count(10), 1);
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(MaskPanel, AWidgetDragReportsEachStepAndOneUndoPoint) {
  CountingMask& panel = Panel();
  Widget& widget = panel.GetMaskWidget();
  Paint(widget);
  widget.EvLButtonDown(0, 0);
  widget.EvMouseMove(40, 30);
  widget.EvMouseMove(80, 60);
  widget.EvLButtonUp(80, 60);
  EXPECT_EQ(dialog_.Take(), (std::vector<int>{10, 10, 10, 14}));
  ExpectPoints(mask_, {{0.2, 0.3}, {1, 0}, {1, 1}, {0, 1}});
}

TEST_F(MaskPanel, ResetAndDeleteAllGiveTheFrameCornersWithoutKeys) {
  CountingMask& panel = Panel();
  for (int command : {Mask::kCmResetMask, Mask::kCmDeleteAllKeys}) {
    SetPolygon(mask_, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.9}});
    KeyAll({0.1, 0.7});
    panel.Command(command, 0);
    ExpectPoints(mask_, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FALSE(mask_.IsAnimated());
    EXPECT_EQ(dialog_.Count(10), 1) << command;
    EXPECT_EQ(dialog_.Count(14), 1) << command;
    dialog_.Take();
  }
}

TEST_F(MaskPanel, TheAddButtonKeysEveryCoordinateAtTheCursorOnceOffAKey) {
  SetCursor(3000);
  CountingMask& panel = Panel();
  panel.Command(Mask::kAddKey, 0);
  for (auto* list : {&mask_.pointsX, &mask_.pointsY})
    for (const LEffectMask::Coordinate& c : *list) EXPECT_EQ(Positions(c), std::vector<double>{0.3});
  EXPECT_EQ(dialog_.Count(11), 1);
  EXPECT_EQ(dialog_.Count(14), 1);
  // Now on a key: the button is off and a second add does nothing.
  panel.UiPositionChange();
  dialog_.Take();
  panel.Command(Mask::kAddKey, 0);
  EXPECT_EQ(dialog_.Count(11), 0);
}

TEST_F(MaskPanel, ALaneKeyDragMovesThatIndexOfEveryPointAndNeverPassesANeighbour) {
  KeyAll({0.2, 0.6});
  // Point 3's x lost its second key: it is skipped, not read past its end.
  auto third = mask_.pointsX.begin();
  ++third, ++third;
  third->DeleteKeyAtPosition(0.6);
  CountingMask& panel = Panel();
  panel.EvKeyFrameMouseDown(X(0.6), kLaneY);
  EXPECT_DOUBLE_EQ(panel.GetDragLower(), 0.2);
  EXPECT_DOUBLE_EQ(panel.GetDragUpper(), 1);
  panel.EvKeyFrameMouseMove(X(0.8), kLaneY);
  for (auto* list : {&mask_.pointsX, &mask_.pointsY}) {
    int i = 0;
    for (const LEffectMask::Coordinate& c : *list) {
      const std::vector<double> expected = (list == &mask_.pointsX && i == 2) ? std::vector<double>{0.2}
                                                                               : std::vector<double>{0.2, 0.8};
      EXPECT_EQ(Positions(c), expected) << i;
      ++i;
    }
  }
  // Dragged far left it stops 1 ms after the key before it.
  panel.EvKeyFrameMouseMove(0, kLaneY);
  panel.EvKeyFrameMouseUp(0, kLaneY);
  EXPECT_DOUBLE_EQ(Positions(*mask_.pointsY.GetFirst())[1], 0.2001);
  EXPECT_EQ(panel.GetDraggedKey(), nullptr);
}

TEST_F(MaskPanel, TheKeyPositionFollowsTheLaneKeyAtTheCursorAndClearsOffIt) {
  KeyAll({0.5});
  SetCursor(5000);
  CountingMask& panel = Panel();
  panel.UiPositionChange();
  EXPECT_DOUBLE_EQ(panel.GetMaskWidget().GetKeyPosition(), 0.5);
  EXPECT_FALSE(panel.IsControlEnabled(Mask::kAddKey));
  EXPECT_EQ(panel.GetSelectedKeyPositions().count(0.5), 1u);
  dialog_.Take();
  SetCursor(7000);
  panel.UiPositionChange();
  EXPECT_DOUBLE_EQ(panel.GetMaskWidget().GetKeyPosition(), -1);
  EXPECT_TRUE(panel.IsControlEnabled(Mask::kAddKey));
  EXPECT_EQ(dialog_.Count(12), 1) << "leaving the key tells the dialog";
}

TEST_F(MaskPanel, TheLaneMenuDeletesTheKeyOfItsIndexFromEveryPoint) {
  KeyAll({0.2, 0.6});
  CountingMask& panel = Panel();
  panel.EvKeyFrameRMouseDown(X(0.4), kLaneY);
  panel.EvKeyFrameRMouseDown(X(0.6), kLaneY);
  EXPECT_EQ(panel.menus, (std::vector<std::string>{"Delete All Keyframes", "Delete Keyframe"}));
  panel.Command(Mask::kCmDeleteKey, 0);
  for (auto* list : {&mask_.pointsX, &mask_.pointsY})
    for (const LEffectMask::Coordinate& c : *list) EXPECT_EQ(Positions(c), std::vector<double>{0.2});
  EXPECT_EQ(dialog_.Count(14), 1);
}

// The record the widget edits is what the renderer masks with: an edited triangle keeps the
// negative to its inside.
TEST_F(MaskPanel, TheEditedRecordMasksTheFollowingEffect) {
  CountingMask& panel = Panel();
  Widget& widget = panel.GetMaskWidget();
  Paint(widget);
  widget.EvRButtonUp(0, 200);  // (0, 1) goes: the upper-right triangle stays
  LImageBuffer grey(LImageFormat(LPF_B8G8R8A8, 40, 20));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      LPFB8G8R8A8& p = grey.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      p.SetBGR(60, 60, 60);
      p.a = 255;
    }
  auto* masking = new LMaskSource(LVideoSource(new stagetest::ScriptedSource(grey, 25, {0})), mask_,
                                  kLMaskBlendOver);
  LVideoSource source(masking);
  masking->SetEffectSource(LVideoSource(new LNegativeSource(masking->GetEffectProxySource(), LEffectNegative())));
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(2)[36].g, 195) << "inside: negative";
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(17)[3].g, 60) << "outside: untouched";
}

}  // namespace
