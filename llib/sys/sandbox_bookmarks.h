// LSandboxBookmarkManager: the process's record of the locations the user granted it (in a
// file panel, by a drop, by opening a file). A sandboxed desktop keeps such grants as
// bookmarks; Linux has no application sandbox, so every path is reachable as it is, a grant
// answers true at once and nothing is stored. The calls stay so the callers read the same.
#pragma once

class LSandboxBookmarkManager {
public:
  static void Create();
  static void Destroy();

  // flag: a folder or a save target; store: keep the grant under the settings key.
  static bool AddFilePath(const char* path, bool flag, bool store, const char* key);
  static bool AddFilePathToSettings(const char* path, bool unused, const char* key);
  // Every path: nothing stands between the program and a file but the file's permissions.
  static bool IsAccessAllowedByEntitlement(const char* path, bool unused = false);
};
