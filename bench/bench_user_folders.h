// For the benchmarks that read and write the user's settings and data: a temporary folder
// under /tmp standing for the user's XDG config and data folders, removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// pattern ends in "XXXXXX"; false when the folder could not be made.
inline bool BenchUseTemporaryUserFolders(std::string pattern) {
  static std::string folder;
  if (!mkdtemp(pattern.data())) return false;
  folder = pattern;
  atexit([] {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  });
  for (const char* sub : {"config", "data"}) std::filesystem::create_directories(folder + "/" + sub);
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  return true;
}
