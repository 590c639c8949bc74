// The navigation commands over the real main window's sequence host.
#include <gtest/gtest.h>

#include <vector>

#include "app/timeline_window_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

class Window : public qmtest::TimelineWindow<Window> {};

using Navigation = qmtest::TimelineWindowTest;

// In the storyboard "]" and "[" step from block to block, a gap between clips being one:
// forward to the end of the track, back to its start.
TEST_F(Navigation, TheStoryboardStepsFromBlockToBlock) {
  Window w;
  bool storyboard = false;
  std::vector<int> positions;
  w.beforeLoop = [&](Window& window) {
    qmtest::Later([&] {
      qmtest::WaitUntilLaunched(window);
      QMProject& project = *window.GetData().GetProject();
      QMSequence& sequence = *project.GetSequence();
      const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      qmtest::PlaceBlank(project, sequence, track, 0, 2000);
      qmtest::PlaceBlank(project, sequence, track, 3000, 1000);
      project.UpdateSequenceDuration(sequence.handle);
      qmtest::ShowTimeline(window, 5000);
      window.EvSequenceModeStoryboard();
      storyboard = window.GetSequenceViews().IsStoryboard();
      for (int command : {1430, 1430, 1430, 1429, 1429, 1429}) {
        window.Command(command, 0);
        positions.push_back(project.GetSequence()->GetTimelinePosition());
      }
      static_cast<LWindow&>(window).Close(kLCommandOk);
    });
  };
  qmtest::ModalWatchdog watchdog(w, 30000);
  w.Run();
  ASSERT_TRUE(storyboard);
  EXPECT_EQ(positions, (std::vector<int>{2000, 3000, 4000, 3000, 2000, 0}));
}

}  // namespace
