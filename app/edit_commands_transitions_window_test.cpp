// A timeline clip's transition button pressed with Qt's own mouse events over the real main
// window reaches the transition handler with that clip's handle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/timeline_window_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

class PressHandlers : public QMMainDialogHandlers {
public:
  explicit PressHandlers(std::vector<uint32_t>& pressed) : pressed_(pressed) {}
  void EvTrackClipTransition(uint32_t trackClip) override { pressed_.push_back(trackClip); }

private:
  std::vector<uint32_t>& pressed_;
};

class Window : public qmtest::TimelineWindow<Window> {
public:
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override { return std::make_unique<PressHandlers>(pressed); }
  std::vector<uint32_t> pressed;
};

using TransitionButtonOnScreen = qmtest::TimelineWindowTest;

TEST_F(TransitionButtonOnScreen, ATransitionButtonPressReachesTheHandlerWithItsClip) {
  Window w;
  bool found = false;
  uint32_t second = 0;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      qmtest::PlaceBlank(project, sequence, track, 1000, 4000);
      second = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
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
  EXPECT_EQ(w.pressed, std::vector<uint32_t>{second});
}

}  // namespace
