// The track view under a moving mouse, over one track of 1,000 clips: the hit test alone,
// the handling of a mouse move (hit test, cursor, repaint requests), and a hover's tip text
// (goal: under 0.2 ms per move).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/cache_manager.h"
#include "engine/gui_cache_manager.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/track_view.h"
#include "ui/track_view_resources.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1920, kHeight = 300, kClips = 1000, kClipLength = 3000;

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    QMTrackViewResources::Acquire();
    char pattern[] = "/tmp/track_mouse_bench_XXXXXX";
    dir = mkdtemp(pattern);
    cache = std::make_unique<QMCacheManager>(dir.c_str(), (dir + "/cache.cmdt").c_str());
    QMHandleList handles;
    for (QMTrack& track : sequence.tracks) handles.AddHandle(track.handle);
    for (const QMHandle& h : handles) sequence.DeleteTrack(h.handle);
    uint32_t track = sequence.AddTrack(kQMTrackVideo);
    for (int i = 0; i < kClips; ++i) {
      auto* clip = new QMClipVideo;
      clip->SetDuration(kClipLength);
      clip->SetOut(kClipLength);
      clip->SetName("Take");
      project.AddClip(clip);
      sequence.AddClipToTrack(*clip, track, i * kClipLength);
    }
    sequence.UpdateDuration(true);
    ruler.surfaceWidth = kWidth;
    ruler.surfaceHeight = 40;
    ruler.EvSize();
    ruler.SetEnd(kClips * kClipLength);
    ruler.SetViewRegion(0, kClips * kClipLength);
    view = std::make_unique<QMTrackView>(project, *cache, gui, ruler, kQMTrackVideo);
    view->surfaceWidth = kWidth;
    view->surfaceHeight = kHeight;
    view->UpdateViewData();
  }
  ~Scene() {
    view.reset();
    cache.reset();
    QMTrackViewResources::Release();
    std::filesystem::remove_all(dir);
  }

  std::string dir;
  std::unique_ptr<QMCacheManager> cache;
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  LVideoTimeLineControl ruler;
  std::unique_ptr<QMTrackView> view;
};

// Points along the row, the far end most of all, where the walk over the clips is longest.
int NextX(int& step) {
  step = (step + 37) % 400;
  return kWidth - 1 - step;
}

void BM_HitTest(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) {
    scene.view->HitTest(NextX(step), kHeight - 20);
    benchmark::DoNotOptimize(scene.view->HitHandle);
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_MouseMove(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) {
    scene.view->EvMouseMove(NextX(step), kHeight - 20);
    benchmark::DoNotOptimize(scene.view->HitHandle);
  }
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);

// A move, then the pause that shows the clip's tip.
void BM_MoveAndHover(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) {
    int x = NextX(step);
    scene.view->EvMouseMove(x, kHeight - 20);
    scene.view->EvMouseHover(x, kHeight - 20);
    benchmark::DoNotOptimize(scene.view->bTipShowing);
  }
}
BENCHMARK(BM_MoveAndHover)->Unit(benchmark::kMicrosecond);

}  // namespace
