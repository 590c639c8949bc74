// Every test gets a private root with its own HOME and XDG folders, made fresh as it starts
// and removed when it ends, and starts in the folder where the process started, so that tests
// that share a process (as they do under CTest, in shards) still start from an empty home, as
// a first start of the program does.
//
// One test alone: run its program from the folder of its sources with a filter, e.g.
//   cd app && ../build/test/app/app_tests --gtest_filter='MainDialogTest.*'
// or through CTest in build/test, which runs each program as shards of one process each
// (cmake/qm_test_shards.cmake):
//   GTEST_FILTER='MainDialogTest.*' ctest -R app_tests --output-on-failure
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testsupport/test_support.h"

// Fontconfig keeps caches that it never frees, and SDL the device lists it builds while its
// sound system starts on a worker thread; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libSDL2-2.0.so\n"; }

// The runtime's look at dynamic thread-local blocks (the OpenGL drivers' own, loaded at run
// time) takes a block that happens to sit at one offset in its page for an old C library's
// header and reads past it: LeakSanitizer's check at exit then crashed now and then
// ("Tracer caught signal 11") after every test had passed.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace qmtest {

static std::string g_processRoot;
static std::string g_root;
static std::string g_startFolder;

const std::string& TestRoot() { return g_root; }
const std::string& ProcessRoot() { return g_processRoot; }

namespace {

// HOME and the XDG folders point into root, made there.
void PointHomeAt(const std::string& root) {
  g_root = root;
  for (const char* sub : {"home", "config", "data", "cache"})
    std::filesystem::create_directories(root + "/" + sub);
  setenv("HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
}

class FreshHomePerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    std::string root = g_processRoot + "/test.XXXXXX";  // mode 0700
    if (mkdtemp(root.data()))
      PointHomeAt(root);
    else
      ADD_FAILURE() << "no folder for the test's home under " << g_processRoot;
  }
  // What the process made before the first test (a suite's set-up) stays with the process.
  // A test that went into a folder of its own leaves the next one where the process began.
  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ec;
    if (g_root != g_processRoot) std::filesystem::remove_all(g_root, ec);
    PointHomeAt(g_processRoot);
    if (chdir(g_startFolder.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << g_startFolder;
  }
};

}  // namespace
}  // namespace qmtest

int main(int argc, char** argv) {
  std::string base = std::filesystem::temp_directory_path().string() + "/qmtest.XXXXXX";
  if (!mkdtemp(base.data())) return 2;
  // Others may pass through to a test's root that a test opened to them, nothing more.
  chmod(base.c_str(), 0711);
  qmtest::g_startFolder = std::filesystem::current_path().string();
  qmtest::g_processRoot = base;
  qmtest::PointHomeAt(base);
  // Tests run in one locale on every machine: the user's own (a German desktop's decimal comma,
  // a Turkish one's dotless i) would change how the tools they run print, and how numbers are
  // formatted once Qt takes the environment's locale. A test that wants another sets it.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                           "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE",
                           "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANGUAGE"})
    unsetenv(name);
  setenv("LANG", "C.UTF-8", 1);
  // Tests talk to no system service: the system bus is one that is not there.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + base + "/no-system-bus").c_str(), 1);
  // Nor a web browser: a page the program opens goes to a browser that does nothing (tests
  // that check the address put their own opener first on PATH).
  setenv("BROWSER", "true", 1);
  // Nor the user's session services (a test that needs a secret service starts its own bus),
  // and the web clients reach no address beyond this computer.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + base + "/no-session-bus").c_str(), 1);
  setenv("QM_NET_LOOPBACK_ONLY", "1", 1);

  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new qmtest::FreshHomePerTest);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return rc;
}
