/*
 * Runs the copy job on a 100000-byte file, from one temporary folder into another, and checks the
 * result, the folder's contents and the progress reported. A recorder takes the place of the
 * progress display; its hooks run inside the job, so a test can stop it, shorten the source or
 * measure the folder between blocks. The failure tests compare checksums and file names to show
 * that an old destination survives and no temporary file stays.
 */
#include "llib/unix/process_copy_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Notes what the job shows, and may stop it or act at a given block.
class Recorder : public LProcessInterfaceVoid {
public:
  bool IsToStop() override {
    // The job asks once before each block, so checks is the index of the block to come; a
    // stopBefore of 2 lets blocks 0 and 1 through and stops at the third question.
    if (beforeBlock) beforeBlock(checks);
    return checks++ >= stopBefore;
  }
  void SetStatus(const char* text, int line) override { status[line & 1] = text; }
  void SetProgress(double fraction) override {
    progress.push_back(fraction);
    // Runs for the job's opening SetProgress(0) too, before the destination has been opened.
    if (afterProgress) afterProgress();
  }

  std::string status[2];
  std::vector<double> progress;
  size_t stopBefore = 1u << 30;
  size_t checks = 0;
  std::function<void(size_t block)> beforeBlock;
  std::function<void()> afterProgress;
};

void ExpectProgress(const Recorder& recorder, const std::vector<double>& expected) {
  // A mismatch leaves the helper here, so the loop never reads past the recorded values. The
  // tolerance below covers steps summed in floating point.
  ASSERT_EQ(recorder.progress.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(recorder.progress[i], expected[i], 1e-12) << i;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no set order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Sha256(const std::string& path) {
  qmtest::ToolResult sum = qmtest::RunTool({"sha256sum", path});
  EXPECT_EQ(sum.exitCode, 0) << sum.err;
  return sum.out.substr(0, 64);
}

// Another process holding an exclusive lock on the file (util-linux's flock), until it ends.
class FlockHolder {
public:
  explicit FlockHolder(const std::string& path) {
    // With -o, flock closes the lock's descriptor before it runs sleep, so the lock lives in the
    // flock process alone, for 30 seconds at most.
    std::vector<std::string> args = {"flock", "-x", "-o", path, "sleep", "30"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of its own, numbered like the child's pid, lets the destructor's kill(-pid_)
    // reach flock and its sleep together without hitting the test.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid_, "flock", nullptr, &attributes, argv.data(), environ) != 0) pid_ = 0;
    posix_spawnattr_destroy(&attributes);
    // Up to 500 tries 10 ms apart, about 5 seconds; they may run out, so the test asserts Held
    // itself.
    for (int i = 0; i < 500 && pid_ != 0 && !Held(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~FlockHolder() {
    if (pid_ == 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  static bool Held(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A shared try is refused with EWOULDBLOCK when another open holds the lock exclusively; a
    // granted one is dropped again by the close.
    bool held = fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) close(fd);
    return held;
  }

private:
  pid_t pid_ = 0;
};

class ProcessCopyFileTest : public testing::Test {
protected:
  void SetUp() override {
    source_ = from_.file("clip.mov");
    // 100000 bytes make three blocks of 32768 and a last one of 1696.
    ASSERT_TRUE(qmtest::WriteFile(source_, qmtest::RandomBytes(100000, 7)));
    destination_ = to_.file("clip copy.mov");
  }
  LProcessResult Copy(Recorder& recorder) { return Process(recorder, LProcessCopyFile(source_.c_str(), destination_.c_str())); }
  void PutOldDestination() { ASSERT_TRUE(qmtest::WriteFile(destination_, "the user's earlier file\n")); }

  qmtest::TempDir from_, to_;
  std::string source_, destination_;
};

TEST_F(ProcessCopyFileTest, CopiesInBlocksOf32768WithProgressAndTheSourcesModificationTime) {
  // The nanosecond part is not zero, so a copy that kept only whole seconds would show.
  qmtest::PythonLines("import os, sys\nos.utime(sys.stdin.readline().strip(), ns=(1, 1500000000123456789))\n",
                      source_ + "\n");
  Recorder recorder;
  // The bytes in the destination's folder after each block: the blocks' sizes.
  std::vector<uintmax_t> written;
  recorder.afterProgress = [&] {
    // Summed over the folder, since the copy grows under a temporary name until the commit.
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(to_.path())) bytes += entry.file_size();
    written.push_back(bytes);
  };
  EXPECT_EQ(Copy(recorder), kLProcessCompleted);
  EXPECT_EQ(recorder.status[0], "Copy File");
  EXPECT_EQ(recorder.status[1], "clip copy.mov");
  // The first 0 is set before the copy starts; each later value is the share done before the block
  // just written, so four blocks end at 0.98304 and 1 is not reported.
  ExpectProgress(recorder, {0, 0, 0.32768, 0.65536, 0.98304});
  EXPECT_EQ(written, (std::vector<uintmax_t>{0, 32768, 65536, 98304, 100000}));
  EXPECT_EQ(qmtest::RunTool({"cmp", source_, destination_}).exitCode, 0);
  std::vector<std::string> times =
      qmtest::PythonLines("import os, sys\nfor p in sys.stdin.read().split('\\n')[:2]: print(os.stat(p).st_mtime_ns)\n",
                          source_ + "\n" + destination_ + "\n");
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0], "1500000000123456789");
  EXPECT_EQ(times[1], times[0]);
  EXPECT_EQ(Names(to_.path()), std::vector<std::string>{"clip copy.mov"}) << "no temporary file stays";
}

TEST_F(ProcessCopyFileTest, TheFileNameOnTheSecondStatusLineFollowsTheLastSeparator) {
  struct Case {
    const char* destination;
    const char* shown;
  };
  for (Case c : {Case{"/no/such/folder/Holiday.mp4", "Holiday.mp4"}, Case{"C:\\Movies\\Beach\\Sea.mov", "Sea.mov"},
                 Case{"/no/such/folder/", ""}}) {
    Recorder recorder;
    EXPECT_EQ(Process(recorder, LProcessCopyFile(source_.c_str(), c.destination)), kLProcessFailed);
    EXPECT_EQ(recorder.status[1], c.shown) << c.destination;
  }
  // The accented letter takes bytes 259 and 260, so a cut at 259 would split it and the name ends
  // at 258 instead.
  std::string longName = std::string(258, 'a') + "\xC3\xA9" + ".mov";
  Recorder recorder;
  // The joined path is a temporary that lives to the end of this statement, long enough for the
  // pointer the job keeps.
  Process(recorder, LProcessCopyFile(source_.c_str(), ("/missing/" + longName).c_str()));
  EXPECT_EQ(recorder.status[1], std::string(258, 'a')) << "cut at 259 bytes, not inside a character";
}

TEST_F(ProcessCopyFileTest, AMissingFolderOrNoPathFailsWithoutTouchingTheSource) {
  std::string before = Sha256(source_);
  struct stat original {};
  ASSERT_EQ(stat(source_.c_str(), &original), 0);
  for (const std::string& destination : {to_.file("gone/clip.mov"), std::string()}) {
    Recorder recorder;
    EXPECT_EQ(Process(recorder, LProcessCopyFile(source_.c_str(), destination.c_str())), kLProcessFailed) << destination;
    // Only the opening 0, as no block was begun.
    EXPECT_EQ(recorder.progress, std::vector<double>{0});
  }
  Recorder recorder;
  // A folder is no file to copy, nor one to copy over.
  EXPECT_EQ(Process(recorder, LProcessCopyFile(from_.path().c_str(), destination_.c_str())), kLProcessFailed);
  EXPECT_EQ(Process(recorder, LProcessCopyFile(source_.c_str(), to_.path().c_str())), kLProcessFailed);
  EXPECT_EQ(Process(recorder, LProcessCopyFile(nullptr, destination_.c_str())), kLProcessFailed);
  EXPECT_EQ(Process(recorder, LProcessCopyFile(source_.c_str(), nullptr)), kLProcessFailed);
  EXPECT_EQ(Sha256(source_), before);
  struct stat st {};
  ASSERT_EQ(stat(source_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
  EXPECT_EQ(st.st_mtime, original.st_mtime);
  EXPECT_TRUE(Names(to_.path()).empty());
}

TEST_F(ProcessCopyFileTest, AStopAfterTwoBlocksLeavesNoNewFileAndKeepsAnOldOne) {
  for (bool old : {false, true}) {
    if (old) PutOldDestination();
    std::string before = old ? Sha256(destination_) : "";
    Recorder recorder;
    recorder.stopBefore = 2;
    EXPECT_EQ(Copy(recorder), kLProcessStopped) << old;
    ExpectProgress(recorder, {0, 0, 0.32768});
    if (old) {
      EXPECT_EQ(Sha256(destination_), before);
      EXPECT_EQ(Names(to_.path()), std::vector<std::string>{"clip copy.mov"});
    } else {
      EXPECT_TRUE(Names(to_.path()).empty()) << "the partly written copy is gone";
    }
  }
}

TEST_F(ProcessCopyFileTest, AShortReadOrWriteFailsAndKeepsTheOldDestination) {
  PutOldDestination();
  std::string before = Sha256(destination_);

  // The source cut short by someone else while the copy runs.
  Recorder recorder;
  recorder.beforeBlock = [&](size_t block) {
    if (block == 1) {
      // The first block took 32768 bytes, so 7232 are left where the job, going by the size it
      // read at the start, wants another 32768.
      ASSERT_EQ(truncate(source_.c_str(), 40000), 0);
    }
  };
  EXPECT_EQ(Copy(recorder), kLProcessFailed);
  EXPECT_EQ(Sha256(destination_), before);

  // A disk that takes no more than 50000 bytes of a file.
  ASSERT_TRUE(qmtest::WriteFile(source_, qmtest::RandomBytes(100000, 8)));
  // The source is whole again. The second block would end at 65536, past the limit, so it cannot
  // be written in full.
  int result = qmtest::RunUnderFileSizeLimit(50000, [&] {
    Recorder inChild;
    return Copy(inChild);
  });
  EXPECT_EQ(result, kLProcessFailed);
  EXPECT_EQ(Sha256(destination_), before);
  EXPECT_EQ(Names(to_.path()), std::vector<std::string>{"clip copy.mov"});
}

TEST_F(ProcessCopyFileTest, OneFileUnderBothPathsFailsAtOnce) {
  std::string before = Sha256(source_);
  std::string link = from_.file("same clip.mov");
  // A hard link gives one file two different paths, which comparing their text would not reveal.
  ASSERT_EQ(::link(source_.c_str(), link.c_str()), 0);
  for (const std::string& destination : {source_, link}) {
    Recorder recorder;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Process(recorder, LProcessCopyFile(source_.c_str(), destination.c_str())), kLProcessFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "no wait for a lock";
  }
  EXPECT_EQ(Sha256(source_), before);
}

TEST_F(ProcessCopyFileTest, AFileLockedByAnotherProcessFailsAfterAboutASecond) {
  ASSERT_TRUE(qmtest::RequireTool("flock"));
  PutOldDestination();
  std::string before = Sha256(destination_);
  for (const std::string* locked : {&destination_, &source_}) {
    // One lock per round, dropped at the end of the loop body, so the second round finds only the
    // source held.
    FlockHolder holder(*locked);
    ASSERT_TRUE(FlockHolder::Held(*locked));
    Recorder recorder;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Copy(recorder), kLProcessFailed) << *locked;
    auto waited = std::chrono::steady_clock::now() - start;
    // The job waits 1000 ms for a lock; 900 leaves room for timer differences and 5000 for a slow
    // machine.
    EXPECT_GE(waited, std::chrono::milliseconds(900)) << *locked;
    EXPECT_LT(waited, std::chrono::milliseconds(5000)) << *locked;
  }
  EXPECT_EQ(Sha256(destination_), before);
  EXPECT_EQ(Names(to_.path()), std::vector<std::string>{"clip copy.mov"});
}

TEST_F(ProcessCopyFileTest, ACopyOverAnOldFileAndAnEmptySource) {
  PutOldDestination();
  Recorder recorder;
  EXPECT_EQ(Copy(recorder), kLProcessCompleted);
  EXPECT_EQ(qmtest::RunTool({"cmp", source_, destination_}).exitCode, 0);

  ASSERT_TRUE(qmtest::WriteFile(source_, ""));
  Recorder empty;
  EXPECT_EQ(Copy(empty), kLProcessCompleted);
  // With no bytes the block loop never runs, so only the opening 0 is reported, yet the commit
  // still replaces the old file.
  EXPECT_EQ(empty.progress, std::vector<double>{0});
  EXPECT_EQ(fs::file_size(destination_), 0u);
}

}  // namespace
