// The sound-player layer over a device player: Start puts a peak limiter (when the source
// can exceed 16-bit full scale) and the playback cross-fade in front of the source and runs
// two threads beside the output. The feeding thread (this object) keeps the ring full
// under the layer's lock, the resync lock; the done-handler thread wakes it at each level
// report and posts the time and the levels to the main thread, about 30 times a second.
// A change to the playing source is heard at once when the caller makes it under the
// resync lock and then calls Resync.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "llib/media/cross_fade_source.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_output_player.h"
#include "llib/media/sound_source.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

template <class Player>
class LSoundPlayerTemplate;

class LSoundPlayerDoneHandlerThread : public LThread {
public:
  explicit LSoundPlayerDoneHandlerThread(LSoundPlayerTemplate<LSoundPlayerLLCA>& owner)
      : owner(owner) {}
  ~LSoundPlayerDoneHandlerThread() override { StopThreadNow(); }

protected:
  void ThreadFunction() override;

private:
  LSoundPlayerTemplate<LSoundPlayerLLCA>& owner;
};

template <class Player>
class LSoundPlayerTemplate : public LThread, private LQueuedNotifyDataHandler {
public:
  static constexpr int kFeedingPriority = 20;

  LSoundPlayerTemplate();
  ~LSoundPlayerTemplate() override;

  // Start and Stop notify on their caller's thread, the rest on the main thread.
  void SetNotify(LSoundPlayerNotify* target, intptr_t id);
  // Stops what plays; false for an error source, and false with the source closed when no
  // output could be opened or the source was too slow to start (GetErrorText says why).
  bool Start(LSoundSource& source, unsigned short startPaused = 0);
  // Releases the resync lock when this thread holds it, ends both threads and the output and
  // closes the source.
  void Stop();
  void Pause();

  // The resync lock. ResyncLock takes it unless this thread holds it already (false then,
  // and the matching ResyncUnlock is left out); ResyncUnlock releases it when this thread
  // holds it.
  bool ResyncLock();
  void ResyncUnlock();
  bool IsResyncLockHeld() const { return resyncOwner.load() != std::thread::id(); }
  // With the resync lock held during a playback: moves the source back over the
  // sound buffered but not heard yet, so that it is read again as the source now is, faded
  // in over one read; refill reads it at once. The frames moved back.
  int Resync(bool refill);

  // Frames of the source played, as last reported; 0 while no feeding thread runs.
  int64_t GetWaveOutPosition() const { return IsRunning() ? playPosition.load() : 0; }
  bool IsPlaying() const { return playing.load(); }
  bool IsDoneHandlerRunning() const { return doneHandler.IsRunning(); }
  Player& GetPlayer() { return player; }
  const char* GetErrorText() const { return player.GetErrorText(); }

  // The body of the done-handler thread.
  void ThreadFunctionDoneHandler(LThread& thread);

protected:
  // The feeding thread.
  void ThreadFunction() override;
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;

private:
  void PostEvent(unsigned code, int64_t position);
  bool WaitToFeed();

  LSignalObject startEvent;
  LSignalObject feedEvent;
  Player player{startEvent};
  LSoundPlayerDoneHandlerThread doneHandler{*this};
  LCrossFadeSource crossFade;
  LLockObject resyncLock;
  std::atomic<std::thread::id> resyncOwner{};
  std::atomic<bool> playing{false};
  std::atomic<int64_t> playPosition{0};
  // Reports left over from an earlier playback are dropped by their number.
  std::atomic<uint32_t> playback{0};
  std::atomic<int> reportsSinceFull{0};
  LSoundPlayerNotify* notify = nullptr;
  intptr_t notifyId = 0;
};

// Holds a player's resync lock for its life, unless this thread held it already.
template <class Player>
class LSoundPlayerResyncScope {
public:
  explicit LSoundPlayerResyncScope(LSoundPlayerTemplate<Player>& player)
      : player(player), took(player.ResyncLock()) {}
  ~LSoundPlayerResyncScope() {
    if (took) player.ResyncUnlock();
  }
  LSoundPlayerResyncScope(const LSoundPlayerResyncScope&) = delete;
  LSoundPlayerResyncScope& operator=(const LSoundPlayerResyncScope&) = delete;

private:
  LSoundPlayerTemplate<Player>& player;
  bool took;
};

extern template class LSoundPlayerTemplate<LSoundPlayerLLCA>;
