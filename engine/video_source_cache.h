// QMVideoFileManagerLowLevel: the process-wide cache of open file sources. A delayed
// source gives its decoder back here when it ends, and a later one with equal opening
// parameters takes it instead of opening the file again. A cached source goes to one
// user only. At most kMaxEntries stay, the oldest leaving first, and fewer while the
// system's available memory is below kMinAvailableBytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "llib/media/video_source.h"
#include "llib/unix/lock_object.h"
#include "project/video_file_open_params.h"

class QMVideoFileManagerLowLevel {
public:
  static constexpr int kMaxEntries = 8;
  static constexpr uint64_t kMinAvailableBytes = 500ull * 1024 * 1024;
  using MemoryProbe = uint64_t (*)();

  // The one cache of the process, made on first use from any thread.
  static QMVideoFileManagerLowLevel& Get();
  // Deletes the cache; the next Get makes a fresh, enabled, empty one. Only on the main
  // thread while no other thread uses the cache.
  static void Destroy();
  // Where eviction reads the available memory; null puts the system's figure back.
  static void SetMemoryProbe(MemoryProbe probe);

  QMVideoFileManagerLowLevel() = default;
  ~QMVideoFileManagerLowLevel();
  QMVideoFileManagerLowLevel(const QMVideoFileManagerLowLevel&) = delete;
  QMVideoFileManagerLowLevel& operator=(const QMVideoFileManagerLowLevel&) = delete;

  // Takes the newest entry of equal parameters out; an empty handle without one.
  LVideoSource GetSource(const QMVideoFileManagerOpenSourceParams& params);
  // A source in error, or any while disabled, is not kept.
  void AddSource(LVideoSource source, const QMVideoFileManagerOpenSourceParams& params);
  // Every entry of the path, compared without regard to case.
  void ReleaseSource(const char* path);
  void ReleaseAllSources();
  int GetCount();

  // Disabling empties the cache; enabling does not refill it.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

private:
  struct Entry {
    std::unique_ptr<Entry> next;
    LVideoSource source;
    QMVideoFileManagerOpenSourceParams params;
  };
  // Under the lock.
  void RemoveOldest();

  std::unique_ptr<Entry> head_;  // newest first
  int count_ = 0;
  std::atomic<bool> enabled_{true};
  LLockObject lock_;
};
