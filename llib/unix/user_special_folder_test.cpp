/*
 * Points HOME at a temporary folder, asks for folders that do not exist yet, and checks both the
 * paths chosen and the permissions they were made with. The modes are read back through Python,
 * separately from the code under test. Process-wide settings are changed along the way, so HOME
 * and the umask are saved first and put back at the end.
 */
#include "llib/unix/user_special_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// The mode bits of each path, as Python's os.stat sees them ("missing" for none).
std::vector<std::string> Modes(const std::vector<std::string>& paths) {
  std::string input;
  for (const std::string& path : paths) input += path + "\n";
  return qmtest::PythonLines(R"(
import os, stat, sys
for line in sys.stdin.read().splitlines():
    print(oct(stat.S_IMODE(os.stat(line).st_mode)) if os.path.isdir(line) else 'missing')
)",
                             input);
}

TEST(UserSpecialFolder, FallbackFoldersAreMadePrivateForDataAndCachesAndNeverOpenToOthers) {
  qmtest::TempDir home;
  // Copied into a string, because the pointer from getenv may not survive the setenv below.
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.path().c_str(), 1);
  for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) unsetenv(name);
  // A mask of 022 takes no bits from 0755 or 0700, so the modes can be compared exactly.
  mode_t savedMask = umask(022);

  struct Case {
    unsigned kind;
    const char* fallback;
  };
  std::vector<std::string> paths;
  for (const Case& c : {Case{kLFolderCaches, "Library/Caches"}, Case{kLFolderApplicationSupport, "Library/Application Support"},
                        Case{kLFolderMovies, "Movies"}, Case{kLFolderDocuments, "Documents"}}) {
    LFilePathBuffer out;
    ASSERT_TRUE(LGetUserSpecialFolder(out, c.kind, c.fallback)) << c.fallback;
    paths.push_back(out);
  }
  // The desktop's names win over the fallbacks; every one is made when missing.
  EXPECT_EQ(paths[0], home.file(".cache"));
  EXPECT_EQ(paths[1], home.file(".local/share"));
  EXPECT_EQ(paths[2], home.file("Videos"));

  // .local was not asked for itself; it is made on the way to .local/share and gets the same 0700.
  EXPECT_EQ(Modes({paths[0], paths[1], home.file(".local"), paths[2], paths[3]}),
            (std::vector<std::string>{"0o700", "0o700", "0o700", "0o755", "0o755"}));

  // A file where the folder should be is not taken for it.
  LFilePathBuffer clash;
  ASSERT_TRUE(qmtest::WriteFile(home.file("Clash"), "x"));
  // Kind 999 is not in the table, so the fallback name is used, and it leads to the plain file.
  EXPECT_FALSE(LGetUserSpecialFolder(clash, 999, "Clash"));
  LFilePathBuffer other;
  ASSERT_TRUE(LGetUserSpecialFolder(other, 999, "Library/Other"));
  EXPECT_EQ(std::string(other), home.file("Library/Other"));
  EXPECT_EQ(Modes({other}), std::vector<std::string>{"0o755"});

  umask(savedMask);
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
