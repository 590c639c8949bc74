// The real main window with its own engine, driven by Qt's own mouse events over its
// timeline: the window, the fixture and the steps that the on-screen editing tests share.
#pragma once

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_engine.h"
#include "project/track_clip.h"
#include "ui/super_sequence_window.h"
#include "ui/track_view.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qmtest {

// Nobody answers the start-up's welcome dialog or the window's questions here: the first
// is passed, the others take their second button. beforeLoop runs once the window is set up.
template <class Self>
class TimelineWindow : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop) beforeLoop(static_cast<Self&>(*this));
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  std::function<void(Self&)> beforeLoop;
};

class TimelineWindowTest : public ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const QPoint global = widget->mapToGlobal(at);
  QMouseEvent event(type, QPointF(at), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  platform::ui::test::RunPendingEvents();
}

inline void WaitUntilLaunched(MainDialog& window) {
  platform::ui::test::RunMainLoopUntil(
      [&window] { return window.IsLaunched() && window.IsWindowEnabled() && window.GetWindowRef()->IsActive(); },
      10000);
}

// After clips were placed: the views told, the timeline shown over 0..length ms; the
// sequence host, null when the window has none.
inline QMSuperSequenceWindow* ShowTimeline(MainDialog& window, int length) {
  window.EvClipsAdded();
  QMSequenceViewsPanel& views = window.GetSequenceViews();
  views.SetTimelineLength(length);
  views.SetTimelineRegion(0, length);
  window.UpdateViews();
  platform::ui::test::RunPendingEvents();
  return dynamic_cast<QMSuperSequenceWindow*>(&views);
}

// The first point, row by row in steps of step pixels, where the view finds that part of the
// clip (and where also, when given, holds for its x); false when none.
inline bool FindClipPart(QMTrackView& view, uint32_t clip, QMTrackViewHandle part, QPoint& at, int step = 1,
                         const std::function<bool(int)>& also = nullptr) {
  QWidget* widget = platform::ui::NativeWidget(view.GetView());
  for (int y = 0; y < widget->height(); y += step) {
    for (int x = 0; x < widget->width(); x += step) {
      view.HitTest(x, y);
      if (view.pHitClip != nullptr && view.pHitClip->handle == clip && view.HitHandle == part &&
          (!also || also(x))) {
        at = QPoint(x, y);
        return true;
      }
    }
  }
  return false;
}

}  // namespace qmtest
