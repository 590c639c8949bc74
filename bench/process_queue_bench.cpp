// The hand-off of a background job: the time from AddItem to the start of the job's
// Process, with a published project of 2,000 clips, which the dispatcher copies into its
// snapshot before every hand-off (goal: under 10 ms median). SnapshotCopy measures one
// copy of the same project alone, the share of the hand-off that is the copy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "bench/holiday_project.h"
#include "engine/process_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  LSignalObject started;
  Clock::time_point at;
};

struct TimedItem : QMQueueItemBase {
  explicit TimedItem(Probe& p) : probe(&p) {}
  TimedItem(const TimedItem& other) : QMQueueItemBase(), probe(other.probe) {}
  bool operator==(const TimedItem& other) const { return handle == other.handle; }
  Probe* probe;
};

LProcessResult Process(QMProcessQueueInterface&, TimedItem& item, QMProcessQueueDataRepository&) {
  item.probe->at = Clock::now();
  item.probe->started.Set();
  return kLProcessCompleted;
}

void AddItemToJobStart(benchmark::State& state) {
  QMProject project;
  bench_project::FillProject(project);
  QMProcessQueueDataRepository repository;
  repository.SetProject(project);
  QMProcessQueue<TimedItem> queue(1, repository, 1);
  queue.Start(LThread::kPriorityNormal);
  Probe probe;
  for (auto _ : state) {
    // Every hand-off finds a new publication, as after each edit.
    repository.SetProject(project);
    while (queue.IsStillProcessing()) {
    }
    probe.started.Reset();
    Clock::time_point added = Clock::now();
    queue.AddItem(new TimedItem(probe), true);
    probe.started.WaitEvent(kLWaitForever);
    state.SetIterationTime(std::chrono::duration<double>(probe.at - added).count());
  }
  state.counters["clips"] = double(project.GetCurrentData()->clips.GetCount());
}
BENCHMARK(AddItemToJobStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void SnapshotCopy(benchmark::State& state) {
  QMProject project;
  bench_project::FillProject(project);
  for (auto _ : state) {
    QMProject copy;
    copy.CopyFrom(project);
    benchmark::DoNotOptimize(copy.GetCurrentData());
  }
}
BENCHMARK(SnapshotCopy)->Unit(benchmark::kMillisecond);

}  // namespace
