/*
 * Checks the installer at three levels: the folder copy on temporary trees, the version keys
 * through the settings store, and the real program run as a separate process. File modes and tree
 * equality are judged by outside tools, Python and diff, and not by the code under test. The key
 * test depends on the order of its steps, as each one starts from the settings the last one left.
 */
#include "app/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

// Paths below root that group or others may write, as Python sees them.
std::vector<std::string> WritableByOthers(const std::string& root) {
  // The root goes in through standard input, so its characters never become part of the script.
  return qmtest::PythonLines(R"(
import os, stat, sys
root = sys.stdin.readline().rstrip('\n')
for folder, dirs, files in os.walk(root):
    for name in dirs + files:
        path = os.path.join(folder, name)
        if os.lstat(path).st_mode & (stat.S_IWGRP | stat.S_IWOTH):
            print(os.path.relpath(path, root))
)",
                             root + "\n");
}

TEST(Installer, CopiesATreeExactlyWithoutAShellAndKeepsItToTheUser) {
  qmtest::TempDir dir;
  const std::string source = dir.file("install"), copy = dir.file("shared/deeper");
  ASSERT_EQ(mkdir(source.c_str(), 0777), 0);
  ASSERT_EQ(mkdir((source + "/templates").c_str(), 0777), 0);
  // mkdir's mode is cut down by the umask; chmod sets the open mode for certain, so the copy
  // really has write bits to drop.
  chmod((source + "/templates").c_str(), 0777);
  // If a shell ever expanded these names, touch would leave a file x or y behind.
  ASSERT_TRUE(qmtest::WriteFile(source + "/a$(touch x)", "one"));
  ASSERT_TRUE(qmtest::WriteFile(source + "/a\"`touch y`\"", "two"));
  ASSERT_TRUE(qmtest::WriteFile(source + "/templates/template.xml", "<t/>"));
  chmod((source + "/templates/template.xml").c_str(), 0666);
  // A stray file with a relative name would land in the working folder, so that is moved to where
  // the loop below looks.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);

  LInstallCopyFolderFiles(source.c_str(), source.c_str(), copy.c_str());

  ASSERT_TRUE(qmtest::RequireTool("diff"));
  qmtest::ToolResult diff = qmtest::RunTool({"diff", "-r", source, copy});
  // diff compares names and contents but not modes, which get their own check next.
  EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;
  EXPECT_EQ(WritableByOthers(copy), std::vector<std::string>{});
  for (const char* stray : {"x", "y", "install/x", "shared/deeper/x"})
    EXPECT_FALSE(LFile::TestFileExists(dir.file(stray).c_str())) << stray;
}

TEST(Installer, ReplacesOnlyTheAuthoringFilesThatAreAlwaysTheNewest) {
  qmtest::TempDir dir;
  const std::string source = dir.file("install"), copy = dir.file("shared");
  ASSERT_EQ(mkdir(source.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(copy.c_str(), 0755), 0);
  // One name is in the overwrite table and the other isn't; both start with an old copy in the
  // destination.
  for (const char* name : {"template.xml", "notes.txt"}) {
    ASSERT_TRUE(qmtest::WriteFile(source + "/" + name, "new"));
    ASSERT_TRUE(qmtest::WriteFile(copy + "/" + name, "old"));
  }
  LInstallCopyFolderFiles(source.c_str(), source.c_str(), copy.c_str());
  EXPECT_EQ(qmtest::ReadFile(copy + "/template.xml"), "new");
  EXPECT_EQ(qmtest::ReadFile(copy + "/notes.txt"), "old");
  for (const char* name : {"index.bdmv", "no_menu.png", "gradient.jpg"})
    EXPECT_TRUE(LInstallIsNormalOverwrite(name)) << name;
  // An empty name, an unlisted one, a different case and a path in front of a listed name are all
  // turned down.
  for (const char* name : {"", "notes.txt", "Index.bdmv", "templates/template.xml"})
    EXPECT_FALSE(LInstallIsNormalOverwrite(name)) << name;
}

TEST(Installer, VersionKeysTellWhetherThisVersionStillHasToInstall) {
  LUserSettingSetString("Settings", "CurrentVersion", "4.20");
  // An empty date reads as none stored, which alone is enough to ask for an install.
  LUserSettingSetString("Settings", "InstallDate", "");
  EXPECT_TRUE(LUnixInstallShouldInstall());
  LUnixInstallCommon();
  EXPECT_FALSE(LUnixInstallShouldInstall());
  char text[260];
  LUserSettingGetString("Settings", "PreviousVersion", "", text);
  EXPECT_STREQ(text, "4.20");
  LUserSettingGetString("Settings", "CurrentVersion", "", text);
  EXPECT_STREQ(text, kLInstallerVersion);
  char first[260];
  LUserSettingGetString("Settings", "InstallDateFirst", "", first);
  // A stored version other than the program's asks for an install again, although the date is
  // fresh. It needn't be an older one: 4.22 against 4.21 does it too.
  LUserSettingSetString("Settings", "CurrentVersion", "4.22");
  EXPECT_TRUE(LUnixInstallShouldInstall());
  LUnixInstallCommon();
  LUserSettingGetString("Settings", "InstallDateFirst", "", text);
  EXPECT_STREQ(text, first);  // the first install stays
}

TEST(Installer, TheInstallerModeCopiesTheInstallFolderAndEndsWithoutAWindow) {
  // The installer mode returns from main before the application object is made, so this run needs
  // no display.
  qmtest::ToolResult run = qmtest::RunTool({QM_QUMARA_PROGRAM, "-installer"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  LFilePathBuffer shared, readme;
  ASSERT_TRUE(LFile::GetSharedDataFolderApp(shared));
  ASSERT_TRUE(LFile::_MakeFilePath(readme, shared, "README.txt"));
  EXPECT_TRUE(LFile::TestFileExists(readme));
  EXPECT_EQ(WritableByOthers(shared), std::vector<std::string>{});
  char ref[260];
  // The child process wrote this setting; reading it here shows that it reached the store.
  LUserSettingGetString("Software", "Ref", "", ref);
  EXPECT_STREQ(ref, "orvane-linux-free");
}

}  // namespace
