// The undo step of every edit: PrepareUndo clones every clip and bin of the project into a
// new snapshot, and 96 snapshots are kept. Measured on a project of 2,000 project clips in
// bins (videos with their sound clips, sounds, images, blanks, titles; some with effects
// and fades): the time of one step (goal: under 20 ms) and the memory of 96 snapshots,
// with the ratio of that memory to 96 times one snapshot's (1.0: snapshots share nothing).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/holiday_project.h"

namespace {

using bench_project::FillProject;
using bench_project::kClips;

size_t HeapInUse() { return mallinfo2().uordblks; }

void PrepareUndoStep(benchmark::State& state) {
  QMProject project;
  FillProject(project);
  for (int i = 0; i < 96; ++i) project.PrepareUndo("Warm");
  int edit = 0;
  for (auto _ : state) {
    project.PrepareUndo("Move Clip");
    // The edit that follows changes one clip of the new snapshot.
    project.GetCurrentData()->clips.GetFirst()->SetIn(++edit % 1000);
  }
  state.counters["clips"] = double(project.GetCurrentData()->clips.GetCount());
  state.counters["snapshots"] = double(project.GetUndoRedoCount());
}
BENCHMARK(PrepareUndoStep)->Unit(benchmark::kMillisecond);

void SnapshotMemory(benchmark::State& state) {
  double total = 0;
  double single = 0;
  for (auto _ : state) {
    QMProject project;
    FillProject(project);
    size_t before = HeapInUse();
    project.PrepareUndo("One");
    single = double(HeapInUse() - before);
    for (uint32_t i = 1; i < QMProject::kMaxUndoSnapshots - 1; ++i) project.PrepareUndo("More");
    total = double(HeapInUse() - before) * QMProject::kMaxUndoSnapshots / (QMProject::kMaxUndoSnapshots - 1);
  }
  state.counters["MiB_96_snapshots"] = total / (1 << 20);
  state.counters["KiB_per_snapshot"] = single / 1024;
  state.counters["bytes_per_clip"] = single / kClips;
  state.counters["sharing_ratio"] = total / (single * QMProject::kMaxUndoSnapshots);
}
BENCHMARK(SnapshotMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
