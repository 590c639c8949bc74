/*
 * Tests the holder of the open project and the state in which a new project starts: its undo list,
 * bins, first sequence and selection. The last test works on a QMProject directly, made with false
 * so that it has no bins until InitFirstData fills it.
 */
#include "project/data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project_test_support.h"

namespace {

TEST(ProjectData, TheHolderAlwaysGivesTheSameOpenProject) {
  QMData data;
  QMProject* project = data.GetProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(data.GetProject(), project);
  EXPECT_EQ(data.GetProject(), project);
  // Appending a project must not change which one is open: the holder still gives the first.
  QMProject* second = data.AddProject();
  EXPECT_NE(second, project);
  EXPECT_EQ(data.GetProject(), project);
}

TEST(ProjectData, ANewProjectHasItsDefaultBinsAndOneSequence) {
  QMData data;
  QMProject& project = *data.GetProject();
  // The starting state is itself an entry of the undo list, so a count of 1 at index 0 leaves
  // nothing to undo.
  EXPECT_EQ(project.GetUndoRedoCount(), 1u);
  EXPECT_EQ(project.GetCurrentIndex(), 0u);
  EXPECT_FALSE(project.IsDirty());
  EXPECT_FALSE(project.CanUndo(1));
  EXPECT_EQ(project.GetRedoName(), nullptr);
  std::vector<std::string> bins;
  for (const QMFolder& bin : project.GetCurrentData()->bins) {
    bins.push_back(bin.GetName());
  }
  EXPECT_EQ(bins, (std::vector<std::string>{"Images", "Audio Files", "Video Files", "Sequences"}));
  EXPECT_EQ(project.GetCurrentData()->currentBin, project.GetDefaultBin(kQMClipVideo));
  ASSERT_EQ(project.GetSequenceCount(), 1u);
  const QMClip* sequence = project.GetCurrentData()->clips.GetFirst();
  EXPECT_STREQ(sequence->GetName(), "Sequence 1");
  EXPECT_EQ(project.GetSelectedSequence(), sequence->handle);
  EXPECT_EQ(sequence->GetFolder(), project.GetDefaultBin(kQMClipSequence));
}

TEST(ProjectData, InitFirstDataStartsANewProjectOverAnOldOne) {
  QMProject project(false);
  EXPECT_TRUE(project.GetCurrentData()->bins.IsEmpty());
  // The undo step and the dirty flag give InitFirstData something to clear.
  project.PrepareUndo("Edit");
  project.SetDirty(true);
  QMSequence* sequence = project.InitFirstData();
  EXPECT_EQ(project.GetUndoRedoCount(), 1u);
  EXPECT_EQ(project.GetCurrentData()->clips.GetFirst(), sequence);
  EXPECT_EQ(project.GetCurrentData()->bins.GetCount(), 4u);
  EXPECT_FALSE(project.IsDirty());
}

}  // namespace
