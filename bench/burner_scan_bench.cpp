// The burner search over 8 drives simulated in memory (goal: under 50 ms), and a data
// disc of 1 GB (10 files of bytes that do not compress) burned to a simulated DVD+R
// writer beside the same image written to a file in the same run. Goal: the burn's
// throughput at least 0.9 times the image file's ("vs_image_file", the file's time over
// the burn's). The simulated drive keeps no data, only a checksum of what it took, so the
// burn measures the image stream and the command layer, not a disc.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/disc_scratch_tree.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace pd = platform::disc;

namespace {

void BM_FindBurnersOverEightDrives(benchmark::State& state) {
  std::vector<std::unique_ptr<pd::SimulatedDrive>> sims;
  LSimulatedBurnerDrives drives;
  for (int n = 0; n < 8; ++n) {
    sims.push_back(std::make_unique<pd::SimulatedDrive>());
    void (*load[])(pd::SimulatedDrive&) = {pd::LoadDvdPlusRWriter, pd::LoadBdReWriterWithWrittenDisc,
                                           pd::LoadCdRomReader};
    load[n % 3](*sims.back());
    drives.Add(n, *sims.back());
  }
  LBurnerDrivesOverride use(drives);
  for (auto _ : state) {
    ProcessFindBurners list;
    LProcessInterfaceVoid process;
    if (Process(process, list) != kLProcessCompleted || list.GetCount() != 8)
      return state.SkipWithError("the search did not list 8 drives");
    benchmark::DoNotOptimize(list.GetBurner(7).mediaSectors);
  }
}
BENCHMARK(BM_FindBurnersOverEightDrives)->Unit(benchmark::kMillisecond);

constexpr int kFiles = 10;
constexpr uint64_t kFileBytes = 100ull << 20;


void BM_BurnBesideImageFile(benchmark::State& state) {
  benchtools::DiscScratchTree scratch("qm_burn_bench", kFiles, kFileBytes);
  if (!scratch.IsValid()) return state.SkipWithError("no scratch tree");
  pd::SimulatedDrive dvd;
  pd::LoadDvdPlusRWriter(dvd);
  dvd.keepData = false;
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  double burn = 0, file = 0;
  for (auto _ : state) {
    LAbstractFileSystem tree("Bench");
    LBurnFileAddFolderContent(tree.GetRoot(), scratch.tree.c_str());
    LBurnDataDisk disc(tree, "", kLBurnProjectDataDVD);
    disc.SetDrive(0);
    disc.SetVerify(false);
    disc.SetEject(false);
    benchtools::LastSector process;
    auto start = std::chrono::steady_clock::now();
    if (Process(process, disc) != kLProcessCompleted) return state.SkipWithError("the burn failed");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    burn += seconds;

    scratch.RemoveImage();
    LBurnDataDisk image(tree, scratch.image.c_str(), kLBurnProjectDataDVD);
    benchtools::LastSector imageProcess;
    start = std::chrono::steady_clock::now();
    if (Process(imageProcess, image) != kLProcessCompleted) return state.SkipWithError("the image job failed");
    file += std::chrono::duration<double>(imageProcess.at - start).count();
    scratch.RemoveImage();
  }
  double n = double(state.iterations());
  state.counters["burn_s"] = burn / n;
  state.counters["image_file_s"] = file / n;
  state.counters["vs_image_file"] = file / burn;
  state.SetBytesProcessed(int64_t(kFiles * kFileBytes) * state.iterations());
}
BENCHMARK(BM_BurnBesideImageFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
