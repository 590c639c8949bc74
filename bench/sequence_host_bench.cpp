// The sequence host's cheap refresh as during playback: 30 calls a second on a sequence of
// 20 tracks (10 video, 10 audio, 200 clips each) whose view region does not move, only the
// cursor. Each call moves the rulers' cursors and repaints the cursor columns; the track
// areas are not rebuilt. The goal: under 2 ms per call, the repaints it asks for included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_window.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/unix/file.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/super_sequence_window.h"

namespace {

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// With painted, the repaints it asked for are painted after each call, as the main loop
// does between frames.
void Playing(benchmark::State& state, bool painted) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  NoReceiver handler;
  LFilePathBuffer cache;
  LFile::GetTempSubFolder(cache);
  QMEngine engine(handler, {}, cache, (std::string(cache) + "/index").c_str());
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMHandleList existing;
  sequence.GetVideoTrackHandles(existing);
  sequence.GetAudioTrackHandles(existing);
  for (const QMHandle& h : existing) sequence.DeleteTrack(h.handle);
  auto* video = new QMClipVideo;
  video->SetName("clip");
  video->SetDuration(2000);
  video->SetOut(2000);
  project.AddClip(video);
  auto* sound = new QMClipSound;
  sound->SetName("sound");
  sound->SetDuration(2000);
  sound->SetOut(2000);
  project.AddClip(sound);
  for (int t = 0; t < 20; ++t) {
    const bool isVideo = t < 10;
    uint32_t track = sequence.AddTrack(isVideo ? kQMTrackVideo : kQMTrackAudio);
    for (int c = 0; c < 200; ++c) sequence.AddClipToTrack(isVideo ? static_cast<const QMClip&>(*video) : *sound, track, c * 2500);
  }
  sequence.UpdateDuration(true);
  sequence.SetViewRegion(10000, 70000, false);

  BenchWindow main;
  if (!main.Open(1400, 700)) {
    state.SkipWithError("no window");
    return;
  }
  QMSuperSequenceWindow host(project, engine, gui);
  host.Init(main);
  host.MovePixels(0, 0, 1400, 700);
  host.UiUpdateSequence();
  host.UiSimpleRedraw(true);
  int position = 10000;
  for (auto _ : state) {
    // A frame and a third of playback at 30 calls a second.
    position = position + 33 < 70000 ? position + 33 : 10000;
    sequence.SetTimelinePosition(position);
    host.UiSimpleRedraw(false);
    if (painted) platform::ui::test::RunPendingEvents();
  }
  host.Destroy();
  main.DestroyCommon();
}
void UiSimpleRedrawPlaying(benchmark::State& state) { Playing(state, false); }
void UiSimpleRedrawPlayingPainted(benchmark::State& state) { Playing(state, true); }
BENCHMARK(UiSimpleRedrawPlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiSimpleRedrawPlayingPainted)->Unit(benchmark::kMicrosecond);

}  // namespace
