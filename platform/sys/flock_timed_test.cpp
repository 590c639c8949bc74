#include "platform/sys/flock_timed.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "testsupport/test_support.h"

namespace {

// Another process holds the lock nine tenths of the time and gives it back briefly, again
// and again: a waiter that tries often enough over its time wins it.
TEST(FlockTimed, ALockThatIsGivenBackBrieflyAndOftenIsWon) {
  qmtest::TempDir dir;
  const std::string path = dir.path() + "/lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    if (write(ready[1], "r", 1) != 1) _exit(1);
    for (int cycle = 0; cycle < 400; ++cycle) {
      usleep(45000);
      flock(fd, LOCK_UN);
      usleep(5000);
      if (flock(fd, LOCK_EX) != 0) _exit(1);
    }
    _exit(0);
  }
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  for (int round = 0; round < 5; ++round) {
    EXPECT_EQ(platform::sys::flocktimed(fd, LOCK_EX, 1500), 0) << "round " << round << " errno " << errno;
    flock(fd, LOCK_UN);
    usleep(1000);
  }
  close(fd);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

TEST(FlockTimed, ALockHeldThroughoutIsRefusedWithWouldBlock) {
  qmtest::TempDir dir;
  const std::string path = dir.path() + "/lock";
  int holderFd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(holderFd, 0);
  ASSERT_EQ(flock(holderFd, LOCK_EX), 0);
  int fd = open(path.c_str(), O_RDWR);  // a second open file description competes
  ASSERT_GE(fd, 0);
  errno = 0;
  EXPECT_EQ(platform::sys::flocktimed(fd, LOCK_EX, 100), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(fd);
  close(holderFd);
}

}  // namespace
