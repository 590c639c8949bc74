// The software synthesiser that renders Standard MIDI files: FluidSynth with a General
// MIDI sound font, its reverb and chorus off, rendered on demand as interleaved stereo
// floats. The file's player advances with what is rendered, so rendering is the same
// however fast it runs.
#pragma once

#include <memory>
#include <string>

namespace platform::audio {

// Debian's General MIDI font (timgm6mb-soundfont and other fonts provide it).
constexpr const char* kGeneralMidiSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

class MidiRenderer {
public:
  enum class Status { kReady, kNoSynthesiser, kNoSoundFont, kBadFile };

  MidiRenderer(const char* path, int sampleRate, const char* soundFont = kGeneralMidiSoundFont);
  ~MidiRenderer();
  MidiRenderer(const MidiRenderer&) = delete;
  MidiRenderer& operator=(const MidiRenderer&) = delete;

  Status GetStatus() const { return status_; }
  // frames of interleaved left and right samples, nominally within -1 to 1; silence
  // unless ready.
  void Render(float* interleaved, int frames);
  // Moves the player to the tick and silences what still sounds.
  void SeekTick(int tick);

private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  Status status_ = Status::kNoSynthesiser;
  bool rendered_ = false;
};

}  // namespace platform::audio
