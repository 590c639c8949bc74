/*
 * Loads and stores the settings record and passes its editing to an installed dialog hook; the
 * channel count goes through one clamp both on reading and on saving.
 */
#include "llib/media/raw_settings.h"

#include <algorithm>
#include <atomic>

#include "llib/sys/user_setting_values.h"

namespace {

std::atomic<LRawSettingsDialogHook> gDialogHook{nullptr};

// Clamped before the narrowing cast: a stored 256 would otherwise wrap to 0 channels, and here
// becomes 255.
unsigned char ChannelsFrom(int stored) {
  return static_cast<unsigned char>(std::clamp(stored, 1, 255));
}

}  // namespace

LRawSettings::LRawSettings(const char* section, int defaultSampleRate, int defaultChannels,
                           int defaultCodec)
    : sampleRate(LUserSettingGet<int>(section, "SampleRate", defaultSampleRate)),
      channels(ChannelsFrom(LUserSettingGet<int>(section, "Channels", defaultChannels))),
      codec(LUserSettingGet<int>(section, "Codec", defaultCodec)) {}

void LRawSettings::SaveAsDefaultSettings(const char* section) const {
  LUserSettingSet<int>(section, "SampleRate", sampleRate);
  LUserSettingSet<int>(section, "Channels", ChannelsFrom(channels));
  LUserSettingSet<int>(section, "Codec", codec);
}

bool LRawSettings::OpenSettingsDialog(const void* window, const char* section) {
  // Loaded once, so that the null check and the call use the same pointer even if another thread
  // changes the hook.
  LRawSettingsDialogHook hook = gDialogHook.load();
  return hook == nullptr || hook(*this, section, window);
}

void LRawSettingsSetDialogHook(LRawSettingsDialogHook hook) { gDialogHook.store(hook); }
