/*
 * Runs the export path methods against real files in temporary folders and compares both the
 * answer and the path left behind. The last test expects the default folder under HOME, in Videos,
 * so it depends on that environment.
 */
#include "export/export_file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "testsupport/test_support.h"

namespace {

// Works on a copy, since the method rewrites its argument, and returns what the buffer holds
// afterwards, on failure too.
std::string Checked(const std::string& path, bool expected = true) {
  LFilePathBuffer buffer;
  std::strcpy(buffer, path.c_str());
  EXPECT_EQ(LVideoExportCheckFileExists(buffer), expected) << path;
  return buffer;
}

TEST(ExportFileNames, AnExistingFileGetsTheFirstFreeNumberOfItsPlainName) {
  qmtest::TempDir dir;
  for (const char* name :
       {"movie.mp4", "movie 3.mp4", "clip2.mov", "2019.avi", "take 10.mkv", "take 1.mkv"})
    ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  EXPECT_EQ(Checked(dir.file("movie.mp4")), dir.file("movie 1.mp4"));
  // The 3 is stripped, not counted on from, so the free "movie 1" is taken rather than "movie 4".
  EXPECT_EQ(Checked(dir.file("movie 3.mp4")), dir.file("movie 1.mp4"));
  EXPECT_EQ(Checked(dir.file("clip2.mov")), dir.file("clip 1.mov"));
  EXPECT_EQ(Checked(dir.file("2019.avi")), dir.file("2 1.avi")) << "the first character stays";
  // Counting starts at 1 again; "take 1.mkv" exists, so 2 is the first free number.
  EXPECT_EQ(Checked(dir.file("take 10.mkv")), dir.file("take 2.mkv"));
  // The check creates no file, so "movie 1" stayed free until this write.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("movie 1.mp4"), "x"));
  EXPECT_EQ(Checked(dir.file("movie.mp4")), dir.file("movie 2.mp4"));
}

TEST(ExportFileNames, AFreePathHasItsFolderMadeAndMustBeWritable) {
  qmtest::TempDir dir;
  std::string path = dir.file("new/deeper/movie.mp4");
  EXPECT_EQ(Checked(path), path);
  struct stat st;
  // Both missing folder levels must exist now, made by the check.
  ASSERT_EQ(stat(dir.file("new/deeper").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  // A folder that cannot be made: a file stands where it would go.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("plain"), "x"));
  EXPECT_EQ(Checked(dir.file("plain/sub/movie.mp4"), false), dir.file("plain/sub/movie.mp4"));
}

TEST(ExportFileNames, ANewNameKeepsAWritableFolderAndOtherwiseTakesTheDefaultFolder) {
  qmtest::TempDir dir;
  LFilePathBuffer defaultFolder;
  ASSERT_TRUE(LVideoExportGetDefaultFolder(defaultFolder));
  EXPECT_EQ(std::string(defaultFolder),
            std::string(getenv("HOME")) + "/Videos/Qumara Video Editor Free/Video");

  LFilePathBuffer path;
  std::strcpy(path, dir.file("old name.mp4").c_str());
  ASSERT_TRUE(ApplyNewFileNameAndExtension(path, "Holiday", ".mkv"));
  EXPECT_EQ(std::string(path), dir.file("Holiday.mkv"));
  ASSERT_TRUE(ApplyNewFileNameAndExtension(path, "Holiday", ""));
  EXPECT_EQ(std::string(path), dir.file("Holiday"));

  // The folder "gone" was not made, so it cannot be written and the default folder takes its
  // place.
  std::strcpy(path, dir.file("gone/old.mp4").c_str());
  ASSERT_TRUE(ApplyNewFileNameAndExtension(path, "Holiday", ".iso"));
  EXPECT_EQ(std::string(path), std::string(defaultFolder) + "/Holiday.iso");

  // A name that makes the path too long leaves it as it was.
  std::strcpy(path, dir.file("kept.mp4").c_str());
  // The name alone is kLFilePathSize letters long, so no folder could leave room for it.
  ASSERT_FALSE(ApplyNewFileNameAndExtension(path, std::string(kLFilePathSize, 'n').c_str(), ""));
  EXPECT_EQ(std::string(path), dir.file("kept.mp4"));
}

}  // namespace
