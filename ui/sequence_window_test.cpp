/*
 * Runs sequence windows inside a recording parent window and checks what they send up, what they
 * change in the sequence and where they scroll. Tests put tracks into the sequence before Area
 * creates the window, because Area builds the headers with UiUpdateSequence and throws away what
 * the setup sent. Input then comes in as a child's message through a header, as a direct call of a
 * handler, or in the panning tests as a Qt mouse event. MainStub logs what reaches the parent and
 * Take empties that log, so a comparison covers just what arrived since the last Take. Menus, the
 * name entry and the mouse position are replaced by overrides, so no test waits for a user.
 */
#include "ui/sequence_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <deque>
#include <map>
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/native_widgets.h"
#include "ui/test_menu_lines.h"
#include "ui/timeline_panel.h"
#include "ui/track_view_test_support.h"

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;
using Messages = std::vector<Message>;

// The main window as far as the sequence window sees it: every message written down, the
// paste queries answered from a table (no entry: the byte is left alone).
class MainStub : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open(int width, int height) {
    if (!qmtest::RecordingWindow::Open(width, height)) return false;
    // An id that a test expects has to be in one of these two lists: 26 and 76 come under this
    // loop, 2008 and 9000 under the next.
    for (int id = 1; id <= 100; ++id) HandleInterWinMessage(*this, id);
    for (int id : {2007, 2008, 2015, 2018, 9000}) HandleInterWinMessage(*this, id);
    return true;
  }
  // Copies the texts and records while the send is still running. What stays in the log for those
  // messages is a bare address that must not be followed later, so tests compare ids there and
  // read the copies.
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    if (id == 90) renameCaption = a ? reinterpret_cast<const char*>(a) : "";
    if (id == 15 || id == 16) drop = *reinterpret_cast<const QMTrackDropData*>(a);
    // Message 17 carries its record in b, unlike 15 and 16, which carry theirs in a.
    if (id == 17) dragX = reinterpret_cast<const QMTrackWindowDragFilesData*>(b)->x;
    // The count comes first because answers[id] would insert a false entry for a missing id, and
    // the query would then count as answered.
    if ((id == 43 || id == 44 || id == 45) && answers.count(id)) *reinterpret_cast<bool*>(a) = answers[id];
    got.emplace_back(id, a, b);
  }
  Messages Take() { return std::exchange(got, {}); }
  // Empties the log just as Take does, so arguments and ids of the same messages can't be checked
  // one after the other.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (auto& m : Take()) ids.push_back(std::get<0>(m));
    return ids;
  }

  Messages got;
  std::map<int, bool> answers;
  // The copies keep the last value received and Take does not reset them, so check that the
  // message arrived before trusting one.
  std::string renameCaption;
  QMTrackDropData drop{};
  int dragX = -1;
};

// Stands in for the user at the window's three virtual seams: the menu is written down, names come
// from a queue and the mouse is wherever the test puts it.
class TestSequenceWindow : public QMSequenceWindow {
public:
  using QMSequenceWindow::QMSequenceWindow;
  void ShowMenu(const LPopupMenu& menu) override {
    const ui::Menu& ref = *menu.GetMenuRef();
    lines = qmtest::MenuLines(ref);
    marks.clear();
    // Menu items count from 1, so the loop runs up to and including GetItemCount.
    for (int i = 1; i <= ref.GetItemCount(); ++i)
      if (ref.GetItemMark(i) == ui::MenuMark::kCheck) marks.push_back(int(ref.GetItemCommand(i)));
    if (choose != 0) Command(choose, 0);
  }
  // Hands out the queued names in order; an empty queue means the user cancelled. The call is
  // counted before that check, so one name followed by a cancel gives asked == 2. The caller's
  // buffer must hold 260 bytes, the terminator included.
  bool AskTrackName(char* buffer) override {
    ++asked;
    if (names.empty()) return false;
    std::snprintf(buffer, 260, "%s", names.front().c_str());
    names.pop_front();
    return true;
  }
  LPoint GetMousePoint() override { return mouse; }

  std::vector<std::string> lines;
  std::vector<int> marks;
  int choose = 0;
  std::deque<std::string> names;
  int asked = 0;
  LPoint mouse;
};

// The engine's constructor wants a handler for its notifications; these tests have no use for
// them, so they are dropped.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class SequenceWindowTest : public trackviewtest::TrackViewTest {
protected:
  SequenceWindowTest() {
    EXPECT_TRUE(stub.Open(900, 400));
    // The ruler is 692 wide because that is what a 900 pixel window leaves beside the 208 pixel
    // header column.
    qmtest::Shape(ruler, 692, 40, 100000, 0, 691);
  }
  // Key modifiers are global and would leak into the next test, so they are cleared first. The
  // sequence windows go before the stub because they are its children, and the events still queued
  // are run last, while the fixture's members exist.
  ~SequenceWindowTest() override {
    ui::SetCurrentKeyModifiers(0);
    for (auto& w : windows) w->Destroy();
    windows.clear();
    stub.DestroyCommon();
    ui::test::RunPendingEvents();
  }

  // Opens an area under the stub at its final size, then builds the headers from the tracks that
  // exist at that moment; tracks added later need another UiUpdateSequence to show. The reference
  // stays good when a second area is opened, since the vector holds pointers and not the windows
  // themselves.
  TestSequenceWindow& Area(int type, int height = 300) {
    windows.push_back(std::make_unique<TestSequenceWindow>(project, engine, gui, ruler, type));
    TestSequenceWindow& area = *windows.back();
    EXPECT_TRUE(area.Init(stub));
    area.MovePixels(0, 0, 900, height);
    area.UiUpdateSequence();
    stub.Take();
    return area;
  }
  // A child's message, sent up the window path as the header would send it.
  void FromChild(QMSequenceWindow& area, int id, intptr_t a, intptr_t b) {
    // The message leaves from the first header, so the area needs at least one track. A failed
    // ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_GT(area.GetTrackCount(), 0u);
    area.GetTrackAtIndex(0)->SendParentInterWinMessage(id, a, b);
  }

  // The order of these members matters: the engine is constructed with the handler, and the
  // windows, declared last, are destroyed before the stub and the engine they refer to.
  NoReceiver handler;
  QMEngine engine{handler, {}, dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  MainStub stub;
  std::vector<std::unique_ptr<TestSequenceWindow>> windows;
};

TEST_F(SequenceWindowTest, RelaysTheChildrensMessagesRenumbered) {
  Tracks(kQMTrackVideo, 2);
  QMSequenceWindow& area = Area(kQMTrackVideo);
  const intptr_t self = intptr_t(&area);
  // Just an address to recognise: ids 2, 55 and 41 must hand it to the parent unchanged.
  int clipObject = 0;
  const intptr_t obj = intptr_t(&clipObject);
  struct Case {
    int id;
    intptr_t a, b;
    Messages expected;
  };
  // In order: the relay keeps the row a move began on.
  const Case cases[] = {
      {23, -1, 300, {}},
      {23, 1, 300, {{23, 300, 1}}},
      {14, 0, 310, {{14, -1, 310}}},
      {14, -1, 320, {{14, 1, 320}}},
      {1, 330, 0, {{1, 330, 1}}},
      {12, 40, 9, {{12, 40, 0}}},
      {24, 41, 9, {{24, 41, 0}}},
      {5, 42, 9, {{5, 42, 0}}},
      {2, obj, 0, {{9000, self, 0}, {2, obj, 0}}},
      {55, obj, 0, {{9000, self, 0}, {55, obj, 0}}},
      {41, obj, 0, {{9000, self, 0}, {41, obj, 0}}},  // a transition bar's properties
      {2003, 7, 0, {{9000, self, 0}, {7, 7, 0}}},
      {2011, 7, 25, {{9000, self, 0}, {53, 7, 25}}},
      {2012, 7, 80, {{9000, self, 0}, {52, 7, 80}}},
      {2013, 7, 26, {{9000, self, 0}, {11, 7, 26}}},
      {2017, 7, 0, {{9000, self, 0}, {42, 7, 0}}},
      {2007, 7, 0, {{2007, 7, 0}}},
      {54, 3, 0, {{54, 3, 0}}},
      {2016, 500, 0, {{76, 0, 0}}},
      {80, 0, 0, {}},
      {39, 10, 10, {}},  // a middle press: the pan begins, and sends only when the mouse moves
  };
  // The move begins on row 1, so row 0 gives the offset 0 - 1 = -1. Row -1 gives 1, the same as
  // row 2 just past the two tracks would, and message 1 then carries that kept offset. Swapping
  // these cases would change their results.
  for (const Case& c : cases) {
    FromChild(area, c.id, c.a, c.b);
    EXPECT_EQ(stub.Take(), c.expected) << c.id;
  }
  // The 500 of message 2016 went into the ruler; the parent got 76 without the value.
  EXPECT_EQ(ruler.GetPosition(), 500);
  EXPECT_TRUE(area.IsPanning());
  area.EvMButtonUp(0, 0);
  EXPECT_FALSE(area.IsPanning());
}

// The mouse as the desktop moves it: a point of the main window, delivered to the track view
// wherever the scrolling has put it.
class PanningTest : public SequenceWindowTest {
protected:
  // The point is mapped again for every event, because scrolling moves the view under a resting
  // mouse: scrolled 30 further, the same window point lies 30 lower in the view.
  void Send(QEvent::Type type, QPoint inWindow, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* top = ui::NativeWidget(stub.GetWindowRef());
    qmtest::SendMouse(view, type, view->mapFrom(top, inWindow), button, buttons);
  }
  // Qt reports a move with no button of its own; the one held down appears in the button state.
  void Move(QPoint inWindow) { Send(QEvent::MouseMove, inWindow, Qt::NoButton, Qt::MiddleButton); }
  int ScrollY(QMSequenceWindow& area) {
    int sx = 0, sy = 0;
    area.GetScrollPosition(sx, sy);
    return sy;
  }
  // Each test sets it once its area exists, before the first Send. The area owns the widget.
  QWidget* view = nullptr;
};

TEST_F(PanningTest, TheMiddleButtonDragsTheTimelineBothWays) {
  Tracks(kQMTrackAudio, 8);
  TestSequenceWindow& area = Area(kQMTrackAudio, 120);
  view = qmtest::ControlWidget(area, QMSequenceWindow::kTrackViewId);
  ASSERT_NE(view, nullptr);
  // Starting at 20 leaves room to scroll both up and down from where the pan begins.
  area.SetScrollPositionY(20);
  ASSERT_EQ(ScrollY(area), 20);
  const QPoint at(500, 60);
  Send(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(area.IsPanning());
  EXPECT_EQ(stub.Take(), Messages{});
  // Up and left: the tracks and the time follow the mouse (one pixel is one ms, the view
  // 0 to 691 of 100000).
  Move(at + QPoint(-100, -30));
  // 30 up scrolls from 20 to 50, and 100 to the left shifts the region from 0..691 to 100..791.
  EXPECT_EQ(ScrollY(area), 50);
  EXPECT_EQ(stub.Take(), (Messages{{39, 100, 791}}));
  // Up alone scrolls from where the pan began, and the region is not sent again.
  Move(at + QPoint(-100, -40));
  // 20 + 40 = 60, counted from the start of the pan; adding to the last position would give 90.
  EXPECT_EQ(ScrollY(area), 60);
  EXPECT_EQ(stub.Take(), Messages{});
  // Right of the start: earlier, but never before 0; down below the start: back to the top.
  Move(at + QPoint(50, 30));
  // 20 - 30 would be -10 and stops at 0. The region would start at -50; it is moved back to 0 and
  // keeps its length of 691.
  EXPECT_EQ(ScrollY(area), 0);
  EXPECT_EQ(stub.Take(), (Messages{{39, 0, 691}}));
  // Far left: the end stops at the ruler's end.
  qmtest::Shape(ruler, 692, 40, 1000, 0, 691);
  Move(at + QPoint(-600, 30));
  EXPECT_EQ(stub.Take(), (Messages{{39, 1000 - 691, 1000}}));
  Send(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
  EXPECT_FALSE(area.IsPanning());
  // A move after the release must neither scroll nor send, although it lies 20 up and left of the
  // start.
  Send(QEvent::MouseMove, at + QPoint(-20, -20), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(ScrollY(area), 0);
  EXPECT_EQ(stub.Take(), Messages{});
}

TEST_F(PanningTest, AnotherButtonEndsThePan) {
  Tracks(kQMTrackAudio, 8);
  TestSequenceWindow& area = Area(kQMTrackAudio, 120);
  view = qmtest::ControlWidget(area, QMSequenceWindow::kTrackViewId);
  ASSERT_NE(view, nullptr);
  const QPoint at(500, 60);
  Send(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
  Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::MiddleButton | Qt::RightButton);
  Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::MiddleButton);
  // Drops whatever the right click itself sent; from here on the question is whether a move still
  // pans.
  stub.Take();
  // The middle button is still reported as held, so the held state alone must not resume the pan.
  Move(at + QPoint(-100, -30));
  EXPECT_FALSE(area.IsPanning());
  EXPECT_EQ(ScrollY(area), 0);
  for (auto& m : stub.Take()) EXPECT_NE(std::get<0>(m), 39);
  // The counter is shared by all capturing windows, so a pan that ended without giving up its
  // capture shows here.
  EXPECT_EQ(LMouseCapture::iMouseCaptureReferenceCounter, 0);
}

// The kind of drag in progress picks the message sent on release: 5 for a start resize, 6 for an
// end resize, 51 after BeginDrag. Message 26 follows each of them and comes alone when no drag is
// running. The stub does not call back, so the test calls EndDrag itself between the kinds.
TEST_F(SequenceWindowTest, EndsDragsWithTheirMessage) {
  Tracks(kQMTrackVideo, 1);
  QMSequenceWindow& area = Area(kQMTrackVideo);
  area.BeginResizeStart(0);
  area.EvLButtonUp(90, 10);
  EXPECT_EQ(stub.Take(), (Messages{{5, 90, 0}, {26, 0, 0}}));
  area.EndDrag();
  area.BeginResizeEnd(0);
  area.EvLButtonUp(91, 10);
  EXPECT_EQ(stub.Take(), (Messages{{6, 91, 0}, {26, 0, 0}}));
  area.EndDrag();  // the host ends the drag in both areas
  area.BeginDrag(0, 0);
  area.EvLButtonUp(92, -1);
  EXPECT_EQ(stub.Take(), (Messages{{51, 0, 0}, {26, 0, 0}}));
  area.EndDrag();
  area.EvLButtonUp(93, 10);
  EXPECT_EQ(stub.Take(), (Messages{{26, 0, 0}}));
}

TEST_F(SequenceWindowTest, EmptyPressClearsTheSelection) {
  uint32_t track = Tracks(kQMTrackVideo, 1)[0];
  QMTrackClip& clip = PlaceVideo(track, 0, 1000);
  sequence.SelectClip(clip.handle);
  QMSequenceWindow& area = Area(kQMTrackVideo);
  FromChild(area, 60, 0, 0);
  EXPECT_EQ(stub.Take(), (Messages{{9000, intptr_t(&area), 0}, {20, 0, 0}}));
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 0u);
}

TEST_F(SequenceWindowTest, HeaderDragsMarkAndMoveTracks) {
  // Video headers stack bottom-up (index 0 lowest), audio headers top-down.
  for (int type : {int(kQMTrackVideo), int(kQMTrackAudio)}) {
    SCOPED_TRACE(type);
    std::vector<uint32_t> tracks = Tracks(type, 4);
    for (uint32_t t : tracks) PlaceVideo(t, 0, 100);
    TestSequenceWindow& area = Area(type, 300);
    // A point over a header, dy pixels from its middle: rows are 49 high, so the middle is 24
    // below the top. An x of 20 lies well inside the header column.
    auto middle = [&](int index, int dy) {
      int x = 0, y = 0;
      area.GetTrackAtIndex(unsigned(index))->GetPositionPixels(x, y);
      return LPoint(20, y + 24 + dy);
    };
    // The lowest header on screen is dragged in both areas, index 0 for video and 3 for audio, so
    // the same upward gestures serve both; next is the header directly above it.
    int source = type == kQMTrackVideo ? 0 : 3;
    int next = type == kQMTrackVideo ? 1 : 2;
    // Over itself, and over the half of the neighbour that touches it.
    for (LPoint p : {middle(source, -10), middle(source, 10), middle(next, 10)}) {
      area.mouse = p;
      FromChild(area, 2019, tracks[size_t(source)], 0);
      EXPECT_FALSE(area.IsDraggingTracks());
      EXPECT_EQ(area.GetTrackDragIndex(), -1);
    }
    int over = type == kQMTrackVideo ? 2 : 1;
    // Above the header two places up, the insert position is 3 for video, where higher indexes lie
    // higher, and 1 for audio, where that header's own index is the gap above it.
    area.mouse = middle(over, -10);  // the upper half
    FromChild(area, 2019, tracks[size_t(source)], 0);
    EXPECT_TRUE(area.IsDraggingTracks());
    EXPECT_EQ(area.GetTrackDragIndex(), type == kQMTrackVideo ? 3 : 1);
    EXPECT_EQ(area.GetTrackView().iTrackDragIndex, area.GetTrackDragIndex());
    EXPECT_GE(area.GetInsertLineY(), 0);
    // Track moves act on the current track, so it has to be the dragged one before the drag ends.
    sequence.currentTrack = tracks[size_t(source)];
    stub.Take();
    FromChild(area, 2020, tracks[size_t(source)], 0);
    // Both areas send 28, the move up, with a count of 2, because the source passes two headers on
    // screen.
    EXPECT_EQ(stub.Take(), (Messages{{28, intptr_t(tracks[size_t(source)]), 2}}));
    EXPECT_FALSE(area.IsDraggingTracks());
    // The track view keeps a copy of the drag index, which has to be reset together with the
    // window's own.
    EXPECT_EQ(area.GetTrackView().iTrackDragIndex, -1);
  }
}

TEST_F(SequenceWindowTest, ClicksSelectByShiftCtrlAndGroups) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 2);
  uint32_t audio = Tracks(kQMTrackAudio, 1)[0];
  QMTrackClip& top = PlaceVideo(video[1], 1000, 1000);       // the top video track
  QMTrackClip& inside = PlaceVideo(video[0], 1200, 600);     // middle 1500
  QMTrackClip& early = PlaceVideo(video[0], 100, 1200);      // middle 700
  QMTrackClip& first = PlaceSound(audio, 3000, 1000);        // the first audio track
  QMTrackClip& past = PlaceSound(audio, 4200, 400);          // middle 4400
  QMSequenceWindow& area = Area(kQMTrackVideo);
  // Lists the selected clips in this fixed order, not in the order they were clicked.
  auto selected = [&] {
    std::vector<uint32_t> all;
    for (uint32_t h : {top.handle, inside.handle, early.handle, first.handle, past.handle})
      if (sequence.IsClipSelected(h)) all.push_back(h);
    return all;
  };

  FromChild(area, 64, top.handle, 0);
  EXPECT_EQ(stub.Take(), (Messages{{9000, intptr_t(&area), 0}, {20, intptr_t(top.handle), 0}}));
  ui::SetCurrentKeyModifiers(ui::kShiftKey);
  // Shift selects from the main clip to the clicked one, here 1000 to 4000 across the tracks
  // between them. The middle of a clip decides: inside, at 1500, is taken, while early overlaps
  // the span up to 1300 but has its middle at 700 and stays out.
  FromChild(area, 64, first.handle, 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{top.handle, inside.handle, first.handle}));
  EXPECT_EQ(sequence.GetMainSelection(), first.handle);
  EXPECT_EQ(std::get<0>(stub.Take().back()), 20);

  ui::SetCurrentKeyModifiers(ui::kCmdKey);
  // Ctrl toggles: it takes out a selected clip here and adds an unselected one in the next click.
  FromChild(area, 64, inside.handle, 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{top.handle, first.handle}));
  FromChild(area, 64, past.handle, 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{top.handle, first.handle, past.handle}));

  ui::SetCurrentKeyModifiers(0);
  FromChild(area, 64, top.handle, 0);  // selected: stays with the rest, now the main one
  EXPECT_EQ(selected(), (std::vector<uint32_t>{top.handle, first.handle, past.handle}));
  EXPECT_EQ(sequence.GetMainSelection(), top.handle);
  // A plain click on an unselected clip replaces the whole selection.
  FromChild(area, 64, early.handle, 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{early.handle}));
  stub.Take();

  // A right click brings the clip's address, where a left click brings its handle; message 22
  // passes the handle on with the zone. Null means empty space and clears the selection.
  FromChild(area, 70, intptr_t(&inside), 3);
  EXPECT_EQ(stub.Take(), (Messages{{26, 0, 0}, {22, intptr_t(inside.handle), 3}}));
  EXPECT_TRUE(sequence.IsClipSelected(inside.handle));
  FromChild(area, 70, 0, 0);
  EXPECT_EQ(stub.Take(), (Messages{{26, 0, 0}, {22, 0, 0}}));
  EXPECT_EQ(sequence.GetSelectedClipsSize(), 0u);
}

TEST_F(SequenceWindowTest, HeaderMenuShowsTheTracksState) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 2);
  PlaceVideo(video[0], 0, 1000);
  PlaceVideo(video[0], 2000, 1000);
  PlaceVideo(video[1], 0, 3000);
  // The collapsed state is kept per tab, so the flag is set for the tab now showing.
  Track(video[0]).collapsed[Track(video[0]).GetCurrentTab()] = true;
  TestSequenceWindow& area = Area(kQMTrackVideo);
  stub.answers = {{43, true}, {44, false}};  // 45 unanswered: the byte keeps 44's answer
  // 1500 lies in the gap between 1000 and 2000 on this track, so closing it there is offered. The
  // other track has a clip from 0 to 3000 across it, so the gap can't be closed in the whole
  // sequence.
  FromChild(area, 2006, video[0], 1500);
  EXPECT_EQ(area.lines, (std::vector<std::string>{
                            "3004 Close Gap in Track", "3005 Close Gap in Sequence (disabled)", "-",
                            "3007 Show Track on Output", "3008 Lock Track", "3009 Collapse Track", "-",
                            "3000 Rename Track", "3001 Move Track Up", "3002 Move Track Down (disabled)",
                            "3003 Delete Track", "-", "3012 Paste (Insert)", "3013 Paste (Overwrite) (disabled)",
                            "3014 Paste (Overlay) (disabled)"}));
  EXPECT_EQ(area.marks, (std::vector<int>{3007, 3009}));
  // 49 comes before the menu and 50 after it, with the three paste queries in between.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{49, 43, 44, 45, 50}));

  Track(video[1]).locked = true;
  Track(video[1]).output = false;
  // 43 has no entry now and nothing was answered before it, so Paste (Insert) is disabled.
  stub.answers = {{44, true}};
  FromChild(area, 2006, video[1], -1);
  EXPECT_EQ(area.lines[0], "3004 Close Gap in Track (disabled)");
  EXPECT_EQ(area.lines[7], "3000 Rename Track (disabled)");
  EXPECT_EQ(area.lines[10], "3003 Delete Track (disabled)");
  EXPECT_EQ(area.lines[12], "3012 Paste (Insert) (disabled)");
  EXPECT_EQ(area.lines[13], "3013 Paste (Overwrite)");
  EXPECT_EQ(area.lines[14], "3014 Paste (Overlay)");  // unanswered: 44's answer stays
  EXPECT_EQ(area.marks, (std::vector<int>{3008}));

  uint32_t audio = Tracks(kQMTrackAudio, 1)[0];
  Track(audio).solo = true;
  TestSequenceWindow& sound = Area(kQMTrackAudio);
  FromChild(sound, 2006, audio, -1);
  // An audio header's menu has mute and solo where a video header's has output and lock.
  EXPECT_EQ(sound.lines[3], "3010 Mute Track");
  EXPECT_EQ(sound.lines[4], "3011 Solo Track");
  EXPECT_EQ(sound.marks, (std::vector<int>{3011}));
}

TEST_F(SequenceWindowTest, RulerMenuOffersBookmarksAndEmptyTracks) {
  Tracks(kQMTrackVideo, 1);
  Tracks(kQMTrackAudio, 0);
  TestSequenceWindow& area = Area(kQMTrackVideo);
  area.EvTrackControlPanelRightClick(0, 400);
  EXPECT_EQ(area.lines, (std::vector<std::string>{"60 Set Bookmark at Cursor...", "-",
                                                  "3006 Delete Empty Tracks (disabled)", "-",
                                                  "3014 Paste (Overlay) (disabled)"}));
  // The click position also reaches the ruler, where a bookmark would be set.
  EXPECT_EQ(ruler.GetNewBookmarkPosition(), 400);
  // This menu has one paste entry, so 45 is the one query sent, and no 49 comes before it.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{45, 50}));
  Tracks(kQMTrackAudio, 1);
  area.EvTrackControlPanelRightClick(0, 400);
  EXPECT_EQ(area.lines[2], "3006 Delete Empty Tracks");
}

TEST_F(SequenceWindowTest, TrackCommandsNeedTheActiveTrack) {
  uint32_t track = Tracks(kQMTrackVideo, 1)[0];
  TestSequenceWindow& area = Area(kQMTrackVideo);
  struct Case {
    int command;
    Messages expected;
  };
  const Case cases[] = {{3001, {{28, track, 1}}}, {3002, {{29, track, 1}}}, {3003, {{30, track, 0}}},
                        {3007, {{7, track, 0}}},  {3008, {{8, track, 0}}},  {3009, {{9, track, 0}}},
                        {3010, {{37, track, 0}}}, {3011, {{42, track, 0}}}, {3006, {{30, -1, 0}}},
                        {3012, {{46, 0, 0}}},     {3013, {{47, 0, 0}}},     {3014, {{48, 0, 0}}}};
  for (bool active : {false, true}) {
    // A current track of 0 means there is none; the commands that need one must then send nothing.
    sequence.currentTrack = active ? track : 0;
    for (const Case& c : cases) {
      area.Command(c.command, 0);
      // The paste commands from 3012 up and 3006 work without a track; 3006 sends 30 with -1 in
      // the place of a track.
      bool needsTrack = c.command < 3012 && c.command != 3006;
      EXPECT_EQ(stub.Take(), active || !needsTrack ? c.expected : Messages{}) << c.command << " " << active;
    }
  }
  // The gap commands take the position of the last right click.
  area.EvTrackControlPanelRightClick(int(track), 700);
  stub.Take();
  area.Command(3004, 0);
  area.Command(3005, 0);
  EXPECT_EQ(stub.Take(), (Messages{{31, track, 700}, {40, 700, 0}}));
}

TEST_F(SequenceWindowTest, RenameReopensUntilANameAndCancelChangesNothing) {
  uint32_t track = Tracks(kQMTrackVideo, 1)[0];
  TestSequenceWindow& area = Area(kQMTrackVideo);
  std::string before = Track(track).GetName();
  sequence.currentTrack = track;
  area.names = {"   ", "x"};
  // What remains is a name of blanks: it is refused, the entry opens again, and the empty queue
  // then cancels. No message goes out, so 90 is sent only once a name has been accepted.
  area.names.pop_back();  // cancelled after the empty name
  area.Command(3000, 0);
  EXPECT_EQ(area.asked, 2);
  EXPECT_EQ(Track(track).GetName(), before);
  EXPECT_TRUE(stub.Take().empty());

  area.asked = 0;
  area.names = {"", "  Titles  "};
  area.Command(3000, 0);
  EXPECT_EQ(area.asked, 2);
  // Blanks around an accepted name are cut off before it is stored.
  EXPECT_STREQ(Track(track).GetName(), "Titles");
  EXPECT_EQ(stub.renameCaption, "Rename Track");
  EXPECT_EQ(stub.Ids(), (std::vector<int>{90, 32}));
}

TEST_F(SequenceWindowTest, OneEmptyTrackFillsTheAreaAndTakesEveryDrop) {
  Tracks(kQMTrackVideo, 1);
  TestSequenceWindow& area = Area(kQMTrackVideo, 300);
  int visible = area.GetClientAreaHeight();
  int w = 0, h = 0;
  area.GetTrackAtIndex(0)->GetWindowSize(w, h);
  // A single empty track gets the whole visible height instead of the usual 49 pixels.
  EXPECT_EQ(h, visible);
  for (int y : {2, visible / 2, visible - 2}) {
    area.OnDrop(250, y);
    EXPECT_EQ(stub.Ids(), (std::vector<int>{9000, 15}));
    EXPECT_EQ(stub.drop.type, 1);
    EXPECT_EQ(stub.drop.row, 0) << y;
    // 250 less the 208 of the header column is 42 pixels into the view, and one pixel is one unit
    // of time here.
    EXPECT_EQ(stub.drop.position, 42);
  }
  area.OnDragOver(100, 5);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{38, 17}));
  // 100 lies over the headers, left of the view, and counts as 0.
  EXPECT_EQ(stub.dragX, 0);
  // Dragging over the same point again sends nothing. A new point sends 17 alone, with 300 - 208 =
  // 92, since 38 belongs to the start of the drag.
  area.OnDragOver(100, 5);
  EXPECT_TRUE(stub.Take().empty());
  area.OnDragOver(300, 5);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{17}));
  EXPECT_EQ(stub.dragX, 92);
  area.OnLeave();
  EXPECT_EQ(stub.Take(), (Messages{{2008, 0, 0}}));
}

TEST_F(SequenceWindowTest, DropOnALockedTrackIsIgnored) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 2);
  Track(tracks[0]).locked = true;
  TestSequenceWindow& area = Area(kQMTrackAudio, 300);
  // Row 0 covers y 0 to 48 and is locked, so not even the focus message 9000 is sent; y 60 below
  // falls on row 1.
  area.OnDrop(300, 10);
  EXPECT_TRUE(stub.Take().empty());
  area.OnDrop(300, 60);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{9000, 15}));
  EXPECT_EQ(stub.drop.row, 1);
  EXPECT_EQ(stub.drop.type, 2);
}

TEST_F(SequenceWindowTest, RowsAndBoundsOfSeveralTracks) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 3);
  Track(tracks[1]).collapsed[Track(tracks[1]).GetCurrentTab()] = true;
  TestSequenceWindow& area = Area(kQMTrackAudio, 300);
  area.UiUpdateSequence();  // the content follows the headers shown before
  int cw = 0, ch = 0;
  area.GetContentSize(cw, ch);
  // Two open rows of 49 and a collapsed one of 22, plus a strip of 22 after the last row.
  EXPECT_EQ(ch, 49 + 22 + 49 + 22);
  struct Case {
    int index;
    LRectangle bounds;
  };
  int width = area.GetTrackView().surfaceWidth;
  int viewHeight = area.GetTrackView().surfaceHeight;
  // Right and bottom belong to the row: 49 pixels from 0 end at 48, 22 from 49 end at 70, 49 from
  // 71 end at 119. The strip after them starts at 120.
  const Case cases[] = {{0, {0, 0, width, 48}},
                        {1, {0, 49, width, 70}},
                        {2, {0, 71, width, 119}},
                        {-1, {0, 120, width, std::min(viewHeight - 1, area.GetClientAreaHeight())}}};
  for (const Case& c : cases) {
    LRectangle r = area.ComputeTrackBounds(c.index);
    EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom),
              std::tie(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom))
        << c.index;
  }
  int x = 0, y = 0, w = 0, h = 0;
  area.GetTrackAtIndex(1)->GetPositionPixels(x, y);
  area.GetTrackAtIndex(1)->GetWindowSize(w, h);
  // The header must line up with its row in the track view: the same top, 49, and the same height.
  EXPECT_EQ(std::tie(y, h), std::make_tuple(49, 22));
  area.OnDrop(300, 130);  // the strip after the last row
  EXPECT_EQ(stub.drop.row, -1);
}

TEST_F(SequenceWindowTest, ScrollsToShowATrack) {
  std::vector<uint32_t> tracks = Tracks(kQMTrackAudio, 8);
  TestSequenceWindow& area = Area(kQMTrackAudio, 120);
  area.UiUpdateSequence();
  int visible = area.GetClientAreaHeight();
  struct Case {
    int header;
    int scroll;
  };
  // Rows are 49 high: a lower row scrolls it to the bottom, an upper one to the top, a
  // shown one leaves the scroll alone.
  const Case cases[] = {{5, 6 * 49 - visible}, {5, 6 * 49 - visible}, {1, 49}, {0, 0}};
  // Each case starts from the scroll position the one before left, so their order matters. Row 5
  // ends at 6 * 49 = 294, which is brought to the bottom edge; asking for it again changes
  // nothing.
  for (const Case& c : cases) {
    area.ScrollToShowTrack(area.GetTrackAtIndex(unsigned(c.header)));
    area.RelayoutWindow();
    int sx = 0, sy = 0;
    area.GetScrollPosition(sx, sy);
    EXPECT_EQ(sy, c.scroll) << c.header;
  }
  // No header to show is allowed and must simply do nothing.
  area.ScrollToShowTrack(nullptr);
}

TEST_F(SequenceWindowTest, ScreenshotOfBothAreasAndThePanel) {
  std::vector<uint32_t> video = Tracks(kQMTrackVideo, 2);
  uint32_t audio = Tracks(kQMTrackAudio, 1)[0];
  PlaceVideo(video[0], 20, 200);
  PlaceVideo(video[0], 260, 180);
  PlaceVideo(video[1], 120, 240);
  // The clip matters: a single empty track would stretch its header over the area and cover the
  // background checked at the end.
  PlaceSound(audio, 20, 420);
  TestSequenceWindow& top = Area(kQMTrackVideo, 160);
  top.MovePixels(0, 0, 800, 160);
  TestSequenceWindow& bottom = Area(kQMTrackAudio, 120);
  bottom.MovePixels(0, 164, 800, 120);
  bottom.UiUpdateSequence();
  qmtest::RulerReports reports;
  QMTimelinePanel panel(ruler, reports, project);
  ASSERT_TRUE(panel.Init(stub));
  panel.MovePixels(0, 290, 800, 22);
  panel.UpdateControls();
  // Layout and painting still queued have to run before the picture is taken.
  ui::test::RunPendingEvents();
  QImage shot = ui::NativeWidget(stub.GetWindowRef())->grab().toImage();
  std::string artifact = qmtest::ArtifactsFolder() + "/sequence_window.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(artifact)));
  // The audio column's background shows below its only header.
  EXPECT_EQ(shot.pixelColor(100, 164 + 112).rgb() & 0xFFFFFF, QColor(204, 199, 219).rgb() & 0xFFFFFF);
  // The panel is local and not among the fixture's windows, so it is closed here, before the stub
  // that is its parent.
  panel.Destroy();
}

}  // namespace
