// LVideoCaptureThread: the capture of a camera, and of a sound input beside it, through the
// capture component. The pictures are read on this thread; the sound is read on a thread of
// its own and written into the recording after each picture by the sound writer, as the
// sound mode says (off and silence write silence, so that picture and sound keep their
// lengths). A format the device refuses gives its first; the sound input failing ends only
// the sound.
#pragma once

#include <vector>

#include "llib/capture/capture_shim.h"
#include "llib/capture/simple_capture_thread.h"

class LVideoCaptureThread : public LSimpleCaptureThread {
public:
  // sound null: pictures only. The shim outlives the thread.
  LVideoCaptureThread(LQueuedNotifyDataHandler& handler, LCaptureShim& shim, const LCaptureDevice& video,
                      const QTCSFormat& videoFormat, const LCaptureDevice* sound, const QTCSFormat& soundFormat,
                      int soundMode);
  ~LVideoCaptureThread() override;

  void SoundOn() override;
  void SoundOff() override;
  void SoundOutputSilence() override;
  // What the device gives, once the sources opened.
  QTCSFormat GetVideoFormat() const;

protected:
  bool OpenSources(LVideoFormat& format) override;
  void CloseSources() override;
  int ReadPicture(LVideoFrame& frame, int& ms) override;
  bool HasSound() const override { return sound_ != nullptr; }
  int GetSoundRate() const override { return soundRate_; }
  int GetSoundChannels() const override { return soundChannels_; }
  void WriteSound(LSoundSink& sink) override;

private:
  class SoundReader;

  LCaptureShim& shim_;
  QTCSDevice video_;
  QTCSFormat videoWanted_;
  QTCSFormat videoGot_{};
  bool withSound_;
  QTCSDevice soundDevice_{};
  QTCSFormat soundWanted_;
  LImageFormat imageFormat_;
  QTCSStream* videoStream_ = nullptr;
  SoundReader* sound_ = nullptr;
  int soundRate_ = 0;
  int soundChannels_ = 0;
  LSignalObject soundModeChanged_;
  std::vector<int> samples_;
  mutable LLockObject formatLock_;
};
