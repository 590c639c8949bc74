// The sound-only player of a pane: plays a sound source between two times on the device of
// the settings, or scrubs it, and is one of the players of which only one sounds at a time.
// Its calls and notifications belong to the main thread.
#pragma once

#include <cstdint>

#include "llib/capture/playback_single.h"
#include "llib/capture/scrub.h"
#include "llib/capture/sound_player.h"

class QMPlaybackSound : public QMPlaybackSingle, private LSoundPlayerNotify {
public:
  QMPlaybackSound();
  ~QMPlaybackSound() override;

  void Init();
  void SetNotify(LSoundPlayerNotify* target, intptr_t id);
  // Stops every other player first; stopMs -1 plays to the end. False when the source is an
  // error source or no output opens; the player stays idle then.
  bool Start(LSoundSource& source, int startMs, int stopMs);
  void Stop();
  // False while scrubbing.
  bool IsPlaying() const;
  void Seek(LSoundTime time);
  bool ControlMessageWithResync(int id, long* data);

  bool ScrubStart(LSoundSource& source, int ms);
  // Position in ms, window length in samples at the preview sample rate.
  void Scrub(int ms, int samples);
  void ScrubStop();

  // Leaves the list and ends notifications; harmless twice.
  void Destroy();

  LSoundPlayerTemplate<LSoundPlayerLLCA>& GetPlayer() { return player; }
  const LScrub& GetScrub() const { return scrub; }

protected:
  void EvSinglePlaybackStop() override { Stop(); }

private:
  void spntfPlay(intptr_t) override;
  void spntfStop(intptr_t) override;
  void spntfPause(intptr_t) override;
  void spntfTime(LSoundTime time, intptr_t) override;
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) override;

  LSoundPlayerTemplate<LSoundPlayerLLCA> player;
  LScrub scrub{player};
  LSoundSource playing;
  int stopAt = -1;
  bool registered = false;
  LSoundPlayerNotify* notify = nullptr;
  intptr_t notifyId = 0;
};
