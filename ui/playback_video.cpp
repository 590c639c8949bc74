/*
 * Plays a video source into sinks, in step with a sound player, on a thread of its own. Public
 * calls queue requests; ThreadFunction takes them one at a time and may queue a follow-up, such as
 * playing on after a seek. ProcessStatePlayInt is the play loop and ends as soon as a request is
 * waiting. The sound's reports and the play clock are shared as packed atomic values, the sinks
 * under sinkLock_, and the sound source under soundLock_. Sink changes made by request are carried
 * out in EvNotify while the thread waits.
 */
#include "ui/playback_video.h"

#include <algorithm>
#include <cstdlib>

#include "engine/checkerboard_source.h"
#include "engine/video_file_manager.h"
#include "llib/graphics/pixel_colour.h"
#include "llib/media/thread_video_source.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/debug_thread_data.h"
#include "llib/unix/signal_object_group.h"
#include "ui/caching_overlay_source.h"
#include "ui/playback_sync_clock.h"

namespace {

constexpr unsigned kSeekReadTimeout = 5000;
constexpr unsigned kRewriteReadTimeout = 3000;
// A read in the play loop that fails or takes this long makes the loop skip ahead.
constexpr unsigned kPlayReadTimeout = 500;
// Tighter than the limit above, and used while the overlay is still on show.
constexpr unsigned kReadTimeoutAfterOverlay = 175;
constexpr int kDueAhead = 40;             // ms before its time a frame counts as due
constexpr int kTimeReportStep = 40;       // ms the clock moves between time reports
constexpr int kSkipAhead = 3000;          // ms skipped past a slow read
constexpr int kDriftLimit = 1000;         // ms between the video and the sound
constexpr int kCatchUpJump = 3000;        // ms added to a drift seek ...
constexpr uint32_t kCatchUpEvery = 5999;  // ... once in this much sound time
constexpr unsigned kSleepSlice = 5;       // ms

// Opaque black at the position, in the sink's format.
void CreateBlankFrameWithPosition(LVideoFrame& frame, const LVideoFormat& format, int position) {
  frame.SetFrame(format.imageFormat, position);
  if (frame.IsValid()) frame.image.Clear(LPixelColour(0, 0, 0, 255));
}

}  // namespace

// The clock is not owned and must outlive the engine. The void source keeps source_ from being
// null, since OpenSources uses it unchecked.
QMPlaybackVideo::QMPlaybackVideo(QMPlaybackClock& clock)
    : clock_(clock), source_(std::make_unique<QMPlaybackSourceVoid>()) {
  soundPlayer_.SetNotify(this, 0);
}

QMPlaybackVideo::~QMPlaybackVideo() {
  PlaybackSingleDestroy();
  // The thread stops before the notifications and the queue go, because it posts to the one and
  // pops from the other.
  StopThreadNow();
  ThreadQueuedNotifyDestroy();
  queue_.Clear();
}

void QMPlaybackVideo::Init(const LVideoSink& sink, bool showCheckerboard, bool cachingOverlay) {
  {
    LLockObjectScope hold(sinkLock_);
    mainSink_ = sink;
  }
  showCheckerboard_.store(showCheckerboard);
  cachingOverlay_.store(cachingOverlay);
  PlaybackSingleInit();
}

// ---- Requests ----

namespace {

// These requests settle a position, so each gets a new number; the others carry the latest one.
bool Places(QMPlaybackVideoState state) {
  return state == kQMPlaybackSeek || state == kQMPlaybackPlay || state == kQMPlaybackSetSource;
}

}  // namespace

// Numbers the request, starts the thread if needed and queues it. With placing_ at 4 a seek gets
// 5, and a stop made after it carries 5 as well. Notifications pass the number served, so a
// listener can tell an answer to an older seek from one to the newest.
void QMPlaybackVideo::ChangeStateAsync(std::unique_ptr<QMPlaybackVideoRequest> request) {
  request->placing = Places(request->state) ? placing_.fetch_add(1) + 1 : placing_.load();
  if (!IsRunning()) {
    QMPlaybackVideoState s = request->state;
    // Without a thread nothing is playing or open, so these have nothing to do and do not start
    // one.
    if (s == kQMPlaybackQuit || s == kQMPlaybackIdle || s == kQMPlaybackCloseSources) return;
    if (!Start(kThreadPriority)) return;
  }
  queue_.PushUnique(std::move(request));
}

void QMPlaybackVideo::SetSource(const QMPlaybackSource& source, const LVideoFormat& format,
                                int position) {
  // Held over numbering and queueing together, so that requests from two callers enter the queue
  // in the order of their numbers.
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSetSource>(source, format, position));
}

void QMPlaybackVideo::SetMainSink(const LVideoSink& sink) {
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestMainSink>(sink));
}

void QMPlaybackVideo::SetPrevNextSink(const LVideoSink& previous, const LVideoSink& next) {
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestPrevNextSink>(previous, next));
}

void QMPlaybackVideo::StartPlayback(int start, int end) {
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestPlay>(start, end));
}

void QMPlaybackVideo::StopPlayback() {
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle));
  // Done here as well as on the thread, so IsPlayback says false at once and not only when the
  // play loop has ended.
  SetPlaying(false);
}

void QMPlaybackVideo::Seek(int position) {
  LLockObjectScope hold(requestLock_);
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSeek>(position));
}

void QMPlaybackVideo::RewriteLastFrame() {
  LLockObjectScope hold(requestLock_);
  // What is still waiting gives way to the rewrite, which carries the latest placing number.
  queue_.Clear();
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackRewrite));
}

void QMPlaybackVideo::CloseSource() {
  LLockObjectScope hold(requestLock_);
  // Reset before the request goes out: done afterwards, it could wipe the signal of a thread that
  // had already closed.
  closedSignal_.Reset();
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackCloseSources));
}

// Closes the sources and ends the thread, blocking until the sources are closed. It must not run
// on the playback thread, which would then wait for its own signal.
void QMPlaybackVideo::Close() {
  ChangeStateAsync(std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackCloseSources));
  if (sourcesOpen_.load()) {
    // A thread that has ended closes nothing more: its end counts as well.
    LSignalObjectGroup either;
    either.Add(closedSignal_);
    either.Add(GetFinishedEvent());
    either.WaitEvent(kLWaitForever);
  }
  StopThreadNow();
}

void QMPlaybackVideo::Destroy() {
  PlaybackSingleDestroy();
  if (IsRunning()) {
    Close();
    notifier_.ThreadQueuedNotifyDestroy();
    StopPlayback();
  }
  sourcesOpen_.store(false);
}

bool QMPlaybackVideo::IsPlayback() const {
  LLockObjectScope hold(playingLock_);
  return playing_;
}

void QMPlaybackVideo::SetPlaying(bool playing) {
  LLockObjectScope hold(playingLock_);
  playing_ = playing;
}

// Carries the last published clock value on to the present: 1200 published at tick 5000 reads as
// 1240 at tick 5040. Time and tick come from one atomic value, so they belong together. Tick 0
// marks a start position that no cycle has advanced yet, and it is returned as it stands.
int QMPlaybackVideo::GetSyncPosition() {
  uint64_t sync = sync_.load();
  if (TickOf(sync) == 0) return TimeOf(sync);
  return TimeOf(sync) + int(clock_.GetTick() - TickOf(sync));
}

void QMPlaybackVideo::EvSinglePlaybackStop() {
  // Read before StopPlayback clears it, so the end is announced only if something was playing.
  bool was = IsPlayback();
  StopPlayback();
  if (was) notifier_.qmntfEndOfStream();
}

// ---- Sound ----

bool QMPlaybackVideo::SoundControlMessage(int id, long* data) {
  LSoundSource sound;
  {
    // Only the handle is copied under the lock; the message goes out after its release, so a slow
    // source does not hold up the thread's opening and closing.
    LLockObjectScope hold(soundLock_);
    sound = sound_;
  }
  return !sound.Error() && sound.ControlMessage(id, data);
}

bool QMPlaybackVideo::SoundControlMessageWithResync(int id, long* data) {
  if (!IsPlayback()) return SoundControlMessage(id, data);
  LSoundPlayerResyncScope hold(soundPlayer_);
  if (!SoundControlMessage(id, data)) return false;
  // Reached only when the source took the message; the scope above covers both the message and the
  // resync.
  soundPlayer_.Resync(true);
  return true;
}

bool QMPlaybackVideo::ScrubStart(LSoundSource& source, int ms) {
  if (source.Error()) return false;
  return soundPlayer_.ScrubStart(source, ms);
}

// The tick is stored with the time so that the play loop can add the report's age: 980 reported at
// tick 5000 counts as 990 at tick 5010.
void QMPlaybackVideo::NoteSoundTime(int ms) { soundReport_.store(Pack(ms, clock_.GetTick())); }

void QMPlaybackVideo::spntfTime(LSoundTime, intptr_t) {
  LSoundTime played;
  // The time passed in is ignored; the output position, in samples, is converted instead.
  played.SetSamples(soundPlayer_.GetWaveOutPosition(), QMGetSampleRate());
  NoteSoundTime(int(played.GetTime()));
}

void QMPlaybackVideo::spntfPlay(intptr_t) { notifier_.spntfPlay(); }

void QMPlaybackVideo::spntfStop(intptr_t) { notifier_.spntfStop(); }

void QMPlaybackVideo::spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) {
  notifier_.spntfLevel(levels);
}

// ---- Sinks ----

bool QMPlaybackVideo::WriteMain(const LVideoFrame& frame) {
  // Held during the write, so EvNotify cannot exchange the sink in the middle of a frame.
  LLockObjectScope hold(sinkLock_);
  return mainSink_.WriteFrame(frame);
}

bool QMPlaybackVideo::MainSinkError() {
  LLockObjectScope hold(sinkLock_);
  return mainSink_.Error();
}

LVideoFormat QMPlaybackVideo::SinkFormat(const LVideoSink& sink) {
  LLockObjectScope hold(sinkLock_);
  return sink.GetFormat();
}

// The second half of SwapSinks: moves the pending sinks into place, which releases the old handles
// on the thread that serves the notification.
void QMPlaybackVideo::EvNotify() {
  {
    LLockObjectScope hold(sinkLock_);
    if (swapMain_) {
      mainSink_ = pendingMain_;
    } else {
      prevSink_ = pendingPrev_;
      nextSink_ = pendingNext_;
    }
    // The pending handles are dropped so that they do not keep a sink alive beyond its use.
    pendingMain_.Close();
    pendingPrev_.Close();
    pendingNext_.Close();
  }
  // Set after the lock is released, since the waiting thread takes the same lock as soon as it
  // wakes.
  sinkSwapSignal_.Set();
}

void QMPlaybackVideo::SwapSinks(bool main, const LVideoSink& first, const LVideoSink& second) {
  // Reset before the notification is posted, or a swap served at once would have its signal erased
  // and the wait would run to its limit.
  sinkSwapSignal_.Reset();
  {
    LLockObjectScope hold(sinkLock_);
    swapMain_ = main;
    if (main) {
      pendingMain_ = first;
    } else {
      pendingPrev_ = first;
      pendingNext_ = second;
    }
  }
  PostQueueNotify();
  // Bounded: a main thread that never serves the swap must not hold the thread forever.
  ProcessWaitSignal(sinkSwapSignal_, kSinkSwapTimeout);
  LLockObjectScope hold(sinkLock_);
  bool reread = main ? !mainSink_.Error() : !(prevSink_.Error() && nextSink_.Error());
  // No position equals -1, so the next SyncPositions reads the frame again and draws it into the
  // new sink.
  if (reread) mainFrame_.position = -1;
}

// ---- Sources ----

int QMPlaybackVideo::ReadAheadFrames() {
  return QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning() > 0 ? kReadAheadExporting : kReadAhead;
}

// Opens only what is not open yet, so the play loop can call it at every start and keep sources
// that a seek has already opened.
void QMPlaybackVideo::OpenSources() {
  closedSignal_.Reset();
  if (sound_.Error()) {
    LSoundSource opened = source_->OpenSoundSource();
    // The source is opened before the lock is taken, so SoundControlMessage on another thread
    // waits only for the assignment.
    LLockObjectScope hold(soundLock_);
    sound_ = opened;
  }
  if (video_.Error()) {
    LVideoSource opened = source_->OpenSource(format_);
    if (buffering_.load()) {
      auto* ahead = new LThreadVideoSourceBase(opened, ReadAheadFrames());
      opened = LVideoSource(ahead);
      // Reading ahead begins once the handle has taken the object; the bare pointer serves just
      // for this call.
      ahead->StartBuffering();
    }
    if (!opened.Error() && showCheckerboard_.load())
      opened = QMCheckerboardSource::OpenSource(opened);
    video_ = opened;
    mainFrame_.position = -1;
  }
  // Keeps the position inside the source: with a length of 10000, 12000 becomes 9999. A length of
  // 0 gives 0, because the lower bound is applied last.
  position_ = std::max(0, std::min(position_, video_.GetLength() - 1));
  notifier_.qmntfVideoSourceOpened(video_.GetLength());
}

void QMPlaybackVideo::CloseSources() {
  video_.Close();
  {
    LLockObjectScope hold(soundLock_);
    sound_.Close();
  }
  closedSignal_.Set();
  sourcesOpen_.store(false);
  position_ = 0;
  mainFrame_.position = -1;
}

// Replaces the open sources with those of source_. The close has to come first, since OpenSources
// leaves open ones alone.
void QMPlaybackVideo::ProcessStateSetSource(int position) {
  sourceHandle_ = source_->GetSourceHandle();
  CloseSources();
  OpenSources();
  // Set only now, because CloseSources has put the position back to 0.
  position_ = position;
  SyncPositions();
  sourcesOpen_.store(true);
}

bool QMPlaybackVideo::ReadFrameAtPosition(LVideoFrame& frame, int position, unsigned timeout) {
  if (!video_.Seek(position)) return false;
  frame.flags = 0;
  return video_.ReadFrame(*this, frame, timeout);
}

// Shows the picture at position_, and its neighbours if wanted, then reports the time. It gives up
// early when another seek is waiting, so that dragging along a timeline does not draw every stop
// on the way.
void QMPlaybackVideo::SyncPositions() {
  if (queue_.HasRequest(kQMPlaybackSeek)) return;
  const bool neighbours = showPrevNext_.load();
  if (mainFrame_.position == position_ &&
      (!neighbours || (prevFrame_.position != 0 && nextFrame_.position != 0)))
    return;
  const int length = video_.GetLength();
  const double rate = video_.GetFormat().frameRate;
  // One frame in whole milliseconds plus 1, enough to reach the neighbouring frame in spite of
  // rounding: 41 at 25 frames a second, 34 at 29.97.
  const int d = (rate > 0 ? int(1000.0 / rate) : 0) + 1;
  LVideoSink prevSink, nextSink;
  {
    // Copies are taken so that the slow reads and the neighbours' writes run without the lock.
    LLockObjectScope hold(sinkLock_);
    prevSink = prevSink_;
    nextSink = nextSink_;
  }
  bool ok = true;
  if (neighbours && !prevSink.Error())
    ok = ReadFrameAtPosition(prevFrame_, std::max(position_ - d, 0), kSeekReadTimeout);
  // The end of the source (the ruler's last position) shows the last frame, which a read at
  // the length itself would not find.
  const int last = std::max(length - 1, 0);
  if (ok && neighbours && !nextSink.Error())
    ok = ReadFrameAtPosition(nextFrame_, std::min(position_ + d, last), kSeekReadTimeout);
  if (ok) ok = ReadFrameAtPosition(mainFrame_, std::min(position_, last), kSeekReadTimeout);
  // Stamped with the position asked for, whatever time the frame itself carries, so that the test
  // at the top knows it again.
  if (ok) mainFrame_.position = position_;
  if (!ok) {
    // With a newer seek waiting the failure is left to that seek; otherwise black replaces the
    // picture of the old position.
    if (queue_.HasRequest(kQMPlaybackSeek)) return;
    CreateBlankFrameWithPosition(mainFrame_, SinkFormat(mainSink_), position_);
    if (neighbours) {
      if (!prevSink.Error())
        CreateBlankFrameWithPosition(prevFrame_, prevSink.GetFormat(), position_);
      if (!nextSink.Error())
        CreateBlankFrameWithPosition(nextFrame_, nextSink.GetFormat(), position_);
    }
  }
  if (neighbours && prevFrame_.IsValid()) prevSink.WriteFrame(prevFrame_);
  if (mainFrame_.IsValid()) WriteMain(mainFrame_);
  if (neighbours && nextFrame_.IsValid()) nextSink.WriteFrame(nextFrame_);
  if (!queue_.HasRequest(kQMPlaybackSeek)) notifier_.qmntfTime(position_, served_);
}

void QMPlaybackVideo::ProcessStateRewrite() {
  // Seeks again even though the position is the same, because the earlier read has moved the
  // source on.
  if (MainSinkError() || video_.Error() || !video_.Seek(position_)) return;
  mainFrame_.flags = 0;
  if (video_.ReadFrame(*this, mainFrame_, kRewriteReadTimeout)) WriteMain(mainFrame_);
}

// ---- The thread ----

void QMPlaybackVideo::ThreadFunction() {
  LBugReportBlockScope block("thPl");
  PlaybackSingleSetThread();
  SetPlaying(false);
  // Remembers across requests that playback is wanted. Play sets it and a served idle clears it.
  // When a seek breaks into the play loop, the queue is not empty, so the idle meant to follow is
  // never queued, and the seek finds playMode set and resumes.
  bool playMode = false;
  while (!IsToStop()) {
    std::unique_ptr<QMPlaybackVideoRequest> request = queue_.Pop(*this);
    if (!request) continue;
    if (state_.load() == kQMPlaybackIdle && request->state == kQMPlaybackIdle) continue;
    state_.store(request->state);
    // Every request carries the latest placing asked for when it was made; a placing request
    // that was replaced or cleared before the thread took it is answered by what follows it.
    served_ = std::max(served_, request->placing);
    std::unique_ptr<QMPlaybackVideoRequest> next;
    // Plays on from the given position, or goes idle. The end of -1 means no stop time, as the
    // play loop heeds only a stop above 0.
    auto resume = [&](int at) {
      if (playMode)
        next = std::make_unique<QMPlaybackVideoRequestPlay>(at, -1);
      else
        next = std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle);
    };
    switch (request->state) {
      case kQMPlaybackQuit:
        goto done;
      case kQMPlaybackIdle:
        playMode = false;
        break;
      case kQMPlaybackPlay: {
        auto& play = static_cast<QMPlaybackVideoRequestPlay&>(*request);
        playStart_ = play.start;
        stopTime_.store(play.end);
        position_ = play.start;
        // Skipped when something newer is already waiting; playMode is set all the same, so that
        // request can still resume playing.
        if (queue_.IsEmpty()) ProcessStatePlayInt();
        next = std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle);
        playMode = true;
        break;
      }
      case kQMPlaybackSeek: {
        position_ = static_cast<QMPlaybackVideoRequestSeek&>(*request).position;
        SyncPositions();
        int stop = stopTime_.load();
        // A seek inside the range being played keeps its end, one outside drops it: playing 2000
        // to 6000, a seek to 4000 still stops at 6000, while 1000 or 6000 plays on without a stop.
        bool outside = position_ < playStart_ || (stop > 0 && position_ >= stop);
        if (playMode)
          next = std::make_unique<QMPlaybackVideoRequestPlay>(position_, outside ? -1 : stop);
        else
          next = std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle);
        break;
      }
      case kQMPlaybackRewrite:
        // The play loop leaves the main frame's position at -1, so in play mode the position is
        // taken from the clock.
        position_ = playMode ? GetSyncPosition() : mainFrame_.position;
        ProcessStateRewrite();
        resume(position_);
        break;
      case kQMPlaybackSetSource: {
        auto& set = static_cast<QMPlaybackVideoRequestSetSource&>(*request);
        // Saved first, as ProcessStateSetSource overwrites it. An equal handle lets playback go on
        // with the new source; a different one ends it.
        uint32_t previous = sourceHandle_;
        source_ = std::move(set.source);
        format_ = set.format;
        ProcessStateSetSource(set.start);
        if (playMode && sourceHandle_ == previous)
          next = std::make_unique<QMPlaybackVideoRequestPlay>(position_, -1);
        else
          next = std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle);
        break;
      }
      case kQMPlaybackCloseSources:
        CloseSources();
        next = std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle);
        break;
      case kQMPlaybackPrevNextSink: {
        auto& sinks = static_cast<QMPlaybackVideoRequestPrevNextSink&>(*request);
        SwapSinks(false, sinks.prevSink, sinks.nextSink);
        resume(position_);
        break;
      }
      case kQMPlaybackMainSink:
        SwapSinks(true, static_cast<QMPlaybackVideoRequestMainSink&>(*request).sink, LVideoSink());
        resume(position_);
        break;
    }
    if (next) {
      // What the thread resumes answers what it served.
      next->placing = served_;
      // Queued only if nothing has arrived meanwhile: a caller's request comes before the thread's
      // own follow-up.
      queue_.PushUniqueIfEmpty(std::move(next));
    }
  }
done:
  // A quit request and a stop of the thread both end here, so the sources are closed on the thread
  // that used them.
  CloseSources();
  SetPlaying(false);
  closedSignal_.Set();
  state_.store(kQMPlaybackQuit);
}

void QMPlaybackVideo::ProcessStatePlayInt() {
  PlaybackSingleStopAllExceptThis();
  OpenSources();
  SetPlaying(true);
  notifier_.qmntfPlay();

  // Cleared before the sound starts, or the first report could be lost. The -1 stands for no
  // report, and until one comes the clock runs on ticks alone.
  soundReport_.store(Pack(-1, 0));
  sync_.store(Pack(position_, 0));
  video_.Seek(position_);
  {
    LSoundSource sound;
    {
      LLockObjectScope hold(soundLock_);
      sound = sound_;
    }
    // Without a sound device the picture plays on by its own clock; the user is told.
    if (!sound.Error() && !soundPlayer_.Start(sound, position_)) notifier_.qmntfSoundPlayerError();
  }
  sourcesOpen_.store(true);

  const double rate = video_.GetFormat().frameRate;
  // A source without a frame rate is paced as if it had 30 frames a second.
  const double frameDuration = rate > 0 ? 1000.0 / rate : 1000.0 / 30;
  const int framePeriod = int(frameDuration);
  const int length = video_.GetLength();
  const int last = length - 1;
  auto overlay = std::make_unique<QMCachingOverlaySource>(video_.GetFormat());
  QMPlaybackSyncClock sync(position_, TimeOf(soundReport_.load()));
  int lastReported = position_, lastWritten = position_;
  // While the clock is below skipUntil and the caching overlay is enabled, the overlay is shown
  // and no frame is read.
  int skipUntil = 0, lastCatchUp = 0, cycles = 0;
  int64_t sum = 0;
  uint32_t previousTick = 0;
  bool overlayShown = false, frameShown = false, notFirstCycle = false, ended = false;

  // Moves the clock by the ticks, lets the sound correct it, and publishes the result for
  // GetSyncPosition.
  auto advance = [&](int dt, uint32_t now) {
    uint64_t sound = soundReport_.load();
    sync.Update(dt, TimeOf(sound), TickOf(sound), now);
    sync_.store(Pack(sync.clock, now));
  };
  auto reportTime = [&] {
    if (std::abs(lastReported - sync.clock) < kTimeReportStep) return;
    notifier_.qmntfTime(sync.clock, served_);
    lastReported = sync.clock;
  };
  // Any queued request ends playing; ThreadFunction then decides whether it resumes.
  auto running = [&] { return queue_.IsEmpty() && !IsToStop(); };
  auto averageCycle = [&] { return int(sum / std::max(cycles, 1)); };

  while (running()) {
    ++cycles;
    uint32_t now = clock_.GetTick();
    // The first cycle has no earlier tick to measure from, so it counts as 0.
    int dt = notFirstCycle ? int(now - previousTick) : 0;
    sum += dt;
    advance(dt, now);
    const int clock = sync.clock;
    const int stop = stopTime_.load();
    const bool overlayCycle = cachingOverlay_.load() && clock < skipUntil;

    // Not tested during the overlay: the source has then been moved ahead of the clock and may be
    // at its end while there is still time to play.
    if (!overlayCycle) {
      if (video_.IsEnd() || position_ >= length) {
        position_ = last;
        ended = true;
      } else if (stop > 0 && (position_ >= stop || clock >= stop)) {
        position_ = stop;
        ended = true;
      } else if (notFirstCycle && std::abs(video_.GetPosition() - last) < framePeriod) {
        position_ = last;
        ended = true;
      }
    }
    // Applies to overlay cycles too. With a length of 10000 at 25 frames a second, last is 9999
    // and playing ends once the clock reaches 9960.
    if (!ended &&
        (std::abs(clock - last) < framePeriod || std::abs(position_ - last) < framePeriod)) {
      position_ = last;
      ended = true;
    }
    if (ended) {
      // Sent whatever the step between reports, so that listeners get the exact end.
      notifier_.qmntfTime(position_, served_);
      break;
    }

    mainFrame_.flags = 0;
    // The tick up to which the clock has been moved. The next cycle counts on from it, so that no
    // time is lost or added twice.
    uint32_t passTick = now;
    if (overlayCycle) {
      if (overlay->ReadFrame(*this, mainFrame_, kPlayReadTimeout)) {
        mainFrame_.position = clock;
        WriteMain(mainFrame_);
      }
      overlayShown = true;
      reportTime();
      // One picture a frame period is enough while the clock catches up.
      for (int slept = 0; slept < framePeriod && running(); slept += kSleepSlice)
        if (!clock_.Sleep(*this, kSleepSlice)) break;
      // The sleeps above have not been given to the clock, so the next cycle has to count from the
      // start of this one.
      passTick = now;
    } else {
      const unsigned timeout = overlayShown ? kReadTimeoutAfterOverlay : kPlayReadTimeout;
      uint32_t before = clock_.GetTick();
      bool read = video_.ReadFrame(*this, mainFrame_, timeout);
      uint32_t took = clock_.GetTick() - before;
      if (!read || took >= timeout) {
        skipUntil = clock + kSkipAhead;
        // Aims past the slow stretch with two average cycles to spare: at clock 5000 with cycles
        // of 40 ms it seeks to 8080, while skipUntil is 8000. A frame that arrived too late is
        // dropped.
        video_.Seek(std::min(clock + kSkipAhead + 2 * averageCycle(), length));
        // A read that fails at once would otherwise spin the thread.
        if (!read) clock_.Sleep(*this, kSleepSlice);
      } else {
        position_ = mainFrame_.position;
        while (running()) {
          uint32_t t = clock_.GetTick();
          // Only the ticks since the previous pass are added, since the earlier ones are already
          // in the clock.
          advance(int(t - passTick), t);
          passTick = t;
          reportTime();
          if (!clock_.Sleep(*this, kSleepSlice)) break;
          const bool due = sync.clock + kDueAhead >= mainFrame_.position;
          // The very first frame does not wait for its time, so the picture appears at once. Later
          // ones wait until they are due: a frame for 1040 is written from clock 1000 on.
          if (frameShown && !due) continue;
          // A frame at or past the stop time is not shown; the next cycle finds the end.
          if (stop > 0 && (mainFrame_.position >= stop || sync.clock >= stop)) break;
          if (!WriteMain(mainFrame_)) {
            notifier_.qmntfSinkError();
            // The idle request makes running() false, which ends both loops.
            queue_.PushUnique(std::make_unique<QMPlaybackVideoRequestSimple>(kQMPlaybackIdle));
            break;
          }
          lastWritten = mainFrame_.position;
          if (due) break;
        }
        // The first two cycles are left out, as playback is still settling. After that, more than
        // a second between the sound and the last frame written moves the video to the sound.
        if (cycles >= 3 && std::abs(sync.soundEstimate - lastWritten) > kDriftLimit) {
          int jump = 0;
          // With the sound at 10000 and no catch-up so far, the video goes to a little past 13000
          // and the overlay may fill the gap. Within the next 5999 ms a drift seeks to the sound
          // itself, without the extra 3000.
          if (uint32_t(sync.soundEstimate - lastCatchUp) > kCatchUpEvery) {
            jump = kCatchUpJump;
            lastCatchUp = sync.soundEstimate;
          }
          video_.Seek(std::min(sync.soundEstimate + jump + 2 * averageCycle(), length));
          skipUntil = jump != 0 ? sync.soundEstimate + jump : 0;
          mainFrame_.position = -1;
        } else {
          skipUntil = 0;
        }
        overlayShown = false;
        frameShown = true;
      }
    }
    notFirstCycle = true;
    previousTick = passTick;
  }
  // Broken off by a request: the position becomes the clock's, so a resume continues where the
  // sound was.
  if (!ended) position_ = sync.clock;

  soundPlayer_.Stop();
  SetPlaying(false);
  if (video_.IsEnd() || std::abs(length - sync.clock) <= frameDuration) position_ = last;
  if (queue_.IsEmpty()) notifier_.qmntfTime(position_, served_);
  // A waiting seek will take over the picture and perhaps resume, so neither a stop nor an end is
  // announced.
  if (!queue_.HasRequest(kQMPlaybackSeek)) {
    // The loop breaks off before drawing the frame at the end position, so it is fetched and shown
    // here.
    if (ended && ReadFrameAtPosition(mainFrame_, position_, kPlayReadTimeout))
      WriteMain(mainFrame_);
    notifier_.qmntfStop(position_, served_);
    if (ended) notifier_.qmntfEndOfStream();
  }
  // Forces the next SyncPositions to read afresh, even at the same position.
  mainFrame_.position = -1;
}
