/*
 * Runs the numbering against real files in a temporary folder, covering both a pattern with its
 * number and one without.
 */
#include "project/unique_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

TEST(UniqueFileName, CountsFromTwoPastNamesInUse) {
  qmtest::TempDir dir;
  std::string folder = dir.path() + "/Snapshots/new";
  LFilePathBuffer path;
  ASSERT_TRUE(QMGetUniqueFileName(folder.c_str(), "Pasted Image - %i.png", path));
  EXPECT_EQ(std::string(path), folder + "/Pasted Image - 2.png");
  EXPECT_TRUE(LFile::IsFolder(folder.c_str()));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/Pasted Image - 2.png", "x"));
  // Number 1 plays no part because counting starts at 2; with 2 taken as well, the next answer is
  // 3.
  ASSERT_TRUE(qmtest::WriteFile(folder + "/Pasted Image - 1.png", "x"));
  ASSERT_TRUE(QMGetUniqueFileName(folder.c_str(), "Pasted Image - %i.png", path));
  EXPECT_EQ(std::string(path), folder + "/Pasted Image - 3.png");
}

TEST(UniqueFileName, APatternWithoutItsNumberEnds) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("same.png"), "x"));
  LFilePathBuffer path;
  // The second round yields the same name again, which ends the loop.
  EXPECT_FALSE(QMGetUniqueFileName(dir.path().c_str(), "same.png", path));
  EXPECT_STREQ(path, "");
  // A pattern without a number still succeeds when its one name is free.
  EXPECT_TRUE(QMGetUniqueFileName(dir.path().c_str(), "other.png", path));
}

}  // namespace
