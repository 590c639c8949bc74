/*
 * Checks the open-file classes against each other in one process and against flock(1) in another,
 * then their open modes, line and number reading, closed-file results and truncation. The lock
 * tests run from one table that pairs each way of opening with the lock it should hold, and a
 * small predicate says which pairs must refuse each other. The helper process reports through a
 * pipe when it holds its lock and keeps it until told to end.
 */
#include "llib/unix/open_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "llib/unix/file.h"
#include "testsupport/test_support.h"

extern char** environ;

namespace {

// util-linux flock(1) holding a lock on a file in another process until released.
class FlockHolder {
public:
  // Returns once the child has answered or ended, so a test must look at IsHeld before it relies
  // on the lock.
  FlockHolder(const std::string& path, bool shared) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the pipe ends out of the child, except for the copies that dup2 puts on
    // its descriptors 0 and 1, which lose the flag.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The shell starts only after flock has the lock; its read then blocks until a line or end of
    // file arrives, and the lock goes when both have ended.
    const char* argv[] = {"flock", "-w", "60", shared ? "-s" : "-x", path.c_str(), "sh", "-c", "echo held; read line",
                          nullptr};
    int rc = posix_spawnp(&pid_, "flock", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // With the parent's copy of the write end gone, a child that ends without a word gives end of
    // file below instead of a read that blocks for good.
    close(fromChild[1]);
    release_ = toChild[1];
    char text[8] = {};
    // The child says so once the lock is held.
    held_ = rc == 0 && read(fromChild[0], text, 5) == 5 && std::string(text, 4) == "held";
    close(fromChild[0]);
  }
  ~FlockHolder() { Release(); }
  bool IsHeld() const { return held_; }
  // May be called early and again by the destructor: each part clears its member, so nothing is
  // done twice. Waiting for the child means its lock is gone on return.
  void Release() {
    if (release_ != -1) {
      (void)!write(release_, "\n", 1);
      close(release_);
      release_ = -1;
    }
    if (pid_ > 0) {
      int status;
      waitpid(pid_, &status, 0);
      pid_ = 0;
    }
  }

private:
  pid_t pid_ = 0;
  int release_ = -1;
  bool held_ = false;
};

// Whether flock(1) in another process can take the lock at once.
bool OtherProcessCanLock(const std::string& path, bool shared) {
  // With -n, flock gives up at once with a nonzero code when refused; when granted, it runs true
  // and passes on its 0.
  return qmtest::RunTool({"flock", "-n", shared ? "-s" : "-x", path, "true"}).exitCode == 0;
}

struct Opener {
  const char* name;
  std::function<std::shared_ptr<LFileRef>(const char*)> open;
  int lock;  // 0 none, 1 shared, 2 exclusive
};

// Shared pointers delete through the class they were made for.
template <class F>
std::shared_ptr<LFileRef> OpenWith(const char* path) {
  auto file = std::make_shared<F>();
  file->Open(path);
  return file;
}

// LAppendFile has only a timed Open, so it cannot go through OpenWith; 0 ms asks for no wait.
std::shared_ptr<LFileRef> OpenAppend(const char* path) {
  auto file = std::make_shared<LAppendFile>();
  file->Open(path, 0);
  return file;
}

const Opener kOpeners[] = {
    {"LReadFile", OpenWith<LReadFile>, 1},
    {"LWriteFile", OpenWith<LWriteFile>, 2},
    {"LReadWriteFile", OpenWith<LReadWriteFile>, 2},
    {"LAppendFile", OpenAppend, 2},
    {"LSharedReadFile", OpenWith<LSharedReadFile>, 0},
    {"LSharedWriteFile", OpenWith<LSharedWriteFile>, 1},
    {"LSharedReadWriteFile", OpenWith<LSharedReadWriteFile>, 1},
};

// Two shared locks (1 and 1) go together and 0 goes with everything; 1 and 2, or 2 and 2,
// conflict.
bool Conflicts(int held, int wanted) { return held != 0 && wanted != 0 && (held == 2 || wanted == 2); }

TEST(OpenFile, LocksConflictBetweenTwoOpensOfOneProcess) {
  qmtest::TempDir dir;
  std::string path = dir.file("media.mov");
  for (const Opener& holder : kOpeners) {
    for (const Opener& second : kOpeners) {
      SCOPED_TRACE(std::string(holder.name) + " then " + second.name);
      // Fresh content for each of the 49 pairs; the files of the previous pair are closed by now,
      // as they live inside the loop body.
      ASSERT_TRUE(qmtest::WriteFile(path, "content"));
      auto first = holder.open(path.c_str());
      ASSERT_TRUE(first->IsOpen());
      auto other = second.open(path.c_str());
      EXPECT_EQ(other->IsOpen(), !Conflicts(holder.lock, second.lock));
      // A refused second open holds nothing, so it counts only when open. LSharedReadFile with
      // itself is the one pair that leaves no lock.
      bool anyLock = holder.lock != 0 || (other->IsOpen() && second.lock != 0);
      EXPECT_EQ(LFile::TestFileShareWriteBlocked(path.c_str()), anyLock);
    }
  }
}

TEST(OpenFile, LocksAreSeenByAndHonourFlockInAnotherProcess) {
  qmtest::TempDir dir;
  std::string path = dir.file("project.qmj");
  for (const Opener& opener : kOpeners) {
    SCOPED_TRACE(opener.name);
    ASSERT_TRUE(qmtest::WriteFile(path, "keep"));
    {
      auto file = opener.open(path.c_str());
      ASSERT_TRUE(file->IsOpen());
      // Another process may share the file unless it is held exclusively, and may take it
      // exclusively only when no lock is held: a shared holder gives true, then false.
      EXPECT_EQ(OtherProcessCanLock(path, true), opener.lock != 2);
      EXPECT_EQ(OtherProcessCanLock(path, false), opener.lock == 0);
    }
    EXPECT_TRUE(OtherProcessCanLock(path, false)) << "closing drops the lock";

    for (bool shared : {true, false}) {
      ASSERT_TRUE(qmtest::WriteFile(path, "keep"));
      FlockHolder holder(path, shared);
      ASSERT_TRUE(holder.IsHeld());
      auto file = opener.open(path.c_str());
      EXPECT_EQ(file->IsOpen(), !Conflicts(shared ? 1 : 2, opener.lock)) << (shared ? "shared" : "exclusive");
      if (!file->IsOpen()) {
        EXPECT_EQ(qmtest::ReadFile(path), "keep") << "a refused open never truncates";
      }
    }
  }
}

TEST(OpenFile, TimedOpensWaitThenFailAndLeaveTheFileAlone) {
  qmtest::TempDir dir;
  std::string path = dir.file("held.dat");
  ASSERT_TRUE(qmtest::WriteFile(path, "keep"));
  // A shared lock is enough to refuse the writer and the append below, yet lets the reader in.
  FlockHolder holder(path, true);
  ASSERT_TRUE(holder.IsHeld());

  auto start = std::chrono::steady_clock::now();
  LWriteFile writer(path.c_str(), 200);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(writer.IsOpen());
  // Tries go on until the whole 200 ms have passed.
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_EQ(qmtest::ReadFile(path), "keep");

  LReadFile reader(path.c_str(), 0);
  EXPECT_TRUE(reader.IsOpen()) << "a shared lock beside a shared holder";
  LAppendFile append;
  EXPECT_FALSE(append.Open(path.c_str(), 0));
}

TEST(OpenFile, ATimedOpenGetsTheLockOnceTheHolderLetsGo) {
  qmtest::TempDir dir;
  std::string path = dir.file("busy.dat");
  ASSERT_TRUE(qmtest::WriteFile(path, "old content"));
  auto holder = std::make_unique<LReadFile>(path.c_str());
  ASSERT_TRUE(holder->IsOpen());
  bool opened = false;
  std::string after;
  std::thread waiter([&] {
    // The 20 seconds far exceed the time needed to reset the holder, so either thread may run
    // first.
    LWriteFile writer(path.c_str(), 20000);
    opened = writer.IsOpen();
    // Read while the writer is still open, so the emptiness comes from the open and not from a
    // later close.
    after = qmtest::ReadFile(path);
  });
  holder.reset();
  waiter.join();
  EXPECT_TRUE(opened);
  EXPECT_EQ(after, "") << "truncated once the lock was held";
}

TEST(OpenFile, OpenModesCreateTruncateKeepAndAppend) {
  qmtest::TempDir dir;
  std::string path = dir.file("f.txt");
  {
    LWriteFile file(path.c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.WriteString("hello"));
  }
  {
    LReadWriteFile file(path.c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFileSizeBytes64(), 5u) << "not truncated";
    EXPECT_TRUE(file.SeekEnd());
    EXPECT_TRUE(file.WriteString(" world"));
  }
  {
    LWriteFile file;
    EXPECT_FALSE(file.OpenNew(path.c_str())) << "exists already";
    EXPECT_TRUE(file.OpenAppendAlways(path.c_str()));
    EXPECT_EQ(file.Tell64(), 11);
    file.WriteLineCRLF("!");
  }
  EXPECT_EQ(qmtest::ReadFile(path), "hello world!\r\n");
  {
    LAppendFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 100));
    file.WriteLineLF("more");
  }
  EXPECT_EQ(qmtest::ReadFile(path), "hello world!\r\nmore\n");
  EXPECT_FALSE(LReadFile(dir.file("missing").c_str()).IsOpen());
  EXPECT_FALSE(LSharedReadFile(dir.file("missing").c_str()).IsOpen());
  LWriteFileNew fresh(dir.file("new").c_str());
  EXPECT_TRUE(fresh.IsOpen());
}

TEST(OpenFile, DescriptorsAreCloseOnExecAndNewFilesFollowTheUmask) {
  qmtest::TempDir dir;
  std::string path = dir.file("mode.txt");
  // The umask belongs to the whole process, so it is put back right after the one open it should
  // act on. 0666 without the bits of 027 is 0640.
  mode_t old = umask(027);
  LWriteFile file(path.c_str());
  umask(old);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(fcntl(file.GetDescriptor(), F_GETFD) & FD_CLOEXEC);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  LReadFile reader(path.c_str(), 10);
  // The writer above still holds its exclusive lock; this open takes none and so succeeds beside
  // it.
  LSharedReadFile shared(path.c_str());
  EXPECT_TRUE(fcntl(shared.GetDescriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(OpenFile, ReadsLinesWithAnyLineEnd) {
  qmtest::TempDir dir;
  std::string path = dir.file("lines.txt");
  // CR and LF in either order end one line, while two equal ones end two, which gives the empty
  // lines after b and d.
  ASSERT_TRUE(qmtest::WriteFile(path, std::string("a\r\nb\n\nc\n\rd\r\re")));
  LReadFile file(path.c_str());
  const char* expected[] = {"a", "b", "", "c", "d", "", "e"};
  for (const char* line : expected) {
    LStringLongTemplate<char> text;
    ASSERT_TRUE(file.ReadLine(text));
    EXPECT_STREQ(text.GetString(), line);
  }
  LStringLongTemplate<char> text;
  EXPECT_FALSE(file.ReadLine(text));
}

TEST(OpenFile, ALineLongerThanTheBufferIsCutAndTheNextStartsAfterItsEnd) {
  qmtest::TempDir dir;
  std::string path = dir.file("long.txt");
  // The 16-byte buffer takes 15 characters and the terminator; the other 985 and the CRLF are
  // skipped, so the second call starts at "next".
  ASSERT_TRUE(qmtest::WriteFile(path, std::string(1000, 'x') + "\r\nnext"));
  LReadFile file(path.c_str());
  char buffer[16];
  EXPECT_TRUE(file.ReadLine(buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), std::string(15, 'x'));
  EXPECT_TRUE(file.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "next");
  EXPECT_FALSE(file.ReadLine(buffer, sizeof buffer));
}

TEST(OpenFile, LittleAndBigEndianNumbers) {
  qmtest::TempDir dir;
  std::string path = dir.file("n.bin");
  {
    LWriteFile file(path.c_str());
    file.WriteIntLE<int32_t>(-2);
    file.WriteIntLE<uint32_t>(0x01020304);
    file.WriteIntBE<int>(0x01020304);
    file.WriteIntLE<int8_t>(-1);
  }
  EXPECT_EQ(qmtest::ReadFile(path), std::string("\xfe\xff\xff\xff\x04\x03\x02\x01\x01\x02\x03\x04\xff", 13));
  LReadFile file(path.c_str());
  EXPECT_EQ(file.ReadIntLE<uint32_t>(), 0xFFFFFFFEu);
  // Two 16-bit reads split the bytes 04 03 02 01, low half first; the big-endian 01 02 03 04 after
  // them comes out turned round.
  EXPECT_EQ(file.ReadIntLE<uint16_t>(), 0x0304);
  EXPECT_EQ(file.ReadIntLE<uint16_t>(), 0x0102);
  EXPECT_EQ(file.ReadIntLE<uint32_t>(), 0x04030201u);
  EXPECT_EQ(file.ReadIntLE<int8_t>(), -1);
  EXPECT_EQ(file.ReadIntLE<uint32_t>(), 0u) << "missing bytes read as 0";
}

TEST(OpenFile, ClosedFilesFailEveryOperation) {
  LReadWriteFile file;
  char c;
  EXPECT_EQ(file._Read(&c, 1), 0u);
  EXPECT_EQ(file._Write("x", 1), 0u);
  EXPECT_EQ(file.Truncate(), -1);
  EXPECT_EQ(file.GetFileSizeBytes64(), 0u);
  EXPECT_EQ(file.GetFileModifiedTime(), 0);
  EXPECT_FALSE(file.SetFileModifiedTime(1));
}

TEST(OpenFile, TruncatesAtThePositionAndSetsTheModificationTime) {
  qmtest::TempDir dir;
  std::string path = dir.file("t.bin");
  LWriteFile file(path.c_str());
  file.WriteString("0123456789");
  // Truncate takes no length but cuts at the position, so the first 4 of 10 bytes stay.
  ASSERT_TRUE(file.Seek64(4));
  EXPECT_EQ(file.Truncate(), 0);
  EXPECT_EQ(file.GetFileSizeBytes64(), 4u);
  EXPECT_TRUE(file.SetFileModifiedTime(1000000000));
  EXPECT_EQ(file.GetFileModifiedTime(), 1000000000);
  EXPECT_EQ(LFile::GetFileModifiedTime(path.c_str()), 1000000000);
}

}  // namespace
