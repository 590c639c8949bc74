// QMPlaybackVideo: the playback engine of one preview. Its thread (started by the first
// request that needs it) opens the video and sound of a playback source, writes frames to
// a main display sink and, when asked, to the previous- and next-frame sinks, plays the
// sound through its own player and paces the video by the sound clock. Every operation is
// a request queued to the thread that returns at once (only Close waits); the owner hears
// back through QMPlaybackVideoNotify on the main thread. Sinks change hands on the main
// thread. Only one engine or player plays at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/playback_source.h"
#include "llib/capture/playback_single.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"
#include "ui/playback_clock.h"
#include "ui/playback_video_notifier.h"
#include "ui/playback_video_queue.h"
#include "ui/sound_player.h"

class QMPlaybackVideo : public QMPlaybackSingle,
                        public LThread,
                        public LSoundPlayerNotify,
                        public LThreadQueuedNotify {
public:
  static constexpr int kThreadPriority = 40;
  static constexpr unsigned kSinkSwapTimeout = 5000;  // ms
  static constexpr int kReadAhead = 30;               // frames, with buffering on
  // While an export runs the preview reads only this far ahead: 30 full-screen frames are
  // 250 MB at 1080p and 1 GB at 4K, beside the export's own.
  static constexpr int kReadAheadExporting = 4;
  // The read-ahead of a source opened now.
  static int ReadAheadFrames();

  explicit QMPlaybackVideo(QMPlaybackClock& clock = QMPlaybackClock::Monotonic());
  ~QMPlaybackVideo() override;

  // The main sink directly, the checkerboard and the caching-overlay options; enters the
  // single-playback list.
  void Init(const LVideoSink& sink, bool showCheckerboard, bool cachingOverlay);
  void SetNotify(QMPlaybackVideoNotify& notify) { notifier_.SetNotify(&notify); }
  void SetSoundNotify(LSoundPlayerNotify& notify) { notifier_.SetSoundNotify(&notify); }
  void InvalidateNotify() { notifier_.InvalidateNotify(); }
  void InvalidateSoundNotify() { notifier_.InvalidateSoundNotify(); }

  // At the next seek step; the other two when the video is next opened.
  void ShowPrevNextFrames(bool show) { showPrevNext_.store(show); }
  void SetShowCheckerboard(bool show) { showCheckerboard_.store(show); }
  void EnableBuffering(bool enable) { buffering_.store(enable); }
  void ClearStopTime() { stopTime_.store(-1); }

  void SetSource(const QMPlaybackSource& source, const LVideoFormat& format, int position);
  void SetMainSink(const LVideoSink& sink);
  void SetPrevNextSink(const LVideoSink& previous, const LVideoSink& next);
  // An end of 0 or below plays to the end.
  void StartPlayback(int start, int end);
  void StopPlayback();
  void Seek(int position);
  // Every queued request goes first.
  void RewriteLastFrame();
  void CloseSource();
  // Closes the sources and ends the thread. The wait for the sources ends when the thread
  // has ended too, so a thread that went away never leaves the caller waiting.
  void Close();
  void Destroy();

  bool IsPlayback() const;
  // The number of the latest seek, play or new source asked for; the time and stop reports
  // carry the number of the one they answer.
  uint32_t GetPlacing() const { return placing_.load(); }
  bool IsIdle() const { return state_.load() == kQMPlaybackIdle; }
  bool AreSourcesOpen() const { return sourcesOpen_.load(); }
  // The play clock now: its last value moved on by the ticks since.
  int GetSyncPosition();

  bool SoundControlMessage(int id, long* data);
  // While playing, the change is heard at once: the sound buffered but not heard is
  // dropped and read again.
  bool SoundControlMessageWithResync(int id, long* data);
  bool ScrubStart(LSoundSource& source, int ms);
  void Scrub(int ms, int samples) { soundPlayer_.Scrub(ms, samples); }
  void ScrubStop() { soundPlayer_.ScrubStop(); }

  // Where the sound is (ms), taken at the clock's tick now. The sound player's time
  // reports arrive here; a test may stand in for them.
  void NoteSoundTime(int ms);

  // The sound player's reports (main thread, start and stop on the caller's thread).
  void spntfPlay(intptr_t id) override;
  void spntfStop(intptr_t id) override;
  void spntfTime(LSoundTime time, intptr_t id) override;
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) override;

  // Main thread: the pending sinks change hands.
  void EvNotify() override;

protected:
  void EvSinglePlaybackStop() override;
  void ThreadFunction() override;

private:
  // A time and the tick it was taken at, in one word so that a reader never pairs a new
  // time with an old tick.
  static uint64_t Pack(int time, uint32_t tick) { return uint64_t(uint32_t(time)) << 32 | tick; }
  static int TimeOf(uint64_t packed) { return int(uint32_t(packed >> 32)); }
  static uint32_t TickOf(uint64_t packed) { return uint32_t(packed); }

  void ChangeStateAsync(std::unique_ptr<QMPlaybackVideoRequest> request);
  void SetPlaying(bool playing);

  void OpenSources();
  void CloseSources();
  void ProcessStateSetSource(int position);
  bool ReadFrameAtPosition(LVideoFrame& frame, int position, unsigned timeout);
  void SyncPositions();
  void ProcessStateRewrite();
  void SwapSinks(bool main, const LVideoSink& first, const LVideoSink& second);
  void ProcessStatePlayInt();

  // The sinks are written under their lock, so that a handle's last reference (a window's
  // control) always goes on the main thread.
  bool WriteMain(const LVideoFrame& frame);
  bool MainSinkError();
  LVideoFormat SinkFormat(const LVideoSink& sink);

  QMPlaybackClock& clock_;

  LSignalObject sinkSwapSignal_;
  LLockObject sinkLock_;
  LVideoSink pendingMain_, pendingPrev_, pendingNext_;
  bool swapMain_ = true;
  LVideoSink mainSink_;
  LVideoSink prevSink_, nextSink_;

  std::unique_ptr<QMPlaybackSource> source_;
  LVideoFormat format_;
  uint32_t sourceHandle_ = 0;
  QMPlaybackVideoNotifier notifier_;
  QMPlaybackVideoQueue queue_;
  std::atomic<int> state_{kQMPlaybackQuit};
  std::atomic<uint32_t> placing_{0};
  // The thread's: the latest placing of the requests it has taken.
  uint32_t served_ = 0;
  LLockObject requestLock_;
  mutable LLockObject playingLock_;
  bool playing_ = false;
  std::atomic<bool> sourcesOpen_{false};
  LSignalObject closedSignal_;

  std::atomic<bool> showPrevNext_{false}, showCheckerboard_{false}, buffering_{false},
      cachingOverlay_{false};

  LVideoSource video_;
  // The handle is also read by the owner's control messages.
  LLockObject soundLock_;
  LSoundSource sound_;
  QMSoundPlayer soundPlayer_;

  std::atomic<uint64_t> soundReport_{Pack(-1, 0)};
  std::atomic<uint64_t> sync_{Pack(0, 0)};
  int playStart_ = -1;
  std::atomic<int> stopTime_{-1};
  int position_ = 0;
  LVideoFrame prevFrame_, nextFrame_, mainFrame_;
};
