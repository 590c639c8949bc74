#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine.h"
#include "project/clip_blank.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "llib/gui/test_control_window.h"
#include "platform/ui/test_gui_application.h"

namespace {

// Records the clips whose waiting jobs the window cancels.
class CancelRecorder : public QMMainDialogEngine {
public:
  explicit CancelRecorder(std::vector<uint32_t>& cancelled) : cancelled_(cancelled) {}
  void CancelQueueItemsForClip(const QMClip& clip, const QMProject& project) override {
    // Asked while the clip is still there to be looked at.
    if (project.GetClip(clip.handle) == &clip) cancelled_.push_back(clip.handle);
  }

private:
  std::vector<uint32_t>& cancelled_;
};

class Window : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop) beforeLoop(*this);
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<CancelRecorder>(cancelled); }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  std::function<void(Window&)> beforeLoop;
  std::vector<uint32_t> cancelled;
};

class EditHost : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
};

// Deleting track clips from the window cancels the engine's waiting jobs for each of them,
// and only for them, before they go.
TEST_F(EditHost, DeletedTrackClipsHaveTheirWaitingJobsCancelled) {
  Window w;
  std::vector<uint32_t> deleted;
  uint32_t kept = 0;
  bool gone = false;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 10000);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 3000, "v");
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      for (int at : {0, 3000}) deleted.push_back(qmtest::Place(sequence, video, track, at).handle);
      kept = qmtest::Place(sequence, video, track, 6000).handle;
      for (uint32_t handle : deleted) sequence.SelectClip(handle);
      if (QMEditCommands* commands = window.GetEditCommands()) commands->CmDelete(false);
      gone = project.GetSequence()->GetTrackClip(deleted[0]) == nullptr &&
             project.GetSequence()->GetTrackClip(deleted[1]) == nullptr;
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(gone) << "the selection was deleted";
  std::vector<uint32_t> got = w.cancelled;
  std::sort(got.begin(), got.end());
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(got, deleted);
  EXPECT_EQ(std::count(w.cancelled.begin(), w.cancelled.end(), kept), 0);
}

// Place at the end, again and again while the placed clip is selected: each new clip is
// in view once placed, though it lies past where the timeline ended before.
TEST_F(EditHost, EachPlaceAtTheEndShowsTheClipItPlaced) {
  Window w;
  std::vector<std::pair<int, int>> shown;
  std::vector<int> clips;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 10000);
      QMProject& project = *window.GetData().GetProject();
      auto* blank = new QMClipBlank;
      blank->SetSourceDuration(300000);
      blank->SetOut(300000);
      project.AddClip(blank);
      QMEditCommands* commands = window.GetEditCommands();
      QMHandleList one;
      one.AddHandle(blank->handle);
      commands->AddSelectedClipsToSequence(2, -1, -1, &one);
      for (int i = 0; i < 2; ++i) {
        commands->EvAddSelectedClipsToSequence(2);
        int start = 0, end = 0;
        window.GetSequenceViews().GetTimelineRegion(start, end);
        shown.emplace_back(start, end);
        clips.push_back(project.GetSequence()->GetTotalTrackClips());
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_EQ(shown.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clips[i], i + 2) << "placed once more";
    EXPECT_LE(shown[i].first, 300000 * (i + 1));
    EXPECT_GE(shown[i].second, 300000 * (i + 2));
  }
}

// New Sequence from the Sequence menu and the tabs' new-sequence tab make a sequence the
// same way: selected, shown in its tab, one undo step each, which undo takes back.
TEST_F(EditHost, NewSequenceFromTheMenuAndTheNewSequenceTabIsAnUndoStepAndItsTabLeadsBack) {
  Window w;
  struct Seen {
    int sequences, tabs;
    std::string undo, status;
    bool selectedIsNew;
  };
  std::vector<Seen> seen;
  int firstLength = 0, newLength = 0, backLength = 0;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      platform::ui::test::RunMainLoopUntil([&window] { return window.IsLaunched(); }, 10000);
      QMProject& project = *window.GetData().GetProject();
      LTabBar& tabs = window.GetSequenceTabBar();
      QMSequence& first = *project.GetSequence();
      qmtest::PlaceBlank(project, first, first.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 400000);
      project.UpdateSequenceDuration(first.handle);
      window.EvClipsAdded();
      window.UpdateTimeline();
      firstLength = window.GetSequenceViews().GetTimelineLength();
      auto look = [&](uint32_t before) {
        QMHandleList sequences;
        project.GetSequenceHandles(sequences);
        const LTab* selected = tabs.pSelectedTab;
        seen.push_back({int(sequences.GetCount()), tabs.GetTabCount(), project.GetUndoName(),
                        window.GetPart(0).text,
                        project.GetSelectedSequence() != before && selected != nullptr &&
                            selected->dataTag == project.GetSelectedSequence()});
      };
      uint32_t before = project.GetSelectedSequence();
      window.Command(1400, 0);
      look(before);
      before = project.GetSelectedSequence();
      tabs.SelectTabAtIndex(tabs.GetTabCount() - 1);
      window.Command(2553, 0);
      look(before);
      window.Command(1100, 0);
      look(0);
      newLength = window.GetSequenceViews().GetTimelineLength();
      // Back to the first sequence by its tab: the views show it again.
      tabs.SelectTabAtIndex(0);
      window.Command(2553, 0);
      backLength = window.GetSequenceViews().GetTimelineLength();
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "the menu" : "the tab");
    EXPECT_EQ(seen[i].sequences, 2 + i);
    EXPECT_EQ(seen[i].tabs, 3 + i) << "a tab each and the new-sequence tab";
    EXPECT_EQ(seen[i].undo, "Create Sequence");
    EXPECT_EQ(seen[i].status.find("Not available"), std::string::npos) << seen[i].status;
    EXPECT_TRUE(seen[i].selectedIsNew);
  }
  EXPECT_EQ(seen[2].sequences, 2) << "undo takes the second one back";
  EXPECT_EQ(seen[2].tabs, 3);
  EXPECT_EQ(firstLength, 400000);
  EXPECT_LT(newLength, firstLength) << "the new sequence is empty";
  EXPECT_EQ(backLength, 400000);
}

}  // namespace
