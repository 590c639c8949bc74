/*
 * Drives a track view with presses, moves, releases and hovers, some as direct handler calls and
 * some as Qt events, and compares the hit zones, messages, ruler marks, cursors and tips that
 * follow. The fixture opens a host window, puts a recording panel in it and gives the panel a
 * paint control for the view. A test places its clips first and then asks for the view, which is
 * built over them and painted once. One pixel stands for one millisecond here, so a clip at 100
 * lasting 300 covers x 100 to 400.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <tuple>

#include "llib/effects/transition.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/media/video_position_text.h"
#include "platform/ui/input_state.h"
#include "project/text_values.h"
#include "project/volume_percent.h"
#include "ui/timeline_messages.h"
#include "ui/track_view_test_support.h"

namespace {

using namespace trackviewtest;
namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;
using Messages = std::vector<Message>;

// The same id must go to AddPaintControl, to the view's Init and to ControlWidget, or the view and
// the Qt events would not meet in one widget.
constexpr int kView = 40;
constexpr int kWidth = 1001;
constexpr int kHeight = 200;
// Two video tracks in a 200-pixel view: track 0 from 151, track 1 from 102, the new-track
// strip above.
constexpr int kRow0 = 151;

// The window the view lives in, noting every message it is sent.
class Recorder : public LEmbeddedWindow, public LInterWinMessageHandler {
public:
  void LayoutControls(int, int, int, int) override {}
  // Signs the panel up with itself for the ids the tests expect; a test that waits for a new id
  // needs it added here.
  void InitDialog() override {
    for (int id : {1, 2, 3, 4, 5, 6, 12, 13, 14, 23, 24, 25, 39, 41, 54, 55, 56, 57, 60, 64, 70, 75, 76, 77, 80, 82, 2005,
                   2006, 2007, 2016})
      HandleInterWinMessage(*this, id);
  }
  // Order and both arguments are kept, because the tests compare whole sequences and not just the
  // presence of a message.
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override { got.emplace_back(id, a, b); }
  // Hands over the list and leaves it empty, so the next expectation sees just the messages sent
  // since this call.
  Messages Take() { return std::exchange(got, {}); }
  Messages got;
};

class TrackViewMouse : public TrackViewTest {
protected:
  // The host must be open before the panel goes into it, and the panel must be ready before it can
  // hold the paint control.
  TrackViewMouse() {
    // The modifiers are shared state outside the fixture, so they are cleared here and again in
    // the destructor.
    ui::SetCurrentKeyModifiers(0);
    EXPECT_TRUE(host.Open(kWidth + 20, kHeight + 20));
    EXPECT_TRUE(panel.Init(host));
    panel.MovePixels(0, 0, kWidth, kHeight);
    panel.AddPaintControl(kView, 0, 0, kWidth, kHeight);
    // The two handles in tracks are in row order: tracks[0] is the bottom row at kRow0, tracks[1]
    // the one above it.
    tracks = Tracks(kQMTrackVideo, 2);
  }
  // Takes things down from the inside out: the view's control, the panel that holds it, then the
  // host.
  ~TrackViewMouse() override {
    // The view is null when a test ends before it calls View().
    if (view) view->DestroyPaintControl();
    panel.Destroy();
    host.DestroyCommon();
    ui::SetCurrentKeyModifiers(0);
    // Delivers what is still queued now, so that it does not arrive in the middle of the next
    // test.
    ui::test::RunPendingEvents();
  }

  // The view over the clips placed so far, painted once so that its bars and transition
  // buttons are there; the ruler's cursor far from everything.
  QMTrackView& View(int type = kQMTrackVideo) {
    // A second call destroys the view of the first, so a reference returned earlier must not be
    // used after it.
    view = std::make_unique<QMTrackView>(project, cache, gui, ruler, type);
    EXPECT_TRUE(view->Init(panel, kView));
    Shape(*view, kWidth, kHeight);
    // The cursor line is a hit zone of its own, and several tests use 995 to reach it.
    ruler.SetPositionNoNotify(995, false);
    Rebuild(*view);
    painttest::ViewCanvas canvas(kWidth, kHeight);
    Paint(*view, canvas);
    // Drops whatever the setup sent, so a test starts with an empty list.
    panel.Take();
    return *view;
  }
  // The last text is read only while a tip is up, so an empty result means a hidden tip and not an
  // old text.
  std::string Tip() const { return view->bTipShowing ? view->GetLastText() : ""; }

  qmtest::RecordingWindow host;
  Recorder panel;
  std::vector<uint32_t> tracks;
  std::unique_ptr<QMTrackView> view;
};

// Messages 2, 3, 41, 55 and 70 carry the clip's address, which this converts; 54, 56, 57 and 64
// carry its handle instead.
intptr_t Object(const void* p) { return reinterpret_cast<intptr_t>(p); }

TEST_F(TrackViewMouse, HitTestZonesOverTouchingClipsBarsAndTheRulerMarks) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  QMTrackClip& b = PlaceVideo(tracks[0], 400, 300);
  QMTrackClip& faded = PlaceVideo(tracks[0], 800, 150);
  faded.fadeInDuration = 100;
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  // Unequal halves show that the bar is not centred on the join at 400: it runs from 400 - 100 =
  // 300 to 300 + 160 = 460.
  made->durationa = 100;
  made->durationb = 60;
  Track(tracks[0]).SetTransition(a.handle, made);
  // A one-sided transition at the end of the last clip of the upper track.
  QMTrackClip& last = PlaceVideo(tracks[1], 500, 200);
  LPtr<QMTransitionBase> tail = QMTransitionCreate(2);
  tail->durationa = 80;
  // With no second half the bar ends with its clip: 500 + 200 = 700, less 80, gives 620 to 700.
  tail->durationb = 0;
  Track(tracks[1]).SetTransition(last.handle, tail);
  QMTrackView& v = View();
  struct Case {
    int x, y, zone;
    const QMTrackClip* clip;
  };
  const int body = kRow0 + 26;  // between the upper buttons and the effects button
  const int bar = kRow0 + 3;
  // The edge zones reach 7 pixels: 393 is still the end of a and 407 the start of b, while 392 and
  // 408 are plain clip. At the shared pixel 400 the end of a wins. In the bar's 7 rows the bar
  // edges win over the clip below, and pHitClip is then null.
  for (Case c : {Case{392, body, 0, &a}, {393, body, 6, &a}, {400, body, 6, &a}, {407, body, 5, &b},
                 {408, body, 0, &b}, {93, body, 5, &a}, {92, body, 0, nullptr}, {110, kRow0 + 34, 1, &a},
                 {126, kRow0 + 46, 1, &a}, {127, kRow0 + 34, 0, &a}, {110, kRow0 + 10, 2, &a},
                 {420, kRow0 + 10, 0, &b},  // no fade-in button after a touching clip
                 {395, kRow0 + 10, 3, &a}, {302, bar, 10, nullptr}, {455, bar, 11, nullptr},
                 {895, bar, 11, nullptr}, {805, bar, 5, &faded}, {995, body, 7, nullptr},
                 {620, kRow0 - 49 + 3, 10, nullptr}, {700, kRow0 - 49 + 3, 6, &last},  // no bar edge there
                 {700, kRow0 - 49 + 26, 6, &last}, {500, 20, 0, nullptr}}) {
    v.HitTest(c.x, c.y);
    EXPECT_EQ(v.HitHandle, c.zone) << c.x << "," << c.y;
    EXPECT_EQ(v.pHitClip, c.clip) << c.x << "," << c.y;
    // A hot rectangle belongs to the button zones 1 to 4; for the other zones it must be empty, or
    // an old button would stay lit.
    EXPECT_EQ(v.rcHotHandle == LRectangle(), c.zone < 1 || c.zone > 4) << c.x << "," << c.y;
  }
  // The selection's edges come first, then the cursor.
  ruler.tpMarkStart = 400;
  ruler.tpMarkEnd = 600;
  // Placed 4 pixels after the end mark so that both zones overlap: 598 is near both and goes to
  // the mark, 610 is 10 from the mark but 6 from the cursor, and 612 is out of reach of either.
  ruler.SetPositionNoNotify(604, false);
  // 407 was the start edge of b in the first table; with a mark at 400 the mark takes it.
  for (Case c : {Case{400, body, 8, nullptr}, {407, body, 8, nullptr}, {598, body, 9, nullptr},
                 {610, body, 7, nullptr}, {612, body, 0, &b}}) {
    v.HitTest(c.x, c.y);
    EXPECT_EQ(v.HitHandle, c.zone) << c.x;
    EXPECT_EQ(v.pHitClip, c.clip) << c.x;
  }
  // No buttons on a locked track, nor on a placement whose project clip is gone.
  ruler.tpMarkStart = ruler.tpMarkEnd = 0;
  // Equal marks mean no selection, and the cursor goes back to 995, so neither can hide the button
  // tested next.
  ruler.SetPositionNoNotify(995, false);
  Track(tracks[0]).locked = true;
  v.HitTest(110, kRow0 + 34);
  EXPECT_EQ(v.HitHandle, 0);
  Track(tracks[0]).locked = false;
  // Removes the project clip and leaves the placement on the track, which is why pHitClip below
  // still finds a.
  ASSERT_TRUE(project.DeleteClip(a.shownClip));
  v.HitTest(110, kRow0 + 34);
  EXPECT_EQ(v.HitHandle, 0);
  EXPECT_EQ(v.pHitClip, &a);
}

// A button acts on the release, and only if the mouse is still over it; the press just marks it as
// held.
TEST_F(TrackViewMouse, ButtonsSendOnlyWhenReleasedOverThem) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  QMTrackView& v = View();
  const int y = kRow0 + 34;
  v.EvLButtonDown(110, y);
  EXPECT_TRUE(v.bHandlePressed);
  // A press on a button starts no drag, so the mouse is not captured.
  EXPECT_FALSE(v.IsCaptured());
  EXPECT_EQ(panel.Take(), Messages{});
  // One pixel of movement within the button does not cancel the click.
  v.EvMouseMove(111, y);
  v.EvLButtonUp(111, y);
  EXPECT_EQ(panel.Take(), (Messages{{2, Object(&a), 0}}));
  // Released off the button: nothing.
  v.EvLButtonDown(110, kRow0 + 10);
  // x 200 is far from the fade-in button at 110, so the release must not send message 55.
  v.EvMouseMove(200, y);
  v.EvLButtonUp(200, y);
  EXPECT_EQ(panel.Take(), Messages{});
  v.EvLButtonDown(110, kRow0 + 10);
  v.EvLButtonUp(110, kRow0 + 10);
  EXPECT_EQ(panel.Take(), (Messages{{55, Object(&a), 0}}));
  // The transition button near the clip's end works though the clip has no transition yet.
  v.EvLButtonDown(395, kRow0 + 10);
  v.EvLButtonUp(395, kRow0 + 10);
  EXPECT_EQ(panel.Take(), (Messages{{3, Object(&a), 0}}));
}

// A drag sends opening messages on the press, one message for each new point and a closing one on
// the release. The moves use ids 14, 12 and 13 for the body, the start edge and the end edge,
// closed by 1, 5 and 6.
TEST_F(TrackViewMouse, ClipMovesAndResizesSendTheirMessagesUntilTheRelease) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  QMTrackView& v = View();
  const int y = kRow0 + 26;
  v.EvLButtonDown(250, y);
  EXPECT_TRUE(v.bDragging);
  EXPECT_TRUE(v.IsCaptured());
  v.EvMouseMove(260, y);
  v.EvMouseMove(260, y);  // the same point again: nothing
  v.EvMouseMove(270, kRow0 - 10);
  v.EvMouseMove(280, -50);  // above the view: the top row
  v.EvLButtonUp(280, -50);
  EXPECT_FALSE(v.bDragging);
  EXPECT_FALSE(v.IsCaptured());
  intptr_t h = a.handle;
  // The first argument of message 14 is the row under the mouse: 0 at the press, 1 at y 141, since
  // row 1 covers 102 to 150, and -1 above the rows. The second is the mouse position.
  EXPECT_EQ(panel.Take(), (Messages{{64, h, 0}, {23, 0, 250}, {14, 0, 250}, {14, 0, 260}, {14, 1, 270},
                                    {14, -1, 280}, {1, 280, 0}}));
  // 4 pixels before the start is still the start edge. The messages carry the mouse's own 96, not
  // the clip's 100.
  v.EvLButtonDown(96, y);
  EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, 613);
  v.EvMouseMove(90, y);
  v.EvLButtonUp(90, y);
  EXPECT_EQ(panel.Take(), (Messages{{64, h, 0}, {24, 96, 0}, {12, 96, 0}, {12, 90, 0}, {5, 90, 0}}));
  // The panel records messages without acting on them, so the clip still ends at 400 and 404 hits
  // its end edge.
  v.EvLButtonDown(404, y);
  EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, 614);
  v.EvMouseMove(450, y);
  v.EvLButtonUp(450, y);
  EXPECT_EQ(panel.Take(), (Messages{{64, h, 0}, {25, 404, 0}, {13, 404, 0}, {13, 450, 0}, {6, 450, 0}}));
}

TEST_F(TrackViewMouse, EmptySpaceClicksMoveTheCursorAndMarkTheSelection) {
  PlaceVideo(tracks[0], 0, 600);  // the sequence lasts 600 ms
  QMTrackView& v = View();
  const int y = kRow0 - 20;  // track 1, empty
  intptr_t t1 = tracks[1];
  // A drag of 7 pixels leaves the selection empty.
  v.EvLButtonDown(300, y);
  // The cursor moves on the press already, before it is known whether a drag follows.
  EXPECT_EQ(ruler.GetPosition(), 300);
  v.EvMouseMove(307, y);
  EXPECT_EQ(ruler.tpMarkStart, 300);
  EXPECT_EQ(ruler.tpMarkEnd, 300);
  v.EvLButtonUp(307, y);
  EXPECT_EQ(panel.Take(), (Messages{{60, 0, 0}, {2007, t1, 0}, {75, 0, 0}, {2016, 300, 0}, {76, 0, 0}, {77, 0, 0}}));
  // The anchor of the selection is given up with the release; -1 stands for none.
  EXPECT_EQ(v.qmSelectionStart, -1);
  // A longer one marks the range, held to the sequence's duration.
  v.EvLButtonDown(500, y);
  v.EvMouseMove(520, y);
  EXPECT_EQ(ruler.tpMarkStart, 500);
  EXPECT_EQ(ruler.tpMarkEnd, 520);
  // Each text is written into its own temporary array, which lives until the whole expression is
  // done, so the string has copied it by then.
  EXPECT_EQ(Tip(), "Selection Start: " + std::string(QMPositionToText(500, std::array<char, 260>().data())) +
                       "\nSelection End: " + QMPositionToText(520, std::array<char, 260>().data()));
  // The mouse is at 700, but the mark stops at 600 where the sequence ends.
  v.EvMouseMove(700, y);
  EXPECT_EQ(ruler.tpMarkEnd, 600);
  // Crossing back over the anchor at 500 turns the range round: the mouse gives the start and the
  // anchor becomes the end.
  v.EvMouseMove(450, y);
  EXPECT_EQ(ruler.tpMarkStart, 450);
  EXPECT_EQ(ruler.tpMarkEnd, 500);
  EXPECT_EQ(LMouseHandler::iMouseHandlerCursorType, 17);
  v.EvLButtonUp(450, y);
  panel.Take();
  // The start edge dragged past the end swaps the edges; the end follows the mouse then.
  v.EvLButtonDown(452, y);
  // The press at 452 is 2 pixels from the start mark, so it takes hold of that edge, and the
  // cursor goes to the mark at 450 and not to the mouse.
  EXPECT_TRUE(v.bSelectingStart);
  EXPECT_EQ(ruler.GetPosition(), 450);
  // The start passes the end at 500, so 500 becomes the start, 550 the end, and the drag goes on
  // with the end edge.
  v.EvMouseMove(550, y);
  EXPECT_EQ(ruler.tpMarkStart, 500);
  EXPECT_EQ(ruler.tpMarkEnd, 550);
  EXPECT_TRUE(v.bSelectingEnd);
  v.EvMouseMove(560, y);
  EXPECT_EQ(ruler.tpMarkEnd, 560);
  v.EvLButtonUp(560, y);
  // Taking hold of an edge sends none of the opening messages 60, 2007, 75 and 2016 of a click on
  // empty space.
  EXPECT_EQ(panel.Take(), (Messages{{76, 0, 0}, {76, 0, 0}, {76, 0, 0}, {77, 0, 0}}));
}

TEST_F(TrackViewMouse, AShiftClickMarksFromTheOldCursorThroughRealInput) {
  QMTrackView& v = View();
  // The cursor's place before the click becomes the start of the selection.
  ruler.SetPositionNoNotify(200, false);
  QWidget* widget = qmtest::ControlWidget(panel, kView);
  ASSERT_NE(widget, nullptr);
  const QPoint at(350, kRow0 - 20);
  qmtest::MoveMouse(widget, at);
  // The shift arrives with the Qt event; the fixture has cleared the stored modifiers.
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(panel.Take(), (Messages{{60, 0, 0}, {2007, intptr_t(tracks[1]), 0}, {75, 0, 0}, {76, 0, 0}, {2016, 350, 0}}));
  EXPECT_EQ(ruler.tpMarkStart, 200);
  EXPECT_EQ(ruler.tpMarkEnd, 350);
  // The end edge is held from the press on, so a drag would go on moving it.
  EXPECT_TRUE(v.bSelectingEnd);
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(panel.Take(), (Messages{{77, 0, 0}}));
}

TEST_F(TrackViewMouse, BarEdgeDragsStopAtZeroLengthAndSendTheLength) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  PlaceVideo(tracks[0], 400, 300);
  QMTrackClip& faded = PlaceVideo(tracks[0], 800, 150);
  faded.fadeInDuration = 100;
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  made->durationa = 100;
  made->durationb = 60;
  Track(tracks[0]).SetTransition(a.handle, made);
  QMTrackView& v = View();
  const int bar = kRow0 + 3;
  // The left edge of the two-sided bar (300 to 460 about 380) moved right past the middle.
  v.EvLButtonDown(302, bar);
  EXPECT_TRUE(v.bResizingTransitionLeft);
  // The bar keeps its middle at 380: 30 pixels are left on the left side, so the right side ends
  // at 380 + 30 = 410.
  v.EvMouseMove(350, bar);
  EXPECT_EQ(v.HitBar.qmOffset, 350);
  EXPECT_EQ(v.HitBar.qmOffsetEnd, 410);
  EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, 615);
  // 500 is beyond the middle, so both edges meet at 380 and the length stays at zero instead of
  // turning negative.
  v.EvMouseMove(500, bar);
  EXPECT_EQ(v.HitBar.qmOffsetEnd - v.HitBar.qmOffset, 0);
  EXPECT_EQ(v.HitBar.rect.left, 380);
  v.EvLButtonUp(500, bar);
  EXPECT_EQ(panel.Take(), (Messages{{56, intptr_t(a.handle), 0}}));
  EXPECT_FALSE(v.bResizingTransitionLeft);
  // The fade-in bar's right edge moved left of its start.
  v.EvLButtonDown(898, bar);
  v.EvMouseMove(850, bar);
  char text[260];
  // The length runs from the clip's start to the mouse: 850 - 800 = 50. The 2 pixels between the
  // press at 898 and the edge at 900 play no part.
  EXPECT_EQ(Tip(), std::string("Duration: ") + LVideoPositionToText(50, text, true));
  EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, 616);
  v.EvMouseMove(700, bar);
  v.EvLButtonUp(700, bar);
  EXPECT_EQ(panel.Take(), (Messages{{57, intptr_t(faded.handle), 0}}));
  // The zero length was only sent and not applied, so the bar's edge can be taken at 898 again;
  // 930 - 800 gives 130.
  v.EvLButtonDown(898, bar);
  v.EvMouseMove(930, bar);
  v.EvLButtonUp(930, bar);
  EXPECT_EQ(panel.Take(), (Messages{{57, intptr_t(faded.handle), 130}}));
}

TEST_F(TrackViewMouse, AMiddlePressAsksToPanFromItsPoint) {
  PlaceVideo(tracks[0], 100, 300);
  View();
  QWidget* widget = qmtest::ControlWidget(panel, kView);
  ASSERT_NE(widget, nullptr);
  const QPoint at(250, kRow0 + 20);
  qmtest::MoveMouse(widget, at);
  // Drops what the move onto the clip may have sent, so that the press is judged alone.
  panel.Take();
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(panel.Take(), (Messages{{39, 250, kRow0 + 20}}));  // over a clip, no selection either
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(panel.Take(), Messages{});
  // Pressed while the left button is down: no pan.
  const QPoint empty(700, kRow0 + 20);
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
  panel.Take();
  // The last argument holds the buttons that are down after the press, the left one among them.
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, empty, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton);
  // Other messages may come from this press; just the pan request 39 is ruled out.
  for (auto& m : panel.Take()) EXPECT_NE(std::get<0>(m), 39);
  // Both buttons are let go, so that no selection drag is still open at teardown.
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, empty, Qt::MiddleButton, Qt::LeftButton);
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
}

// A right click, and a Meta+click (the Mac control-click: Ctrl is Command), given to the view's widget as the
// desktop gives them.
TEST_F(TrackViewMouse, ARealRightClickOnAClipAsksForItsMenu) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  View();
  QWidget* widget = qmtest::ControlWidget(panel, kView);
  ASSERT_NE(widget, nullptr);
  const QPoint at(200, kRow0 + 26);
  // The three ways of clicking must give the same messages in the same order.
  const Messages menu{{80, 0, 0}, {2007, intptr_t(tracks[0]), 0}, {64, intptr_t(a.handle), 0}, {70, Object(&a), 0}};
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool otherWindowActive;  // the click first activates the view's window
  };
  for (Case c : {Case{Qt::RightButton, Qt::NoModifier, false}, {Qt::LeftButton, Qt::MetaModifier, false},
                 {Qt::RightButton, Qt::NoModifier, true}}) {
    // Made anew in each round, so the window shown for the last case cannot disturb the others.
    QWidget other;
    if (c.otherWindowActive) {
      other.show();
      other.activateWindow();
      // The change of the active window takes effect through events, and the assertion below
      // depends on it.
      ui::test::RunPendingEvents();
      ASSERT_FALSE(widget->isActiveWindow());
    }
    qmtest::MoveMouse(widget, at);
    panel.Take();
    qmtest::SendMouse(widget, QEvent::MouseButtonPress, at, c.button, c.button, c.modifiers);
    qmtest::SendMouse(widget, QEvent::MouseButtonRelease, at, c.button, Qt::NoButton, c.modifiers);
    EXPECT_EQ(panel.Take(), menu) << c.button << " " << c.otherWindowActive;
  }
}

TEST_F(TrackViewMouse, RightReleasesAndDoubleClicks) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  QMTrackView& v = View();
  intptr_t t0 = tracks[0], t1 = tracks[1];
  const int y = kRow0 + 26;
  v.EvRButtonDown(200, y);
  v.EvRButtonUp(200, y);
  EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {2007, t0, 0}, {64, intptr_t(a.handle), 0}, {70, Object(&a), 0}}));
  // No press comes before this release: the release alone decides what is sent. Empty track space
  // gives 2006 with the track and the position.
  v.EvRButtonUp(500, kRow0 - 20);
  EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {2007, t1, 0}, {2006, t1, 500}}));
  // 96 is in the start edge zone, and the last argument of message 70 passes that zone, 5.
  v.EvRButtonUp(96, y);
  EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {2007, t0, 0}, {64, intptr_t(a.handle), 0}, {70, Object(&a), 5}}));
  ruler.tpMarkStart = 150;
  ruler.tpMarkEnd = 250;
  // Both ends belong to the selection, which goes before the clip under it: 82 comes instead of 64
  // and 70.
  for (int x : {150, 200, 250}) {
    v.EvRButtonUp(x, y);
    EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {82, 0, 0}})) << x;
  }
  v.EvRButtonUp(kWidth + 30, y);  // outside the window that holds the view
  EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}}));
  ruler.tpMarkStart = ruler.tpMarkEnd = 0;

  v.EvDoubleClick(200, y);
  EXPECT_EQ(panel.Take(), (Messages{{64, intptr_t(a.handle), 0}, {54, intptr_t(a.handle), 0}}));
  v.EvDoubleClick(600, y);
  EXPECT_EQ(panel.Take(), (Messages{{2005, t0, 0}}));
  v.EvDoubleClick(600, 20);  // the new-track strip
  EXPECT_EQ(panel.Take(), Messages{});
  // On a locked track even the message that selects the clip is held back.
  Track(tracks[0]).locked = true;
  v.EvDoubleClick(200, y);
  EXPECT_EQ(panel.Take(), Messages{});
}

// The transition's bar, on either side of the join, opens the transition's properties for a
// double click and for a right click alike; on a locked track it is only the clip under it.
TEST_F(TrackViewMouse, DoubleAndRightClicksOnATransitionBarAskForItsProperties) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  QMTrackClip& b = PlaceVideo(tracks[0], 400, 300);
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  // The bar covers 340 to 460, so the points below lie over a, on the join and over b.
  made->durationa = made->durationb = 60;
  Track(tracks[0]).SetTransition(a.handle, made);
  QMTrackView& v = View();
  const int bar = kRow0 + 3;
  // The message names a, the clip before the join, even when the click is over b.
  const Messages properties{{41, Object(&a), 0}};
  for (int x : {360, 400, 440}) {
    v.EvDoubleClick(x, bar);
    EXPECT_EQ(panel.Take(), properties) << x;
    v.EvRButtonDown(x, bar);
    v.EvRButtonUp(x, bar);
    EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {41, Object(&a), 0}})) << x;
  }
  // Below the bar, the clip as before.
  v.EvDoubleClick(440, kRow0 + 26);
  EXPECT_EQ(panel.Take(), (Messages{{64, intptr_t(b.handle), 0}, {54, intptr_t(b.handle), 0}}));
  Track(tracks[0]).locked = true;
  v.EvRButtonUp(440, bar);
  EXPECT_EQ(panel.Take(), (Messages{{80, 0, 0}, {2007, intptr_t(tracks[0]), 0}, {64, intptr_t(b.handle), 0},
                                    {70, Object(&b), 0}}));
}

TEST_F(TrackViewMouse, HoverCursorsFollowTheZones) {
  PlaceVideo(tracks[0], 100, 300);
  QMTrackClip& faded = PlaceVideo(tracks[0], 600, 300);
  faded.fadeInDuration = 100;
  QMTrackView& v = View();
  ruler.tpMarkStart = 450;
  ruler.tpMarkEnd = 500;
  struct Case {
    int x, y, icon, theme;
  };
  const int body = kRow0 + 26, bar = kRow0 + 3;
  // An icon and a theme cursor exclude each other: the clip and bar edges set an icon, the ruler's
  // cursor and the selection edges set theme 17, and the rest set neither. The fade-in bar ends at
  // 700, so 697 is on its edge.
  for (Case c : {Case{100, body, 613, 0}, {400, body, 614, 0}, {200, body, 0, 0}, {697, bar, 616, 0},
                 {995, body, 0, 17}, {451, body, 0, 17}, {499, body, 0, 17}, {300, 20, 0, 0}}) {
    v.EvMouseMove(c.x, c.y);
    EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, c.icon) << c.x;
    EXPECT_EQ(LMouseHandler::iMouseHandlerCursorType, c.theme) << c.x;
  }
}

TEST_F(TrackViewMouse, HoverTipsNameWhatLiesUnderTheMouse) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  a.SetName("Beach");
  QMTrackClip& b = PlaceVideo(tracks[0], 500, 300);
  b.SetName("Dunes");
  b.SetNote("retake");
  b.fadeInDuration = 1500;
  QMTrackView& v = View();
  // One buffer for each text, since the order in which the parts of the sum are evaluated is not
  // fixed and a shared buffer could be overwritten.
  char d[260], i[260], o[260], f[260];
  auto lines = [&](const QMTrackClip& c) {
    return std::string(c.GetName()) + "\nType: Video\nDuration: " + QMPositionToText(c.GetDuration(false), d) +
           "\nStart: " + QMPositionToText(c.GetIn(false), i) + "\nEnd: " + QMPositionToText(c.GetOut(false), o) +
           "\nOffset: " + QMPositionToText(c.offset, f) + "\n";
  };
  struct Case {
    int x, y;
    std::string tip;
  };
  const int body = kRow0 + 26;
  for (const Case& c : std::vector<Case>{
           {200, body, lines(a)},
           {700, body, lines(b) + "Note: retake"},
           {110, kRow0 + 34, "Add or edit video effects"},
           {110, kRow0 + 10, "Fade In"},
           {510, kRow0 + 10, std::string("Fade In (") + LVideoPositionToText(1500, d, true) + ")"},
           {395, kRow0 + 10, "Set video transition"},
           {300, 20, "Drag and drop any clips here to overlay them on a new track"},
           {995, body, ""},
           {100, body, ""}}) {
    // A tip that is up is not replaced by another hover, so it has to go before the next case.
    v.EvMouseOut();
    v.EvMouseHover(c.x, c.y);
    EXPECT_EQ(Tip(), c.tip) << c.x << "," << c.y;
  }
  // A tip up stays while the mouse rests; a move hides it.
  v.EvMouseOut();
  v.EvMouseHover(200, body);
  v.EvMouseHover(700, body);
  EXPECT_EQ(Tip(), lines(a));
  v.EvMouseMove(201, body);
  EXPECT_FALSE(v.bTipShowing);
  // No tip during a clip drag.
  v.EvLButtonDown(200, body);
  // x 205 is over the clip and would bring up a tip if no drag were going on.
  v.EvMouseHover(205, body);
  EXPECT_FALSE(v.bTipShowing);
  v.EvLButtonUp(205, body);
}

TEST_F(TrackViewMouse, TransitionAndVolumeTipsNameTheirSettings) {
  QMTrackClip& a = PlaceVideo(tracks[0], 100, 300);
  PlaceVideo(tracks[0], 400, 300);
  LPtr<QMTransitionBase> made = QMTransitionCreate(2);
  int type = made->GetType();
  Track(tracks[0]).SetTransition(a.handle, made);
  QMTrackView& v = View();
  v.EvMouseHover(395, kRow0 + 10);
  EXPECT_EQ(Tip(), std::string("Change video transition (") + LVideoTransitionGetName(type) + ")");
  // The transition is gone from the project, the button still painted.
  Track(tracks[0]).DeleteTransition(*project.GetTransition(a.transition));
  v.EvMouseOut();
  v.EvMouseHover(395, kRow0 + 10);
  EXPECT_EQ(Tip(), "Set video transition");

  std::vector<uint32_t> audio = Tracks(kQMTrackAudio, 2);
  QMTrackClip& sound = PlaceSound(audio[0], 100, 300);
  sound.GetEffectChain().SetVolume(LdB<float>(-6.0f), LdB<float>(-6.0f));
  // This call destroys the view that v refers to, so the rest uses heard.
  QMTrackView& heard = View(kQMTrackAudio);
  // Audio rows run top-down: track 0 from 0; the volume button sits at 131, 28.
  heard.EvMouseHover(135, 32);
  char expected[80];
  // Adding 0.5 before the cut to int rounds to the nearest percent: a fraction of 0.504 gives 50.9
  // and so 50.
  std::snprintf(expected, sizeof expected, "Change sound volume (%i%%)",
                int(QMGetVolumePercentFromDB(LdB<float>(-6.0f)) * 100 + 0.5));
  EXPECT_EQ(Tip(), expected);
  heard.EvMouseOut();
  heard.EvMouseHover(110, 32);
  EXPECT_EQ(Tip(), "Add or edit sound effects");
}

}  // namespace
