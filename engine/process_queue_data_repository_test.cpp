/*
 * Checks that readers share one published copy and that later publications leave it as it was.
 * Clip counts tell the states apart: one clip in a project never overwritten, two in the first
 * publication, three in the second. It all runs on one thread, so only the sharing is tested, not
 * the locking.
 */
#include "engine/process_queue_data_repository.h"

#include <gtest/gtest.h>

#include "project/clip_blank.h"
#include "project/project_data.h"

namespace {

size_t Clips(const QMProject& project) { return project.GetCurrentData()->clips.GetCount(); }

TEST(ProcessQueueDataRepository, ReadersShareThePublishedProjectAndKeepTheirsThroughTheNext) {
  QMProcessQueueDataRepository repository;
  EXPECT_EQ(repository.GetSnapshot(), nullptr);
  QMProject kept(false);
  kept.AddClip(new QMClipBlank);
  // Kept already has one clip, so overwriting it with an empty project would show as 0.
  repository.GetProject(kept);
  EXPECT_EQ(Clips(kept), 1u) << "nothing published yet";

  QMProject project(false);
  project.AddClip(new QMClipBlank);
  project.AddClip(new QMClipBlank);
  repository.SetProject(project);
  const auto one = repository.GetSnapshot();
  const auto two = repository.GetSnapshot();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one.get(), two.get()) << "one copy for every reader, not one each";
  EXPECT_EQ(Clips(*one), 2u);

  // A later publication leaves what a reader holds as it was.
  project.AddClip(new QMClipBlank);
  repository.SetProject(project);
  EXPECT_EQ(Clips(*one), 2u);
  EXPECT_EQ(Clips(*repository.GetSnapshot()), 3u);
  QMProject own(false);
  repository.GetProject(own);
  own.AddClip(new QMClipBlank);
  EXPECT_EQ(Clips(*repository.GetSnapshot()), 3u) << "a copy of its own";
}

}  // namespace
