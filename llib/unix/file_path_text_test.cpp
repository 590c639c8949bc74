#include <gtest/gtest.h>

#include <string>

#include "llib/unix/file.h"

namespace {

using PathFunction = bool (*)(LFilePathBuffer&, const char*);

struct SplitCase {
  const char* path;
  const char* folder;
  const char* file;
  const char* name;
  const char* extension;
};

TEST(FilePathText, SplitsAtEitherSeparator) {
  const SplitCase cases[] = {
      {"/x/clip.mov", "/x", "clip.mov", "clip", ".mov"},
      {"/file", "/", "file", "file", ""},
      {"bare", "", "bare", "bare", ""},
      {"a\\b", "a", "b", "b", ""},
      {"C:\\Media\\take.2.wav", "C:\\Media", "take.2.wav", "take.2", ".wav"},
      {"/x.y/clip", "/x.y", "clip", "clip", ""},
      {"/home/u/.profile", "/home/u", ".profile", ".profile", ""},
      {"/home/u/.cut.mov", "/home/u", ".cut.mov", ".cut", ".mov"},
      {"/a/folder/", "/a/folder", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    LFilePathBuffer out;
    EXPECT_TRUE(LFile::_GetFolderFromPath(out, c.path));
    EXPECT_STREQ(out, c.folder);
    EXPECT_TRUE(LFile::_GetFileFromPath(out, c.path));
    EXPECT_STREQ(out, c.file);
    EXPECT_TRUE(LFile::_GetFileNameFromPath(out, c.path));
    EXPECT_STREQ(out, c.name);
    EXPECT_TRUE(LFile::_GetFileExtensionFromPath(out, c.path));
    EXPECT_STREQ(out, c.extension);
  }
}

TEST(FilePathText, ReplacesOrAddsTheExtension) {
  const struct {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"/x/clip.mov", ".mp4", "/x/clip.mp4"},
      {"/x.y/clip", ".mp4", "/x.y/clip.mp4"},
      {".hidden", ".lck", ".hidden.lck"},
      {"/docs/.hidden", ".lck", "/docs/.hidden.lck"},
      {"/p/movie.qmj", ".lck", "/p/movie.lck"},
  };
  for (const auto& c : cases) {
    LFilePathBuffer out;
    EXPECT_TRUE(LFile::_ApplyNewFileExtension(out, c.path, c.extension));
    EXPECT_STREQ(out, c.result) << c.path;
  }
}

TEST(FilePathText, JoinsWithOneSeparatorAndMayWriteOverItsFolder) {
  LFilePathBuffer out;
  EXPECT_TRUE(LFile::_MakeFilePath(out, "/a/", "b", ""));
  EXPECT_STREQ(out, "/a/b");
  EXPECT_TRUE(LFile::_MakeFilePath(out, "", "b", ".txt"));
  EXPECT_STREQ(out, "b.txt");
  EXPECT_TRUE(LFile::_MakeFilePath(out, "C:\\x\\", "b", ""));
  EXPECT_STREQ(out, "C:\\x\\b");
  LFilePathBuffer folder = "/media/shots";
  EXPECT_TRUE(LFile::_MakeFilePath(folder, folder, "take", ".mov"));
  EXPECT_STREQ(folder, "/media/shots/take.mov");
}

TEST(FilePathText, RefusesAPathThatWouldNotFitInsteadOfCuttingIt) {
  std::string longFolder = "/" + std::string(kLFilePathSize - 10, 'f');
  LFilePathBuffer out = "old";
  EXPECT_FALSE(LFile::_MakeFilePath(out, longFolder.c_str(), "a-longer-name", ".mov"));
  EXPECT_STREQ(out, "");
  std::string fits = "/" + std::string(kLFilePathSize - 8, 'f');
  EXPECT_TRUE(LFile::_MakeFilePath(out, fits.c_str(), "abc", ".x"));
  EXPECT_EQ(std::string(out).size(), kLFilePathSize - 1);
  EXPECT_FALSE(LFile::_ApplyNewFileExtension(out, fits.c_str(), ".longer"));
  EXPECT_FALSE(LFile::MakeAbsoluteFilePath(out, longFolder.c_str(), "./a-longer-name", ""));
}

TEST(FilePathText, MakesAbsolutePathsFromRelativeSteps) {
  const struct {
    const char* base;
    const char* path;
    const char* result;
  } cases[] = {
      {"/a/bc/", "../x", "/a/x"},
      {"/a/bc/", "./x", "/a/bc/x"},
      {"/a/bc/", "/abs/x", "/abs/x"},
      {"/a/bc/", "C:\\abs", "C:\\abs"},
      {"/a/bc", "../x", "/a/x"},
      {"/a/bc/", "../../x", "/x"},
      {"/a/bc/", "./.././x", "/a/x"},
      {"/", "../x", "/../x"},  // the root has no parent step to take
      {"/a/bc/", "sub/../x", "/a/bc/sub/../x"},
  };
  for (const auto& c : cases) {
    LFilePathBuffer out;
    EXPECT_TRUE(LFile::MakeAbsoluteFilePath(out, c.base, c.path, ""));
    EXPECT_STREQ(out, c.result) << c.base << " + " << c.path;
  }
  LFilePathBuffer out;
  EXPECT_TRUE(LFile::MakeAbsoluteFilePath(out, "/a/", "clip", ".mov"));
  EXPECT_STREQ(out, "/a/clip.mov");
}

TEST(FilePathText, CleansNamesAndEscapesShellCharacters) {
  LFilePathBuffer out;
  EXPECT_TRUE(LFile::PreprocessName("a:b?c", out));
  EXPECT_STREQ(out, "abc");
  EXPECT_FALSE(LFile::PreprocessName("???", out));
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(LFile::PreprocessName("tab\there/|<>*\"é", out));
  EXPECT_STREQ(out, "tabhereé");

  EXPECT_TRUE(LFile::EscapeFilePath("a\"b`c$d\\e", out));
  EXPECT_STREQ(out, "a\\\"b\\`c\\$d\\\\e");
  EXPECT_TRUE(LFile::MakeFilePathUnix(out, "C:\\a\\b"));
  EXPECT_STREQ(out, "C:/a/b");
}

TEST(FilePathText, MatchesWildcards) {
  const struct {
    const char* pattern;
    const char* name;
    bool sensitive;
    bool insensitive;
  } cases[] = {
      {"*.MOV", "clip.mov", false, true},
      {"*.mov", "clip.mov", true, true},
      {"clip?.mov", "clip1.mov", true, true},
      {"clip?.mov", "clip.mov", false, false},
      {"?.txt", "é.txt", true, true},  // one character, two bytes
      {"*", "", true, true},
      {"a*b*c", "aXXbYYc", true, true},
      {"a*b*c", "aXXbYY", false, false},
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LFile::IsMatch(c.pattern, c.name), c.sensitive) << c.pattern << " " << c.name;
    EXPECT_EQ(LFile::IsMatchInsensitive(c.pattern, c.name), c.insensitive) << c.pattern << " " << c.name;
  }
}

}  // namespace
