// Find Clips over a project of 20,000 clips with notes: the first press of "Find Next"
// (the whole search, both fields) and a later press that wraps to the first match (goal:
// under 10 ms a press), beside `grep -ic` over the same names and notes written to a text
// file, run in the same process.
#include <benchmark/benchmark.h>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/find_clips_dialog.h"

namespace {

constexpr int kClips = 20000;

void Fill(QMProject& project) {
  for (int i = 0; i < kClips; ++i) {
    auto* clip = new QMClipVideo;
    clip->SetName(("Interview  Part " + std::to_string(i) + ".mp4").c_str());
    clip->SetNote(("Shot on day " + std::to_string(i % 30) + ",  camera B\nthe harbour at dawn, take " +
                   std::to_string(i % 7))
                      .c_str());
    project.AddClip(clip);
  }
}

// The presses run inside the dialog's own modal run, as a user's do.
void Press(benchmark::State& state, bool search) {
  platform::ui::test::EnsureGuiApplication();
  QMProject project(true);
  Fill(project);
  BenchWindow host;
  host.Open(900, 600);
  QMFindClipsDialog dialog(project);
  QTimer::singleShot(0, [&] {
    dialog.SetText(QMFindClipsDialog::kName, "interview   part 1999");
    dialog.SetText(QMFindClipsDialog::kNotes, "CAMERA b");
    dialog.CmOk();
    for (auto _ : state) {
      if (search) dialog.Command(QMFindClipsDialog::kNameEdited, 0);
      dialog.CmOk();
    }
    dialog.Close(kLCommandCancel);
  });
  dialog.Open(host);
  state.counters["clips"] = kClips;
}

void BM_FindClipsFirstPress(benchmark::State& state) { Press(state, true); }
void BM_FindClipsWrapAroundPress(benchmark::State& state) { Press(state, false); }

// The same names and notes as text lines, counted by grep as a separate process.
void BM_GrepIcSameText(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "qm_find_clips_bench.txt";
  {
    std::ofstream out(file);
    for (int i = 0; i < kClips; ++i)
      out << "Interview  Part " << i << ".mp4\tShot on day " << i % 30 << ",  camera B the harbour at dawn, take "
          << i % 7 << "\n";
  }
  const std::string command = "grep -ic 'interview  part 1999' " + file.string() + " > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  std::filesystem::remove(file);
  state.counters["clips"] = kClips;
}

}  // namespace

BENCHMARK(BM_FindClipsFirstPress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindClipsWrapAroundPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrepIcSameText)->Unit(benchmark::kMillisecond);
