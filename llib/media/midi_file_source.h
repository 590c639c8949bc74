// Standard MIDI files (".mid", ".smf") as sound: the system's software synthesiser
// (platform/audio) plays the file and is rendered whenever the source is read, at
// 44,100 Hz in stereo and at the engine's 20-bit scale. The length is the end of the
// longest track plus 8 beats of release, by the file's tempo map; a seek moves the
// player to the matching place.
#pragma once

#include <memory>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/media/midi_tempo_map.h"
#include "llib/media/sound_source.h"
#include "llib/unix/file.h"

namespace platform::audio {
class MidiRenderer;
}

class LMIDIFileSourceBase : public LSoundSourceBase {
public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kReleaseBeats = 8;

  // Error 3 for a file the synthesiser cannot load, 7 without a General MIDI sound font
  // (null: the system's).
  explicit LMIDIFileSourceBase(const char* path, const char* soundFont = nullptr);
  ~LMIDIFileSourceBase() override;

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override;

private:
  std::unique_ptr<platform::audio::MidiRenderer> renderer_;
  std::vector<float> rendered_;  // one render call's stereo floats
  LMIDITempoMap tempo_;
  int64_t position_ = 0;
  int64_t end_ = 0;
};

class LMIDIFile {
public:
  LMIDIFile() = delete;
  // The interface is not used.
  static LSoundSource OpenSource(const char* path, LProcessInterface& progress);
};

struct LMIDIFileToWavData {
  const char* midiPath;
  LFilePathBuffer wavePath = {};  // a new temporary file, filled by the job
  const char* soundFont = nullptr;  // null: the system's General MIDI font
};

// Renders the file into a new temporary 16-bit WAVE file, whose path stays in the data. A
// failure tells the interface why: a damaged file, no sound font (naming the package that
// installs one), no file to write.
LProcessResult Process(LProcessInterface& progress, LMIDIFileToWavData& data);
