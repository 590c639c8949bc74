// The sound output of one preview's playback engine: plays the preview's sound from a
// position on the device of the settings, or scrubs it around a position that follows the
// mouse while the output keeps running.
#pragma once

#include "llib/capture/scrub.h"
#include "llib/capture/sound_player.h"

class QMSoundPlayer : public LSoundPlayerTemplate<LSoundPlayerLLCA> {
public:
  QMSoundPlayer() = default;
  ~QMSoundPlayer() override;

  // From a position in ms; false for an error source or when no output opens.
  bool Start(LSoundSource& source, int ms);
  // A window of 5000 samples at the preview rate around ms, until the first Scrub sizes it.
  bool ScrubStart(LSoundSource& source, int ms);
  // Window length in samples at the preview rate; ignored once the output stopped.
  void Scrub(int ms, int samples);
  void ScrubStop() { scrub.Stop(); }

  const LScrub& GetScrub() const { return scrub; }

private:
  LScrub scrub{*this};
};
