// Records a sound input into a 16-bit PCM WAVE file in the input's format, on a thread of
// its own. The samples go into a work file in the target's folder, which takes the chosen
// name only when the recording ends complete; a cancelled or failed one leaves no file.
// Without a folder the input is only measured (the level meter of a set-up page). The
// time and the levels reach the notify target on the main thread about 30 times a
// second; a device that goes away ends the recording there and is reported with
// srntfStop, the sound before it kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "llib/capture/sound_input.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_sink.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread.h"

class LSoundRecorder : private LThread, private LQueuedNotifyDataHandler {
public:
  LSoundRecorder() = default;
  ~LSoundRecorder() override;

  void SetNotify(LSoundRecorderNotify* target, intptr_t id) {
    notify_ = target;
    notifyId_ = id;
  }
  // Opens the device and starts; folder null or empty measures only. False when the device
  // cannot be opened or the work file not made.
  bool Start(LSoundInputs& inputs, const std::string& deviceId, const LSoundInputFormat& format,
             const char* folder = nullptr);
  // Ends the recording. keep: the work file, complete, takes the first free name of the
  // pattern (a printf pattern with one %d, counted from 1, e.g. "Recording %d.wav") and
  // path says which; answers false, with no file left, when nothing was recorded or the
  // file could not be completed. Without keep the work file is deleted.
  bool Stop(bool keep, const char* pattern = nullptr, std::string* path = nullptr);

  bool IsRecording() const { return IsRunning() || started_; }
  // The input went away or failed while recording.
  bool IsDeviceLost() const { return deviceLost_.load(); }
  int64_t GetFramesRecorded() const { return frames_.load(); }
  int GetSampleRate() const { return sampleRate_; }

private:
  void ThreadFunction() override;
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;

  std::unique_ptr<LSoundInputStream> stream_;
  LSoundSink sink_;
  std::string folder_;
  std::string work_;
  int sampleRate_ = 0;
  int channels_ = 0;
  bool started_ = false;
  std::atomic<bool> deviceLost_{false};
  std::atomic<int64_t> frames_{0};
  LSoundRecorderNotify* notify_ = nullptr;
  intptr_t notifyId_ = 0;
};
