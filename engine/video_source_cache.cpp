/*
 * Keeps idle sources in a singly linked list, newest at the head, and hands each one out by
 * unlinking it. Adding puts an entry in front and then trims from the tail, first by count and
 * then by available memory. The list and its count change together under the object's lock, while
 * a separate mutex guards the making and deleting of the process-wide instance.
 */
#include "engine/video_source_cache.h"

#include <strings.h>

#include <mutex>

#include "llib/unix/available_memory.h"

namespace {

std::atomic<QMVideoFileManagerLowLevel*> gCache{nullptr};
std::mutex gCreation;
std::atomic<QMVideoFileManagerLowLevel::MemoryProbe> gProbe{LMemoryGetAvailableSize};

}  // namespace

QMVideoFileManagerLowLevel& QMVideoFileManagerLowLevel::Get() {
  // The acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the finished object and can skip the mutex.
  QMVideoFileManagerLowLevel* cache = gCache.load(std::memory_order_acquire);
  if (cache != nullptr) return *cache;
  // Two threads may use it first at once: one of them makes it.
  std::lock_guard<std::mutex> guard(gCreation);
  // Looked at again, since another thread may have made the cache while this one waited. The mutex
  // already gives the ordering, so a relaxed load is enough.
  cache = gCache.load(std::memory_order_relaxed);
  if (cache == nullptr) {
    cache = new QMVideoFileManagerLowLevel;
    gCache.store(cache, std::memory_order_release);
  }
  return *cache;
}

void QMVideoFileManagerLowLevel::Destroy() {
  std::lock_guard<std::mutex> guard(gCreation);
  delete gCache.exchange(nullptr);
}

void QMVideoFileManagerLowLevel::SetMemoryProbe(MemoryProbe probe) {
  gProbe.store(probe ? probe : LMemoryGetAvailableSize);
}

QMVideoFileManagerLowLevel::~QMVideoFileManagerLowLevel() { ReleaseAllSources(); }

LVideoSource QMVideoFileManagerLowLevel::GetSource(const QMVideoFileManagerOpenSourceParams& params) {
  if (!enabled_) return LVideoSource();
  LLockObjectScope scope(lock_);
  for (std::unique_ptr<Entry>* at = &head_; *at; at = &(*at)->next) {
    if (!((*at)->params == params)) continue;
    // Copied out first: the assignment that unlinks the entry also destroys it, along with its own
    // handle.
    LVideoSource source = (*at)->source;
    *at = std::move((*at)->next);
    --count_;
    return source;
  }
  return LVideoSource();
}

void QMVideoFileManagerLowLevel::AddSource(LVideoSource source, const QMVideoFileManagerOpenSourceParams& params) {
  if (!enabled_ || source.Error()) return;
  auto entry = std::make_unique<Entry>();
  entry->source = source;
  entry->params = params;
  LLockObjectScope scope(lock_);
  entry->next = std::move(head_);
  head_ = std::move(entry);
  ++count_;
  // The figure is read again after each eviction: freeing one decoder may be enough.
  while (count_ > kMaxEntries) RemoveOldest();
  while (count_ > 0 && gProbe.load()() < kMinAvailableBytes) RemoveOldest();
}

// Needs at least one entry, as it follows the head without a check; both loops in AddSource test
// the count first.
void QMVideoFileManagerLowLevel::RemoveOldest() {
  std::unique_ptr<Entry>* at = &head_;
  while ((*at)->next) at = &(*at)->next;
  at->reset();
  --count_;
}

void QMVideoFileManagerLowLevel::ReleaseSource(const char* path) {
  LLockObjectScope scope(lock_);
  for (std::unique_ptr<Entry>* at = &head_; *at;) {
    // After a removal the same link already holds the next entry, so it is looked at again rather
    // than stepped over.
    if (strcasecmp((*at)->params.filePath.GetString(), path) == 0) {
      *at = std::move((*at)->next);
      --count_;
    } else {
      at = &(*at)->next;
    }
  }
}

void QMVideoFileManagerLowLevel::ReleaseAllSources() {
  LLockObjectScope scope(lock_);
  // Unlinked one by one, so that a long list does not recurse in its destructors.
  while (head_) head_ = std::move(head_->next);
  count_ = 0;
}

int QMVideoFileManagerLowLevel::GetCount() {
  LLockObjectScope scope(lock_);
  return count_;
}

void QMVideoFileManagerLowLevel::SetEnabled(bool enabled) {
  if (!enabled) ReleaseAllSources();
  enabled_ = enabled;
}
