// The YouTube upload panel: from its showing to the category list on screen, against the
// loopback fake of the service (goal: under 200 ms); and the text checks of accepting it
// with a 5,000-byte description and 500 bytes of keywords (goal: under 1 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "export/video_export_panel_youtube.h"
#include "llib/net/https_fake.h"
#include "llib/net/loopback_only.h"
#include "llib/sys/settings_store.h"
#include "platform/main_queue/main_queue.h"
#include "platform/ui/test_gui_application.h"

namespace {

// Times the upload panel against a local HTTPS server, and apart from that the text check on its
// own. Fixture prepares what the panel depends on: settings folders, a certificate, a recorded
// answer, the service address, Qt and a host window. Shared builds it once, on first use, and the
// environment variables are set before the server, the settings calls and Qt are used. Each
// iteration of the panel benchmark then makes a new panel, shows it, turns the main loop until
// category ids arrive and destroys it.
constexpr const char* kCategories =
    "200\n{\"items\": [{\"id\": \"1\", \"snippet\": {\"title\": \"Film & Animation\", \"assignable\": true}},"
    "{\"id\": \"2\", \"snippet\": {\"title\": \"Autos & Vehicles\", \"assignable\": true}},"
    "{\"id\": \"10\", \"snippet\": {\"title\": \"Music\", \"assignable\": true}},"
    "{\"id\": \"18\", \"snippet\": {\"title\": \"Short Movies\", \"assignable\": false}},"
    "{\"id\": \"19\", \"snippet\": {\"title\": \"Travel & Events\", \"assignable\": true}}]}";

// The constructor returns at the first step that fails, which leaves fake null or its port 0. ok()
// tests both, so a benchmark must call it before using host or the settings, which are set up
// last.
struct Fixture {
  Fixture() {
    std::string pattern = "/tmp/qumara-upload-bench-XXXXXX";
    // mkdtemp writes the real name over the X characters in place. On failure folder stays empty,
    // which the exit handler takes as nothing to delete.
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    // The settings of a user of its own.
    for (const char* sub : {"config", "cache", "fake"}) std::filesystem::create_directories(folder + "/" + sub);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    if (!lnettest::MakeCertificates(folder)) return;
    FILE* recorded = fopen((folder + "/fake/categories.json").c_str(), "w");
    if (recorded == nullptr) return;
    fputs(kCategories, recorded);
    fclose(recorded);
    setenv("SSL_CERT_FILE", (folder + "/ca.pem").c_str(), 1);
    LNetSetLoopbackOnly(true);
    fake = std::make_unique<lnettest::HttpsFake>(folder, "good", folder + "/fake");
    if (fake->port() == 0) return;
    // The address comes from the running fake, so it can be stored only after the fake has
    // started.
    LUserSettingSetString("WebService_YouTube", "APIURL", fake->Url("").c_str());
    LUserSettingSetString("WebService_YouTube", "APIKey", "bench-key");
    platform::ui::test::EnsureGuiApplication();
    platform::main_queue::OpenMainQueue();
    host.Open(640, 420);
  }
  bool ok() const { return fake && fake->port() != 0; }
  std::string folder;
  std::unique_ptr<lnettest::HttpsFake> fake;
  BenchWindow host;
};

Fixture& Shared() {
  // Kept to the end (its window outlives Qt's objects otherwise), but the fake and the
  // folder go at exit.
  static Fixture* fixture = [] {
    auto* made = new Fixture;
    // atexit takes a plain function, so the lambda can capture nothing and gets the fixture by
    // calling Shared again. That call comes after the static has been set, so it returns the same
    // object.
    std::atexit([] {
      Fixture& f = Shared();
      f.fake.reset();
      std::error_code error;
      if (!f.folder.empty()) std::filesystem::remove_all(f.folder, error);
    });
    return made;
  }();
  return *fixture;
}

void BM_ShownToCategoriesListed(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok()) return state.SkipWithError("no HTTPS fake (openssl and python3 are needed)");
  LVideoExportSettings::tagUpload::tagYoutube settings = {};
  snprintf(settings.Preset, sizeof settings.Preset, "%s", "YouTube 480p");
  settings.FrameRate = 30;
  for (auto _ : state) {
    // Nothing pauses the timer, so the reported time also covers building, initialising and
    // destroying the panel.
    LVideoExportPanelYoutube panel(settings, false);
    panel.Init(f.host);
    panel.MovePixels(0, 0, 620, 400);
    panel.EvShow(&f.host);
    // The wait has to turn the main loop instead of sleeping, as the panel works on this thread;
    // the limit ends the benchmark with an error if no list comes.
    if (!platform::ui::test::RunMainLoopUntil([&] { return !panel.GetCategoryIds().empty(); }, 10000))
      return state.SkipWithError("the category list did not come");
    panel.Destroy();
  }
}
BENCHMARK(BM_ShownToCategoriesListed)->Unit(benchmark::kMillisecond);

void BM_CheckLongTexts(benchmark::State& state) {
  std::string description;
  while (description.size() < 5000) description += "A day by the sea and a walk  in the hills. ";
  // The sentence is 43 bytes long, so the loop stops at 117 of them, 5031 bytes, and this cuts the
  // text to exactly 5000.
  description.resize(5000);
  std::string keywords;
  for (int i = 0; keywords.size() < 480; ++i) keywords += " keyword" + std::to_string(i) + " ,";
  keywords.resize(500);
  for (auto _ : state) {
    LYouTubeTextCheck check;
    // A result of 0 means the texts were accepted; anything else ends the benchmark with the
    // check's own message, so a quick refusal is not timed as a success.
    if (LYouTubeCheckTexts("Our trip", description.c_str(), keywords.c_str(), check) != 0)
      return state.SkipWithError(check.message.c_str());
    benchmark::DoNotOptimize(check.keywords.data());
  }
}
BENCHMARK(BM_CheckLongTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
