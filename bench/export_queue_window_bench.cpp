// The export queue window on the main thread with 100 entries listed: one progress
// notification of the running entry (its bar, its state text, the caption and the repaint
// it asks for), the same with the repaint that follows it done, and a started notification,
// which lays the whole list out again. The goal: a progress notification under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "export/export_queue_dialog.h"
#include "export/video_export_settings.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kEntries = 100;
constexpr uint32_t kRunning = 1;

QMExportQueueDialog& Window() {
  static QMExportQueueDialog* window = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* w = new QMExportQueueDialog([](uint32_t) {});
    w->OpenHidden(nullptr);
    w->Show();
    for (int i = 0; i < kEntries; ++i) {
      LVideoExportSettings settings;
      snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath,
               "/home/user/Movies/Take %d.mp4", i);
      LVideoOutputSettings output;
      output.EditOutput.Width = 1920;
      output.EditOutput.Height = 1080;
      output.EditOutput.Framerate = 29.97;
      w->QueueItemAdded(uint32_t(kRunning + i), settings, output);
    }
    w->QueueItemStarted(kRunning);
    w->QueueItemStatus(kRunning, "Encoding", 0);
    platform::ui::test::RunPendingEvents();
    return w;
  }();
  return *window;
}

void BM_ProgressNotification(benchmark::State& state) {
  QMExportQueueDialog& window = Window();
  int step = 0;
  for (auto _ : state) {
    window.QueueItemProgressed(kRunning, (step++ % 100) / 100.0);
    state.PauseTiming();
    platform::ui::test::RunPendingEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProgressNotification)->Unit(benchmark::kMicrosecond);

void BM_ProgressNotificationAndRepaint(benchmark::State& state) {
  QMExportQueueDialog& window = Window();
  int step = 0;
  for (auto _ : state) {
    window.QueueItemProgressed(kRunning, (step++ % 100) / 100.0);
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_ProgressNotificationAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_StartedNotification(benchmark::State& state) {
  QMExportQueueDialog& window = Window();
  for (auto _ : state) {
    window.QueueItemStarted(kRunning);
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_StartedNotification)->Unit(benchmark::kMicrosecond);

}  // namespace
