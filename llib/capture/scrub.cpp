/*
 * Plays a window of a source through a player it shares with plain playback, and moves or resizes
 * that window while it sounds. The bare scrubSource points into what source holds, so both are let
 * go together.
 */
#include "llib/capture/scrub.h"

bool LScrub::Start(LSoundSource input, long long position, int length) {
  Stop();
  if (input.Error()) return false;
  scrubSource = new LScrubSourceBase(input, position, length);
  source = LSoundSource(scrubSource);
  active = player.Start(source, 0);
  if (!active) {
    scrubSource = nullptr;
    source.Close();
  }
  return active;
}

template <class MoveWindow>
void LScrub::Move(MoveWindow move) {
  // A window that has played out ends the scrub here, and later moves do nothing until Start.
  if (active && (!player.IsPlaying() || !player.IsRunning())) {
    active = false;
    scrubSource = nullptr;
    source.Close();
  }
  if (!active || scrubSource == nullptr) return;
  LSoundPlayerResyncScope hold(player);
  move(*scrubSource);
  player.Resync(true);
}

void LScrub::SetPosition(long long position) {
  Move([&](LScrubSourceBase& s) { s.SetPosition(position); });
}

void LScrub::SetResolution(int length) {
  Move([&](LScrubSourceBase& s) { s.SetResolution(length); });
}

void LScrub::Stop() {
  // Without a scrub the player may be playing something else, so it is left alone.
  if (active) player.Stop();
  active = false;
  scrubSource = nullptr;
  source.Close();
}
