// Output settings as an export prepares them: the 18 output types each loaded from
// "VideoOutput" with their codec data (goal: all 18 under 2 ms together), one setting read
// for scale (about 1 us), and one preset saved with its record file written (goal under
// 5 ms). The settings domain and the presets live in a temporary folder filled as a
// user's would be: every type saved once, beside a few thousand other settings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_user_folders.h"
#include "export/codec_presets.h"
#include "export/default_presets.h"
#include "llib/media/video_output_settings.h"
#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

bool Prepare() {
  static bool done = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm-output-settings-bench.XXXXXX")) return false;
    char key[64];
    for (int i = 0; i < 3000; ++i) {
      snprintf(key, sizeof key, "Key%d", i);
      platform::sys::PreferencesDomain& domain = LSettingsGetDomain(kLSettingsCurrentUser);
      domain.Set(std::string("Section") + std::to_string(i % 40) + "/" + key, std::to_string(i));
    }
    for (int type = 0; type < kLOutputTypeCount; ++type)
      LVideoOutputSettings(type, "VideoOutput").Save();
    CreateDefaultComputerPresets("ComputerPresets");
    return LSettingsSynchronize();
  }();
  return done;
}

void BM_LoadAllTypesWithCodecData(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  for (auto _ : state) {
    for (int type = 0; type < kLOutputTypeCount; ++type) {
      LVideoOutputSettings settings(type, "VideoOutput");
      LVideoOutputSettings::tagCodecData data;
      benchmark::DoNotOptimize(settings.GetFFMPEGCodecData(data));
      benchmark::DoNotOptimize(data);
    }
  }
}
BENCHMARK(BM_LoadAllTypesWithCodecData)->Unit(benchmark::kMicrosecond);

void BM_SettingGetInt(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  for (auto _ : state)
    benchmark::DoNotOptimize(LUserSettingGet<int>("VideoOutput", "MP4_AverageBitrate", 0));
}
BENCHMARK(BM_SettingGetInt);

void BM_PresetSave(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  LVideoOutputSettings settings(kLOutputTypeMP4, "VideoOutput");
  LCodecPresetsList list("ComputerPresets");
  int i = 0;
  for (auto _ : state) {
    settings.EditOutput.Width = 640 + (i++ & 1);  // a change to write each time
    if (!list.SavePreset("Custom", settings))
      state.SkipWithError("the preset could not be written");
  }
}
BENCHMARK(BM_PresetSave)->Unit(benchmark::kMicrosecond);

void BM_PresetLoad(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  LVideoOutputSettings settings;
  LCodecPresetsList list("ComputerPresets");
  for (auto _ : state) benchmark::DoNotOptimize(list.LoadPreset("HD 1080p", settings));
}
BENCHMARK(BM_PresetLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
