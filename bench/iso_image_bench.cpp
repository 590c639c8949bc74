// The data-disc image job (llib/disc/burn_data_disk.h) on a tree of 200 files of 10 MB
// (2 GB of bytes that do not compress), beside genisoimage -J -udf on the same tree in
// the same run, both into the same folder. Goal: the job's throughput at least 0.9 times
// genisoimage's (counter "vs_genisoimage" is genisoimage's time over the job's, so at
// least 0.9). The job's commit waits for the disk, which genisoimage never does, so
// "sectors_s" (the job until its last sector was handed to the file) is the figure that
// compares with genisoimage, and "job_s" the whole job.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/disc_scratch_tree.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kFiles = 200;
constexpr uint64_t kFileBytes = 10ull << 20;


void BM_ImageJobBesideGenisoimage(benchmark::State& state) {
  benchtools::DiscScratchTree scratch("qm_iso_bench", kFiles, kFileBytes);
  if (!scratch.IsValid()) return state.SkipWithError("no scratch tree");
  double job = 0, sectors = 0, genisoimage = 0;
  for (auto _ : state) {
    scratch.RemoveImage();
    LAbstractFileSystem tree("Bench");
    LBurnFileAddFolderContent(tree.GetRoot(), scratch.tree.c_str());
    LBurnDataDisk disk(tree, scratch.image.c_str(), kLBurnProjectData);
    benchtools::LastSector process;
    auto start = std::chrono::steady_clock::now();
    if (Process(process, disk) != kLProcessCompleted) return state.SkipWithError("the image job failed");
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    job += seconds;
    sectors += std::chrono::duration<double>(process.at - start).count();
    scratch.RemoveImage();
    start = std::chrono::steady_clock::now();
    if (benchtools::RunWithErrorFile({"genisoimage", "-quiet", "-J", "-udf", "-o", scratch.image, scratch.tree},
                                     "/dev/null") != 0) {
      return state.SkipWithError("genisoimage failed");
    }
    genisoimage += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  scratch.RemoveImage();
  double n = double(state.iterations());
  state.counters["job_s"] = job / n;
  state.counters["sectors_s"] = sectors / n;
  state.counters["genisoimage_s"] = genisoimage / n;
  state.counters["vs_genisoimage"] = genisoimage / sectors;
  state.counters["vs_genisoimage_whole_job"] = genisoimage / job;
  state.SetBytesProcessed(int64_t(kFiles * kFileBytes) * state.iterations());
}
BENCHMARK(BM_ImageJobBesideGenisoimage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
