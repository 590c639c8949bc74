/*
 * Plays a source through one player, or lets the scrubber drive that same player, and passes the
 * player's notifications on under the target's own id. Either start first stops the other
 * registered players and then whatever sounds here. The stop time is kept in stopAt and acted on
 * when a time notification reaches it.
 */
#include "llib/capture/playback_sound.h"

#include "llib/media/sound_play_device.h"
#include "llib/sys/product_preferences.h"

QMPlaybackSound::QMPlaybackSound() { player.SetNotify(this, 0); }

QMPlaybackSound::~QMPlaybackSound() { Destroy(); }

void QMPlaybackSound::Init() {
  if (registered) return;
  PlaybackSingleInit();
  registered = true;
}

void QMPlaybackSound::SetNotify(LSoundPlayerNotify* target, intptr_t id) {
  notify = target;
  notifyId = id;
}

bool QMPlaybackSound::Start(LSoundSource& source, int startMs, int stopMs) {
  PlaybackSingleStopAllExceptThis();
  Stop();
  if (source.Error()) return false;
  player.GetPlayer().SetDevice(QMGetSoundPlayDevice());
  source.Seek(LSoundTime(startMs));
  stopAt = stopMs;
  // Kept for later seeks and control messages, and let go again if no output opens.
  playing = source;
  if (player.Start(playing, 0)) return true;
  playing.Close();
  stopAt = -1;
  return false;
}

void QMPlaybackSound::Stop() {
  scrub.Stop();
  player.Stop();
  playing.Close();
  stopAt = -1;
}

bool QMPlaybackSound::IsPlaying() const {
  return !scrub.IsActive() && player.IsPlaying();
}

void QMPlaybackSound::Seek(LSoundTime time) {
  if (scrub.IsActive()) return;
  if (!player.IsPlaying()) {
    playing.Seek(time);
    return;
  }
  LSoundPlayerResyncScope hold(player);
  // Resync moves the chain back over what is buffered: place it that far past the time.
  LSoundSource& chain = player.GetPlayer().GetSoundSource();
  // At 48000 Hz with 4800 samples of lag, a seek to 1000 ms places the chain at 52800, and Resync
  // brings it back to 48000.
  chain.SeekSample(time.GetSamples(chain.GetSampleRate()) + player.GetPlayer().GetLagToWriteCursor());
  player.Resync(true);
}

bool QMPlaybackSound::ControlMessageWithResync(int id, long* data) {
  // While idle nothing is buffered, so the message needs no resync.
  if (!player.IsPlaying()) return playing.ControlMessage(id, data);
  LSoundPlayerResyncScope hold(player);
  bool handled = playing.ControlMessage(id, data);
  player.Resync(true);
  return handled;
}

bool QMPlaybackSound::ScrubStart(LSoundSource& source, int ms) {
  PlaybackSingleStopAllExceptThis();
  Stop();
  if (source.Error()) return false;
  player.GetPlayer().SetDevice(QMGetSoundPlayDevice());
  LSoundTime at(ms);
  return scrub.Start(source, at.GetSamples(QMGetSampleRate()), 5000);
}

void QMPlaybackSound::Scrub(int ms, int samples) {
  scrub.SetResolution(samples);
  scrub.SetPosition(LSoundTime(ms).GetSamples(QMGetSampleRate()));
}

void QMPlaybackSound::ScrubStop() { scrub.Stop(); }

void QMPlaybackSound::Destroy() {
  // Cleared before Stop, so the target hears nothing of this last stop.
  notify = nullptr;
  Stop();
  if (registered) PlaybackSingleDestroy();
  registered = false;
}

void QMPlaybackSound::spntfPlay(intptr_t) {
  if (notify != nullptr) notify->spntfPlay(notifyId);
}

void QMPlaybackSound::spntfStop(intptr_t) {
  if (notify != nullptr) notify->spntfStop(notifyId);
}

void QMPlaybackSound::spntfPause(intptr_t) {
  if (notify != nullptr) notify->spntfPause(notifyId);
}

void QMPlaybackSound::spntfTime(LSoundTime time, intptr_t) {
  // A stopAt of -1 means no stop time. With 400, a report of 410 is passed on as 400 before
  // playback stops.
  bool atStop = stopAt >= 0 && !scrub.IsActive() && time.GetTime() >= stopAt;
  if (atStop) time = LSoundTime(stopAt);
  if (notify != nullptr) notify->spntfTime(time, notifyId);
  if (atStop) Stop();
}

void QMPlaybackSound::spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) {
  if (notify != nullptr) notify->spntfLevel(levels, notifyId);
}
