/*
 * Runs the gate over a table of versions and compares whole messages, so even a changed space
 * fails.
 */
#include "app/version_gate.h"

#include <gtest/gtest.h>

#include "llib/sys/system_version.h"

TEST(SystemVersionGate, RefusesOnlyTheOldAndTheBrokenVersions) {
  // Rows sit on both sides of each limit: 10.3.9 and 10.7.2 are refused, 10.4.0 and 10.7.3 pass.
  struct Case {
    int major, minor, bugFix;
    const char* message;
  } cases[] = {
      {9, 9, 0, "Qumara requires OS X version 10.4 or later."},
      {10, 3, 9, "Qumara requires OS X version 10.4 or later."},
      {10, 7, 0, "Qumara requires OS X version 10.7.3 or later.  Please update your Mac."},
      {10, 7, 2, "Qumara requires OS X version 10.7.3 or later.  Please update your Mac."},
      {10, 4, 0, ""},
      {10, 7, 3, ""},
      {10, 14, 0, ""},
      {kLOSVersionMajor, kLOSVersionMinor, kLOSVersionBugFix, ""},
  };
  for (const Case& c : cases) {
    // Names the version in a failure, as all rows share one expectation.
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << "." << c.bugFix);
    EXPECT_EQ(LSystemVersionGateMessage(c.major, c.minor, c.bugFix, "Qumara"), c.message);
  }
}
