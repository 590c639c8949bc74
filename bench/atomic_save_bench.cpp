// What a save costs in a folder of many files: every save first looks through its folder
// for what killed saves of the same target left. A whole 4 KiB save (temporary file, fsync,
// rename, fsync of the folder) beside 0, 1,000 and 10,000 other files, and the look-through
// alone, with a plain rewrite of the file in place (no fsync) as the floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "platform/sys/atomic_save.h"

namespace {

const std::string kContent(4096, 's');

// A scratch folder holding `others` files beside the target, removed when done.
class Folder {
public:
  explicit Folder(int others) {
    path_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qmbench.XXXXXX";
    if (!mkdtemp(path_.data())) abort();
    for (int i = 0; i < others; ++i) {
      std::string name = path_ + "/frame" + std::to_string(i) + ".png";
      close(open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    target_ = path_ + "/project.qmj";
  }
  ~Folder() { LFile::DeleteFolderTree(path_.c_str()); }
  const std::string& target() const { return target_; }

private:
  std::string path_, target_;
};

void BM_AtomicSave(benchmark::State& state) {
  Folder folder(int(state.range(0)));
  for (auto _ : state)
    if (!LSaveFileAtomically(folder.target().c_str(), kContent.data(), kContent.size())) abort();
}
BENCHMARK(BM_AtomicSave)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LookThroughTheFolder(benchmark::State& state) {
  Folder folder(int(state.range(0)));
  for (auto _ : state) platform::sys::RemoveStaleSaveTemporaries(folder.target());
}
BENCHMARK(BM_LookThroughTheFolder)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainRewrite(benchmark::State& state) {
  Folder folder(int(state.range(0)));
  for (auto _ : state) {
    int fd = open(folder.target().c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !platform::sys::WriteAll(fd, kContent.data(), kContent.size())) abort();
    close(fd);
  }
}
BENCHMARK(BM_PlainRewrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
