// The copy job (llib/unix/process_copy_file.h) on a 512 MB file: blocks of 32768 bytes into
// a temporary file beside the destination, then fsync and rename. Beside it, in the same
// run, on the same source (in the page cache after the first pass) and into the same
// folder: cp --reflink=never and dd bs=32k, neither of which waits for the disk, and dd with
// conv=fsync, which does as the job does. Goal: the job within 2 times cp and dd (counters
// "vs_cp" and "vs_dd" are the job's time over theirs; "blocks_s" is the job until its last
// block was written, before the commit waits for the disk). The commit's fsync makes the
// copy durable, as a replaced file must be; cp and dd leave their bytes in the page cache,
// so where the disk is slower than memory the whole job stands near dd conv=fsync, and
// "blocks_s" is what compares with cp and dd.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/unix/file.h"
#include "llib/unix/process_copy_file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr uint64_t kFileBytes = 512ull << 20;

// A scratch folder with the source file, removed when done.
class Scratch {
public:
  Scratch() {
    path_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qm_copy_bench.XXXXXX";
    if (!mkdtemp(path_.data())) {
      path_.clear();
      return;
    }
    source = path_ + "/source.mov";
    destination = path_ + "/copy.mov";
    // Bytes that neither compress nor repeat within a block.
    std::vector<uint64_t> block(1 << 17);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    std::ofstream out(source, std::ios::binary);
    for (uint64_t written = 0; written < kFileBytes; written += block.size() * sizeof(uint64_t)) {
      for (uint64_t& v : block) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        v = x;
      }
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(uint64_t)));
    }
    if (!out.good()) path_.clear();
  }
  ~Scratch() {
    if (!path_.empty()) LFile::DeleteFolderTree(path_.c_str());
  }
  bool IsValid() const { return !path_.empty(); }
  void RemoveCopy() const { unlink(destination.c_str()); }

  std::string source;
  std::string destination;

private:
  std::string path_;
};

template <typename Step>
double Seconds(Step step) {
  auto start = std::chrono::steady_clock::now();
  bool ok = step();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ok ? seconds : -1;
}

// Notes when the last block was written.
class LastBlock : public LProcessInterfaceVoid {
public:
  void SetProgress(double) override { at = std::chrono::steady_clock::now(); }
  std::chrono::steady_clock::time_point at;
};

bool Run(const std::vector<std::string>& args) { return benchtools::RunWithErrorFile(args, "/dev/null") == 0; }

void BM_CopyJobBesideCpAndDd(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.IsValid()) return state.SkipWithError("no scratch file");
  const std::string& from = scratch.source;
  const std::string& to = scratch.destination;
  double cp = 0, dd = 0, ddSync = 0, job = 0, blocks = 0;
  for (auto _ : state) {
    scratch.RemoveCopy();
    LastBlock process;
    auto start = std::chrono::steady_clock::now();
    double seconds = Seconds([&] { return Process(process, LProcessCopyFile(from.c_str(), to.c_str())) == kLProcessCompleted; });
    if (seconds < 0) return state.SkipWithError("the copy job failed");
    state.SetIterationTime(seconds);
    job += seconds;
    blocks += std::chrono::duration<double>(process.at - start).count();
    scratch.RemoveCopy();
    cp += Seconds([&] { return Run({"cp", "--reflink=never", from, to}); });
    scratch.RemoveCopy();
    dd += Seconds([&] { return Run({"dd", "if=" + from, "of=" + to, "bs=32k"}); });
    scratch.RemoveCopy();
    ddSync += Seconds([&] { return Run({"dd", "if=" + from, "of=" + to, "bs=32k", "conv=fsync"}); });
  }
  scratch.RemoveCopy();
  double n = double(state.iterations());
  state.counters["blocks_s"] = blocks / n;
  state.counters["cp_s"] = cp / n;
  state.counters["dd_s"] = dd / n;
  state.counters["dd_fsync_s"] = ddSync / n;
  state.counters["vs_cp"] = job / cp;
  state.counters["vs_dd"] = job / dd;
  state.counters["vs_dd_fsync"] = job / ddSync;
  state.SetBytesProcessed(int64_t(kFileBytes) * state.iterations());
}
BENCHMARK(BM_CopyJobBesideCpAndDd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
