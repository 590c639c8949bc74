// A clip's speed on a large project (1,000 bin clips, 1,000 track clips on ten tracks): a
// speed change of a timeline clip in the middle of the first track that lengthens it onto
// its neighbour, so that everything after it on all tracks moves, with its undo step (every
// clip and bin cloned) and the undo after it, against a goal of 20 ms; a reversal (its undo
// step, the mirror of the clip and its undo) against 5 ms.
#include <benchmark/benchmark.h>

#include "app/edit_commands.h"
#include "bench/large_edit_project.h"
#include "project/sequence.h"

namespace {

class SpeedHost : public QMLargeEditProjectHost {
public:
  bool AskClipSpeed(double& value, bool&) override {
    value = speed;
    return true;
  }
  // The 50th clip of the first track.
  uint32_t Middle() {
    int i = 0;
    for (const QMTrackClip& clip : project.GetSequence()->tracks.GetFirst()->clips)
      if (i++ == 50) return clip.handle;
    return 0;
  }
  double speed = 0.25;
};

void BM_RipplingSpeedChangeAndItsUndo(benchmark::State& state) {
  SpeedHost host;
  QMEditCommands commands(host);
  const uint32_t clip = host.Middle();
  for (auto _ : state) {
    commands.EvClipSpeedChange(clip);  // 2 s become 8 s: 6 s over the next clip
    commands.CmUndo();
  }
  state.counters["clips"] = double(host.project.GetSequence()->GetTotalTrackClips());
}
BENCHMARK(BM_RipplingSpeedChangeAndItsUndo)->Unit(benchmark::kMillisecond);

void BM_ReversalAndItsUndo(benchmark::State& state) {
  SpeedHost host;
  QMEditCommands commands(host);
  const uint32_t clip = host.Middle();
  for (auto _ : state) {
    commands.CmReverseClip(clip);
    commands.CmUndo();
  }
}
BENCHMARK(BM_ReversalAndItsUndo)->Unit(benchmark::kMillisecond);

}  // namespace
