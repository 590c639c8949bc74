// The menu and toolbar update after an edit: the selection profile rebuilt and about 150
// item states applied, on a sequence of 5,000 track clips on 20 tracks with 200 selected
// (goal: under 5 ms, well inside one frame). The target only counts what it is given, so
// the figure is the rules' own cost; the menu bar's is measured by menu_bar_bench.
#include <benchmark/benchmark.h>

#include "app/menu_state.h"
#include "bench/bench_user_folders.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/sequence.h"

namespace {

class CountingTarget : public QMMenuStateTarget {
public:
  void EnableMenuItem(int, bool) override { ++calls; }
  void CheckMenuItem(int, bool) override { ++calls; }
  void SetMenuItemText(int, const char*) override { ++calls; }
  void RemoveMenuItem(int) override { ++calls; }
  void InsertMenuItem(int, int, const char*) override { ++calls; }
  void EnableToolBarItem(int, bool) override { ++calls; }
  void SetToolBarItemCheck(int, bool) override { ++calls; }
  long calls = 0;
};

void UpdateToolbarAndMenu(benchmark::State& state) {
  BenchUseTemporaryUserFolders("/tmp/qm_menu_state_bench_XXXXXX");
  QMProject project;
  QMSequence* sequence = project.InitFirstData();
  QMClip* clips[2] = {new QMClipVideo, new QMClipSound};
  for (QMClip* clip : clips) {
    clip->SetSourceDuration(2000);
    clip->SetSourceOut(2000);
    project.AddClip(clip);
  }
  while (sequence->GetTrackCount(0) < 20) sequence->AddTrack(sequence->GetTrackCount(kQMTrackVideo) < 10 ? 1 : 2);
  QMHandleList tracks;
  sequence->GetVideoTrackHandles(tracks);
  sequence->GetAudioTrackHandles(tracks);
  int placed = 0;
  for (const QMHandle& track : tracks) {
    const QMClip& shown = *clips[sequence->GetTrackType(track.handle) == kQMTrackVideo ? 0 : 1];
    for (int i = 0; i < 250; ++i) {
      const uint32_t clip = sequence->AddClipToTrack(shown, track.handle, i * 2000);
      if (++placed % 25 == 0) sequence->SelectClip(clip);
    }
  }
  sequence->currentTrack = tracks.GetFirst()->handle;
  sequence->UpdateDuration(false);

  QMSelectionViewState views;
  views.sequenceFocused = true;
  views.mainSelectedClip = sequence->GetMainSelection();
  views.mainSelectedClipEffectsFlag = 0x11;
  views.previewClip = views.mainSelectedClip;
  views.previewPosition = 1000;
  views.clipboardOwnFormat = true;
  CountingTarget target;
  QMCurrentSelectionProfile profile;
  for (auto _ : state) QMUpdateToolbarAndMenu(project, views, true, profile, target);
  state.counters["track_clips"] = double(sequence->GetTotalTrackClips());
  state.counters["selected"] = double(sequence->GetSelectedClipsSize());
  state.counters["items_per_update"] = double(target.calls) / double(state.iterations());
}
BENCHMARK(UpdateToolbarAndMenu)->Unit(benchmark::kMillisecond);

}  // namespace
