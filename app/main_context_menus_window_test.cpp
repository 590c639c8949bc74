// The timeline's context menus driven as a user drives them: a clip dragged from the bins
// with Qt's own mouse and drag events over the real main window, then a right click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timeline_window_test_support.h"
#include "llib/gui/image_selection_list.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"
#include "testsupport/test_support.h"
#include "ui/project_window.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "llib/gui/mouse_test_support.h"
#include "platform/ui/drag.h"
#include "platform/ui/input_state.h"

namespace {

namespace ui = platform::ui;

class Window : public qmtest::TimelineWindow<Window> {
public:
  void ShowContextMenu(const LPopupMenu&) override { ++menus; }
  int menus = 0;
};

using OnScreen = qmtest::TimelineWindowTest;

// How the drag from the bins ends over the timeline; none is made in the first case.
enum class End { kNoDrag, kDropped, kLeft, kRefused };

// Each way a drag from the bins ends leaves the timeline's menu working: a right click on a
// clip then opens the clip's menu, as it does before any drag.
TEST_F(OnScreen, TheClipMenuOpensAfterADragFromTheBinsEndsInAnyWay) {
  for (End end : {End::kNoDrag, End::kDropped, End::kLeft, End::kRefused}) {
    SCOPED_TRACE(int(end));
    Window w;
    bool dragged = false, found = false;
    int menusBefore = -1, menusAfter = -1;
    size_t clipsBefore = 0, clipsAfter = 0;
    w.beforeLoop = [&](Window& window) {
      qmtest::Later([&] {
        qmtest::WaitUntilLaunched(window);
        QMProject& project = *window.GetData().GetProject();
        QMSequence& sequence = *project.GetSequence();
        const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
        const uint32_t placed = qmtest::PlaceBlank(project, sequence, track, 5000, 4000);
        if (end == End::kRefused) sequence.GetTrack(track)->locked = true;
        project.UpdateSequenceDuration(sequence.handle);
        QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
        auto* bins = dynamic_cast<QMProjectWindow*>(&*window.GetBins());
        QMClip* inBins = project.GetClip(sequence.GetTrackClip(placed)->shownClip);
        if (inBins != nullptr) inBins->SetFolder(project.GetDefaultBin(kQMClipImage));
        if (host == nullptr || bins == nullptr || inBins == nullptr) {
          static_cast<LWindow&>(window).Close(kLCommandCancel);
          return;
        }
        bins->UiClipsChangeApply();
        bins->SelectClip(inBins->handle, true);
        ui::test::RunPendingEvents();
        QMTrackView& view = host->GetVideoSequenceWindow().GetTrackView();
        QWidget* trackWidget = ui::NativeWidget(view.GetView());
        QWidget* top = ui::NativeWidget(window.GetWindowRef());

        // The drag runs over the empty start of the track, as the desktop would run it.
        ui::SetDragRunner([&](ui::View*, const ui::DragStart& drag) {
          dragged = true;
          QMimeData* data = ui::MakeDragData(drag);
          const QPoint over = trackWidget->mapTo(top, QPoint(60, trackWidget->height() / 2));
          QDragEnterEvent enter(over, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(top, &enter);
          for (int dx = 0; dx <= 40; dx += 10) {
            QDragMoveEvent move(over + QPoint(dx, 0), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(top, &move);
            ui::test::RunPendingEvents();
          }
          if (end == End::kLeft) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(top, &leave);
          } else {
            QDropEvent drop(QPointF(over + QPoint(40, 0)), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(top, &drop);
          }
          ui::test::RunPendingEvents();
          delete data;
        });
        LImageSelectionList& list = *bins->ISLGetThisProperty(QMProjectWindow::kThumbs);
        LRectangle r;
        list.GetItemBounds(bins->ISLFindItemData(QMProjectWindow::kThumbs, inBins->handle), r);
        QWidget* pane = ui::NativeWidget(list.GetView());
        const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        clipsBefore = project.GetSequence()->GetTotalTrackClips();
        if (end != End::kNoDrag) {
          qmtest::MoveMouse(pane, at);
          qmtest::SendMouse(pane, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
          qmtest::MoveMouse(pane, at + QPoint(6, 6), Qt::LeftButton);
          qmtest::MoveMouse(pane, at + QPoint(12, 12), Qt::LeftButton);
          // The desktop's drag loop takes the release: the list never hears it.
          ui::SetCurrentMouseButtons(0);
        }
        ui::SetDragRunner({});
        clipsAfter = project.GetSequence()->GetTotalTrackClips();

        // The clip that lay there before the drag, right-clicked.
        QPoint press;
        found = qmtest::FindClipPart(view, placed, kQMTrackViewHandleNone, press, 2);
        if (found) {
          menusBefore = window.menus;
          qmtest::MoveMouse(trackWidget, press);
          qmtest::SendMouse(trackWidget, QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
          qmtest::SendMouse(trackWidget, QEvent::MouseButtonRelease, press, Qt::RightButton, Qt::NoButton);
          menusAfter = window.menus;
        }
        project.SetDirty(false);
        static_cast<LWindow&>(window).Close(kLCommandOk);
      });
    };
    qmtest::ModalWatchdog watchdog(w, 30000);
    w.Run();
    ASSERT_EQ(dragged, end != End::kNoDrag) << "the bins started a drag";
    ASSERT_TRUE(found) << "the clip is drawn where the view finds it";
    EXPECT_EQ(clipsAfter, clipsBefore + (end == End::kDropped ? 1u : 0u))
        << "a drop places the clip, a leave or a locked track does not";
    EXPECT_EQ(menusAfter, menusBefore + 1) << "the right click opened the clip's menu";
  }
}

}  // namespace
