// The editing commands on a large project: 1,000 bin clips and 1,000 track clips on ten
// tracks. A ripple move of ten clips, a paste-insert of ten, a ripple delete of ten, a split
// of all tracks and an end-edge ripple resize, each with its undo step (every clip and bin
// cloned) and the undo after it, against a goal of 20 ms; a ripple delete closing a hundred
// gaps over a thousand clips against 5 ms; a drag's
// progress message (ghosts, snapping against every clip edge) against 2 ms. The host's
// autosave writes nothing here: its cost is the project file writer's.
#include <benchmark/benchmark.h>

#include <string>

#include "app/edit_commands.h"
#include "bench/quiet_edit_host.h"
#include "bench/thousand_clip_project.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

class Views : public QMSequenceViewsPanel {
public:
  int GetPositionFromPixel(int x) const override { return x * 10; }
  int GetTrackAreaWidth() const override { return 1600; }
};

class Host : public QMQuietEditHost<Views> {
public:
  Host() { QMBenchFillThousandClips(project, clips); }
  // The ten clips of the first track from the 45th on.
  void SelectTen() {
    QMSequence& sequence = *project.GetSequence();
    sequence.selection.Clear();
    int i = 0;
    for (const QMTrackClip& clip : sequence.tracks.GetFirst()->clips) {
      if (i >= 45 && i < 55) sequence.SelectClip(clip.handle);
      ++i;
    }
  }
  std::vector<uint32_t> clips;
};

void BM_RippleMoveOfTenClipsAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  for (auto _ : state) {
    host.SelectTen();
    commands.EvMoveClipsBegin(13500);
    commands.EvMoveClipsProgress(0, 14000);
    commands.EvMoveClipsEnd(0, 14000);  // 5 s later, inserted with ripple
    commands.CmUndo();
  }
  state.counters["clips"] = double(host.project.GetSequence()->GetTotalTrackClips());
}
BENCHMARK(BM_RippleMoveOfTenClipsAndItsUndo)->Unit(benchmark::kMillisecond);

void BM_PasteInsertOfTenClipsAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  host.SelectTen();
  commands.CmCutCopyInSequence(false);
  QMSequence& sequence = *host.project.GetSequence();
  sequence.currentTrack = sequence.tracks.GetFirst()->handle;
  for (auto _ : state) {
    host.project.GetSequence()->SetTimelinePosition(151000);
    commands.CmPasteInTimelineSequence(kQMAddInsert);
    commands.CmUndo();
  }
}
BENCHMARK(BM_PasteInsertOfTenClipsAndItsUndo)->Unit(benchmark::kMillisecond);

void BM_RippleDeleteOfTenClipsAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  for (auto _ : state) {
    host.SelectTen();
    commands.CmDelete(false);
    commands.CmUndo();
  }
}
BENCHMARK(BM_RippleDeleteOfTenClipsAndItsUndo)->Unit(benchmark::kMillisecond);

// One picture track of a thousand 1 s clips end to end; every tenth is deleted with ripple,
// which leaves and closes a hundred gaps. The undo after each delete is not timed.
void BM_RippleDeleteClosingAHundredGaps(benchmark::State& state) {
  Host host;
  QMSequence& sequence = *host.project.GetSequence();
  sequence.tracks.Clear();
  const uint32_t track = sequence.AddTrack(kQMTrackVideo);
  sequence.AddTrack(kQMTrackAudio);
  for (int i = 0; i < 1000; ++i) {
    uint32_t placed = sequence.AddClipToTrack(*host.project.GetProjectClip(host.clips[size_t(i)]), track, i * 1000);
    sequence.GetTrackClip(placed)->SetOut(1000);
  }
  sequence.UpdateDuration(true);
  QMEditCommands commands(host);
  for (auto _ : state) {
    QMSequence& current = *host.project.GetSequence();
    current.selection.Clear();
    int i = 0;
    for (const QMTrackClip& clip : current.tracks.GetFirst()->clips) {
      if (i++ % 10 == 5) current.SelectClip(clip.handle);
    }
    commands.CmDelete(false);
    state.PauseTiming();
    commands.CmUndo();
    state.ResumeTiming();
  }
  host.project.Redo(1);
  state.counters["end"] = double(host.project.GetSequence()->GetMaxDuration(false));
}
BENCHMARK(BM_RippleDeleteClosingAHundredGaps)->Unit(benchmark::kMillisecond);

// What every edit pays before it changes anything: the step's clone of the project, and
// the undo back.
void BM_UndoStepAloneAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  for (auto _ : state) {
    commands.PrepareUndo("Nothing");
    commands.CmUndo();
  }
}
BENCHMARK(BM_UndoStepAloneAndItsUndo)->Unit(benchmark::kMillisecond);

// Every track cut at the cursor (ten clips cut, their partners with them).
void BM_SplitAllTracksAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  for (auto _ : state) {
    host.project.GetSequence()->SetTimelinePosition(150500);
    commands.EvSplitAllTracks();
    commands.CmUndo();
  }
}
BENCHMARK(BM_SplitAllTracksAndItsUndo)->Unit(benchmark::kMillisecond);

// One clip's end dragged 1.5 s into its neighbour: everything after it is pushed.
void BM_EndEdgeRippleResizeAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  QMSequence& sequence = *host.project.GetSequence();
  sequence.selection.Clear();
  int i = 0;
  for (const QMTrackClip& clip : sequence.tracks.GetFirst()->clips) {
    if (i++ == 45) sequence.SelectClip(clip.handle);  // 135..137 s
  }
  for (auto _ : state) {
    commands.EvResizeClipsBeginSequence(false, 13700);
    commands.EvResizeClipsProgressSequence(false, 13850);
    commands.EvResizeClipsEndSequence(false, 13850);
    commands.CmUndo();
  }
}
BENCHMARK(BM_EndEdgeRippleResizeAndItsUndo)->Unit(benchmark::kMillisecond);

void BM_MoveProgressWithGhostsAndSnapping(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  host.SelectTen();
  commands.EvMoveClipsBegin(13500);
  int x = 13500;
  for (auto _ : state) {
    x = x == 14500 ? 13501 : x + 1;
    commands.EvMoveClipsProgress(1, x);
  }
}
BENCHMARK(BM_MoveProgressWithGhostsAndSnapping)->Unit(benchmark::kMicrosecond);

}  // namespace
