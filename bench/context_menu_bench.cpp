// The track clip's context menu for a large selection: 500 of 2,000 track clips selected
// (videos linked to their sounds on ten tracks): the rows the pop-up menu is filled from.
// Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include "app/track_clip_menu.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

struct Project {
  Project() {
    QMSequence& s = *project.GetSequence();
    s.tracks.Clear();
    uint32_t video[5], sound[5];
    for (int i = 0; i < 5; ++i) {
      video[i] = s.AddTrack(kQMTrackVideo);
      sound[i] = s.AddTrack(kQMTrackAudio);
    }
    auto* v = new QMClipVideo;
    v->SetDuration(60000);
    v->SetOut(60000);
    project.AddClip(v);
    auto* a = new QMClipSound;
    a->SetDuration(60000);
    a->SetOut(60000);
    project.AddClip(a);
    // 200 pairs a track pair, 2 s each with 1 s between.
    for (int t = 0; t < 5; ++t) {
      for (int i = 0; i < 200; ++i) {
        QMTrackClip* pv = s.GetTrackClip(s.AddClipToTrack(*v, video[t], i * 3000));
        QMTrackClip* pa = s.GetTrackClip(s.AddClipToTrack(*a, sound[t], i * 3000));
        pv->SetOut(2000);
        pa->SetOut(2000);
        pv->LinkClip(pa);
        pa->LinkClip(pv);
        if (i < 50) {
          s.SelectClip(pv->handle);
          s.SelectClip(pa->handle);
        }
        clicked = pv->handle;
      }
    }
    s.UpdateDuration(true);
    s.SetTimelinePosition(1000);
  }
  QMProject project{true};
  uint32_t clicked = 0;
};

void BM_TrackClipMenuForALargeSelection(benchmark::State& state) {
  Project p;
  QMTrackClipMenuState window;
  window.profileSelectedClips = 500;
  for (auto _ : state) {
    QMTrackClipMenu menu;
    QMBuildTrackClipMenu(p.project, *p.project.GetSequence(), p.clicked, 5, window, menu);
    benchmark::DoNotOptimize(menu.rows.size());
  }
  state.counters["selected"] = double(p.project.GetSequence()->GetSelectedClipsSize());
  state.counters["clips"] = double(p.project.GetSequence()->GetTotalTrackClips());
}
BENCHMARK(BM_TrackClipMenuForALargeSelection)->Unit(benchmark::kMillisecond);

}  // namespace
