#include "export/video_export_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/killed_export_test_support.h"
#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

// Found by argument-dependent lookup, beside the type.
void PrintTo(const LVideoExportCutShort& killed, std::ostream* os) {
  *os << killed.target << " <- " << killed.work;
}

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsLockedByAnother(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

// An export killed half-way: a child prepares the target, writes into the work file and
// its companion, and dies without a word. The work file's path.
std::string KilledExport(const std::string& target, bool withCompanion) {
  return exporttest::KilledExport(
      target,
      [&](LVideoExportTarget& work) {
        qmtest::WriteFile(work.GetWorkPath(), std::string(4096, 'x'));
        if (withCompanion)
          qmtest::WriteFile(fs::path(work.GetWorkPath()).replace_extension(".clpi").string(), "clip info");
      },
      [&](LVideoExportTarget& work) {
        if (withCompanion) work.AddCompanion(".clpi");
      });
}

class ExportTarget : public ::testing::Test {
protected:
  // What earlier tests of the program left goes first.
  void SetUp() override { LVideoExportRemoveCutShort(); }
  qmtest::TempDir dir;
};

TEST_F(ExportTarget, TheWorkFileIsHiddenNamedForItsTargetAndHeldWhileItRuns) {
  const std::string target = dir.file("Trip.mp4");
  {
    LVideoExportTarget work;
    ASSERT_TRUE(work.PrepareFile(target.c_str()));
    const std::string name = fs::path(work.GetWorkPath()).filename();
    EXPECT_EQ(name.rfind(".Trip.mp4.exporting-", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).extension(), ".mp4") << name;
    EXPECT_EQ(fs::path(work.GetWorkPath()).parent_path(), fs::path(dir.path()));
    // Held through a lock file beside it: the writer's own lock on the output is free.
    EXPECT_FALSE(IsLockedByAnother(work.GetWorkPath()));
    {
      LWriteFile writer(work.GetWorkPath());
      EXPECT_TRUE(writer.IsOpen());
    }
    EXPECT_TRUE(IsLockedByAnother(fs::path(work.GetWorkPath()).replace_extension(".export-lock").string()));
    // Another export of the same target leaves a running one's file alone.
    LVideoExportTarget second;
    ASSERT_TRUE(second.PrepareFile(target.c_str()));
    EXPECT_TRUE(fs::exists(work.GetWorkPath()));
    qmtest::WriteFile(work.GetWorkPath(), "done");
    ASSERT_TRUE(work.Commit());
    EXPECT_EQ(qmtest::ReadFile(target), "done");
  }
  // The uncommitted one went with its object; nothing but the result is left.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Trip.mp4"}));
  EXPECT_TRUE(LVideoExportRemoveCutShort().empty());
}

TEST_F(ExportTarget, AKilledExportsFilesGoWhenTheSameTargetIsExportedAgain) {
  const std::string target = dir.file("Trip.m2ts");
  qmtest::WriteFile(dir.file(".Trip.m2ts.exporting-notours"), "kept: not a work file's name");
  qmtest::WriteFile(dir.file(".Other.m2ts.exporting-abcdef.m2ts"), "kept: another target's");
  const std::string left = KilledExport(target, true);
  ASSERT_FALSE(left.empty());
  ASSERT_TRUE(fs::exists(left));
  ASSERT_TRUE(fs::exists(fs::path(left).replace_extension(".clpi")));
  {
    LVideoExportTarget again;
    ASSERT_TRUE(again.PrepareFile(target.c_str()));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(fs::path(left).replace_extension(".clpi")));
  }
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".Other.m2ts.exporting-abcdef.m2ts", ".Trip.m2ts.exporting-notours"}));
  // The next start still says that the export was cut short, and which file it had written.
  EXPECT_EQ(LVideoExportRemoveCutShort(), (std::vector<LVideoExportCutShort>{{target, left}}));
}

TEST_F(ExportTarget, TheNextStartRemovesWhatAKilledExportLeftAndNamesItsTargetAndWorkFile) {
  const std::string killed = dir.file("Killed.mov");
  const std::string left = KilledExport(killed, false);
  ASSERT_TRUE(fs::exists(left));
  // An export that runs meanwhile in this process is neither removed nor reported.
  LVideoExportTarget running;
  ASSERT_TRUE(running.PrepareFile(dir.file("Running.mov").c_str()));
  EXPECT_EQ(LVideoExportRemoveCutShort(), (std::vector<LVideoExportCutShort>{{killed, left}}));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running.GetWorkPath()));
  // Said once.
  EXPECT_TRUE(LVideoExportRemoveCutShort().empty());
}

}  // namespace
