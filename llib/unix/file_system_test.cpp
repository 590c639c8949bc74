// The file-system side of LFile: operations, folder iteration, properties, standard and
// temporary folders, the trash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "llib/unix/file.h"
#include "llib/unix/temp_file_path.h"
#include "testsupport/test_support.h"

namespace {

// Runs LFile's file operations against a real file system and checks the outcome mostly through
// POSIX calls or by reading the files back. Most tests build their own tree in a qmtest::TempDir,
// while those for standard folders, temporary files and the trash also work below HOME and the XDG
// folders, whose variables must be set beforehand. Inside a test the steps build on each other: a
// later expectation often relies on the file, mode or link that an earlier step left. Tests that
// need a second volume try /dev/shm and skip themselves when it doesn't serve.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
  // permission, set-id and sticky bits; a failed lookup gives 0, the same as mode 0000.
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Collects into a set, so the order in which the file system lists entries doesn't matter. Open
// already stands on the first match, hence the name is read before Next is called; an Open that
// fails gives an empty set.
std::set<std::string> Names(const std::string& folder, const char* pattern = "*") {
  std::set<std::string> names;
  LFile::FolderIterator it;
  for (bool ok = it.Open(folder.c_str(), pattern); ok; ok = it.Next()) names.insert(it.GetName());
  return names;
}

TEST(FileSystem, CreateFolderTreeMakesParentsAndSaysWhenItMadeNothing) {
  qmtest::TempDir dir;
  std::string deep = dir.file("a/b/c");
  EXPECT_TRUE(LFile::CreateFolderTree(deep.c_str()));
  EXPECT_TRUE(LFile::IsFolder(deep.c_str()));
  // False here means that nothing was made: the folder is already there, with or without a
  // trailing slash.
  EXPECT_FALSE(LFile::CreateFolderTree(deep.c_str()));
  EXPECT_FALSE(LFile::CreateFolderTree((deep + "/").c_str()));
  EXPECT_FALSE(LFile::CreateFolderTree(""));
}

TEST(FileSystem, CopyKeepsContentPermissionsAndTimesAndCopiesLinksAsLinks) {
  qmtest::TempDir dir;
  std::string from = dir.file("from.mov"), to = dir.file("to.mov");
  ASSERT_TRUE(qmtest::WriteFile(from, std::string(300000, 'm')));
  chmod(from.c_str(), 0640);
  // The first entry is the access time and the second the modification time. They differ so that a
  // mix-up shows, and they are set after the write, which would itself move the modification time.
  timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
  ASSERT_TRUE(qmtest::WriteFile(to, "an older target"));

  EXPECT_TRUE(LFile::CopyFile(from.c_str(), to.c_str()));
  EXPECT_EQ(qmtest::ReadFile(to), qmtest::ReadFile(from));
  EXPECT_EQ(ModeOf(to), 0640u);
  EXPECT_EQ(LFile::GetFileModifiedTime(to.c_str()), 1200000000);

  std::string link = dir.file("link"), copy = dir.file("copy");
  // The link's text is relative, so a copy that followed the link would produce a regular file,
  // and one that rewrote it would show a different text below.
  ASSERT_EQ(symlink("from.mov", link.c_str()), 0);
  EXPECT_TRUE(LFile::CopyFile(link.c_str(), copy.c_str()));
  // readlink adds no terminator; the zeroed buffer and the one byte held back supply it.
  char text[64] = {};
  ASSERT_GT(readlink(copy.c_str(), text, sizeof text - 1), 0);
  EXPECT_STREQ(text, "from.mov");

  EXPECT_FALSE(LFile::CopyFile(dir.file("missing").c_str(), to.c_str()));
  EXPECT_EQ(qmtest::ReadFile(to), qmtest::ReadFile(from)) << "a failed copy keeps the target";
}

TEST(FileSystem, MoveAndRename) {
  qmtest::TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
  ASSERT_TRUE(qmtest::WriteFile(a, "A"));
  ASSERT_TRUE(qmtest::WriteFile(b, "B"));
  // Renaming refuses a name that is taken and must leave both files as they were, in contrast to
  // the move further down, which turns the content of b from "B" into "A".
  EXPECT_FALSE(LFile::RenameFile(a.c_str(), b.c_str()));
  EXPECT_EQ(qmtest::ReadFile(a), "A");
  EXPECT_EQ(qmtest::ReadFile(b), "B");
  EXPECT_TRUE(LFile::RenameFile(a.c_str(), c.c_str()));
  EXPECT_TRUE(LFile::MoveFile(c.c_str(), b.c_str())) << "a move replaces its target";
  EXPECT_EQ(qmtest::ReadFile(b), "A");
  EXPECT_FALSE(LFile::TestFileExists(c.c_str()));
}

TEST(FileSystem, MoveAcrossVolumesCopiesThenDeletes) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char other[] = "/dev/shm/qmtest.XXXXXX";
  if (!mkdtemp(other)) GTEST_SKIP() << "no second volume to move from";
  qmtest::TempDir dir;
  std::string from = std::string(other) + "/clip.wav", folder = std::string(other) + "/tree";
  ASSERT_TRUE(qmtest::WriteFile(from, "sound"));
  ASSERT_TRUE(LFile::CreateFolderTree((folder + "/sub").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/sub/x", "x"));
  // On a single volume a move can be a plain rename, and the copy and delete under test would not
  // be exercised.
  if (LFile::IsOnSameDrive(other, dir.path().c_str())) GTEST_SKIP() << "one volume only";
  EXPECT_TRUE(LFile::MoveFile(from.c_str(), dir.file("clip.wav").c_str()));
  EXPECT_EQ(qmtest::ReadFile(dir.file("clip.wav")), "sound");
  EXPECT_FALSE(LFile::TestFileExists(from.c_str()));
  EXPECT_TRUE(LFile::MoveFile(folder.c_str(), dir.file("tree").c_str()));
  EXPECT_EQ(qmtest::ReadFile(dir.file("tree/sub/x")), "x");
  EXPECT_FALSE(LFile::TestFileExists(folder.c_str()));
  // rmdir removes an empty folder and nothing else, which fits here because both items have been
  // moved out.
  rmdir(other);
}

TEST(FileSystem, DeletingATreeNeverFollowsALinkOutOfIt) {
  qmtest::TempDir dir;
  std::string tree = dir.file("tree"), outside = dir.file("outside");
  ASSERT_TRUE(LFile::CreateFolderTree((tree + "/sub/deeper").c_str()));
  ASSERT_TRUE(LFile::CreateFolderTree(outside.c_str()));
  ASSERT_TRUE(qmtest::WriteFile(outside + "/precious", "keep"));
  ASSERT_TRUE(qmtest::WriteFile(tree + "/sub/deeper/f", "f"));
  // The link sits inside the tree and leads to a folder beside it. Deleting the tree has to remove
  // the link itself; stepping through it would take "precious" along.
  ASSERT_EQ(symlink(outside.c_str(), (tree + "/sub/link").c_str()), 0);
  EXPECT_TRUE(LFile::DeleteFolderTree(tree.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(tree.c_str()));
  EXPECT_EQ(qmtest::ReadFile(outside + "/precious"), "keep");
  EXPECT_FALSE(LFile::DeleteFolderTree(tree.c_str())) << "nothing to delete";
  EXPECT_FALSE(LFile::DeleteFolderTree(""));

  ASSERT_TRUE(LFile::CreateFolderTree((tree + "/locked").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(tree + "/locked/f", "f"));
  // Without write permission on the folder, an ordinary user can't remove the file in it, so the
  // delete has to deal with the mode first.
  chmod((tree + "/locked").c_str(), 0500);
  EXPECT_TRUE(LFile::DeleteFolderTreeAlways(tree.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(tree.c_str()));
}

TEST(FileSystem, CopyFolderFilesCopiesTheTreeButNeverIntoItself) {
  qmtest::TempDir dir;
  std::string from = dir.file("from");
  ASSERT_TRUE(LFile::CreateFolderTree((from + "/sub").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(from + "/a", "a"));
  ASSERT_TRUE(qmtest::WriteFile(from + "/sub/b", "b"));
  ASSERT_EQ(symlink("a", (from + "/link").c_str()), 0);
  // Neither "to" nor "to/nested" exists yet, so the copy has to make the target's parents too.
  LFile::CopyFolderFiles(from.c_str(), dir.file("to/nested").c_str());
  EXPECT_EQ(qmtest::ReadFile(dir.file("to/nested/a")), "a");
  EXPECT_EQ(qmtest::ReadFile(dir.file("to/nested/sub/b")), "b");
  struct stat st;
  ASSERT_EQ(lstat(dir.file("to/nested/link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // The target lies inside the source. A copy that walked into its own output would find "sub"
  // again under "sub/copy", and so on without end.
  LFile::CopyFolderFiles(from.c_str(), (from + "/sub/copy").c_str());
  EXPECT_FALSE(LFile::TestFileExists((from + "/sub/copy/sub").c_str()));
}

TEST(FileSystem, OwnerAccessIsGrantedBelowAFolderAndNothingMore) {
  qmtest::TempDir dir;
  std::string folder = dir.file("shared");
  ASSERT_TRUE(LFile::CreateFolderTree((folder + "/sub").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/sub/f", "f"));
  chmod((folder + "/sub/f").c_str(), 0400);
  chmod((folder + "/sub").c_str(), 0500);
  LFile::SetFolderSecurityAllAccess(folder.c_str());
  // The owner gains what was missing and group and others stay at nothing: the file goes from 0400
  // to 0600, without execute permission, and the folder from 0500 to 0700.
  EXPECT_EQ(ModeOf(folder + "/sub/f"), 0600u);
  EXPECT_EQ(ModeOf(folder + "/sub"), 0700u);
}

TEST(FileSystem, FolderIterationSkipsHiddenEntriesAndMatchesWithoutCase) {
  qmtest::TempDir dir;
  for (const char* name : {"a.MOV", "b.mov", "c.wav", ".hidden.mov", "__MACOSX"})
    ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("sub.mov").c_str()));
  // The pattern ignores case and applies to folders as well, so "sub.mov" is in. ".hidden.mov"
  // fits the pattern too but is left out as hidden.
  EXPECT_EQ(Names(dir.path(), "*.mov"), (std::set<std::string>{"a.MOV", "b.mov", "sub.mov"}));
  // The four are a.MOV, b.mov, c.wav and the folder sub.mov.
  EXPECT_EQ(Names(dir.path()).size(), 4u);
  EXPECT_TRUE(Names(dir.path(), "*.none").empty());

  LFile::FolderIterator one;
  // Opened on a file and without a pattern, the iterator yields that one file; the Next after it
  // returns false and closes the iterator.
  ASSERT_TRUE(one.Open(dir.file("c.wav").c_str()));
  EXPECT_STREQ(one.GetName(), "c.wav");
  EXPECT_EQ(one.GetFileSizeBytes64(), 1u);
  EXPECT_FALSE(one.IsFolder());
  EXPECT_FALSE(one.Next());
  EXPECT_FALSE(one.IsOpen());
  EXPECT_FALSE(one.Open(dir.file("missing").c_str(), "*"));

  std::set<std::string> all;
  int dots = 0, hidden = 0, folders = 0;
  // The constructor opens this iterator, and running past the last entry closes it, so IsOpen
  // serves as the loop condition.
  for (LFile::FolderIteratorAllFiles it(dir.path().c_str()); it.IsOpen(); it.Next()) {
    all.insert(it.GetName());
    dots += it.IsDotFolder();
    // Despite the name, plain files count as well: ".hidden.mov" and "__MACOSX" are files here.
    hidden += it.IsHiddenFolder();
    folders += it.IsFolder();
  }
  // Five files, the folder sub.mov, "." and ".." make eight; the three folders are the last three
  // of these.
  EXPECT_EQ(all.size(), 8u);
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(hidden, 4);  // ".", "..", ".hidden.mov", "__MACOSX"
  EXPECT_EQ(folders, 3);
}

TEST(FileSystem, PropertiesOfFilesAndVolumes) {
  qmtest::TempDir dir;
  std::string file = dir.file("f"), hard = dir.file("hard");
  ASSERT_TRUE(qmtest::WriteFile(file, "12345"));
  // A hard link is a second name for the same file, so IsSameFile has to see past differing paths.
  ASSERT_EQ(link(file.c_str(), hard.c_str()), 0);
  EXPECT_TRUE(LFile::IsFile(file.c_str()));
  EXPECT_FALSE(LFile::IsFolder(file.c_str()));
  EXPECT_TRUE(LFile::IsFolder(dir.path().c_str()));
  EXPECT_TRUE(LFile::IsSameFile(file.c_str(), hard.c_str()));
  EXPECT_FALSE(LFile::IsSameFile(file.c_str(), dir.path().c_str()));
  EXPECT_TRUE(LFile::IsOnSameDrive(file.c_str(), dir.path().c_str()));
  EXPECT_EQ(LFile::GetFileSizeBytes64(file.c_str()), 5u);
  EXPECT_EQ(LFile::GetFileSizeBytes64(dir.file("missing").c_str()), 0u);
  EXPECT_GT(LFile::GetFileCreateTime(file.c_str()), 0);
  // The two times of one look are those of the looks one by one; 0 for a file not there.
  timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // The start value of -1 is no expected result, so an output that was never written shows up.
  long created = -1, modified = -1;
  LFile::GetFileCreateAndModifiedTime(created, modified, file.c_str());
  EXPECT_EQ(created, LFile::GetFileCreateTime(file.c_str()));
  EXPECT_EQ(modified, 1200000000);
  LFile::GetFileCreateAndModifiedTime(created, modified, dir.file("missing").c_str());
  EXPECT_EQ(created, 0);
  EXPECT_EQ(modified, 0);
  EXPECT_FALSE(LFile::TestFileLocked(file.c_str()));
  EXPECT_FALSE(LFile::TestFileReadOnly(dir.file("missing").c_str()));
  // Permission bits don't hold root back, so this check is meant for other users.
  if (geteuid() != 0) {
    chmod(file.c_str(), 0444);
    EXPECT_TRUE(LFile::TestFileReadOnly(file.c_str()));
  }
  EXPECT_TRUE(LFile::TestFolderWritable(dir.path().c_str()));
  // The two names are "f" and "hard".
  EXPECT_EQ(Names(dir.path()).size(), 2u) << "the probe is gone";
  EXPECT_FALSE(LFile::TestFolderWritable(dir.file("missing").c_str()));
  EXPECT_GT(LFile::GetDriveFreeSpace(dir.path().c_str()), 0u);
  // Of "/" for a path that does not exist; other programs write meanwhile.
  EXPECT_NEAR(double(LFile::GetDriveFreeSpace(dir.file("missing").c_str())), double(LFile::GetDriveFreeSpace("/")),
              1e9);

  LFilePathBuffer mount, drive;
  ASSERT_TRUE(LFile::GetVolumeMountPoint(mount, dir.path().c_str()));
  char real[PATH_MAX];
  // The temporary folder may itself be reached through a link, so the mount point is compared with
  // the resolved path.
  ASSERT_TRUE(realpath(dir.path().c_str(), real));
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // that the path begins with the mount point.
  EXPECT_EQ(std::string(real).rfind(mount, 0), 0u) << mount;
  struct stat a, b;
  // The prefix alone would also hold for "/", whatever the volume; equal device numbers show that
  // it is the right mount.
  ASSERT_EQ(stat(mount, &a), 0);
  ASSERT_EQ(stat(real, &b), 0);
  EXPECT_EQ(a.st_dev, b.st_dev);
  EXPECT_TRUE(LFile::GetHumanReadableDriveFromPath(drive, dir.path().c_str()));
  EXPECT_STREQ(drive, mount);
  // A path in Windows form is answered from its text, as no such drive exists here: "D:\missing"
  // gives "D:\".
  EXPECT_TRUE(LFile::GetHumanReadableDriveFromPath(drive, "D:\\missing"));
  EXPECT_STREQ(drive, "D:\\");
  EXPECT_NE(LFile::GetVolumeAttributes(dir.path().c_str()), 0u);
  EXPECT_FALSE(LFile::IsNetworkPath(dir.path().c_str()));
  EXPECT_TRUE(LFile::IsNetworkPath(dir.file("missing").c_str())) << "an unknown volume counts as remote";
  EXPECT_FALSE(LFile::IsPathInSandbox(dir.path().c_str()));
}

TEST(FileSystem, StandardFoldersComeFromTheXdgFolders) {
  const std::string home = getenv("HOME");
  LFilePathBuffer out;
  ASSERT_TRUE(LFile::GetTempFolder(out));
  EXPECT_STREQ(out, getenv("XDG_CACHE_HOME"));
  ASSERT_TRUE(LFile::GetUserDataFolderApp(out));
  EXPECT_EQ(std::string(out), std::string(getenv("XDG_DATA_HOME")) + "/Qumara");
  EXPECT_EQ(ModeOf(out) & 077, 0u) << "private data";
  ASSERT_TRUE(LFile::GetSharedDataFolderAppSubFolder("Templates", out));
  EXPECT_EQ(std::string(out), std::string(getenv("XDG_DATA_HOME")) + "/Qumara/Shared/Templates");
  EXPECT_TRUE(LFile::IsFolder(out));
  // The mask 022 covers the write bits of group and others, so reading is allowed here, while 077
  // above rules out any access.
  EXPECT_EQ(ModeOf(out) & 022, 0u) << "nobody else may write it";

  // Must come before GetUserVideoFolder, which creates the folder that is expected to be absent
  // here.
  ASSERT_TRUE(LFile::GetUserVideoFolderNonSandboxed(out));
  EXPECT_EQ(std::string(out), home + "/Videos");
  EXPECT_FALSE(LFile::IsFolder(out)) << "only asked, not made";
  ASSERT_TRUE(LFile::GetUserVideoFolder(out));
  EXPECT_TRUE(LFile::IsFolder(out));

  // Written after the defaults were checked, so the next calls also show that the earlier answer
  // "Videos" isn't remembered. The entries cover a path below $HOME, an absolute path and a
  // relative one.
  ASSERT_TRUE(qmtest::WriteFile(std::string(getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                                "# written by xdg-user-dirs-update\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n"
                                "XDG_MUSIC_DIR=\"/srv/music\"\nXDG_PICTURES_DIR=\"relative\"\n"));
  ASSERT_TRUE(LFile::GetUserVideoFolderNonSandboxed(out));
  EXPECT_EQ(std::string(out), home + "/Filme");
  ASSERT_TRUE(LFile::GetUserMusicFolderNonSandboxed(out));
  EXPECT_STREQ(out, "/srv/music");
  ASSERT_TRUE(LFile::GetUserPicturesFolderNonSandboxed(out));
  EXPECT_EQ(std::string(out), home + "/Pictures") << "a relative entry is ignored";
  ASSERT_TRUE(LFile::GetUserFolderNonSandboxed(out));
  EXPECT_EQ(std::string(out), home);
}

TEST(FileSystem, TemporaryFilesAndFoldersAreNewUniqueAndPrivateToTheUser) {
  LFilePathBuffer a, b, folder;
  // The mask belongs to the whole process, so it is fixed for a predictable 0644 and then put
  // back.
  mode_t old = umask(022);
  ASSERT_TRUE(LFile::GetTempFilePathWithExt(a, ".wav"));
  ASSERT_TRUE(LFile::GetTempFilePathWithExt(b, ".wav"));
  umask(old);
  EXPECT_STRNE(a, b);
  EXPECT_TRUE(LFile::IsFile(a));
  EXPECT_EQ(LFile::GetFileSizeBytes64(a), 0u);
  // The name begins with the "0" of the template "0XXXXXX", directly in the cache folder.
  EXPECT_EQ(std::string(a).rfind(std::string(getenv("XDG_CACHE_HOME")) + "/0", 0), 0u);
  EXPECT_EQ(std::string(a).substr(std::string(a).size() - 4), ".wav");
  EXPECT_EQ(ModeOf(a), 0644u);
  EXPECT_FALSE(LFile::GetTempFilePath("/nonexistent-folder", a, ""));
  // A failure empties the buffer, so the path from the earlier success can't be taken for a new
  // one.
  EXPECT_STREQ(a, "");
  EXPECT_FALSE(LFile::GetTempFilePathWithExt(a, "/../../x"));

  ASSERT_TRUE(LFile::GetTempSubFolder(folder));
  EXPECT_TRUE(LFile::IsFolder(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);

  std::string kept;
  {
    LFileTempPath temp;
    EXPECT_TRUE(LFile::IsFile(temp.GetPath()));
    // Locals go in reverse order: this guard ends before temp, which holds the same path, so the
    // file may already be gone when temp ends.
    LFileAutoDeletePath remove(temp.GetPath());
    LFileAutoDeletePath keep(b);
    // After Keep the guard leaves the file alone, so b must still exist once the block has ended.
    keep.Keep();
    kept = b;
  }
  EXPECT_TRUE(LFile::IsFile(kept.c_str()));
  // A guard without a path must end without trouble.
  LFileAutoDeletePath nothing;
}

// A python reading of a .trashinfo file as a file manager would.
std::string TrashInfoPath(const std::string& info) {
  // Interpolation is off because configparser would otherwise read the percent signs of the
  // encoded path as its own syntax. A missing key or malformed date makes python fail, and the
  // "error: " text then matches no expected path.
  auto r = qmtest::RunTool({"python3", "-c",
                            "import configparser, sys, urllib.parse\n"
                            "c = configparser.ConfigParser(interpolation=None)\n"
                            "c.read(sys.argv[1])\n"
                            "t = c['Trash Info']\n"
                            "import datetime; datetime.datetime.strptime(t['DeletionDate'], '%Y-%m-%dT%H:%M:%S')\n"
                            "print(urllib.parse.unquote(t['Path']), end='')\n",
                            info});
  return r.exitCode == 0 ? r.out : "error: " + r.err;
}

TEST(FileSystem, TheTrashKeepsItemsOfTheSameNameAndWhereTheyCameFrom) {
  qmtest::TempDir dir;
  const std::string trash = std::string(getenv("XDG_DATA_HOME")) + "/Trash";
  // The name needs encoding in several places: the space becomes %20, the two UTF-8 bytes of é
  // become %C3%A9 and the percent sign becomes %25.
  std::string first = dir.file("take 1 é%.mov");
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("other").c_str()));
  std::string second = dir.file("other/take 1 é%.mov");
  ASSERT_TRUE(qmtest::WriteFile(first, "first"));
  ASSERT_TRUE(qmtest::WriteFile(second, "second"));
  ASSERT_TRUE(LFile::DeleteToRecycleBin(first.c_str()));
  // The info file of the first item already holds the name, so exclusive creation fails and number
  // 2 is tried, placed before the extension.
  ASSERT_TRUE(LFile::DeleteToRecycleBin(second.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(first.c_str()));
  EXPECT_EQ(qmtest::ReadFile(trash + "/files/take 1 é%.mov"), "first");
  EXPECT_EQ(qmtest::ReadFile(trash + "/files/take 1 é%.2.mov"), "second");
  char real[PATH_MAX];
  ASSERT_TRUE(realpath(dir.path().c_str(), real));
  EXPECT_EQ(TrashInfoPath(trash + "/info/take 1 é%.mov.trashinfo"), std::string(real) + "/take 1 é%.mov");
  EXPECT_EQ(TrashInfoPath(trash + "/info/take 1 é%.2.mov.trashinfo"), std::string(real) + "/other/take 1 é%.mov");
  EXPECT_FALSE(LFile::DeleteToRecycleBin(dir.file("missing").c_str()));
  // A path longer than a path buffer is refused, never cut to another item's path.
  std::string longer = dir.path();
  while (longer.size() < 5000) longer += "/.";
  EXPECT_FALSE(LFile::DeleteToRecycleBin((longer + "/take 1 é%.mov").c_str()));
}

TEST(FileSystem, AnItemOnAnotherVolumeGoesToThatVolumesTrash) {
  LFilePathBuffer top;
  const std::string own = "/dev/shm/.Trash-" + std::to_string(getuid());
  char folder[] = "/dev/shm/qmtest.XXXXXX";
  // A trash that already exists here holds someone's real items, and the cleanup below deletes the
  // whole folder, so the test runs only if there is none.
  if (LFile::TestFileExists(own.c_str()) || !mkdtemp(folder) || !LFile::GetVolumeMountPoint(top, folder) ||
      std::string(top) != "/dev/shm" || LFile::IsOnSameDrive(folder, getenv("XDG_DATA_HOME"))) {
    rmdir(folder);
    GTEST_SKIP() << "no separate volume to trash on";
  }
  std::string item = std::string(folder) + "/big.mov";
  ASSERT_TRUE(qmtest::WriteFile(item, "large media"));
  EXPECT_TRUE(LFile::DeleteToRecycleBin(item.c_str()));
  EXPECT_EQ(qmtest::ReadFile(own + "/files/big.mov"), "large media");
  // The first nine characters, "/dev/shm/", are cut off, which leaves a key such as
  // "qmtest.abc123/big.mov".
  EXPECT_EQ(TrashInfoPath(own + "/info/big.mov.trashinfo"), item.substr(strlen("/dev/shm/")))
      << "relative to the volume's top";
  EXPECT_EQ(ModeOf(own) & 0777, 0700u);
  LFile::DeleteFolderTree(own.c_str());
  rmdir(folder);
}

TEST(FileSystem, LoadAndSaveWholeFiles) {
  qmtest::TempDir dir;
  std::string path = dir.file("blob");
  EXPECT_TRUE(LFile::SaveFile(path.c_str(), "0123456789", 10));
  char buffer[10];
  EXPECT_TRUE(LFile::LoadFile(path.c_str(), buffer, 4));
  // Loading part of a file is fine, 4 of 10 bytes here, but asking for 20 fails. No terminator is
  // added, hence the explicit length.
  EXPECT_EQ(std::string(buffer, 4), "0123");
  char big[20];
  EXPECT_FALSE(LFile::LoadFile(path.c_str(), big, 20));
  EXPECT_FALSE(LFile::LoadFile(dir.file("missing").c_str(), big, 1));
}

}  // namespace

TEST(FileSystem, TheLongestMountThatHoldsAFolderTellsWhetherItIsOnTheNetwork) {
  qmtest::TempDir dir;
  const std::string share = dir.file("share"), inner = share + "/local", spaced = dir.file("my films"),
                    shared = dir.file("shared");
  for (const std::string& folder : {share, inner, spaced, shared})
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  LFilePathBuffer real;
  // The table is written with resolved paths, whereas the cases use the folder's path as given, so
  // the two agree only if links are resolved.
  ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
  const std::string base = real;
  const std::string table = dir.file("mounts");
  // Each line gives device, mount point, type and options. The mount table writes a space as \040,
  // and the "sha" entry is there as a mere text prefix of "share" and "shared".
  qmtest::WriteFile(table, "/dev/vda / ext4 rw 0 0\n"
                           "server:/export " + base + "/share nfs4 rw 0 0\n"
                           "/dev/vdb " + base + "/share/local ext4 rw 0 0\n"
                           "me@host: " + base + "/my\\040films fuse.sshfs rw 0 0\n"
                           "//nas/x " + base + "/sha cifs rw 0 0\n");
  const struct {
    std::string path;
    bool network;
  } cases[] = {
      {share, true},
      {share + "/not made yet/deeper", true},
      {inner, false},
      {spaced, true},
      {shared, false},  // "/sha" is no parent of it
      {dir.path(), false},
  };
  // For "share/local" the entries "/", "share" and "share/local" all fit, and the longest, ext4,
  // makes it local. A path not made yet takes the answer of the mount it would lie on.
  for (const auto& c : cases)
    EXPECT_EQ(LFile::IsOnNetworkMount(c.path.c_str(), table.c_str()), c.network) << c.path;
  // Without a readable table the answer is local, even for a path that was remote above.
  EXPECT_FALSE(LFile::IsOnNetworkMount(share.c_str(), dir.file("no table").c_str()));
}
