// The waveform view: a 1,920-pixel paint of a one-hour stereo 48 kHz clip, its peaks from
// the clip's peak file (goal: under 16 ms); and the peaks of a ten-minute stereo file read
// straight from the sound, beside `sox F -n stat` reading the same file in the same run
// (goal: no slower than sox).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "llib/gui/paint_test_support.h"
#include "llib/media/wave_file.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "ui/video_time_line_control.h"
#include "ui/wave_window.h"

namespace {

constexpr int kWidth = 1920, kHeight = 200;

struct Folder {
  Folder() {
    char pattern[] = "/tmp/wave_window_bench_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Removed at exit with the ten-minute file.
Folder& Files() {
  static Folder folder;
  return folder;
}

bool Sox(const std::string& arguments) { return std::system(("sox " + arguments + " 2>/dev/null").c_str()) == 0; }

void BM_PaintHourFromPeakFile(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  Folder& files = Files();
  // A short decoded sound gives the rate and channels; the hour's peaks are in the file.
  const std::string media = files.file("hour.wav"), peaks = files.file("hour.grf");
  if (!Sox("-n -r 48000 -c 2 -b 16 " + media + " synth 1 sine 440")) {
    state.SkipWithError("sox is missing");
    return;
  }
  const int64_t blocks = int64_t(3600) * 48000 / 256;
  std::string bytes(size_t(blocks) * 4, '\0');
  std::mt19937 random(7);
  for (char& b : bytes) b = char(random() & 0xFF);
  std::ofstream(peaks, std::ios::binary) << bytes;
  QMCacheManager cache(files.path.c_str(), files.file("cache.cmdt").c_str());
  for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
    QMCacheFile entry;
    QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
    QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
    entry.dataFilePath = (type == kQMCacheTypeSoundData ? media : peaks).c_str();
    cache.AddCacheFile(entry);
  }
  QMEngineSourceServices services;
  services.SetCacheManager(&cache);
  QMProject project;
  auto* clip = new QMClipSound;
  clip->SetDuration(3600000);
  clip->SetOut(3600000);
  clip->SetFilePath(media.c_str());
  project.AddClip(clip);
  LVideoTimeLineControl ruler(true);
  ruler.surfaceWidth = kWidth;
  ruler.surfaceHeight = 24;
  ruler.EvSize();
  ruler.SetEnd(3600000);
  ruler.SetViewRegion(0, 3600000);
  QMWaveWindow view(project, services, ruler);
  view.surfaceWidth = kWidth;
  view.surfaceHeight = kHeight;
  view.SetClipAndSource(clip, nullptr);
  for (auto _ : state) {
    painttest::ViewCanvas canvas(kWidth, kHeight);
    view.Prepaint(canvas.ctx());
    benchmark::DoNotOptimize(canvas.Finish().GetData());
  }
}
BENCHMARK(BM_PaintHourFromPeakFile)->Unit(benchmark::kMillisecond);

const std::string& TenMinutes() {
  static std::string path = [] {
    std::string p = Files().file("ten.wav");
    return Sox("-n -r 48000 -c 2 -b 16 " + p + " synth 600 sine 220 sine 330") ? p : std::string();
  }();
  return path;
}

void BM_RawProfileTenMinutes(benchmark::State& state) {
  if (TenMinutes().empty()) {
    state.SkipWithError("sox is missing");
    return;
  }
  LSoundSource source = LWaveFile::OpenSource(TenMinutes().c_str());
  std::vector<unsigned char> up(kWidth), down(kWidth);
  for (auto _ : state)
    QMWaveWindow::GenerateWaveProfile(source, up.data(), down.data(), kWidth, 0, source.GetEndSample());
  state.counters["frames"] = double(source.GetEndSample());
}
BENCHMARK(BM_RawProfileTenMinutes)->Unit(benchmark::kMillisecond);

void BM_SoxStatTenMinutes(benchmark::State& state) {
  if (TenMinutes().empty()) {
    state.SkipWithError("sox is missing");
    return;
  }
  for (auto _ : state)
    if (!Sox(TenMinutes() + " -n stat")) state.SkipWithError("sox failed");
}
BENCHMARK(BM_SoxStatTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
