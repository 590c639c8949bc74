// A timeline clip's transition button pressed with Qt's own mouse events over the real main
// window reaches the transition handler with that clip's handle, and with the program's own
// handlers opens the transitions browser whose choice sets that clip's transition.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/edit_commands.h"
#include "app/timeline_window_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/effects_popup_window.h"

namespace {

// Drives the real window from work queued in beforeLoop, because Run does not return until the
// window closes. That work places clips, finds a transition button and sends mouse events to the
// track view's widget, leaving its findings in locals that are checked after Run. One test swaps
// in handlers that merely record the clip; the other keeps the program's own and follows the press
// through the browser to the edited sequence.
class PressHandlers : public QMMainDialogHandlers {
public:
  explicit PressHandlers(std::vector<uint32_t>& pressed) : pressed_(pressed) {}
  // Nothing is passed on to the base class, so a press opens no browser and leaves just the handle
  // to compare.
  void EvTrackClipTransition(uint32_t trackClip) override { pressed_.push_back(trackClip); }

private:
  // Refers to the vector in Window, so the test can read the presses from the window after Run.
  std::vector<uint32_t>& pressed_;
};

// The recording flag picks the handlers at the moment the window makes them, so a test that wants
// the program's own must clear it before Run.
class Window : public qmtest::TimelineWindow<Window> {
public:
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override {
    if (!recording) return MainDialog::MakeHandlers();
    return std::make_unique<PressHandlers>(pressed);
  }
  std::vector<uint32_t> pressed;
  bool recording = true;
};

using TransitionButtonOnScreen = qmtest::TimelineWindowTest;

TEST_F(TransitionButtonOnScreen, ATransitionButtonPressReachesTheHandlerWithItsClip) {
  Window w;
  bool found = false;
  uint32_t second = 0;
  // Every path through the queued work has to close the window, otherwise Run would go on waiting.
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      qmtest::PlaceBlank(project, sequence, track, 1000, 4000);
      // The clips touch: the first starts at 1000 and is 4000 long, so the second begins at 5000.
      // Its handle is kept outside the lambda for the check after Run.
      second = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      // Without a timeline the window is closed early; found is still false, so the assertion
      // after Run reports it.
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& view = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      QPoint press;
      found = qmtest::FindClipPart(view, second, kQMTrackViewHandleTransition, press, 2);
      if (found) {
        qmtest::SendMouse(widget, QEvent::MouseMove, press, Qt::NoButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "the button is drawn where the view finds it";
  // Comparing the whole vector also fails if the press arrives twice or carries the first clip's
  // handle.
  EXPECT_EQ(w.pressed, std::vector<uint32_t>{second});
}

TEST_F(TransitionButtonOnScreen, TheButtonsBrowserSetsItsClipsTransitionAndEscapeForgetsTheClip) {
  constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000;
  Window w;
  w.recording = false;
  bool found = false, opened = false, atButton = false, escapedForgets = false, toolbarOpened = false;
  // The starting values are ones the checks below reject, so a step that is never reached fails
  // its test instead of passing unnoticed. For the same reason stepsAfterEscape starts at 1 where
  // 0 is expected.
  int firstHalf = -1, secondHalf = -1, firstType = -1, typeAfterEscape = -1, kept = -1;
  uint32_t stepsAfterEscape = 1;
  std::string caption;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      const uint32_t first = qmtest::PlaceBlank(project, sequence, track, 1000, 4000);
      const uint32_t second = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
      // A third clip at 9000 gives the second one a neighbour to reach, so its transition is split
      // over both sides of the cut.
      qmtest::PlaceBlank(project, sequence, track, 9000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      sequence.selection.Clear();
      // The first clip is selected while the button of the second is pressed. A transition on the
      // second therefore shows that the button's clip went before the selection.
      sequence.SelectClip(first);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& view = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      const auto pressButton = [&](uint32_t clip) {
        // An edit may fit the timeline to the sequence again: the same region each time.
        qmtest::ShowTimeline(window, 20000);
        QPoint press;
        if (!qmtest::FindClipPart(view, clip, kQMTrackViewHandleTransition, press, 2)) return false;
        qmtest::SendMouse(widget, QEvent::MouseMove, press, Qt::NoButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
        // Lets the events queued by the press run, so the caller can look for the open browser as
        // soon as this returns.
        platform::ui::test::RunPendingEvents();
        return true;
      };
      // Each edit is a new undo snapshot: the sequence is looked up again.
      const auto transitionOf = [&](uint32_t clip) {
        // The clip must still be in the sequence, as its lookup is used without a null check; a
        // clip without a transition gives null.
        const QMSequence& now = *project.GetSequence();
        return now.GetTransition(now.GetTrackClip(clip)->transition);
      };
      found = pressButton(second);
      QMEffectsPopupWindow* browser = window.GetTransitionsBrowser();
      opened = found && browser != nullptr && browser->IsPopupOpen();
      if (opened) {
        // Its bottom-right corner at the button's bottom-left, or moved to stay inside.
        LRectangle button;
        const platform::ui::Rect at = browser->GetWindowRef()->GetContentBounds();
        // The call fills button and so has to stand before the comparison. With button.left at 400
        // and a browser 300 wide, x must be 100 or 400.
        atButton = host->GetHitTransitionButtonRect(button, second) &&
                   (at.x + at.width == button.left || at.x == button.left);
        const int list = QMEffectsPopupWindow::kTransitionList;
        // The entry is found by its item data, type 1, so the test does not depend on the row
        // where the list shows it.
        browser->ISLSetCurSel(list, browser->ISLFindItemData(list, 1));
        window.EvKeyDown(LKey(kReturn));
        platform::ui::test::RunPendingEvents();
        if (const QMTransitionBase* made = transitionOf(second)) {
          firstType = made->GetType();
          firstHalf = made->durationa;
          secondHalf = made->durationb;
        }
        caption = project.GetUndoName();
        // Counted after the transition was set, so the difference taken later covers only the
        // second opening and Escape.
        const uint32_t steps = project.GetUndoRedoCount();
        // Opened again it shows the clip's transition; closed with Escape it applies nothing,
        // and the commands forget its clip, so the menus act on the selection again.
        if (pressButton(second) && window.GetTransitionsBrowser()->IsPopupOpen()) {
          kept = window.GetTransitionsBrowser()->GetSelectedTransition();
          window.EvKeyDown(LKey(kEscape));
          platform::ui::test::RunPendingEvents();
          // Read once the pending events have run, since the clip is forgotten in answer to the
          // browser's closing.
          escapedForgets = window.GetEditCommands()->hTransitionButtonClip == 0;
          typeAfterEscape = transitionOf(second) != nullptr ? transitionOf(second)->GetType() : 0;
          // The subtraction is unsigned: a lost step would wrap to a huge number and fail the
          // check for 0 just as an added one would.
          stepsAfterEscape = project.GetUndoRedoCount() - steps;
        }
        window.Command(2003, 0);
        toolbarOpened = window.GetTransitionsBrowser() != nullptr && window.GetTransitionsBrowser()->IsPopupOpen();
        if (toolbarOpened) window.EvKeyDown(LKey(kEscape));
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  // These two stop the test first, because the later values mean nothing if the button was not
  // found or the browser did not open.
  ASSERT_TRUE(found) << "the button is drawn where the view finds it";
  ASSERT_TRUE(opened);
  EXPECT_TRUE(atButton);
  EXPECT_EQ(firstType, 1);
  // The default second, split over the two sides of the cut.
  EXPECT_EQ(firstHalf, 500);
  EXPECT_EQ(secondHalf, 500);
  EXPECT_EQ(caption, "Set Transition");
  EXPECT_TRUE(escapedForgets);
  EXPECT_EQ(kept, 1);
  // Escape must leave the transition from the first opening in place, neither removed nor
  // replaced.
  EXPECT_EQ(typeAfterEscape, 1);
  EXPECT_EQ(stepsAfterEscape, 0u);
  EXPECT_TRUE(toolbarOpened);
}

}  // namespace
