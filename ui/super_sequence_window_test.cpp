/*
 * Exercises the sequence host window inside a stub main window, over the sequence and project of
 * the track-view fixture. A test usually lays out tracks and clips, builds the host, then calls it
 * directly or sends a message as one of its areas would, and checks what reached the stub, the two
 * rulers or the sequence. The message record is shared by the steps of a test, so it is emptied
 * when the host is built and again by each read. Two subclasses make inner calls visible: a
 * storyboard that logs, and a host whose seams record menus, refreshes and clip repaints.
 */
#include "ui/super_sequence_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storyboard_thumb_frames_queue.h"
#include "engine/engine.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/native_widgets.h"
#include "ui/test_dialog_support.h"
#include "ui/track_view_test_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QEvent>
#include <QWidget>

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;
using Messages = std::vector<Message>;

// The main window as the host sees it: every message written down; the undo caption read
// while its text is alive.
class MainStub : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open(int width, int height) {
    if (!qmtest::RecordingWindow::Open(width, height)) return false;
    // Registers the stub under a wide span of ids rather than only the expected ones, so a message
    // relayed under a wrong number in that span is recorded and fails the comparison. 9000 lies
    // outside the span and is added on its own.
    for (int id = 1; id <= 4100; ++id) HandleInterWinMessage(*this, id);
    HandleInterWinMessage(*this, 9000);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    // The argument is an address that is good only during the send, so the text is copied here. A
    // null argument gives an empty caption instead of reading through it.
    if (id == 90) caption = a ? reinterpret_cast<const char*>(a) : "";
    if (id == 78 && a != 0) draggedName = reinterpret_cast<const LTimeLineBookmark*>(a)->GetName();
    got.emplace_back(id, a, b);
  }
  // Hands over the record and leaves it empty, so each check sees only what was sent since the
  // previous one.
  Messages Take() { return std::exchange(got, {}); }
  // Also empties the record: the arguments are lost after this call, so use Take() where they
  // matter.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (auto& m : Take()) ids.push_back(std::get<0>(m));
    return ids;
  }
  Messages got;
  std::string caption, draggedName;
};

// The storyboard, written down.
class FakeStoryboard : public QMStoryboardView {
public:
  void UiUpdateStoryboard() override { log.push_back("update"); }
  void MoveSelection(int dx) override { log.push_back("move " + std::to_string(dx)); }
  void ScrollToShowClip(unsigned) override { log.push_back("show"); }
  // Fixed numbers, so that the host's layout and hint code gets a usable geometry without a real
  // board of clips.
  int GetTrackHeight() const override { return 80; }
  int GetTrackTop() const override { return 10; }
  // Logs and then passes the record on, because the base class is what frees the item inside it.
  void EvQueuedNotifyData(unsigned type, const void* data, unsigned long length) override {
    log.push_back("still " + std::to_string(type));
    QMStoryboardView::EvQueuedNotifyData(type, data, length);
  }
  std::vector<std::string> log;
};

class TestHost : public QMSuperSequenceWindow {
public:
  using QMSuperSequenceWindow::QMSuperSequenceWindow;
  // Replaces the real menu and does not forward, so nothing opens during a test; only the asked
  // position is kept.
  void OpenGeneralMenu(int position) override { menus.push_back(position); }
  // Counts and still runs the real refresh, so later steps start from areas that are up to date.
  void RefreshTrackAreas() override {
    ++refreshes;
    QMSuperSequenceWindow::RefreshTrackAreas();
  }
  // Records instead of painting. The area is told apart by address: 1 for the video tracks, 2 for
  // the sound tracks, the same numbering as Drag() below.
  void RedrawClipRect(QMSequenceWindow& area, const LRectangle& r) override {
    redrawn.push_back({&area == &GetVideoSequenceWindow() ? 1 : 2, r.left, r.right});
  }
  std::vector<int> menus;
  int refreshes = 0;
  std::vector<std::vector<int>> redrawn;  // area kind, left, right
};

class NoReceiver : public LQueuedNotifyDataHandler {
  // The engine has to be given a handler; these tests hand their notifications to the host
  // directly, so whatever arrives here is dropped.
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class SuperSequenceWindowTest : public trackviewtest::TrackViewTest {
protected:
  SuperSequenceWindowTest() {
    // Written before a host exists, since the tests count on one that opens in the timeline mode
    // whatever an earlier run left in the settings.
    LUserSettingSet<bool>("MainWindow_Tabs", "StoryboardMode", false);
    EXPECT_TRUE(stub.Open(1000, 520));
  }
  ~SuperSequenceWindowTest() override {
    // The host is a child of the stub's window, so it is destroyed and freed first. The events
    // still queued are run last, so they do not spill into the next test.
    if (host) host->Destroy();
    host.reset();
    stub.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Tests that need content at opening create their tracks and clips before this call; the others
  // refresh the host afterwards.
  TestHost& Host(int width = 1000, int height = 500) {
    auto board = std::make_unique<FakeStoryboard>();
    // The raw pointer is taken before the move. The host owns the board, so the pointer is good
    // only as long as that host lives.
    storyboard = board.get();
    host = std::make_unique<TestHost>(project, engine, gui, std::move(board));
    EXPECT_TRUE(host->Init(stub));
    host->MovePixels(0, 0, width, height);
    ui::test::RunPendingEvents();
    // Opening and sizing may send messages of their own; they are dropped so that a test starts
    // with an empty record.
    stub.Take();
    return *host;
  }
  // A message from a child of the host, as the areas send them.
  void FromArea(int id, intptr_t a, intptr_t b) { host->GetVideoSequenceWindow().SendParentInterWinMessage(id, a, b); }
  int Drag(int which) {
    return (which == 1 ? host->GetVideoSequenceWindow() : host->GetSoundSequenceWindow()).GetDragInProgress();
  }

  NoReceiver handler;
  // Takes the handler declared just above, which therefore has to stay ahead of it: members are
  // built in order of declaration and destroyed in reverse.
  QMEngine engine{handler, {}, dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  MainStub stub;
  std::unique_ptr<TestHost> host;
  FakeStoryboard* storyboard = nullptr;
};

TEST_F(SuperSequenceWindowTest, TheStoryboardsStillsGoToTheStoryboardWhichFreesThem) {
  TestHost& h = Host();
  // Drops what opening the host logged, so the comparison below can be exact.
  storyboard->log.clear();
  QMProcessQueueNotificationData record;
  record.kind = QMProcessQueueNotificationData::kFinished;
  // Ownership goes with the notification: the test must not delete the item, and the record itself
  // can stay on the stack because the call is synchronous.
  record.item = new QMQueueItemStoryboardThumbFrames(&engine, 5);
  h.EvQueuedNotifyData(6, &record, sizeof record);  // the leak check sees it freed once
  EXPECT_EQ(storyboard->log, (std::vector<std::string>{"still 6"}));
}

TEST_F(SuperSequenceWindowTest, TheMainWindowsChoiceOfViewSwitchesTheMode) {
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  // This goes through the public switch, which must change both the mode and which views are
  // shown; the next test sets the mode field alone.
  h.SetSequenceWindowMode(3);
  EXPECT_TRUE(h.IsStoryboard());
  EXPECT_TRUE(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetStoryboard()));
  h.SetSequenceWindowMode(0);
  EXPECT_FALSE(h.IsStoryboard());
  EXPECT_FALSE(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetStoryboard()));
}

TEST_F(SuperSequenceWindowTest, TheTabsSwitchTheModeAndEnableControlsShowsItsChildren) {
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  EXPECT_EQ(h.eSequenceWindowMode, 0);
  h.GetTabBar().SelectTabAtIndex(1);
  // Selecting a tab from code is followed by the command that a click would bring. The expected
  // ids are 35 for the second tab and 34 for the first, with nothing extra from the selection
  // itself.
  h.Command(QMSuperSequenceWindow::kTabBarId, 0);
  h.GetTabBar().SelectTabAtIndex(0);
  h.Command(QMSuperSequenceWindow::kTabBarId, 0);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{35, 34}));

  for (int mode : {3, 0}) {
    SCOPED_TRACE(mode);
    const bool board = mode == 3;
    // Set straight into the field, so that whatever is shown or hidden afterwards is the work of
    // EnableControls.
    h.eSequenceWindowMode = mode;
    h.EnableControls();
    EXPECT_EQ(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetVideoSequenceWindow()), !board);
    EXPECT_EQ(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetSoundSequenceWindow()), !board);
    EXPECT_EQ(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetStoryboard()), board);
    EXPECT_EQ(QMSuperSequenceWindow::IsEmbeddedWindowShown(h.GetTimelinePanel()), !board);
    EXPECT_EQ(h.IsControlVisible(QMSuperSequenceWindow::kMoveBarId), !board);
    EXPECT_EQ(h.IsControlVisible(QMSuperSequenceWindow::kTimelineId), !board);
    EXPECT_EQ(h.IsControlVisible(QMSuperSequenceWindow::kStoryboardTimelineId), board);
    EXPECT_EQ(h.GetTabBar().GetSelectedTabIndex(), board ? 1 : 0);
    EXPECT_EQ(h.IsStoryboard(), board);
  }
}

TEST_F(SuperSequenceWindowTest, TheFullRefreshSizesBothRulersAndKeepsTheRegionInside) {
  struct Case {
    const char* name;
    int clip;  // ms, 0 for none
    int storedStart, storedEnd;
    int timelineEnd, storyboardEnd;
    int start, end;  // the time ruler's region after
    int keptStart, keptEnd;  // the sequence's timeline region after
  };
  // The time ruler ends 300000 ms past the sequence's last millisecond: a 10000 ms clip gives 9999
  // + 300000 = 309999, while the storyboard ruler stops at 9999 but never below 1. A region
  // reaching 400000 is cut to 309999 and keeps its start of 5000; with no clip the stored 100 to
  // 2000 gives way to the whole ruler.
  const Case cases[] = {
      {"empty", 0, 100, 2000, 300000, 1, 0, 300000, 0, 300000},
      {"one millisecond", 1, 0, 1, 300000, 1, 0, 1, 0, 1},
      {"past the end", 10000, 5000, 400000, 309999, 9999, 5000, 309999, 5000, 309999},
      {"inside", 10000, 2000, 8000, 309999, 9999, 2000, 8000, 2000, 8000},
  };
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 1);
    if (c.clip > 0) PlaceVideo(tracks[0], 0, c.clip);
    sequence.UpdateDuration(false);
    sequence.SetViewRegion(c.storedStart, c.storedEnd, false);
    // A region that no case expects, so that the return to (0, 1) for short sequences shows up as
    // a real change.
    h.GetStoryboardTimeline().SetViewRegion(100, 200);
    h.UiUpdateSequence();
    int s = 0, e = 0;
    EXPECT_EQ(h.GetTimeline().GetEnd(), c.timelineEnd);
    EXPECT_EQ(h.GetStoryboardTimeline().GetEnd(), c.storyboardEnd);
    h.GetTimeline().GetViewRegion(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(c.start, c.end));
    // The corrected region must also be written back to the sequence, or the next refresh would
    // start from the stale one.
    sequence.GetViewRegion(s, e, false);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(c.keptStart, c.keptEnd));
    if (c.clip <= 1) {
      // Short sequences start both rulers at (0, 1); the storyboard ruler keeps it here.
      h.GetStoryboardTimeline().GetViewRegion(s, e);
      EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 1));
    }
  }
}

TEST_F(SuperSequenceWindowTest, TheCheapRefreshRedrawsTheAreasOnlyWhenARegionEdgeMovesAPixel) {
  const std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 2);
  PlaceVideo(tracks[0], 0, 200000);
  sequence.UpdateDuration(false);
  sequence.SetViewRegion(0, 100000, false);
  TestHost& h = Host();
  // Brings the ruler in line with the sequence's region first; the first step can then expect that
  // nothing moved.
  h.UiSimpleRedraw(false);
  const int msPerPixel = 100000 / h.GetTimeline().surfaceWidth;
  // Keeps the steps meaningful: from 5 ms per pixel on, a third of a pixel is still at least 1 ms,
  // so the second step does change the region. With a surface 1000 pixels wide a pixel is 100 ms,
  // and the steps move an edge by 33, 400 and 800 ms.
  ASSERT_GT(msPerPixel, 4);
  struct Step {
    const char* name;
    int start, end;
    bool force, loading;
    int refreshes;
  };
  // The steps build on each other, each compared with the region the ruler has from the one
  // before. The forced step repeats its predecessor's region, so only the flag can cause its
  // refresh; the last one shows that loading outranks the flag.
  const Step steps[] = {
      {"nothing moved", 0, 100000, false, false, 0},
      {"under a pixel", 0, 100000 + msPerPixel / 3, false, false, 0},
      {"the end by pixels", 0, 100000 + 4 * msPerPixel, false, false, 1},
      {"the start by pixels", 8 * msPerPixel, 100000 + 4 * msPerPixel, false, false, 1},
      {"forced", 8 * msPerPixel, 100000 + 4 * msPerPixel, true, false, 1},
      {"while loading", 50000, 150000, true, true, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    h.refreshes = 0;
    sequence.SetViewRegion(s.start, s.end, false);
    project.SetLoading(s.loading);
    h.UiSimpleRedraw(s.force);
    project.SetLoading(false);
    EXPECT_EQ(h.refreshes, s.refreshes);
  }
  // The ruler was not touched while the project loaded.
  int start = 0, end = 0;
  // Still the start of the forced step, not the 50000 that was stored while loading.
  h.GetTimeline().GetViewRegion(start, end);
  EXPECT_EQ(start, 8 * msPerPixel);
}

TEST_F(SuperSequenceWindowTest, RelaysTheAreasMessagesAndKeepsBothAreasInOneDragState) {
  Tracks(kQMTrackVideo, 1);
  Tracks(kQMTrackAudio, 1);
  TestHost& h = Host();
  // The cast to the base comes first because, with several base classes, a base part can have
  // another address than the object. The host sends the address of that part, so the bare address
  // of the host could fail to match.
  const intptr_t focus = reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(&h));
  const intptr_t area = reinterpret_cast<intptr_t>(&h.GetVideoSequenceWindow());
  struct Case {
    int id;
    intptr_t a, b;
    Messages expected;
    int drag;  // both areas' drag state after
  };
  // Order matters, since the drag state carries over from case to case. 23 puts both areas in
  // state 1, 24 and 12 in state 2, 25 and 13 in state 3; 1, 5, 6, 51 and 2008 bring them back to
  // 0, while 14 leaves the state alone. Some messages lose their last argument on the way, 2008
  // goes up as 58 and 1100 as 3001, and 9000 names the host's own focus window instead of the
  // area.
  const Case cases[] = {
      {23, 40, 2, {{23, 40, 2}}, 1},
      {14, 1, 90, {{14, 1, 90}}, 1},
      {1, 95, 1, {{1, 95, 1}}, 0},
      {24, 40, 3, {{24, 40, 0}}, 2},
      {12, 44, 3, {{12, 44, 0}}, 2},
      {5, 50, 3, {{5, 50, 0}}, 0},
      {25, 40, 3, {{25, 40, 0}}, 3},
      {13, 41, 3, {{13, 41, 0}}, 3},
      {6, 60, 3, {{6, 60, 0}}, 0},
      {23, 10, 0, {{23, 10, 0}}, 1},
      {51, 7, 7, {{51, 0, 0}}, 0},
      {23, 10, 0, {{23, 10, 0}}, 1},
      {2008, 3, 4, {{58, 0, 0}}, 0},
      {1100, 5, 6, {{3001, 0, 0}}, 0},
      {9000, area, 0, {{9000, focus, 0}}, 0},
      {54, 7, 8, {{54, 7, 8}}, 0},
      {2018, 0, 0, {{2018, 0, 0}}, 0},
      {90, 0, 0, {{90, 0, 0}}, 0},
      {39, 1500, 9000, {{39, 1500, 9000}}, 0},  // a pan's view region
      {36, 1, 1, {}, 0},  // no child sends it: not taken
      {79, 1, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    FromArea(c.id, c.a, c.b);
    EXPECT_EQ(stub.Take(), c.expected);
    EXPECT_EQ(Drag(1), c.drag);
    // The message came from the video area, so this shows that the host passes the state on to the
    // other area as well.
    EXPECT_EQ(Drag(2), c.drag);
  }
  // Leaving clears both areas' lines.
  h.SetSnapLine(500);
  h.ShowRippleInsertLine(700);
  EXPECT_TRUE(h.IsSnapping());
  FromArea(2008, 0, 0);
  EXPECT_FALSE(h.IsSnapping());
  // -1 means that no insertion line is shown.
  EXPECT_EQ(h.GetSoundSequenceWindow().GetTrackView().qmInsertionLine, -1);
}

TEST_F(SuperSequenceWindowTest, ThePalettesButtonsAndWhatTheirClicksSend) {
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  h.ShowCursorTool(true);
  ASSERT_NE(h.GetToolWindow(), nullptr);
  // Without a marked region the palette offers splitting only; the delete button is added once the
  // two mark ends differ.
  ASSERT_EQ(h.GetToolWindow()->GetButtonCount(), 1);
  EXPECT_STREQ(h.GetToolWindow()->GetButton(0)->GetTip(), "Split All Tracks (L)");
  // Split without a marked selection closes the palette.
  h.EvInterWinMessage(200, 0, 0);
  EXPECT_EQ(stub.Take(), (Messages{{4021, 0, 0}}));
  EXPECT_EQ(h.GetToolWindow(), nullptr);

  h.GetTimeline().tpMarkStart = 1000;
  h.GetTimeline().tpMarkEnd = 3000;
  h.ShowCursorTool(true);
  ASSERT_NE(h.GetToolWindow(), nullptr);
  ASSERT_EQ(h.GetToolWindow()->GetButtonCount(), 2);
  EXPECT_STREQ(h.GetToolWindow()->GetButton(1)->GetTip(), "Delete Selected Region (Ctrl+Backspace)");
  h.EvInterWinMessage(200, 0, 0);
  EXPECT_NE(h.GetToolWindow(), nullptr);  // split again, over the selection
  // The arguments are there to be dropped: the request goes up as 201 with zeros. Deleting uses up
  // the region, so this time the palette closes, where splitting left it open.
  h.EvInterWinMessage(201, 9, 9);
  EXPECT_EQ(stub.Take(), (Messages{{4021, 0, 0}, {201, 0, 0}}));
  EXPECT_EQ(h.GetToolWindow(), nullptr);

  // A click on the host's own background closes it too.
  h.ShowCursorTool(true);
  h.EvLButtonDown(5, 5);
  EXPECT_EQ(h.GetToolWindow(), nullptr);
  h.ClearMarkRegion();
  EXPECT_FALSE(h.IsMarkRegion());
}

TEST_F(SuperSequenceWindowTest, MoveSelectionFindsTheClipAcrossAndAlong) {
  // Tracks: video 0 (lowest, shown last), 1, 2; audio 0, 1, 2. A clip: (kind, track, start, length).
  struct Clip {
    int kind, track, start, length;
  };
  struct Case {
    const char* name;
    std::vector<Clip> clips;
    int selected;  // index into clips
    int dx, dy;
    int expected;  // index into clips
  };
  const int V = kQMTrackVideo, A = kQMTrackAudio;
  // Overlap is measured in time. A selection from 1000 to 2000 shares 200 ms with a clip at 500 to
  // 1200 and 700 ms with one at 1300 to 2500, so the second is taken. Empty tracks are passed over
  // inside an area, but an empty first audio track stops the step down from the video tracks.
  // Where there is no target, the expected index is the selected clip itself.
  const Case cases[] = {
      {"down from the lowest video track", {{V, 0, 1000, 1000}, {A, 0, 1200, 500}}, 0, 0, 1, 1},
      {"up from the first audio track", {{V, 0, 1000, 1000}, {A, 0, 1200, 500}}, 1, 0, -1, 0},
      {"up past an empty video track", {{V, 0, 1000, 1000}, {V, 2, 1500, 100}}, 0, 0, -1, 1},
      {"down past an empty audio track", {{A, 0, 1000, 1000}, {A, 2, 900, 200}, {V, 0, 0, 50}}, 0, 0, 1, 1},
      {"an empty first audio track ends it", {{V, 0, 1000, 1000}, {A, 1, 1000, 1000}}, 0, 0, 1, 0},
      {"the greater overlap wins",
       {{V, 0, 1000, 1000}, {A, 0, 500, 700}, {A, 0, 1300, 1200}}, 0, 0, 1, 2},
      {"a clip inside weighs its length",
       {{V, 0, 1000, 1000}, {A, 0, 800, 300}, {A, 0, 1200, 400}}, 0, 0, 1, 2},
      {"no overlap: the clip before", {{V, 0, 1000, 1000}, {A, 0, 0, 500}, {A, 0, 3000, 1000}}, 0, 0, 1, 1},
      {"no overlap and nothing before: the clip after", {{V, 0, 1000, 1000}, {A, 0, 3000, 1000}}, 0, 0, 1, 1},
      {"no track further", {{V, 2, 1000, 1000}, {A, 0, 3000, 1000}}, 0, 0, -1, 0},
      {"along to the next clip", {{V, 0, 0, 500}, {V, 0, 1000, 500}}, 0, 1, 0, 1},
      {"along before the first stays", {{V, 0, 0, 500}, {V, 0, 1000, 500}}, 0, -5, 0, 0},
      {"across wins over along", {{V, 0, 1000, 1000}, {V, 0, 3000, 10}, {A, 0, 1200, 500}}, 0, 1, 1, 2},
  };
  TestHost& h = Host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> video = Tracks(V, 3), audio = Tracks(A, 3);
    // The step across goes by the tracks the areas show, so they are rebuilt after the tracks
    // change and before the selection moves.
    h.UiUpdateSequence();
    std::vector<uint32_t> handles;
    for (const Clip& clip : c.clips) {
      const uint32_t track = (clip.kind == V ? video : audio)[size_t(clip.track)];
      handles.push_back(clip.kind == V ? PlaceVideo(track, clip.start, clip.length).handle
                                       : PlaceSound(track, clip.start, clip.length).handle);
    }
    // Clears the previous case's selection, so that the clip chosen next is the main one.
    sequence.selection.Clear();
    sequence.SelectClip(handles[size_t(c.selected)]);
    h.MoveSelection(c.dx, c.dy);
    EXPECT_EQ(sequence.GetMainSelection(), handles[size_t(c.expected)]);
  }

  // A selection the sequence no longer holds moves nowhere; the storyboard takes dx only.
  const std::vector<uint32_t> video = Tracks(V, 1);
  h.UiUpdateSequence();
  const uint32_t gone = PlaceVideo(video[0], 0, 100).handle;
  sequence.selection.Clear();
  sequence.SelectClip(gone);
  sequence.RemoveTrackClip(gone);
  h.MoveSelection(1, 0);
  // The selection keeps the handle of the removed clip; the move must find no such clip and leave
  // it as it is.
  EXPECT_EQ(sequence.GetMainSelection(), gone);
  h.eSequenceWindowMode = 3;
  // The step of -4 is clamped to -1 before the storyboard gets it, and the step across is ignored
  // there.
  h.MoveSelection(-4, 1);
  EXPECT_EQ(storyboard->log.back(), "move -1");
}

TEST_F(SuperSequenceWindowTest, ARightClickOnTheRulerAsksByWhereItFalls) {
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  LVideoTimeLineControl& ruler = h.GetTimeline();
  ruler.SetViewRegion(0, 100000);
  ruler.SetPosition(50000, false);
  // Pixels are asked of the ruler rather than written down, because they depend on its width. The
  // region set above puts the cursor and the mark ends far apart, so the zones around them do not
  // meet.
  const int cursor = ruler.GetPixelFromPosition(50000);
  const int markStart = ruler.GetPixelFromPosition(70000), markEnd = ruler.GetPixelFromPosition(80000);
  struct Case {
    int x;
    bool mark;
    Messages expected;
    bool menu;
  };
  // The cursor is hit up to 7 pixels to either side; the eighth falls through to the general menu.
  // The marked region counts both of its end pixels, and one pixel further gives the menu again.
  // The last case clicks the same place with no region marked.
  const Case cases[] = {
      {cursor, false, {{2018, 0, 0}}, false},     {cursor - 7, true, {{2018, 0, 0}}, false},
      {cursor + 7, false, {{2018, 0, 0}}, false}, {cursor + 8, false, {}, true},
      {markStart, true, {{82, 0, 0}}, false},     {markEnd, true, {{82, 0, 0}}, false},
      {markEnd + 1, true, {}, true},              {markStart, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Equal ends mean that nothing is marked, so 0 and 0 switch the region off.
    ruler.tpMarkStart = c.mark ? 70000 : 0;
    ruler.tpMarkEnd = c.mark ? 80000 : 0;
    h.menus.clear();
    EXPECT_TRUE(h.tlnContextMenu(c.x));
    EXPECT_EQ(stub.Take(), c.expected);
    EXPECT_EQ(h.menus.size(), c.menu ? 1u : 0u);
    // The menu is opened with a time in milliseconds, not with the clicked pixel.
    if (c.menu) EXPECT_EQ(h.menus[0], ruler.GetPositionFromPixel(c.x));
  }
}

TEST_F(SuperSequenceWindowTest, ABookmarkDraggedOnTheRulerMovesTheSequencesBookmark) {
  Tracks(kQMTrackVideo, 1);
  sequence.AddBookmark("Intro", 4000, LGuiColorRef(200, 10, 10));
  sequence.AddBookmark("Intro", 4000, LGuiColorRef(10, 200, 10));  // same place and name, another colour
  TestHost& h = Host();
  // A separate object with equal values, as the rulers hold copies: the sequence's own bookmark
  // has to be found by position, name and colour, not by address.
  LTimeLineBookmark pressed("Intro", 4000, LGuiColorRef(10, 200, 10));
  h.tlnBookmarkLButtonDown(pressed);
  Messages got = stub.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<0>(got[0]), 78);
  // The very address goes up, so the receiver may read it only while the message is being handled.
  EXPECT_EQ(std::get<1>(got[0]), reinterpret_cast<intptr_t>(&pressed));
  EXPECT_EQ(stub.draggedName, "Intro");

  // Carries only the new place, 6500. The old one, 4000, has to be remembered from the press, or
  // the sequence's bookmark could not be found.
  LTimeLineBookmark released("Intro", 6500, LGuiColorRef(10, 200, 10));
  h.tlnBookmarkLButtonUp(released);
  // 80 comes before 90, and 90 brings the undo caption that the stub copied.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{80, 90}));
  EXPECT_EQ(stub.caption, "Move Sequence Bookmark");
  // Only the one of the pressed colour moved.
  std::vector<std::pair<int, int>> positions;
  for (const LTimeLineBookmark& b : sequence.bookmarks) positions.emplace_back(b.colour.red, b.position);
  // Sorting by the red part makes the comparison independent of the order in which the sequence
  // keeps its bookmarks.
  std::sort(positions.begin(), positions.end());
  const int green = LGuiColorRef(10, 200, 10).red, red = LGuiColorRef(200, 10, 10).red;
  EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{green, 6500}, {red, 4000}}));

  // The rulers show copies of the sequence's bookmarks after a full refresh.
  h.UiUpdateSequence();
  EXPECT_EQ(h.GetTimeline().GetBookmarks().GetCount(), 2u);
  EXPECT_EQ(h.GetStoryboardTimeline().GetBookmarks().GetCount(), 2u);
  // The clicked bookmark goes with the copies it was one of.
  h.GetTimeline().SetActiveBookmark(h.GetTimeline().GetBookmarks().GetFirst());
  ASSERT_NE(h.GetTimeline().GetActiveBookmark(), nullptr);
  h.UiUpdateSequence();
  EXPECT_EQ(h.GetTimeline().GetActiveBookmark(), nullptr);
}

TEST_F(SuperSequenceWindowTest, ScrollToShowClipMovesTheRegionOnlyForAClipOutOfView) {
  const std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 1);
  struct Case {
    int start, length;
    int regionStart, regionEnd;  // -1: unchanged and nothing sent
  };
  // The region keeps its width of 10000 ms. A clip at 2000 gives 2000 to 12000, and one ending at
  // 31000 gives 21000 to 31000. The region's edges do not count as visible: a clip ending exactly
  // at 10000 or starting exactly at 20000 is scrolled to, while a single millisecond inside is
  // enough to stay put.
  const Case cases[] = {
      {2000, 1000, 2000, 12000},    // before: its start shown first
      {9000, 1000, 9000, 19000},    // ends where the region starts: not shown
      {9000, 1500, -1, -1},         // ends inside
      {15000, 1000, -1, -1},        // inside
      {19999, 1000, -1, -1},        // starts inside
      {20000, 1000, 11000, 21000},  // after: its end shown last
      {30000, 1000, 21000, 31000},
  };
  std::vector<uint32_t> handles;
  // The clips share one track and some overlap, which does no harm here: each case looks up its
  // own clip by handle.
  for (const Case& c : cases) handles.push_back(PlaceVideo(tracks[0], c.start, c.length).handle);
  sequence.UpdateDuration(false);
  TestHost& h = Host();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Set in both places for each case, since the previous one may have scrolled and the sequence
    // and the ruler must agree at the start.
    sequence.SetViewRegion(10000, 20000, false);
    h.GetTimeline().SetViewRegion(10000, 20000);
    h.ScrollToShowClip(handles[i]);
    int s = 0, e = 0;
    h.GetTimeline().GetViewRegion(s, e);
    if (cases[i].regionStart < 0) {
      EXPECT_EQ(std::make_pair(s, e), std::make_pair(10000, 20000));
      EXPECT_EQ(stub.Take(), Messages{});
    } else {
      EXPECT_EQ(std::make_pair(s, e), std::make_pair(cases[i].regionStart, cases[i].regionEnd));
      EXPECT_EQ(stub.Take(), (Messages{{3001, 0, 0}}));
    }
  }
  // A handle the sequence does not hold, in either mode.
  h.ScrollToShowClip(0xFFFFFF);
  h.eSequenceWindowMode = 3;
  h.ScrollToShowClip(0xFFFFFF);
  h.ScrollToShowClip(handles[0]);
  // Only the clip the sequence holds reaches the storyboard; the unknown handle is stopped before
  // it, so the count is one for two calls.
  EXPECT_EQ(std::count(storyboard->log.begin(), storyboard->log.end(), "show"), 1);
  EXPECT_EQ(storyboard->log.back(), "show");
  EXPECT_EQ(stub.Take(), Messages{});
  LRectangle r;
  EXPECT_FALSE(h.GetHitTransitionButtonRect(r, 0xFFFFFF));
  EXPECT_FALSE(h.GetHitVolumeButtonRect(r, 0xFFFFFF));
}

// An opened project sets the region first, cut to the old length, and the length after: the
// zoom and scroll bars must then offer what is left to see.
TEST_F(SuperSequenceWindowTest, ALongerTimelineLetsThePanelZoomOutAndScroll) {
  const std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 1);
  PlaceVideo(tracks[0], 0, 1200000);
  sequence.UpdateDuration(false);
  TestHost& h = Host();
  QMTimelinePanel& panel = h.GetTimelinePanel();
  h.SetTimelineLength(300000);
  h.SetTimelineRegion(0, 300000);
  // The region covers the whole length, so there is nothing further to zoom out to.
  EXPECT_FALSE(panel.IsControlEnabled(QMTimelinePanel::kZoomOut));
  h.SetTimelineLength(1200000);
  // Nothing sets the region again, so the new length alone must bring the panel up to date: 300000
  // of 1200000 ms are in view.
  EXPECT_TRUE(panel.IsControlEnabled(QMTimelinePanel::kZoomOut));
  EXPECT_TRUE(panel.IsControlEnabled(QMTimelinePanel::kScrollBar));
  EXPECT_GT(panel.SBGetThumb(QMTimelinePanel::kScrollBar), 0);
  EXPECT_GT(panel.TBGetPosition(QMTimelinePanel::kZoomBar), 0);
}

TEST_F(SuperSequenceWindowTest, UpdateViewForClipRepaintsTheClipInTheAreaOfItsKind) {
  const std::vector<uint32_t> video = Tracks(kQMTrackVideo, 1), audio = Tracks(kQMTrackAudio, 1);
  const uint32_t picture = PlaceVideo(video[0], 10000, 5000).handle;
  const uint32_t sound = PlaceSound(audio[0], 20000, 5000).handle;
  const uint32_t outside = PlaceVideo(video[0], 200000, 5000).handle;
  sequence.UpdateDuration(false);
  sequence.SetViewRegion(0, 60000, false);
  TestHost& h = Host();
  h.UiUpdateSequence();
  // Read after the full refresh, so the expected pixels belong to the region from 0 to 60000 that
  // the repaint uses too.
  const LVideoTimeLineControl& ruler = h.GetTimeline();
  struct Case {
    uint32_t clip;
    std::vector<std::vector<int>> redrawn;
  };
  const Case cases[] = {
      {picture, {{1, ruler.GetPixelFromPosition(10000), ruler.GetPixelFromPosition(15000)}}},
      {sound, {{2, ruler.GetPixelFromPosition(20000), ruler.GetPixelFromPosition(25000)}}},
      {outside, {}},   // out of view: an empty rectangle
      {0xFFFFFF, {}},  // not the sequence's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    h.redrawn.clear();
    h.UpdateViewForClip(c.clip);
    ASSERT_EQ(h.redrawn.size(), c.redrawn.size());
    for (size_t i = 0; i < c.redrawn.size(); ++i) {
      EXPECT_EQ(h.redrawn[i][0], c.redrawn[i][0]);
      // Two pixels of slack, for rounding and the edges of the drawn clip.
      EXPECT_NEAR(h.redrawn[i][1], c.redrawn[i][1], 2);
      EXPECT_NEAR(h.redrawn[i][2], c.redrawn[i][2], 2);
    }
  }
  QMHandleList both;
  // The sound goes in first, so that a repaint going area by area, video before sound, would fail
  // the order check below.
  both.AddBottom(new QMHandle(sound));
  both.AddBottom(new QMHandle(picture));
  h.redrawn.clear();
  h.UpdateClips(both);
  ASSERT_EQ(h.redrawn.size(), 2u);
  EXPECT_EQ(h.redrawn[0][0], 2);  // in list order
  EXPECT_EQ(h.redrawn[1][0], 1);
}

TEST_F(SuperSequenceWindowTest, TheDividerKeepsItsPlacePerToolbarTabWithinItsRange) {
  Tracks(kQMTrackVideo, 1);
  Tracks(kQMTrackAudio, 1);
  // The ratios are stored outside the window, so what other tests left is cleared and the two
  // tabs' values are written before the host is laid out.
  QMMoveBarRatio::RestoreDefaults();
  QMMoveBarRatio store(4);
  store.SetRatio(10, 0.5);
  store.SetRatio(11, 0.7);
  TestHost& h = Host(1000, 500);
  // Two pixels of the 500 are not available to the layout, which leaves 498, and 23 more are taken
  // off for the limits, which leaves 475. The stored 0.5 puts the divider near 249; the video area
  // is then 217 high and the sound area starts at 258.
  const int hh = 498, c = hh - 23;
  EXPECT_NEAR(h.GetMoveBar().GetControlPosition(), hh / 2, 1);
  EXPECT_EQ(h.GetLastVideoSequenceWindowHeight(), h.GetMoveBar().GetControlPosition() - 32);
  EXPECT_EQ(h.GetSoundSequenceWindowY(), h.GetMoveBar().GetControlPosition() + 9);

  // Dragged, then laid out at the same height: the new place is tab 10's.
  h.GetMoveBar().SetControlPosition(300);
  // Releasing the button ends the drag; the layout after it turns the place into a ratio, 300 /
  // 498 or about 0.602. Tab 11 keeps its 0.7, since only the current tab's ratio is written.
  h.GetMoveBar().EvLButtonUp(0, 0);
  h.RelayoutWindow();
  EXPECT_NEAR(store.GetRatio(10), 300.0 / hh, 0.01);
  EXPECT_EQ(h.GetMoveBar().GetControlPosition(), 300);
  EXPECT_NEAR(store.GetRatio(11), 0.7, 1e-9);

  struct Case {
    int tab;
    double stored;
    int height;
    int expected;
  };
  const int c2 = 600 - 2 - 23;
  // The ratio is taken of the height less 2, the limits of the height less 25. At 500, 0.7 gives
  // 348, inside the limit of 380. At 600, 0.95 would give 568 and is held at 460; at 500, 0.05
  // would give 24 and is raised to 142.
  const Case cases[] = {
      {11, 0.7, 500, int(0.7 * hh)},
      {11, 0.95, 600, int(c2 * 0.8)},  // clamped to 80 %
      {10, 0.05, 500, int(0.3 * c)},   // and to 30 %
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    // Stored before the switch of tab, because the host takes the new tab's place from the store.
    store.SetRatio(k.tab, k.stored);
    h.SetCurrentTab(k.tab);
    h.MovePixels(0, 0, 1000, k.height);
    EXPECT_NEAR(h.GetMoveBar().GetControlPosition(), k.expected, 1);
  }
}

TEST_F(SuperSequenceWindowTest, TheEmptySequenceHintHidesAfterItsTimeAndAtATabClick) {
  Tracks(kQMTrackVideo, 1);
  TestHost& h = Host();
  for (bool byTimer : {true, false}) {
    SCOPED_TRACE(byTimer);
    // The same text in both rounds on purpose: the second one appears only if hiding the first
    // also forgot it.
    h.EmptySequenceBubbleTipShow("Drag your clips here");
    EXPECT_TRUE(h.IsTipActive());
    EXPECT_TRUE(h.IsTimerArmed(QMSuperSequenceWindow::kTipTimer));
    if (byTimer)
      h.EvTimer(QMSuperSequenceWindow::kTipTimer);  // as the 6 s timer fires
    else
      h.Command(QMSuperSequenceWindow::kTabBarId, 0);
    EXPECT_FALSE(h.IsTipActive());
    // Forgotten, so the same hint shows again.
    EXPECT_STREQ(h.GetLastText(), "");
  }
  // Drops what the tab click of the second round sent up.
  stub.Take();
  // In the storyboard the hint goes over its first block.
  h.eSequenceWindowMode = 3;
  h.EmptySequenceBubbleTipShow("Drag your clips here");
  EXPECT_TRUE(h.IsTipActive());
  h.EvTimer(QMSuperSequenceWindow::kTipTimer);
}

TEST_F(SuperSequenceWindowTest, KeepsAScreenshotOfTheTimelineWithTwoTracks) {
  const std::vector<uint32_t> video = Tracks(kQMTrackVideo, 1), audio = Tracks(kQMTrackAudio, 1);
  PlaceVideo(video[0], 1000, 8000);
  PlaceSound(audio[0], 3000, 12000);
  sequence.UpdateDuration(false);
  sequence.SetViewRegion(0, 30000, false);
  int width = 0, height = 0;
  // The host takes the stub's whole client area, so that the picture has no empty border.
  stub.GetClientSize(width, height);
  TestHost& h = Host(width, height);
  h.UiUpdateSequence();
  const std::string size = qmtest::KeepScreenshot(stub, "sequence_host");
  // Checks only that a picture was kept, not what it shows; the track counts below are the actual
  // test of the content.
  EXPECT_FALSE(size.empty());
  EXPECT_EQ(h.GetVideoSequenceWindow().GetTrackCount(), 1u);
  EXPECT_EQ(h.GetSoundSequenceWindow().GetTrackCount(), 1u);
}

// The storyboard ruler's ticks are the blocks' edges, which a reorder moves while the
// sequence keeps its length: each refresh of the storyboard repaints the ruler too.
TEST_F(SuperSequenceWindowTest, TheStoryboardRulerRepaintsWithTheStoryboard) {
  // Counts the ruler's paint events from outside. Returning false lets them go on to the widget,
  // so it still paints as usual.
  struct Paints : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
    int count = 0;
  } paints;
  const std::vector<uint32_t> tracks = Tracks(kQMTrackVideo, 1);
  PlaceVideo(tracks[0], 0, 4000);
  PlaceVideo(tracks[0], 4000, 2000);
  sequence.UpdateDuration(false);
  TestHost& h = Host();
  h.SetSequenceWindowMode(3);
  // Runs the paints that opening and switching the mode had queued, so they are not counted for
  // the first refresh.
  ui::test::RunPendingEvents();
  QWidget* ruler = ui::NativeWidget(h.GetStoryboardTimeline().GetView());
  ASSERT_NE(ruler, nullptr);
  // Qt sends no paint events to a hidden widget, so without this check a zero count could have
  // another cause.
  ASSERT_TRUE(ruler->isVisible());
  ruler->installEventFilter(&paints);
  for (const char* refresh : {"UpdateViews", "Redraw"}) {
    SCOPED_TRACE(refresh);
    paints.count = 0;
    // Compared as a string, since comparing two character pointers would compare addresses.
    if (refresh == std::string("Redraw")) h.Redraw();
    else h.UpdateViews();
    // Qt delivers a requested repaint later, from the event loop, and may merge several into one.
    // The events are therefore run before the count is read, and the check asks for at least one
    // paint, not an exact number.
    ui::test::RunPendingEvents();
    EXPECT_GT(paints.count, 0);
  }
  ruler->removeEventFilter(&paints);
}

}  // namespace
