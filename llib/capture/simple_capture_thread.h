// LSimpleCaptureThread: a capture that shows its pictures and, with an output path, records
// them into a media file of the writer's settings. This thread reads one live video source
// (the screen device); LVideoCaptureThread reads the capture component's devices through
// the same loop. The recording is written beside its target and put in place only when it
// ends complete (a stop, or a device that went away: the part recorded is kept); called
// off or failed, nothing of it stays. A pause closes the sources and the recording goes on
// after the pause where it left off. All notifications reach the handler on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "llib/capture/capture_thread_base.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/timer_call_back.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sync_clock.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_source.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

class LSimpleCaptureThread : public LThread, public LCaptureThreadBase {
public:
  // The codes of the notifications: the recorded time (an int32_t of ms), a new preview
  // picture (no data: TakePreview), the end (an Ended).
  enum Notification : unsigned { kNotifyTime = 1, kNotifyPreview = 2, kNotifyEnded = 3 };
  enum Outcome : int32_t {
    kOutcomeSaved = 0,       // stopped: the file is in place
    kOutcomeCalledOff = 1,   // nothing kept
    kOutcomeFailed = 2,      // the device or the writer failed before anything was kept
    kOutcomeDeviceLost = 3,  // the device ended: what was recorded is in place
  };
  struct Ended {
    int32_t outcome;
    int32_t ms;      // recorded
    int32_t frames;  // pictures written
  };
  static constexpr int kPreviewWidth = 320;

  LSimpleCaptureThread(LQueuedNotifyDataHandler& handler, int soundMode);
  ~LSimpleCaptureThread() override;

  // Before Start: the screen (or another live source) to read; path empty only previews.
  void SetSource(LVideoSource source) { source_ = std::move(source); }
  void SetOutput(const std::string& path, const LVideoOutputSettings& settings);
  bool Start() { return LThread::Start(kPriorityNormal); }

  bool IsActive() const override { return IsRunning(); }
  // Ends the capture; a recording is finished and put in place.
  void StopThreadSoon() override { LThread::StopThreadSoon(); }
  // Ends the capture; a recording is dropped.
  void CallOffSoon();
  void WaitToStop() override { LThread::WaitToStop(); }
  // Asks a capturing loop to pause (state 1); it answers 2 once the sources are closed.
  void Pause();
  void Resume() override;

  // The main thread's timer: reports the recorded time and comes again every 200 ms while
  // the capture runs. StartTimer arms it.
  virtual void tmntfTimer();
  void StartTimer() { timer_.TimerSet(kTimerMs, this); }

  int GetRecordedMs() const { return recordedMs_.load(); }
  int GetFramesWritten() const { return framesWritten_.load(); }
  const std::string& GetOutputPath() const { return path_; }
  // The newest preview picture (B8G8R8A8, at most kPreviewWidth wide) into out; false
  // when none came since the last take.
  bool TakePreview(LImageBuffer& out);

protected:
  static constexpr int kTimerMs = 200;

  void ThreadFunction() override;
  // The sources of one stretch between pauses, opened on this thread: false when they
  // cannot be. format: what the pictures are.
  virtual bool OpenSources(LVideoFormat& format);
  virtual void CloseSources();
  // The next picture, ms since the sources opened: 1 read, -1 the source ended or failed,
  // 0 a stop came first.
  virtual int ReadPicture(LVideoFrame& frame, int& ms);
  // Sound: none here. Rate and channels are known once the sources opened.
  virtual bool HasSound() const { return false; }
  virtual int GetSoundRate() const { return 0; }
  virtual int GetSoundChannels() const { return 0; }
  // What the sound source has ready, in 20-bit samples, into sink.
  virtual void WriteSound(LSoundSink&) {}

private:
  bool OpenWriter(const LVideoFormat& format);
  void MakePreview(const LImageBuffer& picture);
  void Post(unsigned code, const void* data, unsigned long length);
  int32_t Record();

  LVideoSource source_;
  LSyncClockBase clock_;
  std::string path_;
  LVideoOutputSettings settings_;
  std::atomic<bool> callOff_{false};
  LSignalObject wake_;
  std::atomic<int> recordedMs_{0};
  std::atomic<int> framesWritten_{0};
  LTimerCallBack<LSimpleCaptureThread> timer_;

  // The writer, on this thread only.
  struct Writer;
  Writer* writer_ = nullptr;

  LLockObject previewLock_;
  LImageBuffer preview_;  // under previewLock_
  bool previewNew_ = false;
  int32_t lastPreviewMs_ = -1000;
};
