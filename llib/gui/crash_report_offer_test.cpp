/*
 * Checks both offers with scripted answers in place of the alerts and the browser. The crash test
 * forks a child that raises a real signal, then makes the offer twice in the parent. The hang test
 * plants a marker file and runs a table of answers against it. Both depend on state that outlives
 * a process, so each first clears what an earlier run may have left.
 */
#include "llib/gui/crash_report_offer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "llib/unix/crash_signals.h"
#include "llib/unix/debug_thread_data.h"
#include "llib/unix/hang_detector.h"
#include "testsupport/test_support.h"

namespace {

struct Recorded {
  std::vector<std::string> headlines;
  std::vector<std::string> opened;
};

// Both callbacks keep a reference to seen, so it must outlive the questions. The zero pause skips
// the wait between the two hang questions.
LCrashReportQuestions Answering(Recorded& seen, bool yes) {
  LCrashReportQuestions questions;
  questions.ask = [&seen, yes](const char* headline, const char*, const char*, const char*) {
    seen.headlines.emplace_back(headline);
    return yes;
  };
  questions.open = [&seen](const char* address) { seen.opened.emplace_back(address); };
  questions.pauseMs = 0;
  return questions;
}

// The query of an address, as Python's urllib reads it: "key=value" lines.
std::vector<std::string> Query(const std::string& address) {
  // Gives the address without its query first, then the decoded pairs sorted by key, so xi follows
  // software and version as the last line.
  return qmtest::PythonLines(R"(
import sys, urllib.parse
parts = urllib.parse.urlsplit(sys.stdin.readline().strip())
print(parts.scheme + '://' + parts.netloc + parts.path)
for key, values in sorted(urllib.parse.parse_qs(parts.query).items()):
    print(key + '=' + values[0])
)",
                             address + "\n");
}

TEST(CrashReportOffer, ACrashedRunIsOfferedOnceAtTheNextStart) {
  LCrashRecord stale;
  LDebugTakeCrashRecord(stale);
  pid_t pid = fork();
  if (pid == 0) {
    LDebugThreadDataStartThread("MAIN");
    LDebugInstallCrashHandlers();
    // The crash handler is expected to end the child with an exit status rather than by the
    // signal, hence WIFEXITED below.
    raise(SIGSEGV);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kLCrashExitStatus);

  Recorded seen;
  EXPECT_TRUE(LOfferCrashReportFromLastRun(Answering(seen, true), "4.21"));
  EXPECT_FALSE(LOfferCrashReportFromLastRun(Answering(seen, true), "4.21"));
  EXPECT_EQ(seen.headlines, std::vector<std::string>{"Abnormal Signal Crash"});
  ASSERT_EQ(seen.opened.size(), 1u);
  EXPECT_EQ(Query(seen.opened[0]),
            (std::vector<std::string>{"https://www.orvanelabs.com/software/bug.html", "software=Qumara",
                                      "version=4.21", "xi=GUI-11-MacIntel1014-UnknownModule-MAINGloIni1"}));
}

TEST(CrashReportOffer, AStaleHangMarkerAsksWhetherItCrashedThenOffersThePage) {
  // Yes throughout asks twice and opens one page; a first no stops after one question; a crash
  // already offered asks nothing.
  struct Case {
    bool yes;
    bool crashOffered;
    size_t questions;
    size_t opened;
  } cases[] = {{true, false, 2, 1}, {false, false, 1, 0}, {true, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.yes << c.crashOffered);
    LFilePathBuffer marker;
    ASSERT_TRUE(LHangDetector::GetMarkerPath(marker));
    unlink(marker);
    LDebugHangDetectorInit(nullptr);
    // A marker left behind: the run "died" without resetting it.
    ASSERT_TRUE(qmtest::WriteFile(marker + std::string(".copy"), qmtest::ReadFile(marker)));
    // An orderly end resets the marker, so the copy taken beforehand is moved back over it.
    LDebugHangDetectorDestroy();
    ASSERT_EQ(rename((marker + std::string(".copy")).c_str(), marker), 0);

    Recorded seen;
    // The questions are a temporary that ends with this statement, so they have to be asked during
    // the call.
    LStartHangDetector(Answering(seen, c.yes), "4.21", c.crashOffered);
    EXPECT_EQ(seen.headlines.size(), c.questions);
    ASSERT_EQ(seen.opened.size(), c.opened);
    if (c.opened == 1)
      EXPECT_EQ(Query(seen.opened[0]).back(), "xi=AbTermOrHang-Mac1014");
    LDebugHangDetectorDestroy();
  }
}

}  // namespace
