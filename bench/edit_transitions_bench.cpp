// A transition set from the menu on the hundred selected clips of one video track of the
// editing benchmarks' 1,000-clip project, with its undo step (every clip and bin cloned) and
// the undo after it, against a goal of 20 ms; their removal (command 1701) the same way.
// The host's autosave and boxes do nothing here ("Apply To All" is the answer).
#include <benchmark/benchmark.h>

#include "app/edit_commands.h"
#include "bench/large_edit_project.h"

namespace {

class Host : public QMLargeEditProjectHost {
public:
  Host() {
    QMSequence& sequence = *project.GetSequence();
    for (const QMTrackClip& clip : sequence.tracks.GetFirst()->clips) sequence.SelectClip(clip.handle);
  }
};

void BM_CrossFadeOnAHundredSelectedClipsAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  for (auto _ : state) {
    commands.CmTransitionSet(2, 0);
    commands.CmUndo();
  }
  commands.CmTransitionSet(2, 0);
  state.counters["transitions"] = double(host.project.GetSequence()->tracks.GetFirst()->transitions.GetCount());
}
BENCHMARK(BM_CrossFadeOnAHundredSelectedClipsAndItsUndo)->Unit(benchmark::kMillisecond);

void BM_RemovingAHundredTransitionsAndItsUndo(benchmark::State& state) {
  Host host;
  QMEditCommands commands(host);
  commands.CmTransitionSet(2, 0);
  for (auto _ : state) {
    commands.CmTransitionSet(0, 0);
    commands.CmUndo();
  }
}
BENCHMARK(BM_RemovingAHundredTransitionsAndItsUndo)->Unit(benchmark::kMillisecond);

}  // namespace
