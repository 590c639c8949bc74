#include "llib/sys/sandbox_bookmarks.h"

void LSandboxBookmarkManager::Create() {}
void LSandboxBookmarkManager::Destroy() {}

bool LSandboxBookmarkManager::AddFilePath(const char* path, bool, bool, const char*) {
  return path != nullptr && IsAccessAllowedByEntitlement(path);
}

bool LSandboxBookmarkManager::AddFilePathToSettings(const char* path, bool, const char*) {
  return path != nullptr && IsAccessAllowedByEntitlement(path);
}

bool LSandboxBookmarkManager::IsAccessAllowedByEntitlement(const char*, bool) { return true; }
