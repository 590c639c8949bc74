// The settings store on a domain of 10,000 keys: a read (goal under 5 us), a write with
// its synchronisation, atomic replacement and fsync of the whole file (goal under 2 ms),
// and listing the sub-records of a record. The domain lives in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/shared_settings_record.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr int kTypes = 100;
constexpr int kPresetsPerType = 20;  // each preset: its folder key, Value, BuiltIn, Name
constexpr int kPlainKeys = 10000 - kTypes * (1 + kPresetsPerType * 4);

std::string gFolder;

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(gFolder, error);
}

// 10,000 keys: effect presets as records (folder keys and fields) and plain settings.
void Prepare() {
  static bool done = [] {
    char base[] = "/tmp/qm-settings-bench.XXXXXX";
    if (!mkdtemp(base)) return false;
    gFolder = base;
    atexit(RemoveFolder);
    setenv("XDG_CONFIG_HOME", gFolder.c_str(), 1);
    platform::sys::PreferencesDomain& domain = LSettingsGetDomain(kLSettingsCurrentUser);
    char key[260];
    for (int type = 0; type < kTypes; ++type) {
      snprintf(key, sizeof key, "EffectPresets/%d/", type);
      domain.Set(key, std::to_string(type));
      for (int preset = 0; preset < kPresetsPerType; ++preset) {
        std::string base = std::string(key) + "Preset " + std::to_string(preset) + "/";
        domain.Set(base, "Preset " + std::to_string(preset));
        domain.Set(base + "Value", std::string(120, 'v'));
        domain.Set(base + "BuiltIn", "1");
        domain.Set(base + "Name", "Preset " + std::to_string(preset));
      }
    }
    for (int i = 0; i < kPlainKeys; ++i) {
      snprintf(key, sizeof key, "Section%d/Key%d", i % 50, i);
      domain.Set(key, std::to_string(i * 7));
    }
    return domain.Synchronize() && domain.CopyKeyList().size() == 10000;
  }();
  if (!done) fprintf(stderr, "settings_bench: the domain could not be prepared\n");
}

void BM_SettingGetString(benchmark::State& state) {
  Prepare();
  char section[64], key[64], value[260];
  int i = 0;
  for (auto _ : state) {
    int n = (i++ * 7919) % kPlainKeys;
    snprintf(section, sizeof section, "Section%d", n % 50);
    snprintf(key, sizeof key, "Key%d", n);
    benchmark::DoNotOptimize(LUserSettingGetString(section, key, "", value));
  }
}
BENCHMARK(BM_SettingGetString);

void BM_SettingGetInt(benchmark::State& state) {
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(LUserSettingGet<int>("Section7", "Key57", 0));
}
BENCHMARK(BM_SettingGetInt);

void BM_SettingSetString(benchmark::State& state) {
  Prepare();
  int i = 0;
  for (auto _ : state) {
    std::string value = std::to_string(i++);
    if (!LUserSettingSetString("Section3", "Key53", value.c_str())) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SettingSetString)->Unit(benchmark::kMillisecond);

void BM_SettingListSubRecords(benchmark::State& state) {
  Prepare();
  LUserSettingsRecord presets("EffectPresets");
  int64_t names = 0;
  for (auto _ : state) {
    for (LSettingsListIteratorTemplate<LUserSettingsRecord> it(presets, "42"); it.IsValid(); it.Next()) ++names;
  }
  state.counters["records"] = benchmark::Counter(double(names), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettingListSubRecords)->Unit(benchmark::kMicrosecond);

void BM_SettingKeysWithPrefix(benchmark::State& state) {
  Prepare();
  for (auto _ : state)
    benchmark::DoNotOptimize(LSettingsGetDomain(kLSettingsCurrentUser).CopyKeysWithPrefix("section12/"));
}
BENCHMARK(BM_SettingKeysWithPrefix)->Unit(benchmark::kMicrosecond);

void BM_SettingTestSubRecordExists(benchmark::State& state) {
  Prepare();
  LUserSettingsRecord presets("EffectPresets");
  LUserSettingsRecord type(presets, "42");
  for (auto _ : state) benchmark::DoNotOptimize(type.TestSubRecordExists("Preset 7"));
}
BENCHMARK(BM_SettingTestSubRecordExists)->Unit(benchmark::kMicrosecond);

}  // namespace
