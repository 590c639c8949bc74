/*
 * Runs real saves in a temporary folder and checks what lies on disk after each step: the target's
 * text and mode, the names in the folder and the locks. Running and killed saves are both played
 * within this one process, which works because flock belongs to the open file description and not
 * to the process. The last test covers the helpers that make folders and resolve a linked target.
 * Two tests change the process-wide umask and put it back.
 */
#include "platform/sys/atomic_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "testsupport/test_support.h"

namespace {

using platform::sys::AtomicSave;

// Hidden names are listed too, which the tests need since temporary names begin with a dot.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st = {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicSave, TheTargetChangesOnlyOnCommitWithExactlyTheGivenMode) {
  qmtest::TempDir dir;
  std::string target = dir.file("doc");
  ASSERT_TRUE(qmtest::WriteFile(target, "old"));
  // A umask of 077 would cut 0644 down to 0600, so the mode check below passes only if the mode is
  // set explicitly after the file is made.
  mode_t umaskBefore = umask(077);
  for (mode_t mode : {0600, 0644, 0664, 0400}) {
    AtomicSave save;
    ASSERT_TRUE(save.Begin(target, mode));
    ASSERT_TRUE(platform::sys::WriteAll(save.GetDescriptor(), "new", 3));
    EXPECT_EQ(qmtest::ReadFile(target), "old");
    EXPECT_EQ(Names(dir.path()).size(), 2u) << "the temporary file lies beside the target";
    save.Abandon();
    EXPECT_EQ(qmtest::ReadFile(target), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"doc"});

    ASSERT_TRUE(save.Begin(target, mode));
    ASSERT_TRUE(platform::sys::WriteAll(save.GetDescriptor(), "new", 3));
    int kept = -1;
    ASSERT_TRUE(save.Commit(&kept));
    EXPECT_EQ(save.GetDescriptor(), -1);
    EXPECT_EQ(qmtest::ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), mode) << "the umask does not apply";
    struct stat held = {};
    struct stat named = {};
    ASSERT_EQ(fstat(kept, &held), 0);
    ASSERT_EQ(stat(target.c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino) << "the descriptor kept is the new file's";
    // A separate open has its own file description, so its lock would be refused if the kept
    // descriptor still held one.
    int other = open(target.c_str(), O_RDONLY);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "a committed file is no longer locked";
    close(other);
    close(kept);
    // After the 0400 round the file is read-only, and an ordinary user could not open it to
    // restore the old text.
    chmod(target.c_str(), 0600);
    ASSERT_TRUE(qmtest::WriteFile(target, "old"));
  }
  umask(umaskBefore);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"doc"});

  AtomicSave intoMissingFolder;
  EXPECT_FALSE(intoMissingFolder.Begin(dir.file("missing/doc"), 0644));
  EXPECT_FALSE(intoMissingFolder.Commit());
}

// What a killed save leaves is an unlocked temporary file; a running save, here in this
// process, holds its own locked.
TEST(AtomicSave, BeginRemovesOnlyTheUnlockedTemporariesOfItsOwnTarget) {
  qmtest::TempDir dir;
  std::string target = dir.file("doc");
  ASSERT_TRUE(qmtest::WriteFile(target, "old"));
  AtomicSave running;
  ASSERT_TRUE(running.Begin(target, 0644));
  std::set<std::string> runningNames = Names(dir.path());

  const std::string dead = ".doc.saving-Ab3dE9";
  // Not our names, or the temporary of another target.
  const std::set<std::string> kept = {".doc.saving-short",  ".doc.saving-Ab3dE9x",
                                      ".doc.saving-Ab-dE9", "doc.saving-Ab3dE9",
                                      ".doc.Ab3dE9",        ".other.saving-Ab3dE9"};
  for (const std::string& name : kept) ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file(dead), "half a save"));
  // These three names fit the pattern, as Linked, Folder and HardLn are six letters each, so only
  // the checks on the file itself spare them: the link is not followed, the folder is not a
  // regular file, and the hard link has a link count of 2.
  ASSERT_EQ(symlink("doc", dir.file(".doc.saving-Linked").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file(".doc.saving-Folder").c_str(), 0700), 0);
  ASSERT_EQ(link(dir.file(".other.saving-Ab3dE9").c_str(), dir.file(".doc.saving-HardLn").c_str()),
            0);

  AtomicSave second;
  ASSERT_TRUE(second.Begin(target, 0644));
  std::set<std::string> after = Names(dir.path());
  EXPECT_EQ(after.count(dead), 0u);
  for (const std::string& name : runningNames) EXPECT_EQ(after.count(name), 1u) << name;
  for (const std::string& name : kept) EXPECT_EQ(after.count(name), 1u) << name;
  for (const char* name : {".doc.saving-Linked", ".doc.saving-Folder", ".doc.saving-HardLn"})
    EXPECT_EQ(after.count(name), 1u) << name;
  EXPECT_EQ(qmtest::ReadFile(target), "old") << "a link among them points at the target";

  ASSERT_TRUE(platform::sys::WriteAll(second.GetDescriptor(), "second", 6));
  ASSERT_TRUE(second.Commit());
  // Both saves target the same file, so the one that commits last decides its content.
  ASSERT_TRUE(platform::sys::WriteAll(running.GetDescriptor(), "running", 7));
  ASSERT_TRUE(running.Commit()) << "the running save's temporary stayed whole";
  EXPECT_EQ(qmtest::ReadFile(target), "running");

  // A long name has a temporary name of its own, and the same rule.
  std::string longTarget = dir.file(std::string(220, 'n'));
  // At 220 characters the target's name exceeds the limit of 200, so its temporaries take the
  // fixed prefix instead of one built from the name.
  ASSERT_TRUE(qmtest::WriteFile(dir.file(".qumara-saving-Ab3dE9"), "half a save"));
  AtomicSave longSave;
  ASSERT_TRUE(longSave.Begin(longTarget, 0644));
  EXPECT_FALSE(std::filesystem::exists(dir.file(".qumara-saving-Ab3dE9")));
  ASSERT_TRUE(longSave.Commit());
  EXPECT_TRUE(std::filesystem::exists(longTarget));
}

TEST(AtomicSave, FoldersAndLinkedTargets) {
  qmtest::TempDir dir;
  mode_t umaskBefore = umask(022);
  // The doubled slash checks that an empty path component is skipped.
  std::string nested = dir.path() + "/a//b/c";
  EXPECT_TRUE(platform::sys::MakeFolders(nested, 0700));
  EXPECT_TRUE(platform::sys::MakeFolders(nested + "/", 0700)) << "a folder that is there";
  umask(umaskBefore);
  EXPECT_EQ(ModeOf(dir.path() + "/a"), 0700u);
  EXPECT_EQ(ModeOf(nested), 0700u);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("file"), "x"));
  EXPECT_FALSE(platform::sys::MakeFolders(dir.file("file"), 0700));
  // A plain file stands where a parent folder is needed, so mkdir fails and the final stat reports
  // it.
  EXPECT_FALSE(platform::sys::MakeFolders(dir.file("file/below"), 0700));

  using platform::sys::SaveTargetOf;
  EXPECT_EQ(SaveTargetOf(dir.file("plain")), dir.file("plain"));
  // The link's text is relative, so it must be resolved from the link's own folder and not from
  // the working directory.
  ASSERT_EQ(symlink("a/b/c/real", dir.file("new").c_str()), 0);
  EXPECT_EQ(SaveTargetOf(dir.file("new")), dir.path() + "/a/b/c/real")
      << "a link to a file not made yet";
  ASSERT_TRUE(qmtest::WriteFile(nested + "/real", "x"));
  // Once the file exists the result comes from realpath, so the expected path is resolved
  // likewise, in case the temporary folder itself lies behind a link.
  char real[PATH_MAX];
  ASSERT_TRUE(realpath((nested + "/real").c_str(), real));
  EXPECT_EQ(SaveTargetOf(dir.file("new")), real);
}

}  // namespace
