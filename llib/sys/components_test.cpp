/*
 * Checks how components are located, installed and refused, using real files and the machine's own
 * loader cache. The first test compares library lookups with what ldconfig reports; the others
 * share a fixture that pairs the user's components folder with a temporary folder serving as the
 * shipped one. They write files into these two folders, change permission bits, call the lookup,
 * install or permission functions, and then look at the answered path, the files on disk and the
 * recorded warnings. Warnings arrive through a presenter that is set before the call and taken
 * away after it.
 */
#include "llib/sys/components.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/sys/system_library_search.h"
#include "llib/sys/user_warning.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// What the system's loader cache says each soname resolves to.
std::map<std::string, std::string> LoaderCache() {
  // A line reads like "libz.so.1 (libc6,x86-64) => /lib/x86_64-linux-gnu/libz.so.1": the name is
  // cut at the first space and the path begins four characters after the arrow's position.
  std::map<std::string, std::string> paths;
  qmtest::ToolResult tool = qmtest::RunTool({"ldconfig", "-p"});
  size_t at = 0;
  while (at < tool.out.size()) {
    size_t end = tool.out.find('\n', at);
    // For a last line without a newline, end is npos and the count is far too large; substr cuts
    // it to what is left.
    std::string line = tool.out.substr(at, end - at);
    at = end == std::string::npos ? tool.out.size() : end + 1;
    size_t arrow = line.find(" => ");
    if (arrow == std::string::npos || line.find("x86-64") == std::string::npos) continue;
    std::string name = line.substr(line.find_first_not_of(" \t"));
    name = name.substr(0, name.find(' '));
    // emplace keeps the first path when a soname is listed twice.
    paths.emplace(name, line.substr(arrow + 4));
  }
  return paths;
}

// Resolves symbolic links, so that two spellings of one file compare equal. The error code keeps a
// missing file from throwing; the result is then an empty string.
std::string Canonical(const std::string& path) {
  std::error_code error;
  return std::filesystem::canonical(path, error).string();
}

TEST(Components, SystemLibrariesAreFoundByTheirSonamesWhereTheLoaderFindsThem) {
  std::map<std::string, std::string> cache = LoaderCache();
  ASSERT_FALSE(cache.empty()) << "ldconfig -p listed no libraries (Debian package libc-bin)";
  for (const char* soname : {"libssl.so.3", "libcrypto.so.3", "libz.so.1", "libavcodec.so.59", "libswresample.so.4"}) {
    LFilePathBuffer path;
    // Holds in both directions: a soname that the cache lacks must not be found either.
    ASSERT_EQ(LFindSystemLibrary(soname, path), cache.count(soname) == 1) << soname;
    if (cache.count(soname)) {
      EXPECT_EQ(Canonical(path), Canonical(cache[soname])) << soname;
    }
  }
  LFilePathBuffer path;
  EXPECT_FALSE(LFindSystemLibrary("libqumara-none.so.1", path));
  EXPECT_FALSE(LFindSystemLibrary("../lib/libz.so.1", path));

  ASSERT_TRUE(LComponentIsComponentInstalled("openssl", path));
  EXPECT_EQ(Canonical(path), Canonical(cache["libssl.so.3"]));
  ASSERT_TRUE(LComponentGetPath("zpack1", path));
  EXPECT_EQ(Canonical(path), Canonical(cache["libz.so.1"]));
  LProcessInterfaceVoid progress;
  ASSERT_TRUE(LComponentGetPathDownload(progress, "avstack19", path));
  EXPECT_EQ(Canonical(path), Canonical(cache["libavcodec.so.59"]));
  EXPECT_TRUE(LComponentIsFFmpegComponentInstalled(path, 12)) << "the list with the device and filter libraries";
  // The list ends with a null pointer. One absent library is enough for a no, although the first
  // is on the system, and path is emptied instead of keeping its earlier value.
  const char* const missing[] = {"libavcodec.so.59", "libavcodec.so.1", nullptr};
  EXPECT_FALSE(LComponentIsFFmpegComponentInstalled(path, 19, missing));
  EXPECT_STREQ(path, "");
  EXPECT_EQ(LComponentCheckForUpdateNamed(progress, "avstack19", "", false), 1);
}

class ComponentsFolders : public ::testing::Test {
protected:
  // The shipped folder is created and set as the override before bundled_ is read, since bundled_
  // has to name that folder.
  void SetUp() override {
    ASSERT_TRUE(LComponentGetFolder(user_));
    std::string shipped = dir_.file("lib/qumara/components");
    std::filesystem::create_directories(shipped);
    LComponentSetBundlesComponentsFolderForTesting(shipped.c_str());
    ASSERT_TRUE(LComponentGetBundlesComponentsFolder(bundled_));
  }
  // Takes back the override, so that a later test does not look in this test's folder, and removes
  // the user's folder with whatever the test put there.
  void TearDown() override {
    LComponentSetBundlesComponentsFolderForTesting(nullptr);
    std::filesystem::remove_all(user_);
  }
  std::string User(const std::string& name) const { return std::string(user_) + "/" + name; }
  std::string Bundled(const std::string& name) const { return std::string(bundled_) + "/" + name; }

  qmtest::TempDir dir_;
  LFilePathBuffer user_, bundled_;
};

TEST_F(ComponentsFolders, OwnComponentsAreFoundWhereTheyAreAndUnknownNamesNever) {
  EXPECT_EQ(std::string(user_), qmtest::TestRoot() + "/data/Qumara/Components");
  LFilePathBuffer path;
  // Nothing is installed yet: the answer is no, but path still names the place in the user's
  // folder.
  EXPECT_FALSE(LComponentIsComponentInstalled("lamebridge_dylib", path));
  EXPECT_EQ(std::string(path), User("lamebridge.so"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("lamebridge.so"), "ELF"));
  ASSERT_TRUE(LComponentIsComponentInstalled("lamebridge_dylib", path));
  EXPECT_EQ(std::string(path), Bundled("lamebridge.so"));
  ASSERT_TRUE(qmtest::WriteFile(User("lamebridge.so"), "ELF"));
  ASSERT_TRUE(LComponentIsComponentInstalled("lamebridge_dylib", path));
  EXPECT_EQ(std::string(path), User("lamebridge.so")) << "the user's folder first";
  // Code that anyone but its owner may change, or that lies in a folder they may change,
  // is not used: the shipped copy serves.
  struct Modes {
    mode_t file, folder;
  };
  // The first three modes open the file to group and others, to the group, and to others; the last
  // two leave the file at 0644 and open the folder instead. A single write bit is enough: 0664 has
  // just the group's, 0646 just the others'.
  for (Modes modes : {Modes{0666, 0700}, Modes{0664, 0700}, Modes{0646, 0700}, Modes{0644, 0770}, Modes{0644, 0707}}) {
    chmod(User("lamebridge.so").c_str(), modes.file);
    chmod(user_, modes.folder);
    ASSERT_TRUE(LComponentIsComponentInstalled("lamebridge_dylib", path));
    EXPECT_EQ(std::string(path), Bundled("lamebridge.so")) << std::oct << modes.file << " " << modes.folder;
    EXPECT_FALSE(LComponentIsSafeToLoad(User("lamebridge.so").c_str()));
  }
  // With writing left to the owner alone, the same file is accepted again: the refusal follows the
  // current bits and is not remembered.
  chmod(user_, 0700);
  chmod(User("lamebridge.so").c_str(), 0644);
  EXPECT_TRUE(LComponentIsSafeToLoad(User("lamebridge.so").c_str()));

  ASSERT_TRUE(qmtest::WriteFile(User("webptool"), "tool"));
  EXPECT_FALSE(LComponentIsComponentInstalled("webptool", path));
  EXPECT_EQ(std::string(path), User("webptool"));

  // An FFmpeg component folder must hold the whole list.
  std::filesystem::create_directories(User("avstack9"));
  const char* const list9[] = {"libavcodec.so.59", "libavdevice.so.59", "libavfilter.so.8",
                               "libavformat.so.59", "libavutil.so.57", "libswscale.so.6"};
  // Writes five of the six names; libswscale.so.6 follows near the end of the test.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(qmtest::WriteFile(User("avstack9/") + list9[i], "ELF"));
  // The made-up soname cannot come from the system, so a yes for this list shows that the
  // component folder was used.
  const char* const notOnTheSystem[] = {"libavcodec.so.59", "libqumara-absent.so.1", nullptr};
  EXPECT_FALSE(LComponentIsFFmpegComponentInstalled(path, 9, notOnTheSystem));
  ASSERT_TRUE(qmtest::WriteFile(User("avstack9/libqumara-absent.so.1"), "ELF"));
  // The sixth library is still absent here, so what counts is the list passed in. The path
  // answered is that of its first entry.
  ASSERT_TRUE(LComponentIsFFmpegComponentInstalled(path, 9, notOnTheSystem));
  EXPECT_EQ(std::string(path), User("avstack9/libavcodec.so.59"));
  ASSERT_TRUE(qmtest::WriteFile(User("avstack9/") + list9[5], "ELF"));
  // The name is matched without regard to case, while the path keeps the folder's lower-case
  // spelling.
  ASSERT_TRUE(LComponentIsComponentInstalled("AVSTACK9", path));
  EXPECT_EQ(std::string(path), User("avstack9/libavcodec.so.59"));
}

TEST_F(ComponentsFolders, ShippedComponentsInstallOnceWithTheirExecuteBitsAndNothingRunsAPathAsCommand) {
  // A folder, an empty folder, a plain file, a zip archive (made by python) whose name ends
  // in 'i', the program's own bridge, a hidden file, and a name built to run a command.
  std::filesystem::create_directories(Bundled("toolset/bin"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("toolset/bin/run"), "#!/bin/sh\n"));
  std::filesystem::create_directories(Bundled("emptyset"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("helper.bin"), "data"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("lamebridge.so"), "ELF"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled(".hidden"), "x"));
  // Between double quotes in a shell command, the $(...) would run touch, and the quote after it
  // would end the string and let the second touch run. Either would leave a file qm-ran-marker.
  std::string hostile = "a$(touch qm-ran-marker)\";touch qm-ran-marker;\".zip";
  ASSERT_TRUE(qmtest::WriteFile(Bundled(hostile), "not a zip"));
  // The high 16 bits of external_attr hold the Unix mode, here 0644, so the entries come without
  // an execute bit. The archive's path goes in as an argument, not as part of the script text.
  qmtest::ToolResult made = qmtest::RunTool(
      {"python3", "-c",
       "import sys,zipfile\n"
       "z=zipfile.ZipFile(sys.argv[1],'w')\n"
       "i=zipfile.ZipInfo('packer/packer.so');i.external_attr=0o644<<16;z.writestr(i,'ELF')\n"
       "i=zipfile.ZipInfo('packer/ComponentSetup.app/x');i.external_attr=0o644<<16;z.writestr(i,'x')\n"
       "z.close()",
       Bundled("packeri.zip")});
  ASSERT_EQ(made.exitCode, 0) << made.err;

  LComponentInstallBundledComponentsFromResourcesFolder();
  EXPECT_TRUE(LFile::IsFile(User("toolset/bin/run").c_str()));
  EXPECT_FALSE(LFile::TestFileExists(User("emptyset").c_str())) << "an empty folder is not installed";
  EXPECT_TRUE(LFile::IsFile(User("helper").c_str())) << "a file under its name without extension";
  EXPECT_TRUE(LFile::IsFile(User("packer/packer.so").c_str())) << "'packeri' installs as 'packer'";
  EXPECT_FALSE(LFile::TestFileExists(User("packer/ComponentSetup.app").c_str()));
  EXPECT_TRUE(LFile::IsFile(Bundled("packeri.zip").c_str())) << "the shipped archive stays";
  EXPECT_FALSE(LFile::TestFileExists(User("lamebridge.so").c_str())) << "found where it is shipped";
  EXPECT_FALSE(LFile::TestFileExists(User(".hidden").c_str()));
  // touch with a relative name writes to the working directory of its process, so the marker is
  // looked for in the current folder and in both components folders.
  for (const std::string& where : {std::string("."), std::string(bundled_), std::string(user_)})
    EXPECT_FALSE(LFile::TestFileExists((where + "/qm-ran-marker").c_str())) << where;
  struct stat st{};
  ASSERT_EQ(stat(User("packer/packer.so").c_str(), &st), 0);
  // 0644 from the archive plus the owner's 0100 gives 0744.
  EXPECT_EQ(st.st_mode & 0777, 0744u) << "the owner's execute bit added, nothing else";

  // At start every file gets its owner's execute bit.
  chmod(User("helper").c_str(), 0644);
  EXPECT_GT(LComponentGetCountOfFilesWithNoExecutePermission(user_), 0);
  LComponentSetPermissionsForAllComponents();
  EXPECT_EQ(LComponentGetCountOfFilesWithNoExecutePermission(user_), 0);
  ASSERT_EQ(stat(User("helper").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0744u);

  EXPECT_TRUE(LFolderIsEmpty(Bundled("emptyset").c_str()));
  EXPECT_FALSE(LFolderIsEmpty(bundled_));
  // A folder that does not exist counts as empty.
  EXPECT_TRUE(LFolderIsEmpty(Bundled("no such folder").c_str()));
  EXPECT_EQ(LComponentInstallZipComponentOptionallyDeleteZipFile("nothing", Bundled(hostile).c_str(), false), 2);
}

// At namespace scope because the presenter lambdas capture nothing. It outlives a test, so it is
// cleared before each recording.
std::vector<std::string> gWarnings;

TEST_F(ComponentsFolders, WhatOthersMayChangeIsNeitherRepairedNorLoadedAndTheUserIsToldOnce) {
  const char* const list[] = {"libavcodec.so.59", "libavutil.so.57", nullptr};
  std::filesystem::create_directories(User("avstack19"));
  for (const char* const* soname = list; *soname; ++soname)
    ASSERT_TRUE(qmtest::WriteFile(User("avstack19/") + *soname, "ELF"));
  ASSERT_TRUE(qmtest::WriteFile(User("lamebridge.so"), "ELF"));
  ASSERT_EQ(chmod(User("lamebridge.so").c_str(), 0644), 0);
  LFilePathBuffer path;
  // Found in the user's folder (the system's libraries may serve otherwise).
  auto userFFmpeg = [&] {
    return LComponentIsFFmpegComponentInstalled(path, 19, list) && std::string(path).rfind(user_, 0) == 0;
  };
  ASSERT_TRUE(userFFmpeg());
  struct Case {
    const char* what;
    std::string changed;
    mode_t mode;
    // Whether lamebridge.so in the user's folder is still used. An open file or folder of
    // avstack19 bars that component alone; an open components folder bars both components and is
    // reported once, without naming either.
    bool lameLoads;
    std::string said;
  } cases[] = {
      {"a library", User("avstack19/libavcodec.so.59"), 0666, true,
       "Components: The component avstack19 was not loaded: other users may change " +
           User("avstack19/libavcodec.so.59") + "."},
      {"a component's folder", User("avstack19"), 0777, true,
       "Components: The component avstack19 was not loaded: other users may change " + User("avstack19") + "."},
      {"the components folder", user_, 0777, false,
       "Components: No component of " + std::string(user_) + " was loaded: other users may change that folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat before{};
    ASSERT_EQ(chmod(c.changed.c_str(), c.mode), 0);
    // Read after the chmod, so that before holds the opened mode; the permission pass must neither
    // tighten it nor add an execute bit.
    ASSERT_EQ(stat(c.changed.c_str(), &before), 0);
    gWarnings.clear();
    LUserWarningSetPresenter([](const char* title, const char* text, const char*) {
      gWarnings.push_back(std::string(title) + ": " + text);
    });
    LComponentSetPermissionsForAllComponents();
    LUserWarningSetPresenter(nullptr);
    EXPECT_EQ(gWarnings, std::vector<std::string>{c.said});
    struct stat after{};
    ASSERT_EQ(stat(c.changed.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
    EXPECT_FALSE(userFFmpeg());
    // A no and a path elsewhere both count as not loaded from the user's folder.
    EXPECT_EQ(LComponentIsComponentInstalled("lamebridge_dylib", path) && std::string(path) == User("lamebridge.so"),
              c.lameLoads);
    // Puts the mode back so that the next case has one thing changed. A folder needs the owner's
    // execute bit to be entered, hence 0700.
    ASSERT_EQ(chmod(c.changed.c_str(), S_ISDIR(before.st_mode) ? 0700 : 0644), 0);
  }
  EXPECT_TRUE(userFFmpeg());
}

// Three shipped components are open to others, each at a different place: a single file, a file
// deep inside a folder, and a folder whose own file is left alone. good.bin is the control that
// must still install.
TEST_F(ComponentsFolders, AShippedComponentOthersMayChangeIsNotInstalled) {
  ASSERT_TRUE(qmtest::WriteFile(Bundled("good.bin"), "ELF"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("shared.bin"), "ELF"));
  ASSERT_EQ(chmod(Bundled("shared.bin").c_str(), 0666), 0);
  std::filesystem::create_directories(Bundled("kit/lib"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("kit/lib/kit.so"), "ELF"));
  ASSERT_EQ(chmod(Bundled("kit/lib/kit.so").c_str(), 0646), 0);
  std::filesystem::create_directories(Bundled("open"));
  ASSERT_TRUE(qmtest::WriteFile(Bundled("open/open.so"), "ELF"));
  ASSERT_EQ(chmod(Bundled("open").c_str(), 0777), 0);

  gWarnings.clear();
  LUserWarningSetPresenter([](const char* title, const char* text, const char*) {
    gWarnings.push_back(std::string(title) + ": " + text);
  });
  LComponentInstallBundledComponentsFromResourcesFolder();
  // The presenter stays set over both calls, so the single warning expected below covers them
  // together.
  LComponentSetPermissionsForAllComponents();
  LUserWarningSetPresenter(nullptr);

  EXPECT_TRUE(LFile::IsFile(User("good").c_str()));
  for (const char* name : {"shared", "kit", "open"}) {
    EXPECT_FALSE(LFile::TestFileExists(User(name).c_str())) << name;
    LFilePathBuffer path;
    EXPECT_FALSE(LComponentIsComponentInstalled(name, path)) << name;
  }
  ASSERT_EQ(gWarnings.size(), 1u) << "said once for all of them";
  // Bundled("") is the folder with a slash at its end, so a path inside it has to follow; which of
  // the three is named is left open.
  EXPECT_EQ(gWarnings[0].rfind("Components: 3 shipped components, among them " + Bundled(""), 0),
            0u)
      << gWarnings[0];
  EXPECT_NE(gWarnings[0].find("were not installed: others may change them."), std::string::npos)
      << gWarnings[0];

  // With nothing refused, nothing is said.
  gWarnings.clear();
  // Removes the three refused components and leaves good.bin, so the second install has no cause
  // for a warning.
  std::filesystem::remove_all(Bundled("kit"));
  std::filesystem::remove_all(Bundled("open"));
  std::filesystem::remove(Bundled("shared.bin"));
  LUserWarningSetPresenter(
      [](const char*, const char* text, const char*) { gWarnings.push_back(text); });
  LComponentInstallBundledComponentsFromResourcesFolder();
  LUserWarningSetPresenter(nullptr);
  EXPECT_TRUE(gWarnings.empty());
}

}  // namespace
