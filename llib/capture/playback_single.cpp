#include "llib/capture/playback_single.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>

namespace {

struct Entry {
  QMPlaybackSingle* player;
  pthread_t thread{};
  bool hasThread = false;
  int calls = 0;  // stops being delivered, which keep the player alive
};

struct Registry {
  std::mutex lock;
  std::condition_variable callDone;
  std::list<Entry> entries;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The player whose thread this is. A thread id alone is not enough: the system gives an
// ended thread's id to a later thread (an export's), which was then taken for playback
// and given the playback's shared decoders.
thread_local const QMPlaybackSingle* threadPlayer = nullptr;

}  // namespace

QMPlaybackSingle::~QMPlaybackSingle() { PlaybackSingleDestroy(); }

bool QMPlaybackSingle::IsCurrentThreadPlayback() {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.lock);
  pthread_t self = pthread_self();
  return threadPlayer != nullptr && std::any_of(r.entries.begin(), r.entries.end(), [&](const Entry& e) {
    return e.player == threadPlayer && e.hasThread && pthread_equal(e.thread, self);
  });
}

void QMPlaybackSingle::PlaybackSingleInit() {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.lock);
  r.entries.push_front(Entry{this});
}

void QMPlaybackSingle::PlaybackSingleSetThread() {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.lock);
  for (Entry& e : r.entries) {
    if (e.player != this) continue;
    e.thread = pthread_self();
    e.hasThread = true;
    threadPlayer = this;
  }
}

void QMPlaybackSingle::PlaybackSingleStopAllExceptThis() {
  Registry& r = TheRegistry();
  std::unique_lock hold(r.lock);
  for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
    if (it->player == this) continue;
    // The entry stays in the list, and its player alive, until the call returns.
    ++it->calls;
    hold.unlock();
    it->player->EvSinglePlaybackStop();
    hold.lock();
    --it->calls;
    r.callDone.notify_all();
  }
}

void QMPlaybackSingle::PlaybackSingleDestroy() {
  Registry& r = TheRegistry();
  std::unique_lock hold(r.lock);
  auto mine = [this](const Entry& e) { return e.player == this; };
  r.callDone.wait(hold, [&] {
    return std::none_of(r.entries.begin(), r.entries.end(),
                        [&](const Entry& e) { return mine(e) && e.calls > 0; });
  });
  r.entries.remove_if(mine);
}
