// A timeline clip's transition button pressed with Qt's own mouse events over the real main
// window reaches the transition handler with that clip's handle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/super_sequence_window.h"
#include "ui/track_view.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

class PressHandlers : public QMMainDialogHandlers {
public:
  explicit PressHandlers(std::vector<uint32_t>& pressed) : pressed_(pressed) {}
  void EvTrackClipTransition(uint32_t trackClip) override { pressed_.push_back(trackClip); }

private:
  std::vector<uint32_t>& pressed_;
};

class Window : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop) beforeLoop(*this);
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override { return std::make_unique<PressHandlers>(pressed); }
  std::function<void(Window&)> beforeLoop;
  std::vector<uint32_t> pressed;
};

class TransitionButtonOnScreen : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const QPoint global = widget->mapToGlobal(at);
  QMouseEvent event(type, QPointF(at), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  platform::ui::test::RunPendingEvents();
}

TEST_F(TransitionButtonOnScreen, ATransitionButtonPressReachesTheHandlerWithItsClip) {
  Window w;
  bool found = false;
  uint32_t second = 0;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil(
          [&window] { return window.IsLaunched() && window.IsWindowEnabled() && window.GetWindowRef()->IsActive(); },
          10000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      qmtest::PlaceBlank(project, sequence, track, 1000, 4000);
      second = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      window.EvClipsAdded();
      QMSequenceViewsPanel& views = window.GetSequenceViews();
      views.SetTimelineLength(20000);
      views.SetTimelineRegion(0, 20000);
      window.UpdateViews();
      platform::ui::test::RunPendingEvents();
      auto* host = dynamic_cast<QMSuperSequenceWindow*>(&views);
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& view = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      QPoint press;
      for (int y = 0; y < widget->height() && !found; y += 2) {
        for (int x = 0; x < widget->width() && !found; x += 2) {
          view.HitTest(x, y);
          if (view.pHitClip != nullptr && view.pHitClip->handle == second &&
              view.HitHandle == kQMTrackViewHandleTransition) {
            press = QPoint(x, y);
            found = true;
          }
        }
      }
      if (found) {
        SendMouse(widget, QEvent::MouseMove, press, Qt::NoButton);
        SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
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
