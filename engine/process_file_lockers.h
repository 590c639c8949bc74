// The two process-wide file lockers: FileLocker holds the project's media files open
// while the project uses them, CacheFileLocker the render-cache files in use (video file
// indexes, sound caches, preview files), so that the cache clearing, which needs an
// exclusive lock, passes them by. Each is made once, on first use from any thread.
#pragma once

#include "project/file_locker.h"

struct QMProcessFileLockers {
  static LFileLocker& FileLocker();
  static LFileLocker& CacheFileLocker();
};
