// The settings store on a domain of 10,000 keys: a read (goal under 5 us), a write with
// its synchronisation, atomic replacement and fsync of the whole file (goal under 2 ms),
// and listing the sub-records of a record. The domain lives in a temporary folder; the
// same write is also measured in a folder in memory (/dev/shm), where fsync costs
// nothing, to tell the program's own share from the disk's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/shared_settings_record.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr int kTypes = 100;
constexpr int kPresetsPerType = 20;  // each preset: its folder key, Value, BuiltIn, Name
constexpr int kPlainKeys = 10000 - kTypes * (1 + kPresetsPerType * 4);

std::vector<std::string> gFolders;

void RemoveFolders() {
  std::error_code error;
  for (const std::string& folder : gFolders) std::filesystem::remove_all(folder, error);
}

// A fresh folder, removed at exit.
std::string MakeFolder(const char* pattern) {
  std::string folder = pattern;
  if (!mkdtemp(folder.data())) return "";
  if (gFolders.empty()) atexit(RemoveFolders);
  gFolders.push_back(folder);
  return folder;
}

// 10,000 keys: effect presets as records (folder keys and fields) and plain settings.
bool Fill(platform::sys::PreferencesDomain& domain) {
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
}

void Prepare() {
  static bool done = [] {
    std::string folder = MakeFolder("/tmp/qm-settings-bench.XXXXXX");
    if (folder.empty()) return false;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return Fill(LSettingsGetDomain(kLSettingsCurrentUser));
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

void BM_DomainSetInMemoryFolder(benchmark::State& state) {
  static platform::sys::PreferencesDomain* domain = [] {
    std::string folder = MakeFolder("/dev/shm/qm-settings-bench.XXXXXX");
    if (folder.empty()) return static_cast<platform::sys::PreferencesDomain*>(nullptr);
    auto* made = new platform::sys::PreferencesDomain(folder, kLSettingsDomainName);
    return Fill(*made) ? made : nullptr;
  }();
  if (!domain) {
    state.SkipWithError("no folder in memory");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    domain->Set("Section3/Key53", std::to_string(i++));
    if (!domain->Synchronize()) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_DomainSetInMemoryFolder)->Unit(benchmark::kMillisecond);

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
