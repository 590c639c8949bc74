/*
 * Exercises QMCurveDisplay inside a test window: Qt mouse and key events go in, and the curve's
 * points, its 256-entry table, the notifications and the drawn pixels are compared with expected
 * values. The fixture binds one graph to a 256 x 256 pane, and a recording listener collects what
 * the graph reports. Tests that need another size or owner build a second graph on a temporary
 * control and take both down again. Histogram bars are checked against heights computed
 * independently by a Python script.
 */
#include "ui/curve_display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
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

// Keeps the order of the list, so a comparison also catches points that are right but wrongly
// ordered.
Points PointsOf(const LCurveSettings& curve) {
  Points points;
  for (const LCurvePoint& point : curve.GetPoints()) points.emplace_back(point.x, point.y);
  return points;
}

// The table is computed here from the points, because tests compare it entry by entry with the one
// the graph holds.
LCurveSettings CurveOf(const Points& points) {
  std::vector<LCurvePoint> list;
  for (auto [x, y] : points) list.emplace_back(x, y);
  LCurveSettings curve;
  curve.SetPoints(std::move(list));
  curve.UpdateCurveValues();
  return curve;
}

// Writes points as "(0,0)(255,255)", so that a failed comparison prints both curves readably.
std::string Text(const Points& points) {
  std::ostringstream text;
  for (auto [x, y] : points) text << "(" << x << "," << y << ")";
  return text.str();
}

// Adds one letter per notification, so a single string holds both number and order: "ccf" is two
// changes followed by the end of the drag.
class Listener : public QMCurveDisplayNotifyee {
public:
  void EvCurveChanged() override { calls += "c"; }
  void EvCurveFinishedChanging() override { calls += "f"; }
  std::string calls;
};

class CurveDisplayTest : public qmtest::ControlTest {
protected:
  // The pane has to exist before Init can bind the graph to it. Pending events are run last, so
  // that a test does not start with those of the setup still queued.
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddPaintControl(kPane, 20, 20, kSide, kSide);
    // A second control that can hold the focus, for the tests in which the graph must not have it
    // or must win it by a press.
    window_.AddButton(kOther, "Go", false, 290, 20, 80, 24);
    ASSERT_TRUE(graph_.Init(window_, kPane));
    platform::ui::test::RunPendingEvents();
  }
  // Reverse of SetUp: the graph lets go of the pane before the base class takes its turn.
  void TearDown() override {
    graph_.Destroy();
    ControlTest::TearDown();
  }
  QWidget* Pane() { return window_.Widget(kPane); }
  // Moves without a button first, so the graph sees the pointer arrive before the press. The
  // button stays down: a drag begun here lasts until ReleaseAt.
  void PressAt(QPoint at) {
    qmtest::MoveMouse(Pane(), at);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  // A whole click, release included, unlike PressAt.
  void RightClick(QPoint at) {
    qmtest::MoveMouse(Pane(), at);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  }
  void DragTo(QPoint to) { qmtest::MoveMouse(Pane(), to, Qt::LeftButton); }
  // In Qt the button that caused a release is no longer among the buttons held, hence NoButton as
  // the last argument.
  void ReleaseAt(QPoint at) { qmtest::SendMouse(Pane(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  // Runs pending events before grabbing, so that queued resizes and repaints are in the picture.
  // The fixed RGB32 format makes pixels comparable with plain opaque colours.
  QImage Pixels() {
    platform::ui::test::RunPendingEvents();
    return Pane()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Declared before graph_, which is constructed with a reference to it; members are destroyed in
  // reverse order, so the listener also outlives the graph.
  Listener listener_;
  QMCurveDisplay graph_{listener_, kQMCurveChannelComposite};
};

// One gesture on the graph: a press (left or right), a drag, a release or a key.
struct Step {
  enum Kind { kPress, kRightPress, kDrag, kRelease, kKey } kind;
  // Position in pixels of the pane, not in curve levels; a key step ignores it.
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

// Runs each case from a fresh curve and checks points, notifications and table at its end.
// Positions turn into levels by the inverse of the mapping below: a drag to (64, 32) gives x = 64
// * 255 / 256 = 63.75, so 64, and y = (256 - 32) * 255 / 256 = 223.1, so 223.
TEST_F(CurveDisplayTest, MouseAndKeysEditTheCurveAndTellEachChange) {
  // On 256 x 256 the marker of (x, y) is at (round(x / 255 * 256), 256 - round(y / 255 * 256)):
  // (0, 0) at (0, 256), (255, 255) at (256, 0), (100, 100) at (100, 156), (110, 100) at
  // (110, 156), (200, 200) at (201, 55).
  const Points identity = {{0, 0}, {255, 255}};
  // The point at 200 has neighbours on both sides, so its drags are held to 101..254.
  const Points four = {{0, 0}, {100, 100}, {200, 200}, {255, 255}};
  // A press at (105, 156) is 5 pixels from the markers of both middle points, which makes the tie.
  const Points tie = {{0, 0}, {100, 100}, {110, 100}, {255, 255}};
  struct Case {
    const char* name;
    Points start;
    std::vector<Step> steps;
    Points end;
    std::string calls;  // c: changed, f: finished changing
  };
  // Adding a point and each drag step that alters the curve give one "c", the release one "f". A
  // press that only selects gives no "c", yet its release still gives "f". The 10 pixel limit is
  // tried beside the marker at (256, 0): 246 is 10 away and adds a point, 247 is 9 away and
  // selects.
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
    // Also drops the selection and any drag of the case before, which keeps the cases independent
    // of their order.
    graph_.SetSettings(CurveOf(c.start));
    // Focus starts elsewhere, so the delete cases work only if the press itself brings the focus
    // to the graph.
    window_.SetFocus(kOther);
    // Cleared after the curve is set, so that only the gestures of this case are counted.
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
    // Holds for each case because every left press in the list is followed by its release.
    EXPECT_FALSE(graph_.IsDragging());
    // The table follows the points.
    EXPECT_TRUE(std::equal(graph_.GetSettings().GetTable(), graph_.GetSettings().GetTable() + 256,
                           CurveOf(c.end).GetTable()));
  }
}

TEST_F(CurveDisplayTest, ThePressGivesTheFocusAndTheDragRangeLiesBetweenTheNeighbours) {
  graph_.SetSettings(CurveOf({{0, 0}, {100, 100}, {200, 200}, {255, 255}}));
  window_.SetFocus(kOther);
  // Hits the marker of (200, 200). Its neighbours are at 100 and 255, and one level is kept free
  // on each side, which gives 101..254.
  PressAt({201, 55});
  EXPECT_EQ(window_.GetFocus(), graph_.GetView());
  ASSERT_NE(graph_.GetSelectedPoint(), nullptr);
  EXPECT_TRUE(graph_.IsDragging());
  EXPECT_EQ(graph_.GetMinimumX(), 101);
  EXPECT_EQ(graph_.GetMaximumX(), 254);
  ReleaseAt({201, 55});
  // The first point has no left neighbour, so its range starts at 0; the next point at 100 ends it
  // at 99.
  PressAt({1, 254});
  EXPECT_EQ(graph_.GetMinimumX(), 0);
  EXPECT_EQ(graph_.GetMaximumX(), 99);
  ReleaseAt({1, 254});
  // New settings forget the selection.
  graph_.SetSettings(LCurveSettings());
  EXPECT_EQ(graph_.GetSelectedPoint(), nullptr);
  // The two releases above have left their letters in the string.
  listener_.calls.clear();
  ControlTest::Key(Qt::Key_Delete);
  EXPECT_EQ(PointsOf(graph_.GetSettings()).size(), 2u);
  EXPECT_EQ(listener_.calls, "");
}

// Calls EvKeyDown directly where the return value matters, since it tells whether the graph took
// the key or leaves it to others.
TEST_F(CurveDisplayTest, OnlyForwardDeleteWithoutModifiersIsHandledAndOnlyWhileFocused) {
  graph_.SetSettings(CurveOf({{0, 0}, {100, 100}, {200, 200}, {255, 255}}));
  PressAt({100, 156});
  ReleaseAt({100, 156});
  // The key code sits in the top byte of an LKey; the character bits below it stay zero here.
  const LKey forwardDelete(platform::ui::kKeyCodeForwardDelete << 24);
  // Each differs from the accepted key in one respect or more: a modifier bit, a character in the
  // low bits beside the right key code, another key code, or a character alone.
  const LKey refused[] = {
      LKey(forwardDelete | LKey::kShift), LKey(forwardDelete | LKey::kCommand), LKey(forwardDelete | LKey::kOption),
      LKey(forwardDelete | LKey::kControl), LKey(forwardDelete | 0x7F), LKey(platform::ui::kKeyCodeDelete << 24),
      LKey('A'), LKey(0x7F),
  };
  for (LKey key : refused) EXPECT_FALSE(graph_.EvKeyDown(key)) << std::hex << uint32_t(key);
  // The point is still selected, so the refusal that follows comes from the missing focus alone.
  window_.SetFocus(kOther);
  EXPECT_FALSE(graph_.EvKeyDown(forwardDelete)) << "not focused";
  EXPECT_EQ(graph_.GetSettings().GetPointCount(), 4u);
  // The selection has survived the loss of focus: once the focus is back, the same key removes the
  // point.
  window_.SetFocus(kPane);
  EXPECT_TRUE(graph_.EvKeyDown(forwardDelete));
  EXPECT_EQ(graph_.GetSettings().GetPointCount(), 3u);
  // Three points remain, so the two-point minimum isn't what refuses here; the deletion has
  // cleared the selection.
  EXPECT_FALSE(graph_.EvKeyDown(forwardDelete)) << "nothing selected any more";
}

TEST_F(CurveDisplayTest, SettingsOutOfOrderOrRangeAreOrderedAndHeld) {
  LCurveSettings old;
  // Fills the list directly, in an order and with values a drag can't produce. By x they become
  // -20, 128, 300; holding them to 0..255 turns -20 into 0, and both 300 and 999 into 255.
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
  // One side is zero at a time, so the area check has to look at both.
  for (Size size : {Size{0, kSide}, Size{kSide, 0}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Listener listener;
    QMCurveDisplay graph(listener, kQMCurveChannelComposite);
    window_.AddPaintControl(kOther + 1, 0, 0, size.w, size.h);
    ASSERT_TRUE(graph.Init(window_, kOther + 1));
    // The handlers are called directly, so the result doesn't depend on whether events reach a
    // control without area.
    graph.EvLButtonDown(0, 0);
    graph.EvMouseMove(10, 10);
    graph.EvLButtonUp(10, 10);
    graph.EvRButtonDown(0, 0);
    // The two points of the default curve: the press has added none.
    EXPECT_EQ(graph.GetSettings().GetPointCount(), 2u);
    EXPECT_EQ(listener.calls, "");
    std::vector<int> counts(256, 7);
    LSizedArrayRef<const int> ref(counts.data(), counts.size());
    graph.SetHistogram(ref, ref, ref, ref);
    // The image is 255 wide whatever the control's width, so a zero width still gives a valid
    // image and only a zero height leaves it empty.
    EXPECT_EQ(graph.GetHistogramImage().IsValid(), size.h > 0);
    graph.Destroy();
    // Frees the id for the next size in the loop.
    window_.RemoveControl(kOther + 1);
  }
}

// The painted curve: in every column the darkest pixel is the table's level, 0 on the
// bottom row and 255 on the top one (columns beside a point's marker left out).
TEST_F(CurveDisplayTest, TheCurveIsDrawnThroughTheTable) {
  const LCurveSettings curve = CurveOf({{0, 0}, {64, 160}, {255, 255}});
  graph_.SetSettings(curve);
  const QImage image = Pixels();
  ASSERT_EQ(image.size(), QSize(kSide, kSide));
  std::string wrong;
  for (int x = 0; x < kSide; ++x) {
    // Leaves out columns 0 to 4, 60 to 68 and 252 to 255, where a marker's outline could be the
    // darkest pixel.
    if (x <= 4 || std::abs(x - 64) <= 4 || x >= 252) continue;
    // Searches the column from the top; the strict comparison keeps the upper of two equally dark
    // pixels.
    int darkest = 0;
    for (int y = 1; y < kSide; ++y)
      if (qGray(image.pixel(x, y)) < qGray(image.pixel(x, darkest))) darkest = y;
    // Rows count downwards and levels upwards: level 0 is expected in row 255, level 255 in row 0.
    const int expected = 255 - curve.GetTable()[x];
    // The limit of 40 makes sure that the curve was found and not the grid, whose grey is 200.
    // Faulty columns are collected, so one failure shows them all.
    if (darkest != expected || qGray(image.pixel(x, darkest)) > 40)
      wrong += " " + std::to_string(x) + ":" + std::to_string(darkest) + "/" + std::to_string(expected);
  }
  EXPECT_EQ(wrong, "") << "column:drawn/expected";
}

TEST_F(CurveDisplayTest, GridMarkersAndTheColoursOfTheDisabledGraph) {
  // A flat curve through (128, 128), whose marker is centred on (128.5, 127.5); pixel
  // (129, 129) lies inside its circle, off the curve (row 127) and the grid.
  graph_.SetSettings(CurveOf({{0, 128}, {128, 128}, {255, 128}}));
  // No histogram is set in this test, so the background stays white wherever neither grid, curve
  // nor marker is drawn.
  const QColor white(255, 255, 255), black(0, 0, 0), grey(200, 200, 200), orange(255, 127, 0);
  struct Probe {
    int x, y;
    QColor expected;
  };
  // Grabs a new image on every call, so each check sees the state left by the events just before
  // it.
  auto check = [&](const char* what, std::vector<Probe> probes) {
    SCOPED_TRACE(what);
    const QImage image = Pixels();
    for (const Probe& p : probes) EXPECT_EQ(image.pixelColor(p.x, p.y), p.expected) << p.x << "," << p.y;
  };
  check("a point", {{129, 129, white}, {40, 127, black}, {64, 10, grey}, {192, 240, grey}, {10, 64, grey},
                    {240, 192, grey}, {10, 10, white}, {200, 200, white}});
  PressAt({129, 128});
  ReleaseAt({129, 128});
  check("the selected point is filled", {{129, 129, black}});
  // A move without a button after the release is what turns the marker orange; after press and
  // release alone it was still black.
  qmtest::MoveMouse(Pane(), {129, 128});
  check("the hovered point in orange", {{129, 129, orange}, {40, 127, black}});
  // Sent by hand, as moving the test mouse within the pane would never produce it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Pane(), &leave);
  check("leaving forgets the hovered point", {{129, 129, black}});
  // Curve and marker take the same grey as the grid, so (129, 129), (40, 127) and (64, 10) all
  // read 200.
  window_.EnableControl(kPane, false);
  check("disabled, curve and points in grey", {{129, 129, grey}, {40, 127, grey}, {64, 10, grey}});
  window_.EnableControl(kPane, true);
}

// The bar heights as the graph must compute them: single precision, halves away from zero.
std::vector<std::string> PythonBarHeights(int height, const std::vector<int>& counts) {
  // The script expects the height first and then all counts, separated by spaces.
  std::string input = std::to_string(height);
  for (int count : counts) input += " " + std::to_string(count);
  // Packing to 'f' and back rounds each step to single precision. The largest of all counts sets
  // the scale, but only the first 255 are printed, one per image column. Example: height 173 and a
  // largest count of 2 give scale 86.5, so a count of 1 has a bar of 87. With all counts zero the
  // division is skipped and the heights are 0.
  return qmtest::PythonLines(R"(
import math, struct, sys
f = lambda v: struct.unpack('f', struct.pack('f', v))[0]
values = [int(v) for v in sys.stdin.read().split()]
height, counts = values[0], values[1:]
most = max(counts)
scale = f(f(height) / f(most)) if most > 0 else 0
print(' '.join(str(int(math.floor(f(f(c) * scale) + 0.5)) if most > 0 else 0) for c in counts[:255]))
)",
                     input + "\n");
}

// The heights of the bars of the histogram image in that colour; "bad" for a column
// that is not a bar from the bottom on white.
std::string BarHeights(const LImageBuffer& image, LPixelColour bar) {
  const LPixelColour white(255, 255, 255, 255);
  std::string heights;
  for (int x = 0; x < image.GetWidth(); ++x) {
    int height = 0;
    // Climbs from the bottom row while the pixel has the bar's colour; the height test comes
    // first, so a bar that fills the column doesn't read past the top row.
    while (height < image.GetHeight() &&
           image.GetPictureRowAs<LPixelColour>(image.GetHeight() - 1 - height)[x] == bar)
      ++height;
    // Every pixel above the bar has to be pure white, which exposes gaps, stray pixels and blended
    // edges.
    bool whiteAbove = true;
    for (int y = 0; y < image.GetHeight() - height; ++y)
      whiteAbove = whiteAbove && image.GetPictureRowAs<LPixelColour>(y)[x] == white;
    // Separated by single spaces as in the script's output, so the two strings can be compared
    // whole.
    heights += (x > 0 ? " " : "") + (whiteAbove ? std::to_string(height) : std::string("bad"));
  }
  return heights;
}

// Scattered but repeatable counts from 0 to 9972, different for each seed. The unsigned arithmetic
// may wrap, which is well defined. Entry 0 of seed 1 is 40503 % 9973 = 611.
std::vector<int> Counts(int seed) {
  std::vector<int> counts(256);
  for (int i = 0; i < 256; ++i) counts[i] = int((uint32_t(i) * 2654435761u + uint32_t(seed) * 40503u) % 9973u);
  return counts;
}

// Built from the vector's own pointer and size, so the vector has to stay alive and unresized
// while the result is in use.
LSizedArrayRef<const int> Ref(const std::vector<int>& counts) { return {counts.data(), counts.size()}; }

TEST_F(CurveDisplayTest, TheHistogramImageHasTheBarsOfTheChannelLightenedOnWhite) {
  const std::vector<int> composite = Counts(1), red = Counts(2), green = Counts(3);
  std::vector<int> blue(256, 0);
  // The largest count, in the entry that is not drawn, still sets the scale.
  std::vector<int> tallLast = Counts(4);
  // Far above the 9972 that Counts can reach: at height 256 no drawn bar gets beyond 9972 * 256 /
  // 30000, about 85 pixels. Scaling by the drawn entries only would make them much taller.
  tallLast[255] = 30000;
  struct Case {
    QMCurveChannelType channel;
    LPixelColour bar;
    const std::vector<int>* counts;
  };
  // Colour components are given blue first, so (128, 128, 255) is a light red.
  const Case cases[] = {
      {kQMCurveChannelComposite, LPixelColour(128, 128, 128, 255), &composite},
      {kQMCurveChannelRed, LPixelColour(128, 128, 255, 255), &red},
      {kQMCurveChannelGreen, LPixelColour(128, 255, 128, 255), &green},
      {kQMCurveChannelBlue, LPixelColour(128, 128, 255, 255), &blue},
  };
  EXPECT_FALSE(graph_.GetHistogramImage().IsValid()) << "empty before the first histogram";
  // The second height isn't that of the pane, and the control is 200 wide, so the image's width of
  // 255 can't come from the control.
  for (int height : {kSide, 173}) {
    SCOPED_TRACE(height);
    window_.AddPaintControl(kOther + 1, 0, 0, 200, height);
    Listener listener;
    QMCurveDisplay graph(listener, kQMCurveChannelComposite);
    ASSERT_TRUE(graph.Init(window_, kOther + 1));
    graph.SetHistogram(Ref(composite), Ref(red), Ref(green), Ref(blue));
    for (const Case& c : cases) {
      SCOPED_TRACE(int(c.channel));
      // Switching the channel has to redraw the image from counts handed over earlier;
      // SetHistogram isn't called again between cases.
      graph.SetChannel(c.channel);
      const LImageBuffer& image = graph.GetHistogramImage();
      ASSERT_TRUE(image.IsValid());
      ASSERT_EQ(image.GetWidth(), 255);
      ASSERT_EQ(image.GetHeight(), height);
      // Blue is all zero: white without bars, whatever the colour.
      EXPECT_EQ(BarHeights(image, c.bar), PythonBarHeights(height, *c.counts).at(0));
    }
    graph.SetHistogram(Ref(tallLast), Ref(red), Ref(green), Ref(blue));
    graph.SetChannel(kQMCurveChannelComposite);
    EXPECT_EQ(BarHeights(graph.GetHistogramImage(), LPixelColour(128, 128, 128, 255)),
              PythonBarHeights(height, tallLast).at(0));
    // New histograms and channel switches are not changes of the curve, so the listener hears
    // nothing.
    EXPECT_EQ(listener.calls, "");
    graph.Destroy();
    window_.RemoveControl(kOther + 1);
  }
}

TEST_F(CurveDisplayTest, HistogramsNotOf256CountsChangeNothing) {
  const std::vector<int> counts = Counts(5);
  // A valid set comes first, so there are bars that a wrongly accepted array would alter.
  graph_.SetHistogram(Ref(counts), Ref(counts), Ref(counts), Ref(counts));
  const std::string before = BarHeights(graph_.GetHistogramImage(), LPixelColour(128, 128, 128, 255));
  const std::vector<int> flat(256, 10), short_(255, 10), long_(257, 10);
  const LSizedArrayRef<const int> bad[] = {Ref(short_), Ref(long_), LSizedArrayRef<const int>()};
  for (const LSizedArrayRef<const int>& wrong : bad) {
    // The faulty array is tried in the first and the last place beside three good ones: one wrong
    // size must refuse the whole set.
    graph_.SetHistogram(wrong, Ref(flat), Ref(flat), Ref(flat));
    graph_.SetHistogram(Ref(flat), Ref(flat), Ref(flat), wrong);
  }
  // Redraws from the stored counts, so flat arrays that were stored but not yet drawn would show
  // up in the comparison.
  graph_.UpdateHistogram();
  EXPECT_EQ(BarHeights(graph_.GetHistogramImage(), LPixelColour(128, 128, 128, 255)), before);
  // The bars lie under the grid and the curve, scaled to the control.
  graph_.SetHistogram(Ref(flat), Ref(flat), Ref(flat), Ref(flat));
  // All counts equal the largest, so every bar has full height and any pixel clear of grid, curve
  // and markers shows the bar colour.
  const QImage image = Pixels();
  EXPECT_EQ(image.pixelColor(10, 200), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(250, 2), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(64, 100), QColor(200, 200, 200)) << "the grid over the bars";
}

TEST_F(CurveDisplayTest, TheBarsAreDrawnAgainAtANewHeight) {
  std::vector<int> counts(256, 0);
  counts[5] = 50;
  counts[6] = 100;
  graph_.SetHistogram(Ref(counts), Ref(counts), Ref(counts), Ref(counts));
  // The counts aren't handed over again: the graph has to rescale the ones it holds. Column 5 goes
  // from 50 / 100 * 256 = 128 pixels to 50.
  window_.MoveControlPixels(kPane, 20, 20, kSide, 100);
  platform::ui::test::RunPendingEvents();
  const LImageBuffer& image = graph_.GetHistogramImage();
  ASSERT_EQ(image.GetHeight(), 100);
  EXPECT_EQ(BarHeights(image, LPixelColour(128, 128, 128, 255)).substr(0, 12), "0 0 0 0 0 50");
  EXPECT_EQ(Pixels().pixelColor(10, 99), QColor(255, 255, 255)) << "nothing left of the taller bars";
}

// The owner keeps four curves and hands the graph the one of its channel.
class CurvesOwner : public QMCurveDisplayNotifyee {
public:
  // Files the curve under the channel the graph shows at that moment.
  void EvCurveChanged() override { curves[graph->GetChannel()] = graph->GetSettings(); }
  void EvCurveFinishedChanging() override {}
  // The channel goes first: EvCurveChanged files by GetChannel(), so with the order reversed a
  // change reported in between would land in the old channel's slot.
  void Show(QMCurveChannelType channel) {
    graph->SetChannel(channel);
    graph->SetSettings(curves[channel]);
  }
  // Set after construction, since the graph's constructor already needs this owner; it must be set
  // before the first change is reported. Not owned.
  QMCurveDisplay* graph = nullptr;
  LCurveSettings curves[4];
};

TEST_F(CurveDisplayTest, SwitchedToRedTheGraphShowsTheRedHistogramAndEditsTheRedCurveOnly) {
  window_.AddPaintControl(kOther + 1, 0, 0, kSide, kSide);
  CurvesOwner owner;
  QMCurveDisplay graph(owner, kQMCurveChannelComposite);
  owner.graph = &graph;
  ASSERT_TRUE(graph.Init(window_, kOther + 1));
  std::vector<int> composite(256, 0), red = Counts(6), none(256, 0);
  // Composite and red are made to differ in column 10: the only composite bar is there, while red
  // has none. Red's largest count is in column 20, so that bar reaches the top row.
  composite[10] = 100;
  red[20] = 20000;
  red[10] = 0;
  graph.SetHistogram(Ref(composite), Ref(red), Ref(none), Ref(none));
  owner.Show(kQMCurveChannelRed);
  const LPixelColour lightRed(128, 128, 255, 255);
  const LImageBuffer& image = graph.GetHistogramImage();
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[20], lightRed);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(kSide - 1)[10], LPixelColour(255, 255, 255, 255));

  QWidget* pane = window_.Widget(kOther + 1);
  qmtest::MoveMouse(pane, {128, 128});
  qmtest::SendMouse(pane, QEvent::MouseButtonPress, {128, 128}, Qt::LeftButton, Qt::LeftButton);
  // Ends at x = 100 * 255 / 256 = 99.6, so 100, and y = (256 - 60) * 255 / 256 = 195.2, so 195.
  qmtest::MoveMouse(pane, {100, 60}, Qt::LeftButton);
  qmtest::SendMouse(pane, QEvent::MouseButtonRelease, {100, 60}, Qt::LeftButton, Qt::NoButton);
  const LCurveSettings identity;
  EXPECT_EQ(Text(PointsOf(owner.curves[kQMCurveChannelRed])), "(0,0)(100,195)(255,255)");
  // An edit filed under the wrong channel would show here as a table that is no longer the
  // identity.
  for (QMCurveChannelType other : {kQMCurveChannelComposite, kQMCurveChannelGreen, kQMCurveChannelBlue})
    EXPECT_TRUE(std::equal(identity.GetTable(), identity.GetTable() + 256, owner.curves[other].GetTable()))
        << int(other);
  EXPECT_FALSE(std::equal(identity.GetTable(), identity.GetTable() + 256,
                          owner.curves[kQMCurveChannelRed].GetTable()));
  platform::ui::test::RunPendingEvents();
  const std::string shot = qmtest::ArtifactsFolder() + "/curves_graph_red_offscreen.png";
  EXPECT_TRUE(pane->grab().save(QString::fromStdString(shot)));
  EXPECT_EQ(qmtest::PngSize(shot), std::vector<std::string>{"256 256"});
  // Back on the composite channel: its histogram and its own, untouched curve.
  owner.Show(kQMCurveChannelComposite);
  // The reference taken before the switch still reads the graph's current image, now with the
  // full-height composite bar in column 10.
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[10], LPixelColour(128, 128, 128, 255));
  EXPECT_EQ(Text(PointsOf(graph.GetSettings())), "(0,0)(255,255)");
  graph.Destroy();
  window_.RemoveControl(kOther + 1);
}

}  // namespace
