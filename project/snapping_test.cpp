#include "project/snapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

void Fill(LSizedArray<int>& array, const std::vector<int>& values) {
  array.SetArrayCapacity(values.size());
  array.SetSize(values.size());
  for (size_t i = 0; i < values.size(); ++i) array[i] = values[i];
}

TEST(Snapping, PullsTheMovingEdgesOntoATargetWithinTheDistance) {
  struct Case {
    std::vector<int> targets, moving;
    int distance;
    int correction, chosen;  // chosen -1: left untouched
  } cases[] = {
      {{}, {90}, 10, 0, -1},
      {{100}, {}, 10, 0, -1},
      {{100}, {90}, 10, 10, 100},    // exactly the distance still snaps
      {{100}, {110}, 10, -10, 100},
      {{100}, {89}, 10, 0, -1},      // one past it does not
      {{100}, {100}, 0, 0, 100},
      {{40, 100, 96}, {95}, 10, 1, 96},   // the nearest target of one edge
      // The second edge's nearer target is weighed against its own distance to the
      // target chosen so far, not against the first pair: 205 wins though 97 is nearer.
      {{97, 205}, {95, 200}, 10, 5, 205},
      {{205, 97}, {200, 95}, 10, 2, 97},
      {{1000}, {0}, 1000, 1000, 1000},
  };
  for (const Case& c : cases) {
    LSizedArray<int> targets, moving;
    Fill(targets, c.targets);
    Fill(moving, c.moving);
    int chosen = -1;
    EXPECT_EQ(PerformSnapping(targets, moving, chosen, c.distance), c.correction)
        << c.targets.size() << " targets, first moving " << (c.moving.empty() ? -1 : c.moving[0]);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST(Snapping, SelectedClipEdgesAreTakenInSelectionOrderWithTheOffsetRule) {
  QMProject project{true};
  QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, 10000, "v");
  QMSequence& s = *project.GetSequence();
  uint32_t video = s.GetTrackAtIndex(0, kQMTrackVideo, true);
  QMTrackClip& a = qmtest::Place(s, clip, video, 1000, 0, 500);
  QMTrackClip& b = qmtest::Place(s, clip, video, 3000, 0, 2000);
  s.SelectClip(a.handle);
  s.SelectClip(b.handle);  // b is the main selection, first in the list
  struct Case {
    bool startOnly, addOffset;
    int offset;
    std::vector<int> expected;
  } cases[] = {
      {false, false, 0, {5000, 3000, 1500, 1000}},
      {true, false, 0, {3000, 1000}},
      {false, true, 100, {5100, 3100, 1600, 1100}},
      {true, true, 100, {3100, 1100}},
      {false, false, 100, {5100, 1600}},
      {true, false, -100, {2900, 900}},
  };
  for (const Case& c : cases) {
    LSizedArray<int> out;
    GetSnapPointsFromSelectedClips(s, out, c.startOnly, c.addOffset, c.offset);
    EXPECT_EQ(std::vector<int>(out.GetData(), out.GetData() + out.GetSize()), c.expected)
        << c.startOnly << c.addOffset << c.offset;
  }
}

}  // namespace
