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
};
