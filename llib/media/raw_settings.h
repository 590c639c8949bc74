// The settings of headerless sound files: rate, channels (never 0) and the raw codec
// number (raw_file.h), kept under the keys "SampleRate", "Channels" and "Codec" of a
// settings section: "RawAudio" for ".raw" and ".snd" files, "VoxAudio" for ".vox" files.
#pragma once

constexpr const char* kLRawAudioSection = "RawAudio";
constexpr const char* kLVoxAudioSection = "VoxAudio";

struct LRawSettings {
  int sampleRate = 44100;
  unsigned char channels = 1;
  int codec = 3;

  LRawSettings() = default;
  // Read from the section, each missing key taking its default.
  LRawSettings(const char* section, int defaultSampleRate, int defaultChannels, int defaultCodec);

  void SaveAsDefaultSettings(const char* section) const;
  // Lets the user edit the record in the settings dialog, which on OK also stores it as
  // the section's defaults; true when confirmed. Without a dialog installed the record
  // stays as stored and the answer is true.
  bool OpenSettingsDialog(const void* window, const char* section);
};

// The window layer installs the dialog (null takes it away).
using LRawSettingsDialogHook = bool (*)(LRawSettings& settings, const char* section, const void* window);
void LRawSettingsSetDialogHook(LRawSettingsDialogHook hook);
