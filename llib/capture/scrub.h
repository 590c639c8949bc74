// Scrubbing on a sound player: the player plays a scrub source over the sound, whose window
// moves under the player's resync lock while the output runs, and is heard at once.
#pragma once

#include "llib/capture/scrub_source.h"
#include "llib/capture/sound_player.h"

class LScrub {
public:
  explicit LScrub(LSoundPlayerTemplate<LSoundPlayerLLCA>& player) : player(player) {}

  // The player's start result; false leaves the scrub inactive.
  bool Start(LSoundSource source, long long position, int length);
  // Both do nothing once the output stopped: a new Start is needed then.
  void SetPosition(long long position);
  void SetResolution(int length);
  // Stops the player and forgets the scrub source.
  void Stop();

  bool IsActive() const { return active; }
  LScrubSourceBase* GetScrubSource() const { return scrubSource; }

private:
  template <class MoveWindow>
  void Move(MoveWindow move);

  LSoundPlayerTemplate<LSoundPlayerLLCA>& player;
  LSoundSource source;
  bool active = false;
  LScrubSourceBase* scrubSource = nullptr;
};
