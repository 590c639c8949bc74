/*
 * Runs one sound output in two ways, playing from a position or scrubbing, and selects the device
 * from the settings before either starts.
 */
#include "ui/sound_player.h"

#include "llib/media/sound_play_device.h"
#include "llib/sys/product_preferences.h"

namespace {

constexpr int kScrubStartWindow = 5000;

int64_t PreviewSamples(int ms) { return LSoundTime(ms).GetSamples(QMGetSampleRate()); }

}  // namespace

QMSoundPlayer::~QMSoundPlayer() {
  // The scrub works through this player, so it ends first.
  scrub.Stop();
  Stop();
}

bool QMSoundPlayer::Start(LSoundSource& source, int ms) {
  scrub.Stop();
  if (source.Error()) return false;
  GetPlayer().SetDevice(QMGetSoundPlayDevice());
  source.Seek(LSoundTime(ms));
  // Unqualified, this call would pick this same method again and never end.
  return LSoundPlayerTemplate<LSoundPlayerLLCA>::Start(source, 0);
}

bool QMSoundPlayer::ScrubStart(LSoundSource& source, int ms) {
  GetPlayer().SetDevice(QMGetSoundPlayDevice());
  return scrub.Start(source, PreviewSamples(ms), kScrubStartWindow);
}

void QMSoundPlayer::Scrub(int ms, int samples) {
  scrub.SetResolution(samples);
  scrub.SetPosition(PreviewSamples(ms));
}
