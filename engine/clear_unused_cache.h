// The clearing of the render cache: every file of the cache folder that no clip of the
// project can use and that nobody holds open goes, and the index is read back from what
// is left. QMClearCacheThread runs it every 60 seconds while "LimitCache" is on and the
// folder has grown past "LimitCacheSize" MiB.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/cache_manager.h"
#include "llib/gen/process_interface.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"
#include "project/project.h"

class QMProcessQueueDataRepository;

// Copies of the entries whose state text is the text, the text with "&checkerboard=1", or
// the fingerprint of the text taken as a media file's path; true when any was found.
bool GetCacheFilesWithStateString(const char* text, const QMCacheFileList& files, QMCacheFileList& out);

struct QMClearCacheProcessData {
  // The project is copied: the run reads only the copy.
  QMClearCacheProcessData(QMCacheManager* cacheManager, const QMProject& source) : manager(cacheManager) {
    project.CopyFrom(source);
  }
  QMCacheManager* manager;
  QMProject project;
};

// 0 done (the index reloaded), 1 stopped (files deleted so far stay deleted), 2 no
// manager or an empty cache.
LProcessResult Process(LProcessInterface& process, QMClearCacheProcessData& data);

// At or above the limit (MiB) in 64-bit arithmetic.
bool QMCacheUsageReachesLimit(uint64_t usageBytes, int limitMiB);

class QMClearCacheThread : public LThread {
public:
  enum class Tick { kEnded, kBelowLimit, kCleared };

  QMClearCacheThread(QMCacheManager& manager, QMProcessQueueDataRepository& repository);
  ~QMClearCacheThread() override;
  // Wakes the thread out of its wait, so shutdown never sleeps out the 60 seconds.
  void StopThreadNow();
  // Starts the ticks anew unless they run (after a stop, or after a tick found the limit off).
  void StartTicking(int priority);

  // One 60-second check: ended when "LimitCache" is off, else a clear when the usage
  // reaches the limit.
  Tick RunTick();
  // The usage measure; the manager's folder usage unless a test sets another.
  std::function<uint64_t()> usage;

protected:
  void ThreadFunction() override;

private:
  QMCacheManager& manager_;
  QMProcessQueueDataRepository& repository_;
  LSignalObject wake_;
};
