// The clearing of unused cache files, checked against util-linux flock for the files that
// other holders keep.
#include "engine/clear_unused_cache.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/process_queue_data_repository.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/clip_blank.h"
#include "project/file_locker.h"
#include "project/project_data.h"
#include "testsupport/test_support.h"

// Handed to the spawned flock, which needs the same PATH to find sleep.
extern char** environ;

namespace {

// Records what a run reports and can ask it to stop. Its waits return a timeout at once, so no
// test is held up.
struct Recorder : LProcessInterface {
  // With stopAfter at 1, the first check after the first status text asks for the stop; the
  // default of -1 never does.
  bool IsToStop() override { return stopAfter >= 0 && statusCount >= stopAfter; }
  int ProcessWait(unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  void SetStatus(const char* text, int line) override {
    ++statusCount;
    if (line == 0 && std::string(text).rfind("Deleting", 0) == 0)
      deleting.push_back(text);
  }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  int stopAfter = -1;
  int statusCount = 0;
  std::vector<std::string> deleting;
  std::vector<double> progress;
};

// Another process that holds a shared flock on a file until it is killed.
class SharedHolder {
public:
  explicit SharedHolder(const std::string& path) {
    // The sleep bounds the lock to a minute, should the destructor never run.
    std::vector<std::string> args = {"flock", "-s", path, "sleep", "60"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // A group of its own, so that the sleep under flock goes with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid, which is what the
    // destructor signals.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid_, "flock", nullptr, &attributes, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    // Waits up to about five seconds for the lock to show. Without this the clearing could run
    // before flock has taken it, and the file would be deleted.
    for (int i = 0; i < 5000 && pid_ > 0 && !LFile::TestFileShareWriteBlocked(path.c_str()); ++i)
      usleep(1000);
  }
  ~SharedHolder() {
    if (pid_ > 0) {
      // The negative pid reaches flock and its sleep together; both have the locked file open, so
      // the lock lasts until both are gone. The waitpid then reaps flock.
      kill(-pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

private:
  pid_t pid_ = -1;
};

// Gives each test a fresh folder, index file and manager, so that the counts of entries start from
// zero.
class ClearCache : public ::testing::Test {
protected:
  void SetUp() override {
    QMSetPreviewResolution(320, 180);
    mkdir(folder.c_str(), 0700);
  }
  // Makes an entry both on disk and in the index. The 4096 bytes of data give the cache some
  // usage, without which a clearing returns before it looks at any file.
  QMCacheFile Entry(const char* text) {
    QMCacheID id;
    QMClipState state;
    state.text = text;
    state.in = 0;
    state.out = 1000;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
    QMCacheFile entry;
    EXPECT_TRUE(manager.CreateCacheFile(id, entry));
    qmtest::WriteFile(entry.dataFilePath.GetString(), std::string(4096, 'v'));
    entry.targetLength = 1000;
    manager.AddCacheFile(entry);
    return entry;
  }
  static bool Exists(const QMCacheFile& entry) { return LFile::TestFileExists(entry.dataFilePath.GetString()); }
  // Reads the manager's list in memory, so after a clearing it shows what the reload found.
  size_t IndexCount() {
    QMCacheFileList all;
    manager.CopyAllCacheFiles(all);
    return all.GetCount();
  }

  // The order matters: folder and manager are initialised from dir, and the manager is destroyed
  // before the directory it works in.
  qmtest::TempDir dir;
  std::string folder = dir.file("cache");
  QMCacheManager manager{folder.c_str(), dir.file("cache.cmdt").c_str()};
  QMProject project;
};

// The project has none of these clips, so a lock is the only thing that can save a file. One entry
// for each kind of holder must stay and the fourth must go.
TEST_F(ClearCache, DeletesOnlyFilesNobodyHolds) {
  if (!qmtest::RequireTool("flock"))
    GTEST_SKIP();
  QMCacheFile bySource = Entry("held-by-source");
  QMCacheFile byWriter = Entry("held-by-writer");
  QMCacheFile byOther = Entry("held-by-other-process");
  QMCacheFile unused = Entry("unused");
  // A source holds its two files through a locker, a writer through its open files.
  LFileLocker source;
  ASSERT_TRUE(source.LockFile(bySource.indexFilePath.GetString(), false));
  ASSERT_TRUE(source.LockFile(bySource.dataFilePath.GetString(), false));
  LWriteFile writerIndex, writerData;
  ASSERT_TRUE(writerIndex.Open(byWriter.indexFilePath.GetString()));
  ASSERT_TRUE(writerData.Open(byWriter.dataFilePath.GetString()));
  SharedHolder otherIndex(byOther.indexFilePath.GetString());
  SharedHolder otherData(byOther.dataFilePath.GetString());

  EXPECT_GT(manager.ClearUnusedCache(project), 0u);
  EXPECT_TRUE(Exists(bySource));
  EXPECT_TRUE(Exists(byWriter));
  EXPECT_TRUE(Exists(byOther));
  EXPECT_FALSE(Exists(unused));
  EXPECT_EQ(qmtest::ReadFile(bySource.dataFilePath.GetString()).size(), 4096u) << "the probe changed nothing";
  // The other process still holds its lock: an exclusive one cannot be had.
  auto probe = qmtest::RunTool({"flock", "-n", "-x", byOther.dataFilePath.GetString(), "true"});
  // With -n flock gives up at once and exits with 1 on a conflict; had the lock been free, it
  // would have run true and exited with 0.
  EXPECT_EQ(probe.exitCode, 1);
  EXPECT_EQ(IndexCount(), 3u);
}

// Nothing is locked here, so the files stay only because their state text matches the clip's.
TEST_F(ClearCache, KeepsTheFilesOfTheProjectsClips) {
  project.InitFirstData();
  auto* blank = new QMClipBlank();
  blank->SetDuration(5000);
  blank->SetOut(5000);
  project.GetCurrentData()->clips.AddBottom(blank);
  QMClipState state;
  // The same arguments as in the clearing itself; any difference could give another text and the
  // entry would not be found.
  blank->GetState(state, project, blank->GetIn(false), blank->GetOut(false), true, nullptr);
  QMCacheFile used = Entry(state.text.GetString());
  LStringLongTemplate<char> checkerboard(state.text.GetString());
  checkerboard.Append("&checkerboard=1");
  QMCacheFile usedOnChecks = Entry(checkerboard.GetString());
  QMCacheFile unused = Entry("nobody's");
  EXPECT_GT(manager.ClearUnusedCache(project), 0u);
  EXPECT_TRUE(Exists(used));
  EXPECT_TRUE(Exists(usedOnChecks));
  EXPECT_FALSE(Exists(unused));
  EXPECT_EQ(IndexCount(), 2u);
}

TEST_F(ClearCache, ReportsEachDeletionAndStopsWhenAsked) {
  Entry("a");
  Entry("b");
  Entry("c");
  Recorder process;
  QMClearCacheProcessData data(&manager, project);
  // Each entry has an index and a data file; the index files are empty.
  size_t files = 0;
  LFile::FolderIteratorAllFiles it;
  // Counted from the folder rather than assumed, so the expected numbers follow what the entries
  // really put there.
  for (bool more = it.Open(folder.c_str()); more; more = it.Next())
    files += std::string(it.GetName()) != "." && std::string(it.GetName()) != "..";
  EXPECT_EQ(Process(process, data), kLProcessCompleted);
  ASSERT_EQ(process.deleting.size(), files);
  EXPECT_EQ(process.deleting.front(), "Deleting file 1 of " + std::to_string(files) + "...");
  EXPECT_EQ(process.progress.front(), 0.0);
  // The second report stands for one finished file: with six files it is 1/6.
  EXPECT_DOUBLE_EQ(process.progress[1], 1.0 / files);
  EXPECT_EQ(IndexCount(), 0u);

  Entry("d");
  Recorder stopping;
  // The run meets its first stop check before it has deleted anything, so both the file and the
  // index entry survive.
  stopping.stopAfter = 1;
  QMClearCacheProcessData again(&manager, project);
  EXPECT_EQ(Process(stopping, again), kLProcessStopped);
  EXPECT_EQ(IndexCount(), 1u) << "a stopped run keeps the index";
  // Without a manager the run fails before it reports or touches anything.
  QMClearCacheProcessData none(nullptr, project);
  EXPECT_EQ(Process(process, none), kLProcessFailed);
}

// These files have no index entries, which shows that the folder's contents decide what is
// deleted, not the index.
TEST_F(ClearCache, ThreeCandidatesCountOneTwoThree) {
  for (const char* name : {"x1", "x2", "x3"})
    qmtest::WriteFile(folder + "/" + name, "data");
  Recorder process;
  QMClearCacheProcessData data(&manager, project);
  EXPECT_EQ(Process(process, data), kLProcessCompleted);
  EXPECT_EQ(process.deleting, (std::vector<std::string>{"Deleting file 1 of 3...", "Deleting file 2 of 3...",
                                                        "Deleting file 3 of 3..."}));
  ASSERT_EQ(process.progress.size(), 3u);
  EXPECT_DOUBLE_EQ(process.progress[0], 0.0);
  EXPECT_DOUBLE_EQ(process.progress[1], 1.0 / 3);
  EXPECT_DOUBLE_EQ(process.progress[2], 2.0 / 3);
}

// The text finds its own entry and its checkerboard twin but not "other". The failed search reuses
// the same list, which must come back empty rather than still holding those two.
TEST_F(ClearCache, StateTextsFindTheirEntries) {
  Entry("clip");
  Entry("clip&checkerboard=1");
  Entry("other");
  QMCacheFileList all, found;
  manager.CopyAllCacheFiles(all);
  EXPECT_TRUE(GetCacheFilesWithStateString("clip", all, found));
  EXPECT_EQ(found.GetCount(), 2u);
  EXPECT_FALSE(GetCacheFilesWithStateString("missing", all, found));
  EXPECT_TRUE(found.IsEmpty());
}

TEST_F(ClearCache, TickClearsFromTheLimitOnAndEndsWhenTheLimitIsOff) {
  QMProcessQueueDataRepository repository;
  QMClearCacheThread thread(manager, repository);
  uint64_t usage = 0;
  // Stands in for the folder's real size, so the limit can be tried to the byte without writing
  // 3000 MiB.
  thread.usage = [&usage] { return usage; };
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "LimitCache", false));
  EXPECT_EQ(thread.RunTick(), QMClearCacheThread::Tick::kEnded);

  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "LimitCache", true));
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "LimitCacheSize", 3000));
  QMCacheFile unused = Entry("unused");
  // One byte under the limit must not clear, while the limit itself must.
  usage = 3000ull * 1048576 - 1;
  EXPECT_EQ(thread.RunTick(), QMClearCacheThread::Tick::kBelowLimit);
  EXPECT_TRUE(Exists(unused));
  usage = 3000ull * 1048576;
  EXPECT_EQ(thread.RunTick(), QMClearCacheThread::Tick::kCleared);
  EXPECT_FALSE(Exists(unused));

  // Started, the thread stops at once without sleeping out its minute.
  manager.StartClearThread(repository);
  ASSERT_NE(manager.GetClearThread(), nullptr);
  EXPECT_TRUE(manager.GetClearThread()->IsRunning());
  // The thread is still in its first wait of a minute here, so a stop that did not wake it would
  // hold up the test.
  manager.GetClearThread()->StopThreadNow();
  EXPECT_FALSE(manager.GetClearThread()->IsRunning());
  manager.StartClearThread(repository);
  EXPECT_TRUE(manager.GetClearThread()->IsRunning()) << "switched on again, it starts again";
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "LimitCache", false));
}

}  // namespace
