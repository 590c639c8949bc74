/*
 * Runs the detector on the real marker path of the current user, once as a live run with a rival
 * instance and once against markers left by pretended earlier runs. Python's struct module reads
 * and writes the marker bytes, so the format is checked independently of the detector's own code.
 */
#include "llib/unix/hang_detector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "llib/gen/tick_count.h"
#include "testsupport/test_support.h"

namespace {

void WriteMarker(const char* path, uint32_t seconds, uint32_t ticks) {
  qmtest::PythonLines("import struct, sys\npath, s, t = sys.stdin.read().split('\\n')[:3]\n"
                      "open(path, 'wb').write(struct.pack('<II', int(s), int(t)))\n",
                      std::string(path) + "\n" + std::to_string(seconds) + "\n" + std::to_string(ticks) + "\n");
}

TEST(HangDetector, TheMarkerHoldsTimeAndTicksAndIsPrivateWhileTheRunLasts) {
  LFilePathBuffer path;
  ASSERT_TRUE(LHangDetector::GetMarkerPath(path));
  // A leftover marker would send InitAndTest down its stale branch, which makes no new one.
  unlink(path);
  LHangDetector detector;
  int asked = 0;
  detector.InitAndTest([&] { ++asked; });
  struct stat info;
  ASSERT_EQ(stat(path, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::vector<std::string> fields = qmtest::PythonLines(
      "import struct, sys\nprint(*struct.unpack('<II', open(sys.stdin.readline().strip(), 'rb').read()))\n",
      std::string(path) + "\n");
  ASSERT_EQ(fields.size(), 1u);
  // Python prints the two numbers with a space between them; the first is the seconds.
  long seconds = std::stol(fields[0].substr(0, fields[0].find(' ')));
  EXPECT_LE(std::labs(seconds - long(time(nullptr))), 5);

  LHangDetector second;  // a second instance while the first runs
  // flock locks belong to the open file, not the process, so the second instance is refused even
  // here and leaves the marker alone.
  second.InitAndTest([&] { ++asked; });
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(LFile::TestFileExists(path));

  detector.Reset();
  EXPECT_FALSE(LFile::TestFileExists(path));
}

TEST(HangDetector, AStaleMarkerAsksOnlyWhenItAgreesWithTheClock) {
  LFilePathBuffer path;
  ASSERT_TRUE(LHangDetector::GetMarkerPath(path));
  struct Case {
    const char* name;
    int secondsAgo;
    int ticksOff;
    int asks;
  } cases[] = {
      {"killed 100 s ago", 100, 0, 1},
      {"within the tolerance", 100, 800, 1},  // the seconds hide up to 999 ms more
      {"clock set since", 100, 100000, 0},
      {"clock set back", 100, -50000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t now = static_cast<uint32_t>(time(nullptr));
    // For 100 s ago and 800 off, the marker's ticks are the present count - 100000 + 800. The
    // detector adds the 100000 back, expects 800 too many and finds about -800, within its 2000.
    uint32_t ticks = LGetTickCountMS() - uint32_t(c.secondsAgo) * 1000u + uint32_t(c.ticksOff);
    WriteMarker(path, now - uint32_t(c.secondsAgo), ticks);
    LHangDetector detector;
    int asked = 0;
    detector.InitAndTest([&] { ++asked; });
    EXPECT_EQ(asked, c.asks);
    EXPECT_FALSE(LFile::TestFileExists(path));  // deleted; this run makes none
  }
}

}  // namespace
