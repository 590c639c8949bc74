// The editing commands driven as a user drives them: Qt's own mouse and key events over the
// real main window's timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"
#include "ui/clip_preview.h"
// After the headers above: it brings in Qt, whose keyword macros would clash with them.
#include "app/timeline_window_test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace {

class Window : public qmtest::TimelineWindow<Window> {
public:
  using MainDialog::GetClipPreviewPane;
};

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

// While a clip is dragged its offset stands in a tip by the mouse; the drop takes it away.
TEST_F(OnScreen, ADraggedClipShowsItsOffsetInATipUntilTheDrop) {
  Window w;
  bool found = false, shownWhileDragging = false, shownAfterDrop = true;
  std::string text, shot;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t placed =
          qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 5000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 20000);
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMTrackView& track = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(track.GetView());
      QPoint press;
      found = qmtest::FindClipPart(track, placed, kQMTrackViewHandleNone, press, 2);
      if (found) {
        SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (int step = 10; step <= 60; step += 10)
          SendMouse(widget, QEvent::MouseMove, press + QPoint(step, 0), Qt::LeftButton);
        shownWhileDragging = host->IsTipActive();
        text = host->GetLastText();
        shot = qmtest::ArtifactsFolder() + "/timeline_drag_tip.png";
        QApplication::primaryScreen()->grabWindow(0).toImage().save(QString::fromStdString(shot));
        SendMouse(widget, QEvent::MouseButtonRelease, press + QPoint(60, 0), Qt::NoButton);
        shownAfterDrop = host->IsTipActive();
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "the clip is drawn where the view finds it";
  EXPECT_TRUE(shownWhileDragging);
  EXPECT_EQ(text.rfind("Offset: ", 0), 0u) << text;
  EXPECT_FALSE(shownAfterDrop);
}

// The arrow keys step the selection from track to track; a track out of sight scrolls into
// view with its clip.
TEST_F(OnScreen, StepsAcrossTracksScrollTheSelectedClipsTrackIntoView) {
  Window w;
  bool found = false, hiddenAtFirst = false, visibleAtLast = false;
  uint32_t first = 0, selected = 0;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      std::vector<uint32_t> tracks;
      for (int i = 0; i < 12; ++i) tracks.push_back(sequence.GetTrackAtIndex(i, kQMTrackVideo, true));
      std::vector<uint32_t> clips;
      for (uint32_t track : tracks) clips.push_back(qmtest::PlaceBlank(project, sequence, track, 1000, 4000));
      project.UpdateSequenceDuration(sequence.handle);
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 10000);
      if (host == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      QMSequenceWindow& area = host->GetVideoSequenceWindow();
      QMTrackView& view = area.GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(view.GetView());
      // The header of a track lies wholly in the area's visible rows.
      auto inView = [&](uint32_t clip) {
        const QMTrackWindow* header = area.GetControlsForTrack(sequence.GetTrackForClip(clip));
        if (header == nullptr) return false;
        int sx = 0, sy = 0, hx = 0, hy = 0, hw = 0, hh = 0;
        area.GetScrollPosition(sx, sy);
        const_cast<QMTrackWindow*>(header)->GetPositionPixels(hx, hy);
        const_cast<QMTrackWindow*>(header)->GetWindowSize(hw, hh);
        return hy >= sy && hy + hh <= sy + area.GetClientAreaHeight();
      };
      // A clip whose track is in sight.
      for (size_t i = 0; i < clips.size() && first == 0; ++i)
        if (inView(clips[i])) first = clips[i];
      QPoint press;
      found = first != 0 && qmtest::FindClipPart(view, first, kQMTrackViewHandleNone, press, 2);
      if (found) {
        SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
        QWidget* top = platform::ui::NativeWidget(window.GetWindowRef());
        const bool frontHidden = !inView(clips.front()), backHidden = !inView(clips.back());
        // Down steps one way; where it cannot go, Up goes the other.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
          for (size_t i = 0; i < clips.size(); ++i) {
            QTest::keyClick(top, key);
            platform::ui::test::RunPendingEvents();
          }
          if (sequence.GetMainSelection() != first) break;
        }
        selected = sequence.GetMainSelection();
        hiddenAtFirst = (selected == clips.front() && frontHidden) || (selected == clips.back() && backHidden);
        visibleAtLast = inView(selected);
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "a clip in sight to press";
  EXPECT_NE(selected, first) << "the keys stepped the selection";
  EXPECT_TRUE(hiddenAtFirst) << "the selection ends on a far track that started out of sight";
  EXPECT_TRUE(visibleAtLast) << "the selected clip's track scrolled into view";
}

// A press on a timeline clip shows that clip in the clip preview, in place of the bin clip
// shown there before.
TEST_F(OnScreen, AClipPressedOnTheTimelineOpensInTheClipPreview) {
  Window w;
  bool found = false;
  uint32_t placed = 0, before = 0, after = 0, binClip = 0;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      placed = qmtest::PlaceBlank(project, sequence, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 1000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      auto* other = new QMClipBlank;
      other->SetSourceDuration(3000);
      other->SetOut(3000);
      project.AddClip(other);
      binClip = other->handle;
      QMSuperSequenceWindow* host = qmtest::ShowTimeline(window, 10000);
      QMClipPreview* pane = window.GetClipPreviewPane();
      if (host == nullptr || pane == nullptr) {
        static_cast<LWindow&>(window).Close(kLCommandCancel);
        return;
      }
      pane->OpenClip(binClip, true);
      before = pane->GetActiveClip();
      QMTrackView& track = host->GetVideoSequenceWindow().GetTrackView();
      QWidget* widget = platform::ui::NativeWidget(track.GetView());
      QPoint press;
      found = qmtest::FindClipPart(track, placed, kQMTrackViewHandleNone, press, 2);
      if (found) {
        SendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
        SendMouse(widget, QEvent::MouseButtonRelease, press, Qt::NoButton);
        after = pane->GetActiveClip();
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(found) << "the clip is drawn where the view finds it";
  EXPECT_EQ(before, binClip);
  EXPECT_EQ(after, placed);
}

// A lock from the track's header takes the clip preview's length field away from the clip
// shown there at once; the unlock gives it back.
TEST_F(OnScreen, ALockedTracksClipCannotBeTrimmedInTheClipPreview) {
  Window w;
  bool opened = false;
  std::vector<bool> enabled;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      const uint32_t placed = qmtest::PlaceBlank(project, sequence, track, 1000, 4000);
      project.UpdateSequenceDuration(sequence.handle);
      qmtest::ShowTimeline(window, 10000);
      QMClipPreview* pane = window.GetClipPreviewPane();
      if (pane != nullptr) {
        pane->OpenClip(placed, true);
        QMClipControlPanel& panel = pane->GetControlPanel();
        // The field comes up once the clip's source is open.
        platform::ui::test::RunMainLoopUntil(
            [&panel] { return panel.IsControlEnabled(QMClipControlPanel::kDurationTime); }, 5000);
        opened = pane->GetActiveClip() == placed;
        enabled.push_back(panel.IsControlEnabled(QMClipControlPanel::kDurationTime));
        for (int i = 0; i < 2; ++i) {
          window.EvInterWinMessage(8, track, 0);
          enabled.push_back(panel.IsControlEnabled(QMClipControlPanel::kDurationTime));
        }
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(opened);
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, true})) << "open, locked, unlocked";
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
