/*
 * Drives the storyboard row with presses, moves, drops and wheel turns and checks the messages it
 * sends to its main window. Open places clips on a video track and hands a TestBoard to a host
 * window whose parent is MainStub. The tests take points from the board's own Layout, call its
 * handlers directly, then read what the stub noted. Reading with Ids empties the list, so an
 * expectation covers the messages since the last read. Open has to come first in a test, since
 * board and row are null until then.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/input_state.h"
#include "platform/ui/test_gui_application.h"
#include "ui/storyboard_window.h"
#include "ui/super_sequence_window.h"
#include "ui/track_view_test_support.h"

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;

// The main window: every message noted, the undo caption and a sent clip's handle read
// while the send lasts.
class MainStub : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open(int width, int height) {
    if (!qmtest::RecordingWindow::Open(width, height)) return false;
    // Registering the whole range, not just the ids the tests name, lets an unexpected message
    // show up in their exact list comparisons.
    for (int id = 1; id <= 4100; ++id) HandleInterWinMessage(*this, id);
    HandleInterWinMessage(*this, 9000);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    if (id == 90) captions.push_back(reinterpret_cast<const char*>(a));
    // What a points to is copied out here, since got keeps the bare address, which may be stale
    // once the send returns.
    if (id == 2 || id == 3 || id == 4 || id == 33 || id == 41) sentClips.push_back(reinterpret_cast<const QMTrackClip*>(a)->handle);
    if (id == 15 || id == 16) {
      // The record is read as 32-bit integers; the drop's time in milliseconds is the third.
      const auto* record = reinterpret_cast<const int32_t*>(a);
      dropTimes.push_back(record[2]);
    }
    got.emplace_back(id, a, b);
  }
  // The ids, without the focus and drag-position traffic.
  std::vector<int> Ids(bool all = false) {
    std::vector<int> ids;
    // The exchange leaves got empty, so a second call without new messages returns an empty list.
    // Filtered ids are dropped as well, not kept for a later call with all set.
    for (auto& m : std::exchange(got, {})) {
      const int id = std::get<0>(m);
      if (all || (id != 9000 && id != 1101)) ids.push_back(id);
    }
    return ids;
  }
  std::vector<Message> got;
  std::vector<std::string> captions;
  std::vector<uint32_t> sentClips;
  std::vector<int> dropTimes;
};

class TestBoard : public QMStoryboardWindow {
public:
  using QMStoryboardWindow::QMStoryboardWindow;
  // Answers in place of the user: a negative answer is a cancel and leaves length untouched, while
  // 0 is a valid length that closes the gap. The length offered is noted even when the answer is a
  // cancel.
  bool AskGapDuration(int current, int& length) override {
    asked.push_back(current);
    if (answer < 0) return false;
    length = answer;
    return true;
  }
  std::vector<int> asked;
  int answer = -1;
};

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class StoryboardMouse : public trackviewtest::TrackViewTest {
protected:
  StoryboardMouse() {
    // The modifiers live outside the fixture, so they are cleared before and after: a key left
    // down by another test could change what a press means.
    ui::SetCurrentKeyModifiers(0);
    LUserSettingSet<bool>("MainWindow_Tabs", "StoryboardMode", true);
    EXPECT_TRUE(stub.Open(1400, 520));
    track = Tracks(kQMTrackVideo, 1)[0];
    Tracks(kQMTrackAudio, 1);
  }
  ~StoryboardMouse() override {
    // The host goes before the stub it was initialised with. The pending events run last, while
    // the project and engine still exist, because the teardown may have queued work that uses
    // them. The board belongs to the host, so its pointer is dead after the reset.
    if (host) host->Destroy();
    host.reset();
    stub.DestroyCommon();
    ui::SetCurrentKeyModifiers(0);
    ui::test::RunPendingEvents();
  }
  // Five 1 s clips, or the offsets given, and the host in storyboard mode around them.
  void Open(std::vector<int> offsets = {0, 1000, 2000, 3000, 4000}) {
    for (int offset : offsets) clips.push_back(PlaceVideo(track, offset, 1000).handle);
    sequence.UpdateDuration(false);
    // The host takes over the board, so a plain pointer is kept from before the move.
    auto made = std::make_unique<TestBoard>(project, engine, gui);
    board = made.get();
    host = std::make_unique<QMSuperSequenceWindow>(project, engine, gui, std::move(made));
    // A failing ASSERT returns from Open alone; the test that called it goes on.
    ASSERT_TRUE(host->Init(stub));
    host->MovePixels(0, 0, 1400, 500);
    host->SetSequenceWindowMode(3);
    // The mode change and the update may each queue work. Both are drained before the layout is
    // read, so that the points a test computes match the row it presses on.
    ui::test::RunPendingEvents();
    host->GetStoryboard().UiUpdateStoryboard();
    ui::test::RunPendingEvents();
    row = qmtest::ControlWidget(*board, QMStoryboardWindow::kRowId);
    ASSERT_NE(row, nullptr);
    ASSERT_GT(board->Layout().B(), 0);
    // Messages from the set-up are thrown away, focus traffic included, so that a test starts with
    // an empty list.
    stub.Ids(true);
  }
  // A point of the clip's picture clear of its buttons.
  QPoint Centre(int clip) {
    const LRectangle r = board->Layout().GetVideoFramePosition(ClipRect(clip));
    return {(r.left + r.right) / 2, r.top + 10};
  }
  QPoint Middle(const LRectangle& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Clip numbers count from 1 in the order of placing and are looked up by handle, so a number
  // keeps naming the same clip after a reorder.
  LRectangle ClipRect(int clip) {
    return board->Layout().GetClipPosition(sequence.GetTrackClip(clips[size_t(clip - 1)]));
  }
  // The row's handlers, as its mouse handler calls them.
  void Press(QPoint at) { board->EvLButtonDown(at.x(), at.y()); }
  void Release(QPoint at) { board->EvLButtonUp(at.x(), at.y()); }
  // The flag tells the reader that the button is held; it is not passed on, so the board has to
  // know of a drag from the Press before.
  void Move(QPoint at, bool = false) { board->EvMouseMove(at.x(), at.y()); }
  void Click(QPoint at) { Press(at), Release(at); }
  std::string Order() {
    std::string text;
    // Walks the track in its present order and writes each clip's placing number: with the third
    // of five clips moved to second place the text is 13245. Numbers above 9 would run together.
    for (const QMTrackClip& clip : sequence.GetTrack(track)->clips) {
      const auto it = std::find(clips.begin(), clips.end(), clip.handle);
      text += std::to_string(it - clips.begin() + 1);
    }
    return text;
  }

  NoReceiver handler;
  QMEngine engine{handler, {}, dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  MainStub stub;
  std::unique_ptr<QMSuperSequenceWindow> host;
  TestBoard* board = nullptr;
  QWidget* row = nullptr;
  uint32_t track = 0;
  std::vector<uint32_t> clips;
};

TEST_F(StoryboardMouse, DraggingTheThirdClipOntoTheFirstSeamReordersInOneUndoStep) {
  Open();
  const LRectangle first = ClipRect(1);
  Press(Centre(3));
  EXPECT_EQ(stub.Ids(), (std::vector<int>{20}));
  EXPECT_EQ(sequence.GetMainSelection(), clips[2]);
  // Five pixels past the first seam lies in the second clip's block, close to its left edge, so
  // the drop index is 1, the place between the first and second clip.
  Move({first.right + 5, Centre(3).y()}, true);
  EXPECT_TRUE(board->IsDragging());
  EXPECT_EQ(board->GetDropIndex(), 1);
  // The drag timer reports the block-area x every 25 ms.
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return !stub.got.empty(); }, 2000));
  ASSERT_FALSE(stub.got.empty());
  EXPECT_EQ(std::get<0>(stub.got[0]), 1101);
  // The block area begins at x 209 in the window, and the message counts from there.
  EXPECT_EQ(std::get<1>(stub.got[0]), first.right + 5 - 209);
  stub.Ids(true);
  Release({first.right + 5, Centre(3).y()});
  // One 90 with its caption, then 32; a second 90 would mean a second undo step.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{90, 32}));
  EXPECT_EQ(stub.captions, (std::vector<std::string>{"Move Clips"}));
  EXPECT_EQ(Order(), "13245");
  EXPECT_FALSE(board->IsDragging());
}

TEST_F(StoryboardMouse, CancelDragIgnoresMovesUntilTheNextPress) {
  Open();
  Press(Centre(2));
  // The button is still down after the cancel, so the move that follows would otherwise start a
  // drag.
  board->CancelDrag();
  Move({ClipRect(4).right + 5, Centre(2).y()}, true);
  EXPECT_FALSE(board->IsDragging());
  stub.Ids(true);
  Release({ClipRect(4).right + 5, Centre(2).y()});
  EXPECT_EQ(stub.Ids(), std::vector<int>{});
  EXPECT_EQ(Order(), "12345");
}

TEST_F(StoryboardMouse, AButtonActsOnceWhenReleasedOverItselfOnly) {
  Open();
  const QPoint effects = Middle(board->Layout().GetVideoEffectsButton(ClipRect(2)));
  const QPoint transitions = Middle(board->Layout().GetTransitionsButton(ClipRect(2)));
  Click(effects);
  // No 20 comes first: these two buttons send their clip without selecting it, unlike the duration
  // button below.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{2}));
  Click(transitions);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{3}));
  EXPECT_EQ(stub.sentClips, (std::vector<uint32_t>{clips[1], clips[1]}));
  // Released over another button, over the clip, or in the header column: nothing.
  for (QPoint elsewhere : {transitions, Centre(2), QPoint(100, Centre(2).y())}) {
    Press(effects);
    Move(elsewhere, true);
    Release(elsewhere);
    EXPECT_EQ(stub.Ids(), std::vector<int>{}) << elsewhere.x();
  }
  // Leaving the window abandons the press.
  Press(effects);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(row, &leave);
  board->EvMouseOut();
  Release(effects);
  EXPECT_EQ(stub.Ids(), std::vector<int>{});
  // The duration button selects, then sends 33.
  Press(Middle(board->Layout().GetDurationButton(ClipRect(4))));
  // Both arrive on the press itself; no release follows here.
  EXPECT_EQ(stub.Ids(), (std::vector<int>{20, 33}));
  EXPECT_EQ(stub.sentClips.back(), clips[3]);
  EXPECT_EQ(sequence.GetMainSelection(), clips[3]);
}

TEST_F(StoryboardMouse, ADoubleClickOnAClipSends54ButNotOnAButton) {
  Open();
  board->EvDoubleClick(Centre(3).x(), Centre(3).y());
  // The raw list is counted, so a focus or drag-position message would fail this too. 54 carries
  // the handle itself as its first value, where 2, 3 and 33 carry a pointer to the clip.
  ASSERT_EQ(stub.got.size(), 1u);
  EXPECT_EQ(std::get<0>(stub.got[0]), 54);
  EXPECT_EQ(std::get<1>(stub.got[0]), intptr_t(clips[2]));
  stub.Ids(true);
  const QPoint effects = Middle(board->Layout().GetVideoEffectsButton(ClipRect(3)));
  board->EvDoubleClick(effects.x(), effects.y());
  EXPECT_EQ(stub.Ids(true), std::vector<int>{});
  // A right click in the header column does nothing; on a clip it selects and sends 22.
  board->EvRButtonUp(100, Centre(3).y());
  EXPECT_EQ(stub.Ids(true), std::vector<int>{});
  board->EvRButtonUp(Centre(4).x(), Centre(4).y());
  EXPECT_EQ(stub.Ids(true), (std::vector<int>{20, 22}));
}

TEST_F(StoryboardMouse, AGapsLabelOpensItsDurationAndTheAnswerMovesTheLaterClips) {
  Open({0, 2000, 3000});  // 1, gap 1000..2000, 2, 3
  // Blocks count from 0 and a gap takes one too: block 0 is the first clip and block 1 the gap, so
  // that block's left edge finds the gap's rectangle.
  const LRectangle gap = board->Layout().GetClipRectAt(board->Layout().BlockLeft(1));
  const QPoint label = Middle(board->Layout().GetDurationButton(gap));
  // Cancelled: nothing sent, nothing moved.
  Click(label);
  EXPECT_EQ(stub.Ids(), std::vector<int>{});
  EXPECT_EQ(sequence.GetTrackClip(clips[1])->offset, 2000);
  board->answer = 2000;
  Click(label);
  // The cancelled click left the gap at 1000, so the second question offers 1000 again. The answer
  // 2000 adds 1000 to the gap, and both later clips shift by it: 2000 becomes 3000 and 3000
  // becomes 4000.
  EXPECT_EQ(board->asked, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(stub.Ids(), (std::vector<int>{90, 32}));
  EXPECT_EQ(stub.captions, (std::vector<std::string>{"Resize Track Gap"}));
  EXPECT_EQ(sequence.GetTrackClip(clips[1])->offset, 3000);
  EXPECT_EQ(sequence.GetTrackClip(clips[2])->offset, 4000);
  // A length of 0 takes the whole 2000 out, so the second clip goes from 3000 to 1000, the end of
  // the first.
  board->answer = 0;
  Click(Middle(board->Layout().GetDurationButton(board->Layout().GetClipRectAt(board->Layout().BlockLeft(1)))));
  EXPECT_EQ(sequence.GetTrackClip(clips[1])->offset, 1000);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{90, 32}));
}

TEST_F(StoryboardMouse, CloseGapFromTheMenuSends31WithTheTrackAndTheStart) {
  Open({0, 2000});
  // The gap is named by its start, 1000, where the first clip ends.
  board->SetGapForTest(1000);
  board->Command(QMStoryboardWindow::kCloseGapCommand, 0);
  ASSERT_EQ(stub.got.size(), 1u);
  EXPECT_EQ(stub.got[0], Message(31, intptr_t(track), 1000));
}

TEST_F(StoryboardMouse, TheWheelScrollsAHundredPixelsANotchAndSends1100) {
  std::vector<int> offsets;
  // Twenty blocks make the row long enough for both scrolls to go their full way.
  for (int i = 0; i < 20; ++i) offsets.push_back(i * 1000);
  Open(offsets);
  // A notch is 120, so -240 is two notches down: 2 x 100 = 200 pixels.
  board->EvMouseWheel(0, 0, -240);
  // The host passes 1100 on as 3001.
  EXPECT_EQ(board->GetScrollOffset(), 200);
  EXPECT_EQ(stub.Ids(), (std::vector<int>{3001}));
  // A sideways notch moves by a whole block, added to the 200 already scrolled.
  board->EvMouseHWheel(0, 0, 120);
  EXPECT_EQ(board->GetScrollOffset(), 200 + board->Layout().B());
  EXPECT_EQ(stub.Ids(), (std::vector<int>{3001}));
}

TEST_F(StoryboardMouse, AHoveredButtonShowsItsTipAfterTheDelayAndAChangeReplacesIt) {
  Open();
  Move(Middle(board->Layout().GetVideoEffectsButton(ClipRect(2))));
  // The move alone shows nothing; the delay passes only while the main loop runs. The clock starts
  // just after the move, so the wait it measures can fall slightly short of the delay.
  EXPECT_EQ(board->GetTipText(), "");
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(ui::test::RunMainLoopUntil([&] { return !board->GetTipText().empty(); }, 2000));
  EXPECT_GE(clock.elapsed(), 240);
  EXPECT_EQ(board->GetTipText(), "Add or edit video effects");
  Move(Middle(board->Layout().GetDurationButton(ClipRect(2))));
  // With a tip already up, the new text is there at once, without the main loop running in
  // between.
  EXPECT_EQ(board->GetTipText(), "Clip duration");
  Move(Centre(2) + QPoint(0, -5));
  for (const char* part : {"Type: ", "Duration: ", "Start: ", "End: ", "Offset: "})
    EXPECT_NE(board->GetTipText().find(part), std::string::npos) << part << board->GetTipText();
  board->EvMouseOut();
  EXPECT_EQ(board->GetTipText(), "");
}

TEST_F(StoryboardMouse, DropsSendTheirRecordWithTheTimeUnderTheDrop) {
  Open();
  const int seam = ClipRect(2).right;
  board->OnDragOver(seam + 3, Centre(2).y());
  EXPECT_EQ(stub.Ids(true), (std::vector<int>{1101}));
  // Three pixels past the seam still give exactly 2000, so a dropped item takes the boundary's
  // time. Files take the time under the pointer: the middle of the fourth block, 3000 to 4000, is
  // 3500, with 20 ms allowed for pixel rounding.
  board->OnDropItems(seam + 3);
  board->DropFilesAt(Centre(4).x(), nullptr);
  EXPECT_EQ(stub.Ids(true), (std::vector<int>{15, 16}));
  EXPECT_EQ(stub.dropTimes[0], 2000);
  EXPECT_NEAR(stub.dropTimes[1], 3500, 20);
}

TEST_F(StoryboardMouse, MoveSelectionSkipsGapsAndStopsAtTheEnds) {
  Open({0, 2000, 3000});  // 1, gap, 2, 3
  board->MoveSelection(1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[0]);
  board->MoveSelection(1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[1]);
  // The second of these steps has no clip to go to and leaves the last one selected.
  board->MoveSelection(1);
  board->MoveSelection(1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[2]);
  board->MoveSelection(-1);
  board->MoveSelection(-1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[0]);
  board->MoveSelection(-1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[0]);
  // Without a selection a step back starts at the last clip.
  board->ClearSelection();
  board->MoveSelection(-1);
  EXPECT_EQ(sequence.GetMainSelection(), clips[2]);
}

}  // namespace
