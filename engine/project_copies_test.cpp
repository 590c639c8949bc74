// The read-only copies of a project: each ask copies the project as it stands, a copy
// handed out is shared rather than copied again, and a hold makes every ask share one
// copy, which its end hands on, also to readers on other threads.
#include "engine/project_copies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

class ProjectCopies : public ::testing::Test {
protected:
  ProjectCopies() {
    sequence = project.GetSequence();
    track = sequence->GetTrackAtIndex(0, kQMTrackVideo, false);
    placed = qmtest::PlaceBlank(project, *sequence, track, 0, 3000);
  }
  void MoveTo(int offset) { project.GetTrackClip(placed)->offset = offset; }
  int OffsetOf(const QMProject& copy) const {
    const QMClip* clip = copy.GetClip(placed);
    return clip != nullptr ? static_cast<const QMTrackClip*>(clip)->offset : -1;
  }

  QMProject project{true};
  QMSequence* sequence = nullptr;
  uint32_t track = 0, placed = 0;
  QMProjectCopies copies;
};

TEST_F(ProjectCopies, EachAskCopiesTheProjectAsItStandsAndACopyIsSharedAsItIs) {
  const std::shared_ptr<const QMProject> first = copies.CopyOf(project);
  MoveTo(5000);
  const std::shared_ptr<const QMProject> second = copies.CopyOf(project);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(OffsetOf(*first), 0);
  EXPECT_EQ(OffsetOf(*second), 5000);
  // A reader given a copy (a track source of the preview's) shares it.
  EXPECT_EQ(copies.CopyOf(*first), first);
  EXPECT_EQ(copies.Find(*second), second);
  EXPECT_EQ(copies.Find(project), nullptr);
}

TEST_F(ProjectCopies, AHoldSharesOneCopyAndItsEndHandsItOn) {
  struct Case {
    const char* name;
    int asks;
  } cases[] = {{"asked twice", 2}, {"never asked", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(1000);
    std::vector<std::shared_ptr<const QMProject>> asked;
    std::shared_ptr<const QMProject> handed;
    {
      QMProjectCopies::Hold hold(copies, project, [&](std::shared_ptr<const QMProject> copy) { handed = copy; });
      for (int i = 0; i < c.asks; ++i) asked.push_back(copies.CopyOf(project));
      // Another project is copied as ever.
      QMProject other(true);
      EXPECT_NE(copies.CopyOf(other).get(), nullptr);
      EXPECT_NE(copies.CopyOf(other), copies.CopyOf(other));
    }
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(OffsetOf(*handed), 1000);
    for (const auto& copy : asked) EXPECT_EQ(copy, handed);
    // After the hold the project may change again: the next ask copies anew.
    MoveTo(2000);
    const std::shared_ptr<const QMProject> after = copies.CopyOf(project);
    EXPECT_NE(after, handed);
    EXPECT_EQ(OffsetOf(*after), 2000);
  }
}

TEST_F(ProjectCopies, AHoldInsideAnotherSharesTheOuterCopy) {
  std::shared_ptr<const QMProject> outer, inner;
  {
    QMProjectCopies::Hold first(copies, project, [&](std::shared_ptr<const QMProject> copy) { outer = copy; });
    { QMProjectCopies::Hold second(copies, project, [&](std::shared_ptr<const QMProject> copy) { inner = copy; }); }
    EXPECT_EQ(copies.CopyOf(project), inner);
  }
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer, inner);
}

// Readers on other threads share the held copy and the copies they were given while the
// main thread holds and lets go; TSan watches the registry.
TEST_F(ProjectCopies, ReadersOnOtherThreadsShareWhatTheyAreGiven) {
  std::shared_ptr<const QMProject> given = copies.CopyOf(project);
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        if (copies.CopyOf(*given) != given) ++mismatches;
        if (copies.Find(*given) != given) ++mismatches;
      }
    });
  }
  for (int round = 0; round < 20; ++round) {
    std::shared_ptr<const QMProject> handed;
    {
      QMProjectCopies::Hold hold(copies, project, [&](std::shared_ptr<const QMProject> copy) { handed = copy; });
      EXPECT_EQ(copies.CopyOf(project), copies.CopyOf(project));
    }
    EXPECT_NE(handed, nullptr);
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
