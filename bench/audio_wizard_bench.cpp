// The audio wizard's test sound made from its built-in tune (app/audio_wizard_sound.h: the
// tune into a temporary file, FluidSynth's render into a temporary WAVE, the move into the
// cache folder), beside the fluidsynth program rendering the same tune with the same sound
// font ("fluidsynth -ni -F out.wav <font> tune.mid") in the same run.
// Goal: ours_over_fluidsynth within 2 (our render also plays 8 beats of release after the
// last note, which the program's end detection may leave shorter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/audio_wizard_sound.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/audio/midi_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_AudioWizardSound(benchmark::State& state) {
  LFilePathBuffer folder;
  if (!LFile::GetTempSubFolder(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string tune = std::string(folder) + "/tune.mid", peer = std::string(folder) + "/peer.wav";
  const std::span<const uint8_t> bytes = QMAudioWizardTune();
  if (FILE* out = fopen(tune.c_str(), "wb")) {
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    QMAudioWizardSound sound(folder);
    LProcessInterfaceVoid progress;
    Clock::time_point start = Clock::now();
    if (Process(progress, sound) != kLProcessCompleted) {
      state.SkipWithError("the test sound was not made");
      break;
    }
    ours += Seconds(start);
    unlink(sound.path);
    start = Clock::now();
    if (benchtools::RunWithErrorFile({"fluidsynth", "-ni", "-F", peer, platform::audio::kGeneralMidiSoundFont, tune},
                                     std::string(folder) + "/peer.log") != 0) {
      state.SkipWithError("fluidsynth did not run");
      break;
    }
    theirs += Seconds(start);
    unlink(peer.c_str());
  }
  if (theirs > 0) {
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["fluidsynth_s"] = theirs / double(state.iterations());
    state.counters["ours_over_fluidsynth"] = ours / theirs;
  }
  LFile::DeleteFolderTree(folder);
}
BENCHMARK(BM_AudioWizardSound)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
