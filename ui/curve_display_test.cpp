#include "ui/curve_display.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/key_codes.h"

namespace {

constexpr int kPane = 101;
constexpr int kOther = 102;
constexpr int kSide = 256;

using Points = std::vector<std::pair<int, int>>;

Points PointsOf(const LCurveSettings& curve) {
  Points points;
  for (const LCurvePoint& point : curve.GetPoints()) points.emplace_back(point.x, point.y);
  return points;
}

LCurveSettings CurveOf(const Points& points) {
  std::vector<LCurvePoint> list;
  for (auto [x, y] : points) list.emplace_back(x, y);
  LCurveSettings curve;
  curve.SetPoints(std::move(list));
  curve.UpdateCurveValues();
  return curve;
}

std::string Text(const Points& points) {
  std::ostringstream text;
  for (auto [x, y] : points) text << "(" << x << "," << y << ")";
  return text.str();
}

class Listener : public QMCurveDisplayNotifyee {
public:
  void EvCurveChanged() override { calls += "c"; }
  void EvCurveFinishedChanging() override { calls += "f"; }
  std::string calls;
};

class CurveDisplayTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddPaintControl(kPane, 20, 20, kSide, kSide);
    window_.AddButton(kOther, "Go", false, 290, 20, 80, 24);
    ASSERT_TRUE(graph_.Init(window_, kPane));
    platform::ui::test::RunPendingEvents();
  }
  void TearDown() override {
    graph_.Destroy();
    ControlTest::TearDown();
  }
  QWidget* Pane() { return window_.Widget(kPane); }
  void PressAt(QPoint at) {
    qmtest::MoveMouse(Pane(), at);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  void RightClick(QPoint at) {
    qmtest::MoveMouse(Pane(), at);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  }
  void DragTo(QPoint to) { qmtest::MoveMouse(Pane(), to, Qt::LeftButton); }
  void ReleaseAt(QPoint at) { qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  QImage Pixels() {
    platform::ui::test::RunPendingEvents();
    return Pane()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  Listener listener_;
  QMCurveDisplay graph_{listener_, kQMCurveChannelComposite};
};

// One gesture on the graph: a press (left or right), a drag, a release or a key.
struct Step {
  enum Kind { kPress, kRightPress, kDrag, kRelease, kKey } kind;
  int x = 0, y = 0;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Step Press(int x, int y) { return {Step::kPress, x, y}; }
Step RightPress(int x, int y) { return {Step::kRightPress, x, y}; }
Step Drag(int x, int y) { return {Step::kDrag, x, y}; }
Step Release(int x, int y) { return {Step::kRelease, x, y}; }
Step KeyPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {Step::kKey, 0, 0, key, modifiers};
}

TEST_F(CurveDisplayTest, MouseAndKeysEditTheCurveAndTellEachChange) {
  // On 256 x 256 the marker of (x, y) is at (round(x / 255 * 256), 256 - round(y / 255 * 256)):
  // (0, 0) at (0, 256), (255, 255) at (256, 0), (100, 100) at (100, 156), (110, 100) at
  // (110, 156), (200, 200) at (201, 55).
  const Points identity = {{0, 0}, {255, 255}};
  const Points four = {{0, 0}, {100, 100}, {200, 200}, {255, 255}};
  const Points tie = {{0, 0}, {100, 100}, {110, 100}, {255, 255}};
  struct Case {
    const char* name;
    Points start;
    std::vector<Step> steps;
    Points end;
    std::string calls;  // c: changed, f: finished changing
  };
  const Case cases[] = {
      {"away from every point adds one there", identity, {Press(128, 128), Release(128, 128)},
       {{0, 0}, {128, 128}, {255, 255}}, "cf"},
      {"the added point is dragged at once", identity, {Press(128, 128), Drag(64, 32), Release(64, 32)},
       {{0, 0}, {64, 223}, {255, 255}}, "ccf"},
      {"exactly 10 px away is away", identity, {Press(246, 0), Release(246, 0)},
       {{0, 0}, {245, 255}, {255, 255}}, "cf"},
      {"under 10 px selects the point", identity, {Press(247, 0), Release(247, 0)}, identity, "f"},
      {"a selected point is dragged", identity, {Press(250, 5), Drag(240, 30), Release(240, 30)},
       {{0, 0}, {239, 225}}, "cf"},
      {"the earlier point on a tie", tie, {Press(105, 156), Drag(105, 100), Release(105, 100)},
       {{0, 0}, {105, 155}, {110, 100}, {255, 255}}, "cf"},
      {"left of the neighbour stops at its x + 1, above the graph at 255", four,
       {Press(201, 55), Drag(50, 55), Drag(60, -40), Release(60, -40)},
       {{0, 0}, {100, 100}, {101, 255}, {255, 255}}, "ccf"},
      {"right of the neighbour stops at its x - 1, below the graph at 0", four,
       {Press(201, 55), Drag(400, 300), Release(400, 300)}, {{0, 0}, {100, 100}, {254, 0}, {255, 255}}, "cf"},
      {"the first point drags too, before its neighbour", four, {Press(1, 254), Drag(180, 100), Release(180, 100)},
       {{99, 155}, {100, 100}, {200, 200}, {255, 255}}, "cf"},
      {"right-click on a two-point curve changes nothing", identity, {RightPress(1, 254)}, identity, ""},
      {"right-click on a point of three deletes it", {{0, 0}, {128, 128}, {255, 255}}, {RightPress(130, 126)},
       identity, "c"},
      {"right-click away from every point changes nothing", four, {RightPress(50, 50)}, four, ""},
      {"forward delete deletes the selected point", four, {Press(100, 156), Release(100, 156), KeyPress(Qt::Key_Delete)},
       {{0, 0}, {200, 200}, {255, 255}}, "f" "c"},
      {"forward delete keeps the last two points", identity, {Press(1, 254), Release(1, 254), KeyPress(Qt::Key_Delete)},
       identity, "f"},
      {"forward delete with a modifier is not handled", four,
       {Press(100, 156), Release(100, 156), KeyPress(Qt::Key_Delete, Qt::ShiftModifier),
        KeyPress(Qt::Key_Delete, Qt::ControlModifier)},
       four, "f"},
      {"other keys are not handled", four,
       {Press(100, 156), Release(100, 156), KeyPress(Qt::Key_Backspace), KeyPress(Qt::Key_A), KeyPress(Qt::Key_Escape)}, four, "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph_.SetSettings(CurveOf(c.start));
    window_.SetFocus(kOther);
    listener_.calls.clear();
    for (const Step& step : c.steps) {
      const QPoint at(step.x, step.y);
      switch (step.kind) {
        case Step::kPress: PressAt(at); break;
        case Step::kRightPress: RightClick(at); break;
        case Step::kDrag: DragTo(at); break;
        case Step::kRelease: ReleaseAt(at); break;
        case Step::kKey: ControlTest::Key(step.key, step.modifiers); break;
      }
    }
    EXPECT_EQ(Text(PointsOf(graph_.GetSettings())), Text(c.end));
    EXPECT_EQ(listener_.calls, c.calls);
    EXPECT_FALSE(graph_.IsDragging());
    // The table follows the points.
    EXPECT_TRUE(std::equal(graph_.GetSettings().GetTable(), graph_.GetSettings().GetTable() + 256,
                           CurveOf(c.end).GetTable()));
  }
}

TEST_F(CurveDisplayTest, ThePressGivesTheFocusAndTheDragRangeLiesBetweenTheNeighbours) {
  graph_.SetSettings(CurveOf({{0, 0}, {100, 100}, {200, 200}, {255, 255}}));
  window_.SetFocus(kOther);
  PressAt({201, 55});
  EXPECT_EQ(window_.GetFocus(), graph_.GetView());
  ASSERT_NE(graph_.GetSelectedPoint(), nullptr);
  EXPECT_TRUE(graph_.IsDragging());
  EXPECT_EQ(graph_.GetMinimumX(), 101);
  EXPECT_EQ(graph_.GetMaximumX(), 254);
  ReleaseAt({201, 55});
  PressAt({1, 254});
  EXPECT_EQ(graph_.GetMinimumX(), 0);
  EXPECT_EQ(graph_.GetMaximumX(), 99);
  ReleaseAt({1, 254});
  // New settings forget the selection.
  graph_.SetSettings(LCurveSettings());
  EXPECT_EQ(graph_.GetSelectedPoint(), nullptr);
  listener_.calls.clear();
  ControlTest::Key(Qt::Key_Delete);
  EXPECT_EQ(PointsOf(graph_.GetSettings()).size(), 2u);
  EXPECT_EQ(listener_.calls, "");
}

TEST_F(CurveDisplayTest, OnlyForwardDeleteWithoutModifiersIsHandledAndOnlyWhileFocused) {
  graph_.SetSettings(CurveOf({{0, 0}, {100, 100}, {200, 200}, {255, 255}}));
  PressAt({100, 156});
  ReleaseAt({100, 156});
  const LKey forwardDelete(platform::ui::kKeyCodeForwardDelete << 24);
  const LKey refused[] = {
      LKey(forwardDelete | LKey::kShift), LKey(forwardDelete | LKey::kCommand), LKey(forwardDelete | LKey::kOption),
      LKey(forwardDelete | LKey::kControl), LKey(forwardDelete | 0x7F), LKey(platform::ui::kKeyCodeDelete << 24),
      LKey('A'), LKey(0x7F),
  };
  for (LKey key : refused) EXPECT_FALSE(graph_.EvKeyDown(key)) << std::hex << uint32_t(key);
  window_.SetFocus(kOther);
  EXPECT_FALSE(graph_.EvKeyDown(forwardDelete)) << "not focused";
  EXPECT_EQ(graph_.GetSettings().GetPointCount(), 4u);
  window_.SetFocus(kPane);
  EXPECT_TRUE(graph_.EvKeyDown(forwardDelete));
  EXPECT_EQ(graph_.GetSettings().GetPointCount(), 3u);
  EXPECT_FALSE(graph_.EvKeyDown(forwardDelete)) << "nothing selected any more";
}

TEST_F(CurveDisplayTest, SettingsOutOfOrderOrRangeAreOrderedAndHeld) {
  LCurveSettings old;
  LList<LCurvePoint>& points = old.GetPoints();
  points.Clear();
  points.AddBottom(new LCurvePoint(300, 128));
  points.AddBottom(new LCurvePoint(-20, 40));
  points.AddBottom(new LCurvePoint(128, 999));
  graph_.SetSettings(old);
  EXPECT_EQ(Text(PointsOf(graph_.GetSettings())), "(0,40)(128,255)(255,128)");
  EXPECT_TRUE(std::equal(graph_.GetSettings().GetTable(), graph_.GetSettings().GetTable() + 256,
                         CurveOf({{0, 40}, {128, 255}, {255, 128}}).GetTable()));
  // Well-formed settings are kept as they are, table included.
  LCurveSettings kept = CurveOf({{0, 30}, {255, 200}});
  graph_.SetSettings(kept);
  EXPECT_TRUE(std::equal(graph_.GetSettings().GetTable(), graph_.GetSettings().GetTable() + 256, kept.GetTable()));
}

TEST_F(CurveDisplayTest, AGraphWithoutAreaTakesNoPressAndDrawsNoHistogram) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{0, kSide}, Size{kSide, 0}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Listener listener;
    QMCurveDisplay graph(listener, kQMCurveChannelComposite);
    window_.AddPaintControl(kOther + 1, 0, 0, size.w, size.h);
    ASSERT_TRUE(graph.Init(window_, kOther + 1));
    graph.EvLButtonDown(0, 0);
    graph.EvMouseMove(10, 10);
    graph.EvLButtonUp(10, 10);
    graph.EvRButtonDown(0, 0);
    EXPECT_EQ(graph.GetSettings().GetPointCount(), 2u);
    EXPECT_EQ(listener.calls, "");
    std::vector<int> counts(256, 7);
    LSizedArrayRef<const int> ref(counts.data(), counts.size());
    graph.SetHistogram(ref, ref, ref, ref);
    EXPECT_EQ(graph.GetHistogramImage().IsValid(), size.h > 0);
    graph.Destroy();
    window_.RemoveControl(kOther + 1);
  }
}

}  // namespace
