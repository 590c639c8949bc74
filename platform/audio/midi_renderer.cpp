/*
 * Loads a sound font and a MIDI file into FluidSynth when constructed, then produces sound only as
 * Render asks for it. The status records how far the construction got, and both Render and
 * SeekTick depend on it. Parts owns the library's objects.
 */
#include "platform/audio/midi_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace platform::audio {

namespace {

// FluidSynth prints to standard error unless told otherwise; its messages are not ours.
void QuietLog(int, const char*, void*) {}

void SilenceLogOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, QuietLog, nullptr);
  });
}

}  // namespace

// The order of deletion matters: the player drives the synthesiser, which was made from the
// settings, so each goes before what it uses. Null members are those the constructor never
// reached.
struct MidiRenderer::Parts {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  ~Parts() {
    if (player) {
      fluid_player_stop(player);
      delete_fluid_player(player);
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

// The status is set to the next possible failure before each step, so an early return leaves the
// right reason behind; kReady is reached only at the end.
MidiRenderer::MidiRenderer(const char* path, int sampleRate, const char* soundFont) : parts_(new Parts) {
  SilenceLogOnce();
  Parts& p = *parts_;
  p.settings = new_fluid_settings();
  if (!p.settings) return;
  fluid_settings_setnum(p.settings, "synth.sample-rate", double(sampleRate));
  fluid_settings_setint(p.settings, "synth.reverb.active", 0);
  fluid_settings_setint(p.settings, "synth.chorus.active", 0);
  fluid_settings_setint(p.settings, "synth.threadsafe-api", 1);
  p.synth = new_fluid_synth(p.settings);
  if (!p.synth) return;
  status_ = Status::kNoSoundFont;
  if (!soundFont || fluid_synth_sfload(p.synth, soundFont, 1) == FLUID_FAILED) return;
  status_ = Status::kBadFile;
  if (!path || !fluid_is_midifile(path)) return;
  p.player = new_fluid_player(p.synth);
  if (!p.player || fluid_player_add(p.player, path) != FLUID_OK || fluid_player_play(p.player) != FLUID_OK) return;
  status_ = Status::kReady;
}

MidiRenderer::~MidiRenderer() = default;

void MidiRenderer::Render(float* interleaved, int frames) {
  if (status_ != Status::kReady) {
    std::fill(interleaved, interleaved + 2 * std::max(frames, 0), 0.0f);
    return;
  }
  // Both channels go to one buffer, at offsets 0 and 1 with a stride of 2: frame 3 fills samples 6
  // and 7.
  fluid_synth_write_float(parts_->synth, frames, interleaved, 0, 2, interleaved, 1, 2);
  rendered_ = true;
}

void MidiRenderer::SeekTick(int tick) {
  if (status_ != Status::kReady) return;
  // The player loads its file in its first step: a seek before that would be lost.
  if (!rendered_) {
    float block[2 * 64];
    Render(block, 64);
  }
  fluid_synth_all_sounds_off(parts_->synth, -1);
  fluid_player_seek(parts_->player, std::max(tick, 0));
}

}  // namespace platform::audio
