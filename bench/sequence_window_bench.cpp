// A video track area of 20 tracks of 200 clips each rebuilt as after every edit
// (UiUpdateSequence: the track view's data, the headers and the layout).
// The goal: under 30 ms per rebuild.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_window.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/unix/file.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/sequence_window.h"
#include "ui/video_time_line_control.h"

namespace {

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

void UiUpdateSequence(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  // Declared before the engine that is given it, so it is destroyed after the engine.
  NoReceiver handler;
  LFilePathBuffer cache;
  LFile::GetTempSubFolder(cache);
  QMEngine engine(handler, {}, cache, (std::string(cache) + "/index").c_str());
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  // The handles are collected first and the tracks deleted afterwards, so the deletion does not
  // disturb the walk. Only the 20 video tracks added below are then left to measure.
  QMHandleList existing;
  sequence.GetVideoTrackHandles(existing);
  for (const QMHandle& h : existing) sequence.DeleteTrack(h.handle);
  auto* media = new QMClipVideo;
  media->SetName("clip");
  media->SetDuration(2000);
  media->SetOut(2000);
  project.AddClip(media);
  for (int t = 0; t < 20; ++t) {
    uint32_t track = sequence.AddTrack(kQMTrackVideo);
    // Clips of 2000 placed every 2500 leave gaps of 500; the last one on a track runs from 497500
    // to 499500.
    for (int c = 0; c < 200; ++c) sequence.AddClipToTrack(*media, track, c * 2500);
  }
  sequence.UpdateDuration(true);

  LVideoTimeLineControl ruler;
  BenchWindow host;
  if (!host.Open(1400, 600)) {
    state.SkipWithError("no window");
    return;
  }
  QMSequenceWindow area(project, engine, gui, ruler, kQMTrackVideo);
  area.Init(host);
  area.MovePixels(0, 0, 1400, 500);
  // The ruler is never opened as a window here, so its size is set by hand and EvSize called
  // directly.
  ruler.surfaceWidth = 1192;
  ruler.surfaceHeight = 40;
  ruler.EvSize();
  ruler.SetEnd(sequence.GetDuration(false));
  // This region covers 24 of the 200 clips on each track, those starting at 0 to 57500.
  ruler.SetViewRegion(0, 60000);
  // One rebuild before the loop keeps first-time work out of the measurement.
  area.UiUpdateSequence();
  for (auto _ : state) {
    // Marks the sequence as changed before each rebuild, as an edit would.
    sequence.SetChanged(true);
    area.UiUpdateSequence();
  }
  // The area goes before the window it was initialised with.
  area.Destroy();
  host.DestroyCommon();
}
BENCHMARK(UiUpdateSequence)->Unit(benchmark::kMillisecond);

}  // namespace
