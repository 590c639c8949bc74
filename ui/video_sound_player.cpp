/*
 * Plays a video into a window control in time with a sound source. Start opens the display and a
 * waiting pump; the sound is then started before the pump, whose ThreadFunction shows each frame
 * once the clock reaches it. base_ is the position in ms, counted from the first frame, at which
 * the next run begins. The calling thread and the pump share their state through atomics, and a
 * seek pauses the pump before it moves the source.
 */
#include "ui/video_sound_player.h"

#include <algorithm>
#include <climits>

#include "llib/gen/tick_count.h"
#include "llib/gui/window.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/sound_play_device.h"

LVideoSoundPlayer::LVideoSoundPlayer(LWindow& window, int controlId, bool useSoundClock)
    : window_(&window), controlId_(controlId), useSoundClock_(useSoundClock) {
  sound_.GetPlayer().SetDevice(LSettingGetSoundPlayDevice("Player", "SoundOutDevice"));
}

LVideoSoundPlayer::~LVideoSoundPlayer() {
  // The pump goes first, so it cannot post anything after the notifications have been stopped.
  Stop();
  StopNotifications();
}

bool LVideoSoundPlayer::Start(LVideoSource& video, LSoundSource& sound, bool startPaused, bool videoClockOnly) {
  Stop();
  if (video.Error() || window_ == nullptr || controlId_ < 0) return false;
  soundSource_ = sound;
  // A source with an error is no failure: the video then plays without sound.
  hasSound_.store(!soundSource_.Error());
  // At least 1 when there is sound, because the clock divides by this rate.
  soundRate_.store(hasSound_.load() ? std::max(1, soundSource_.GetSampleRate()) : 0);
  LVideoSink display = LVideoOpenRenderSink(*this, *window_, controlId_, video.GetFormat(), callbacks_, LGuiColorRef());
  // The display has to be open first, as its format is the target of the conversion.
  LVideoSource converted = LConvertVideoFormat(video, display.GetFormat(), false);
  if (display.Error() || converted.Error() || !LVideoSourceToSink::Start(converted, display, true)) {
    Stop();
    return false;
  }
  videoClockOnly_.store(videoClockOnly);
  if (startPaused) return true;
  if (!StartSound()) {
    Stop();
    return false;
  }
  StartPump();
  return true;
}

bool LVideoSoundPlayer::StartSound() {
  // Having nothing to start counts as success, so a silent video still runs.
  if (!HasSound() || sound_.IsPlaying()) return true;
  PositionSound();
  if (sound_.Start(soundSource_, 0)) return true;
  // A sound that will not start is given up. The false result makes Start stop everything and
  // Resume leave the pump waiting.
  soundSource_.Close();
  hasSound_.store(false);
  return false;
}

void LVideoSoundPlayer::PositionSound() {
  const int rate = soundRate_.load();
  if (!HasSound() || rate <= 0) return;
  // 1500 ms at 44100 samples a second is sample 66150. The 64-bit product matters: a minute at
  // that rate already exceeds an int before the division.
  soundStartSample_.store(int64_t(base_.load()) * rate / 1000);
  soundSource_.SeekSample(soundStartSample_.load());
}

void LVideoSoundPlayer::StartPump() {
  // Showing a single frame does not count as playing.
  playing_.store(!stepping_.load());
  LVideoSourceToSink::Resume();
}

void LVideoSoundPlayer::Pause() {
  LVideoSourceToSink::Pause();
  sound_.Stop();
  playing_.store(false);
}

void LVideoSoundPlayer::Resume() {
  if (IsRunning()) return;
  if (!stepping_.load() && !StartSound()) return;
  StartPump();
}

bool LVideoSoundPlayer::SeekVideo(int position) {
  // Callers count from the first frame, while the source may begin at a later time of its own.
  // base_ changes only if the seek succeeds.
  if (!GetSource().Seek(position + firstFrameOffset_.load())) return false;
  base_.store(position);
  return true;
}

void LVideoSoundPlayer::Resume(int position) {
  Pause();
  if (!SeekVideo(position)) return;
  Resume();
}

void LVideoSoundPlayer::Seek(int position, bool play) {
  // Has to be read before Pause, which ends the run. A paused video stays paused and just shows
  // the frame at the new position.
  const bool wasRunning = IsRunning() && !stepping_.load();
  seeking_.store(true);
  Pause();
  if (SeekVideo(position)) {
    if (wasRunning || play)
      Resume();
    else
      StepFrame();
  }
  seeking_.store(false);
}

void LVideoSoundPlayer::StepFrame() {
  if (IsRunning()) return;
  // Set before the pump starts, because ThreadFunction reads it once on entry.
  stepping_.store(true);
  StartPump();
  // Never an endless wait on this thread: a pump writing through a worker's display may be
  // waiting for it.
  if (!WaitToStop(LVideoRenderOpenGLControlHandler::kWaitMs)) {
    LVideoSourceToSink::Pause();
    PostSinkError();
  }
  stepping_.store(false);
}

void LVideoSoundPlayer::Stop() {
  // The pump uses the sound and the fields below, so it must have ended before they are reset.
  LVideoSourceToSink::Stop();
  sound_.Stop();
  soundSource_.Close();
  hasSound_.store(false);
  base_.store(0);
  seeking_.store(false);
  stepping_.store(false);
  playing_.store(false);
}

void LVideoSoundPlayer::EvControlCreate(const LVideoDisplaySinkCallbackInterWins& callbacks,
                                        const LVideoFormat& format) {
  ControlCreate(*window_, controlId_, callbacks, format);
}

bool LVideoSoundPlayer::UsesSoundClock() const {
  // Asked again on each pass, so when the sound ends the clock changes over to ticks in the middle
  // of a run.
  return useSoundClock_ && HasSound() && !videoClockOnly_.load() && sound_.IsPlaying() && soundRate_.load() > 0;
}

void LVideoSoundPlayer::ThreadFunction() {
  LVideoSource& source = GetSource();
  LVideoSink& sink = GetSink();
  const int base = base_.load();
  const bool stepping = stepping_.load();
  uint32_t t0 = LGetTickCountMS(), reference = t0;
  int clock = base;
  int failures = 0;
  bool firstOfRun = true;
  LVideoFrame frame;
  while (!IsToStop()) {
    if (source.IsEnd()) {
      PostEndOfStream();
      playing_.store(false);
      break;
    }
    if (!source.ReadFrame(*this, frame, kReadTimeout)) {
      if (IsToStop()) break;
      // Single failures are retried; an error of the source, or kMaxReadFailures failures in a
      // row, ends the run like the end of the stream.
      if (source.Error() || ++failures >= kMaxReadFailures) {
        PostEndOfStream();
        playing_.store(false);
        break;
      }
      continue;
    }
    failures = 0;
    // exchange lets only the very first frame set the offset; frames of later runs leave it alone.
    if (!firstFrameSeen_.exchange(true)) firstFrameOffset_.store(frame.position);
    if (firstOfRun) {
      // Ticks count from the first frame of the run, so the time spent reading it does not make it
      // late.
      t0 = reference = LGetTickCountMS();
      firstOfRun = false;
    }
    const int due = frame.position - firstFrameOffset_.load();
    int64_t remembered = 0;
    bool shown = false;
    while (true) {
      const uint32_t now = LGetTickCountMS();
      int64_t c;
      // At 44100 a second, a start at sample 66150 and a position of 110250 give 1000 ms since the
      // start of the run.
      if (UsesSoundClock())
        c = (sound_.GetWaveOutPosition() - soundStartSample_.load()) * 1000 / soundRate_.load();
      else
        c = std::min<int64_t>(int64_t(now - t0), INT_MAX);
      // Keeps the clock from running backwards, for instance when it changes from sound to ticks.
      c = std::max<int64_t>(c, int64_t(clock) - base);
      // A coarse sound clock is carried on by the ticks between its reports.
      if (int32_t(now - reference) > 0 && c == remembered) {
        // If the sound still reports 1000 ms and 8 ms have passed since reference, c becomes 1008.
        c = remembered + int64_t(now - reference);
      } else {
        remembered = c;
        if (!videoClockOnly_.load()) reference = now;
      }
      clock = int(std::min<int64_t>(base + c, INT_MAX));
      if (!stepping) PostTime(clock);
      // A frame is shown up to 10 ms early: at clock 1000 one due at 1010 goes out now, one due at
      // 1011 waits.
      if (stepping || due <= clock + 10) {
        if (!sink.WriteFrame(frame)) {
          PostSinkError();
          sound_.Pause();
          playing_.store(false);
          return;
        }
        shown = true;
        break;
      }
      if (ProcessWait(kPassMs) == 1) break;
    }
    // The wait was broken off before the frame was due, so it is dropped and the run ends.
    if (!shown) break;
    if (stepping) {
      // The next run goes on from the frame shown.
      clock = std::max(clock, due);
      PostTime(clock);
      base_.store(clock);
      break;
    }
  }
  // Pause and resume continue from the position reached; with sound too, whose source is
  // sought there when it starts again.
  if (IsToStop()) base_.store(clock);
  sound_.Pause();
}
