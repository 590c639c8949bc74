// An undo in the real main window with the program's engine: the copy of the restored
// project that the engine's jobs read is the one the sequence preview reopened on.
#include <gtest/gtest.h>

#include <memory>

#include "app/edit_commands.h"
#include "app/main_dialog_engine_over.h"
#include "app/timeline_window_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "testsupport/test_support.h"

namespace {

class Window : public qmtest::TimelineWindow<Window> {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
  // The queues' threads write into the engine's cache index: they end before it goes.
  ~Window() override {
    Engine().StopAllQueues();
    platform::ui::test::RunPendingEvents();
  }
  QMEngine& GetEngine() { return dynamic_cast<QMMainDialogEngineOver&>(Engine()).GetEngine(); }
};

using UndoWithEngine = qmtest::TimelineWindowTest;

int OffsetIn(const QMProject& project, uint32_t placed) {
  const QMClip* clip = project.GetClip(placed);
  return clip != nullptr ? static_cast<const QMTrackClip*>(clip)->offset : -1;
}

TEST_F(UndoWithEngine, JobsAndTheSequencePreviewReadOneCopyOfTheRestoredProject) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Window w;
  int published = -1, shown = -1;
  long readers = 0;
  bool shared = false;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      const uint32_t placed = qmtest::PlaceBlank(project, sequence, track, 0, 3000);
      project.UpdateSequenceDuration(sequence.handle);
      qmtest::ShowTimeline(window, 20000);
      QMEditCommands& commands = *window.GetEditCommands();
      commands.PrepareUndo("Move Clip");
      project.GetTrackClip(placed)->offset = 6000;
      project.UpdateSequenceDuration(sequence.handle);
      window.UpdateGUI();
      commands.CmUndo();
      shown = OffsetIn(project, placed);
      // What a job started now reads.
      const std::shared_ptr<const QMProject> snapshot = window.GetEngine().GetRepository().GetSnapshot();
      if (snapshot != nullptr) {
        published = OffsetIn(*snapshot, placed);
        shared = window.GetEngine().sourceServices.GetProjectCopies().Find(*snapshot) != nullptr;
        // Beside this one and the repository's: the sequence preview's source.
        readers = snapshot.use_count();
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  w.Run();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(published, 0);
  EXPECT_TRUE(shared);
  EXPECT_GT(readers, 2);
}

}  // namespace
