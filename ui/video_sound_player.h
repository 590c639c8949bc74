// LVideoSoundPlayer: a small player of a video source and an optional sound source into a
// display control of a window, lighter than the preview engine: its own pump thread paced
// by the sound output (or the tick count), with play, pause, seek and single-frame steps.
// All its operations are called on the owner's (main) thread; notifications (time, end of
// stream, sink error) reach the pump base's receiver there.
#pragma once
#include <atomic>
#include <cstdint>

#include "llib/capture/sound_player.h"
#include "llib/gui/video_render_proxy.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source_to_sink.h"

class LWindow;

class LVideoSoundPlayer : public LVideoSourceToSink, public LVideoRenderOpenGLControlHandler {
public:
  static constexpr unsigned kReadTimeout = 3000;
  // A source that fails this many reads in a row has ended.
  static constexpr int kMaxReadFailures = 25;
  static constexpr unsigned kPassMs = 5;

  LVideoSoundPlayer(LWindow& window, int controlId, bool useSoundClock);
  ~LVideoSoundPlayer() override;

  // video, sound (may be an error source: no sound), start paused, pace by the ticks even
  // with sound. False, with nothing running, when the video or the display is unusable or
  // the sound cannot start.
  bool Start(LVideoSource& video, LSoundSource& sound, bool startPaused, bool videoClockOnly);
  void Pause();
  void Resume();
  void Resume(int position);
  // Plays on when it played or play is set; else shows the frame there and stays paused.
  void Seek(int position, bool play);
  // One frame when the pump is not running.
  void StepFrame();
  void Stop();

  bool IsPlaying() const { return playing_.load(); }
  // The position (ms, without the first frame's offset) the clock last reached.
  int GetBasePosition() const { return base_.load(); }
  int GetFirstFrameOffset() const { return firstFrameOffset_.load(); }

  void EvControlCreate(const LVideoDisplaySinkCallbackInterWins& callbacks, const LVideoFormat& format) override;

protected:
  void ThreadFunction() override;

private:
  bool HasSound() const { return hasSound_.load(); }
  bool UsesSoundClock() const;
  bool StartSound();
  // The sound source at the base position's first sample.
  void PositionSound();
  void StartPump();
  bool SeekVideo(int position);

  LSoundPlayerTemplate<LSoundPlayerLLCA> sound_;
  LSoundSource soundSource_;
  LWindow* window_;
  int controlId_;
  bool useSoundClock_;
  LVideoDisplaySinkCallbackInterWins callbacks_;

  std::atomic<int> base_{0};
  std::atomic<bool> seeking_{false};
  std::atomic<bool> videoClockOnly_{false};
  std::atomic<bool> stepping_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> firstFrameSeen_{false};
  std::atomic<int> firstFrameOffset_{0};
  std::atomic<bool> hasSound_{false};
  std::atomic<int> soundRate_{0};
  // The source's sample the sound last started from: the output reports source positions.
  std::atomic<int64_t> soundStartSample_{0};
};
