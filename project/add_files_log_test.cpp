/*
 * Checks that the first entry for a path wins, that long paths are told apart by their ends, and
 * that Clear forgets everything.
 */
#include "project/add_files_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddFilesLog, APathIsLoggedOnceWhateverItsTextAndLongPathsAreComparedWhole) {
  QMAddFilesLog::Clear();
  // The stem is 301 characters long, so the two long paths differ only at character 303.
  std::string stem = "/" + std::string(300, 'd');
  QMAddFilesLog::AddLogEntry("/a.mp4", "File does not exist.", 3);
  QMAddFilesLog::AddLogEntry("/a.mp4", "Failed to load file.", 4);
  QMAddFilesLog::AddLogEntry((stem + "/1.mp4").c_str(), "Failed to load file.");
  QMAddFilesLog::AddLogEntry((stem + "/2.mp4").c_str(), "Failed to load file.");
  auto entries = QMAddFilesLog::GetEntries();
  // Four calls leave three entries, since the second one for /a.mp4 is dropped with its text and
  // code.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "File does not exist.");
  EXPECT_EQ(entries[0].code, 3);
  EXPECT_TRUE(QMAddFilesLog::IsFilePathLogged("/a.mp4"));
  EXPECT_TRUE(QMAddFilesLog::IsFilePathLogged((stem + "/2.mp4").c_str()));
  EXPECT_FALSE(QMAddFilesLog::IsFilePathLogged("/b.mp4"));
  QMAddFilesLog::Clear();
  EXPECT_TRUE(QMAddFilesLog::IsEmpty());
  EXPECT_FALSE(QMAddFilesLog::IsFilePathLogged("/a.mp4"));
}

}  // namespace
