/*
 * Checks the start-up functions and the queries for system version and user. What changes the
 * limits, the umask or the locale runs in a forked child that reports through its exit status,
 * while the argument and user tests run in the test process itself. The user test therefore has to
 * restore the environment it changes.
 */
#include "llib/sys/app_start_up.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "llib/sys/system_version.h"
#include "llib/sys/user_identity.h"
#include "llib/unix/debug_thread_data.h"

namespace {

// Copies the kept arguments for comparison and checks with each use that a null entry follows the
// last one.
std::vector<std::string> Kept() {
  std::vector<std::string> kept;
  for (int i = 0; i < gargc; ++i) kept.push_back(gargv[i]);
  EXPECT_EQ(gargv[gargc], nullptr);
  return kept;
}

TEST(AppStartUp, ADesktopLaunchersSerialNumberGoesOnlyInSecondPlace) {
  char program[] = "/usr/bin/qumara", psn[] = "-psn_0_12345", file[] = "movie.qmj", late[] = "-psn_9";
  char* fromDesktop[] = {program, psn, nullptr};
  LUnixAppCopyCommandLineArguments(2, fromDesktop);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"/usr/bin/qumara"}));
  char* third[] = {program, file, late, nullptr};
  LUnixAppCopyCommandLineArguments(3, third);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"/usr/bin/qumara", "movie.qmj", "-psn_9"}));
  // Compares pointers, not characters, so a copy with equal text would fail.
  EXPECT_EQ(gargv[0], program) << "the texts as received, not copies";
}

// In a child, so that the limit and the locale of the test process stay as they were.
TEST(AppStartUp, PreparationKeepsTheUmaskRaisesTheOpenFileLimitAndTagsTheMainThread) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit, so the test framework's own exit work does not run a second
  // time; each code from 10 to 16 names the step that failed.
  if (pid == 0) {
    umask(027);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Lowers just the soft limit, so that there is something to raise; the hard limit stays and
    // bounds what is expected below.
    limit.rlim_cur = 256;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(10);
    char program[] = "qumara";
    char* argv[] = {program, nullptr};
    if (!LUnixAppInitCommon(1, argv)) _exit(11);
    // The mask can be read just by setting another, so this call changes it too.
    mode_t mask = umask(0);
    if (mask != 027) _exit(12);
    getrlimit(RLIMIT_NOFILE, &limit);
    rlim_t wanted = limit.rlim_max < 4096 ? limit.rlim_max : 4096;
    if (limit.rlim_cur != wanted) _exit(13);
    char tag[8];
    if (!LDebugThreadDataGetTag(tag) || std::string(tag) != "MAIN") _exit(14);
    if (gargc != 1) _exit(15);
    // A higher limit than 4096 is never lowered.
    if (limit.rlim_max > 5000) {
      // Needs a hard limit above 5000; elsewhere this part is left out.
      limit.rlim_cur = 5000;
      setrlimit(RLIMIT_NOFILE, &limit);
      LSetMaximumNumberOfOpenFiles();
      getrlimit(RLIMIT_NOFILE, &limit);
      if (limit.rlim_cur != 5000) _exit(16);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The second call asks for another category yet must return the first name. The child is needed
// because the choice is made once for each process.
TEST(AppStartUp, TheLocaleIsChosenOnceAndKept) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string first = LGetLocale(LC_NUMERIC);
    std::string second = LGetLocale(LC_CTYPE);
    _exit(first == "C.UTF-8" && second == first ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SystemQueries, TheFixedSystemProfileUserNameAndAdministrator) {
  // bugFix starts at 9, so the 0 expected below must have been written by the call.
  unsigned char major = 0, minor = 0, bugFix = 9;
  LGetOSVersion(major, minor, bugFix);
  EXPECT_EQ(major, 10);
  EXPECT_EQ(minor, 14);
  EXPECT_EQ(bugFix, 0);

  const char* logname = getenv("LOGNAME");
  const char* user = getenv("USER");
  // The texts are copied before setenv, which may invalidate the pointers from getenv.
  std::string oldLogname = logname ? logname : "", oldUser = user ? user : "";
  char name[260];
  // An empty LOGNAME counts as none, so USER decides; once LOGNAME has a text, it wins over USER.
  setenv("LOGNAME", "", 1);
  setenv("USER", "editor", 1);
  LGetUserName(name);
  EXPECT_STREQ(name, "editor");
  setenv("LOGNAME", "cutter", 1);
  LGetUserName(name);
  EXPECT_STREQ(name, "cutter");
  unsetenv("LOGNAME");
  unsetenv("USER");
  LGetUserName(name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(LIsUserRoot(), getuid() == 0);
  // The name "root" in USER is enough, whatever the real user id.
  setenv("USER", "root", 1);
  EXPECT_TRUE(LIsUserRoot());
  // LOGNAME is unset by now, so it needs work just if it had a value; USER holds "root" and must
  // be restored or removed.
  if (logname) setenv("LOGNAME", oldLogname.c_str(), 1);
  if (user) {
    setenv("USER", oldUser.c_str(), 1);
  } else {
    unsetenv("USER");
  }
}

}  // namespace
