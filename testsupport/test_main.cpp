// Every test process gets a private root with its own HOME and XDG folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "testsupport/test_support.h"

// Fontconfig keeps caches that it never frees, and SDL the device lists it builds while its
// sound system starts on a worker thread; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libSDL2-2.0.so\n"; }

namespace qmtest {

static std::string g_root;

const std::string& TestRoot() { return g_root; }

}  // namespace qmtest

int main(int argc, char** argv) {
  std::string base = std::filesystem::temp_directory_path().string() + "/qmtest.XXXXXX";
  if (!mkdtemp(base.data())) return 2;
  qmtest::g_root = base;
  for (const char* sub : {"home", "config", "data", "cache"})
    std::filesystem::create_directories(base + "/" + sub);
  setenv("HOME", (base + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
  // Tests talk to no system service: the system bus is one that is not there.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + base + "/no-system-bus").c_str(), 1);
  // Nor a web browser: a page the program opens goes to a browser that does nothing (tests
  // that check the address put their own opener first on PATH).
  setenv("BROWSER", "true", 1);

  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return rc;
}
