#include "project/project_autosave_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "testsupport/test_support.h"

namespace {

std::string AutoSaveText(const QMProject& project) {
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, true);
  return text.GetString();
}

std::unique_ptr<QMProject> CopyOf(const QMProject& project) {
  auto copy = std::make_unique<QMProject>();
  copy->CopyFrom(project);
  return copy;
}

TEST(ProjectAutoSaveWriter, TheFileHoldsTheLastCopyWholeAndAFailedWriteIsTold) {
  qmtest::TempDir dir;
  const std::string path = dir.file("autosave.qmj");
  QMProject project(true);
  std::string last;
  {
    QMProjectAutoSaveWriter writer;
    // Edits faster than the writes: copies in between may be dropped, never the last.
    for (int i = 0; i < 40; ++i) {
      project.PrepareUndo("Rename");
      project.GetCurrentData()->clips.GetFirst()->SetName(("take " + std::to_string(i)).c_str());
      ASSERT_TRUE(writer.Write(CopyOf(project), path));
    }
    EXPECT_TRUE(writer.Flush());
    last = AutoSaveText(project);
    EXPECT_EQ(qmtest::ReadFile(path), last);
    const std::vector<std::string> verified = qmtest::VerifyProjectFile(path);
    ASSERT_FALSE(verified.empty());
    EXPECT_EQ(verified[0], "checksum ok");

    // A folder that is not there: told by the flush, the file as it was.
    ASSERT_TRUE(writer.Write(CopyOf(project), dir.file("gone/autosave.qmj")));
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Write(nullptr, path));

    // A copy still pending when the writer ends is written first.
    project.PrepareUndo("Rename");
    project.GetCurrentData()->clips.GetFirst()->SetName("the end");
    ASSERT_TRUE(writer.Write(CopyOf(project), path));
  }
  EXPECT_EQ(qmtest::ReadFile(path), AutoSaveText(project));
}

}  // namespace
