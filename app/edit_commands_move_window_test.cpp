// The editing commands driven as a user drives them: Qt's own mouse and key events over the
// real main window's timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timeline_window_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QImage>
#include <QTest>

namespace {

class Window : public qmtest::TimelineWindow<Window> {};

using OnScreen = qmtest::TimelineWindowTest;
using qmtest::SendMouse;

// A clip dragged back along its track with the mouse lands earlier by what the drag
// covered, in one undo step (forward into empty space a ripple move would close the gap it
// opens behind it); copied and pasted with the keys, a second clip joins it.
TEST_F(OnScreen, AClipDraggedAlongItsTrackMovesAndCopyPasteAddsOne) {
  Window w;
  bool found = false;
  int before = -1, after = -1, expected = -1, afterPaste = -1;
  uint32_t undoBefore = 0, undoAfter = 0;
  size_t clipsAfterPaste = 0;
  std::string shot;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t placed =
          qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      QMSequenceViewsPanel& views = window.GetSequenceViews();
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& track = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(track.GetView());
      // The middle of the clip's body, as the view itself finds it.
      QPoint press;
      found = qmtest::FindClipPart(track, placed, kQMTrackViewHandleNone, press, 2,
                                   [&views](int x) { return views.GetPositionFromPixel(x) >= 6500; });
      if (found) {
        before = sequence.GetTrackClip(placed)->offset;
        undoBefore = project.GetUndoRedoCount();
        constexpr int kCovered = -80;
        expected = before + (views.GetPositionFromPixel(press.x() + kCovered) - views.GetPositionFromPixel(press.x()));
        SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (int step = -10; step >= kCovered; step -= 10)
          SendMouse(widget, QEvent::MouseMove, press + QPoint(step, 0), Qt::LeftButton);
        SendMouse(widget, QEvent::MouseButtonRelease, press + QPoint(kCovered, 0), Qt::NoButton);
        const QMTrackClip* moved = project.GetSequence()->GetTrackClip(placed);
        after = moved != nullptr ? moved->offset : -1;
        undoAfter = project.GetUndoRedoCount();

        QWidget* top = platform::ui::NativeWidget(window.GetWindowRef());
        QTest::keyClick(top, Qt::Key_C, Qt::ControlModifier);
        platform::ui::test::RunPendingEvents();
        QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
        platform::ui::test::RunPendingEvents();
        clipsAfterPaste = project.GetSequence()->GetTotalTrackClips();
        const QMTrackClip* pushed = project.GetSequence()->GetTrackClip(placed);
        afterPaste = pushed != nullptr ? pushed->offset : -1;
        views.SetTimelineRegion(0, 12000);
        window.UpdateViews();
        platform::ui::test::RunPendingEvents();
        shot = qmtest::ArtifactsFolder() + "/timeline_drag_and_paste.png";
        top->grab().toImage().save(QString::fromStdString(shot));
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "the clip is drawn where the view finds it";
  EXPECT_EQ(before, 5000);
  // Snapping may pull the landing onto a nearby edge; nothing lies near here.
  EXPECT_NEAR(after, expected, 100) << "moved by what the drag covered";
  EXPECT_LT(after, before);
  EXPECT_GE(after, 0);
  EXPECT_EQ(undoAfter, undoBefore + 1) << "one undo step";
  EXPECT_EQ(clipsAfterPaste, 2u) << "the copy pasted";
  EXPECT_EQ(afterPaste, after + 4000) << "inserted at the cursor, at 0, it pushed the clip by its length";
  EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
}

// Ctrl+S right after Ctrl+Z writes the project as the undo left it: the file never keeps
// an edit the user took back.
TEST_F(OnScreen, SavingRightAfterAnUndoWritesTheUndoneProject) {
  qmtest::TempDir dir;
  const std::string path = dir.file("undo.qmj");
  Window w;
  std::vector<std::string> saved;  // the track-clips header of the file after each save
  auto header = [&path] {
    const std::string text = qmtest::ReadFile(path);
    const size_t at = text.find("\ntrackclips=");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  };
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t placed =
          qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      project.SetProjectFilePath(path.c_str());
      project.SetProjectName(path.c_str());
      if (QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000)) {
        // The keys go where the user's focus is, the timeline's track.
        QWidget* track = platform::ui::NativeWidget(host->GetVideoSequenceWindow().GetTrackView().GetView());
        track->setFocus();
        auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
          QTest::keyClick(track, key, modifiers);
          platform::ui::test::RunPendingEvents();
        };
        keys(Qt::Key_S, Qt::ControlModifier);
        saved.push_back(header());
        project.GetSequence()->SelectClip(placed);
        keys(Qt::Key_Delete, Qt::NoModifier);
        keys(Qt::Key_S, Qt::ControlModifier);
        saved.push_back(header());
        keys(Qt::Key_Z, Qt::ControlModifier);
        keys(Qt::Key_S, Qt::ControlModifier);
        saved.push_back(header());
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  EXPECT_EQ(saved, (std::vector<std::string>{"trackclips=1", "trackclips=0", "trackclips=1"}));
}

}  // namespace
