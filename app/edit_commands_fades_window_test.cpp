// The fade-in button of a clip on the real main window's timeline, and the clip volume
// pop-up of the real window, driven with Qt's own mouse and key events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/timeline_window_test_support.h"
#include "project/clip_sound.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QTest>

namespace {

// Runs the real main window twice and plays mouse and key events on its timeline from inside its
// own event loop. Each test queues its work through beforeLoop, waits for the launch, builds
// clips, finds a clip part on screen and clicks it, then closes the window so that Run returns.
// Results travel out through locals captured by reference, and the checks come after Run. The
// first test swaps in handlers that only record the fade-in request, while the second keeps the
// window's own handlers so that the pop-up really opens.
class FadeInHandlers : public QMMainDialogHandlers {
public:
  void EvTrackClipFadeIn(uint32_t trackClip) override { fadeIns.push_back(trackClip); }
  std::vector<uint32_t> fadeIns;
};

class Window : public qmtest::TimelineWindow<Window> {
public:
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override {
    // Without recording the window gets its ordinary handlers, and recorded stays null.
    if (!recording) return MainDialog::MakeHandlers();
    auto made = std::make_unique<FadeInHandlers>();
    // The raw pointer is kept before ownership leaves with the return value, so it is valid only
    // as long as the returned handlers live.
    recorded = made.get();
    return made;
  }
  FadeInHandlers* recorded = nullptr;
  bool recording = true;
};

using FadeButtonOnScreen = qmtest::TimelineWindowTest;

TEST_F(FadeButtonOnScreen, AClipsFadeInButtonAsksForThatClipsFadeIn) {
  Window w;
  bool found = false;
  uint32_t placed = 0;
  std::vector<uint32_t> fadeIns;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      // Two clips, at 0-3000 and 5000-9000, and only the second one's handle is kept: a button
      // that reported the wrong clip would show up in the final comparison.
      qmtest::PlaceBlank(project, sequence, track, 0, 3000);
      placed = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      if (host == nullptr) {
        // Without this close the loop would go on until the watchdog steps in; found stays false,
        // so the test fails at its first assertion.
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& view = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      QPoint press;
      found = qmtest::FindClipPart(view, placed, kQMTrackViewHandleFadeIn, press);
      if (found) {
        qmtest::SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
        fadeIns = window.recorded->fadeIns;
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "the clip's fade-in button is drawn where the view finds it";
  // Comparing the whole list also checks that press and release together ask just once.
  EXPECT_EQ(fadeIns, std::vector<uint32_t>{placed});
}

// The pop-up of a timeline sound clip's volume button: a click on its slider changes the clip at once,
// Return closes it as one undo step whose undo gives the opening volume back.
TEST_F(FadeButtonOnScreen, TheVolumePopupChangesTheClipAsOneStep) {
  Window w;
  // Must be set before Run, because MakeHandlers reads it.
  w.recording = false;
  bool pressed = false, opened = false;
  // live and committed start at 1, which fails the check for less than -3 if the slider is never
  // read.
  double live = 1, committed = 1, undone = 0;
  uint32_t stepsBefore = 0, stepsLive = 0, stepsAfter = 0;
  std::string caption;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      QMClipSound& tone = qmtest::AddMedia<QMClipSound>(project, 4000, "tone.wav");
      const uint32_t placed =
          qmtest::Place(sequence, tone, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0).handle;
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      // Looks the clip up by its handle at each call, so that the reading after the undo does not
      // rest on an object the undo may have replaced.
      auto volume = [&] { return project.GetClip(placed)->GetEffectChain().GetVolume().GetDB(); };
      // Counted after the clip is placed, so the later differences come from the pop-up alone.
      stepsBefore = project.GetUndoRedoCount();
      // The clip's volume button on the timeline, pressed.
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& view = host->GetSoundSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      QPoint button;
      pressed = qmtest::FindClipPart(view, placed, kQMTrackViewHandleVolume, button);
      if (pressed) {
        qmtest::SendMouse(widget, QEvent::MouseButtonPress, button, Qt::LeftButton);
        qmtest::SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton);
      }
      platform::ui::test::RunPendingEvents();
      QWidget* popup = nullptr;
      // The pop-up is recognised by being visible and exactly 240 by 24; a change of its size has
      // to be repeated here.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->width() == 240 && top->height() == 24) popup = top;
      opened = popup != nullptr;
      if (opened) {
        // A fifth of the way along the slider, which fills the pop-up right of "Mute".
        const QPoint at(popup->width() - 3 - (popup->width() - 90) * 4 / 5, popup->height() / 2);
        // For a 240 by 24 pop-up the point is (117, 12): 240 - 3 - 150 * 4 / 5. The slider then
        // spans 87 to 237, and 117 lies 30 of its 150 pixels in.
        QWidget* slider = popup->childAt(at);
        if (slider != nullptr) {
          // childAt takes the pop-up's coordinates, but the events sent to the slider need its
          // own.
          const QPoint local = slider->mapFrom(popup, at);
          qmtest::SendMouse(slider, QEvent::MouseButtonPress, local, Qt::LeftButton);
          qmtest::SendMouse(slider, QEvent::MouseButtonRelease, local, Qt::NoButton);
        }
        // Read while the pop-up is still open, to tell the immediate change from the one Return
        // commits.
        live = volume();
        stepsLive = project.GetUndoRedoCount();
        QTest::keyClick(popup, Qt::Key_Return);
        platform::ui::test::RunPendingEvents();
        committed = volume();
        stepsAfter = project.GetUndoRedoCount();
        // The name has to be read before the undo below takes the step back.
        caption = project.GetUndoName();
        window.GetEditCommands()->CmUndo();
        undone = volume();
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(pressed) << "the clip's volume button is drawn where the view finds it";
  ASSERT_TRUE(opened) << "the volume pop-up shows";
  EXPECT_LT(live, -3.0) << "the slider's click changed the clip at once";
  EXPECT_EQ(stepsLive, stepsBefore);
  EXPECT_FLOAT_EQ(committed, live);
  EXPECT_EQ(stepsAfter, stepsBefore + 1);
  EXPECT_EQ(caption, "Change Clip Volume");
  EXPECT_NEAR(undone, 0.0, 0.01);
}

}  // namespace
