#include "llib/capture/sound_player.h"

#include <algorithm>
#include <cstring>

#include "llib/media/peak_limit.h"

namespace {

enum : unsigned {
  kEventReport = 1,  // time and levels while playing
  kEventEnd = 2,     // the source is exhausted and its sound handed to the output
  kEventLost = 3,    // the output stopped working
};

// What travels to the main thread; the copy lives in the notification.
struct LSoundPlayerEvent {
  uint32_t playback;
  int64_t position;
  int sampleRate;
  uint8_t levelCount;
  signed char levels[256];
};

constexpr unsigned kFeedWaitMs = 1000;

}  // namespace

void LSoundPlayerDoneHandlerThread::ThreadFunction() { owner.ThreadFunctionDoneHandler(*this); }

template <class Player>
LSoundPlayerTemplate<Player>::LSoundPlayerTemplate() = default;

template <class Player>
LSoundPlayerTemplate<Player>::~LSoundPlayerTemplate() {
  Stop();
  QueuedNotifyDataHandlerDestroy();
}

template <class Player>
void LSoundPlayerTemplate<Player>::SetNotify(LSoundPlayerNotify* target, intptr_t id) {
  notify = target;
  notifyId = id;
}

template <class Player>
bool LSoundPlayerTemplate<Player>::Start(LSoundSource& source, unsigned short startPaused) {
  Stop();
  if (source.Error()) return false;
  LSoundSource chain = source;
  if (chain.GetMaxSample() > kLSoundMaxSample16) {
    LSPPeakLimit limiter(kLSoundMaxSample16);
    chain = limiter.OpenSource(chain);
  }
  chain = crossFade.OpenSource(chain);
  startEvent.Reset();
  feedEvent.Reset();
  reportsSinceFull.store(0);
  if (!player.Init(chain, startPaused, this)) {
    source.Close();
    return false;
  }
  // Before the threads run, so that an end they report at once is not taken for a stale one.
  playing.store(true);
  if (!LThread::Start(kFeedingPriority) || !doneHandler.Start(kPriorityNormal)) {
    playing.store(false);
    Stop();
    source.Close();
    return false;
  }
  player.Start();
  if (startPaused != 1 && player.GetPlayState() == Player::kStateIdle) {
    // The source did not deliver its first quarter second within the start's wait.
    playing.store(false);
    Stop();
    source.Close();
    return false;
  }
  if (notify != nullptr) notify->spntfPlay(notifyId);
  return true;
}

template <class Player>
void LSoundPlayerTemplate<Player>::Stop() {
  // The feeding thread needs the resync lock to finish: a holder that stops lets it go.
  ResyncUnlock();
  bool wasPlaying = playing.exchange(false);
  playback.fetch_add(1);
  bool ran = IsRunning() || doneHandler.IsRunning();
  StopThreadSoon();
  doneHandler.StopThreadSoon();
  WaitToStop();
  doneHandler.WaitToStop();
  player.Stop();
  if (ran || wasPlaying) crossFade.Clear();
  crossFade.SetPending(false);
  playPosition.store(0);
  if (wasPlaying && notify != nullptr) notify->spntfStop(notifyId);
}

template <class Player>
void LSoundPlayerTemplate<Player>::Pause() {
  bool running = player.GetPlayState() == Player::kStatePlaying;
  player.Pause();
  if (running && notify != nullptr) notify->spntfPause(notifyId);
}

template <class Player>
bool LSoundPlayerTemplate<Player>::ResyncLock() {
  if (resyncOwner.load() == std::this_thread::get_id()) return false;
  resyncLock.Lock();
  resyncOwner.store(std::this_thread::get_id());
  return true;
}

template <class Player>
void LSoundPlayerTemplate<Player>::ResyncUnlock() {
  if (resyncOwner.load() != std::this_thread::get_id()) return;
  resyncOwner.store(std::thread::id());
  resyncLock.Unlock();
}

template <class Player>
int LSoundPlayerTemplate<Player>::Resync(bool refill) {
  // Also while paused: what waits in the ring would otherwise play on after the pause.
  if (resyncOwner.load() != std::this_thread::get_id() || !playing.load() ||
      player.GetPlayState() == Player::kStateIdle)
    return 0;
  player.ResyncStart();
  int lag = player.GetLagToWriteCursor();
  LSoundSource& source = player.GetSoundSource();
  source.SeekSample(std::max<int64_t>(source.GetPositionSample() - lag, 0));
  crossFade.SetPending(true);
  player.ResyncBuffer(refill);
  player.ResyncFinish();
  // The ring now holds little more than the kept frames: the feeding thread refills it once
  // the caller lets the lock go, not at the next level report.
  feedEvent.Set();
  return lag;
}

template <class Player>
bool LSoundPlayerTemplate<Player>::WaitToFeed() {
  return ProcessWaitSignal(feedEvent, kFeedWaitMs) != kLWaitStopRequested;
}

template <class Player>
void LSoundPlayerTemplate<Player>::ThreadFunction() {
  LSoundSource& source = player.GetSoundSource();
  // The output starts once a quarter of a second waits in the ring (or all there is), so
  // that a feeding thread held up at the start does not leave it gaps to play.
  const int startFrames = std::max(source.GetSampleRate() / 4, 1);
  bool started = false;
  for (;;) {
    if (IsToStop()) return;
    if (player.IsOutputLost()) {
      PostEvent(kEventLost, 0);
      return;
    }
    feedEvent.Reset();
    bool finished = false;
    for (;;) {
      LLockObjectScope hold(resyncLock);
      bool atEnd = source.IsEnd();
      if (atEnd && !source.IsStreaming()) {
        // Played out; a resynchronisation that moves the source back makes it feed again.
        finished = !player.PlayRemainingBuffer();
        break;
      }
      if (atEnd) break;  // a growing source: wait for more
      if (!player.IsNextBufferReady()) {
        reportsSinceFull.store(0);
        break;
      }
      player.WriteBuffer(LCARingBuffer::kPieceFrames);
      if (!started && player.GetBufferedFrames() >= startFrames) break;
    }
    if (finished) {
      startEvent.Set();
      PostEvent(kEventEnd, source.GetEndSample());
      return;
    }
    if (!started) {
      startEvent.Set();
      started = true;
      continue;  // and on filling the ring
    }
    if (!WaitToFeed()) return;
  }
}

template <class Player>
void LSoundPlayerTemplate<Player>::ThreadFunctionDoneHandler(LThread& thread) {
  const int raiseAfter = player.GetCapacityFrames() / LCARingBuffer::kPieceFrames / 2;
  bool raised = false;
  while (!thread.IsToStop() && !IsToStop() && player.WaitForEmptyBuffer()) {
    feedEvent.Set();
    // The source is the feeding thread's, so its position is read under the same lock; when
    // a write or a resynchronisation holds it, this thread (perhaps at real-time priority)
    // does not wait behind it but takes the position that holder leaves.
    int64_t position = player.GetLastPosition();
    if (resyncLock.TryLock()) {
      position = player._GetPositionSample();
      resyncLock.Unlock();
    }
    playPosition.store(position);
    PostEvent(kEventReport, position);
    // The ring has not been full for half its length: the feeding falls behind, so the
    // wake-ups must come on time. (Nothing raises the feeding thread itself.)
    if (!raised && reportsSinceFull.fetch_add(1) + 1 > raiseAfter) {
      thread.SetPriority(kPriorityRealTime);
      raised = true;
    }
  }
}

template <class Player>
void LSoundPlayerTemplate<Player>::PostEvent(unsigned code, int64_t position) {
  LSoundPlayerEvent event{};
  event.playback = playback.load();
  event.position = position;
  event.sampleRate = player.GetSoundSource().GetSampleRate();
  LDBMultiChannel<LdB<signed char>> levels = player.GetMeterLevels();
  event.levelCount = levels.GetChannelCount();
  for (int i = 0; i < 256; ++i) event.levels[i] = levels[i].GetDB();
  PostNotifyFromSender(code, &event, sizeof event);
}

template <class Player>
void LSoundPlayerTemplate<Player>::EvQueuedNotifyData(unsigned code, const void* data,
                                                      unsigned long length) {
  LSoundPlayerEvent event;
  if (length != sizeof event) return;
  std::memcpy(&event, data, sizeof event);
  if (event.playback != playback.load() || !playing.load()) return;
  LSoundTime time;
  time.SetSamples(event.position, event.sampleRate);
  switch (code) {
    case kEventReport:
      if (notify != nullptr) {
        notify->spntfTime(time, notifyId);
        LDBMultiChannel<LdB<signed char>> levels;
        levels.SetChannelCount(event.levelCount);
        for (int i = 0; i < 256; ++i) levels[i] = LdB<signed char>(event.levels[i]);
        notify->spntfLevel(levels, notifyId);
      }
      break;
    case kEventEnd:
      if (notify != nullptr) notify->spntfTime(time, notifyId);
      Stop();
      break;
    case kEventLost:
      Stop();
      break;
  }
}

template class LSoundPlayerTemplate<LSoundPlayerLLCA>;
