// Two jobs over a project's media. The backup (app/backup_project_to_folder.h) of 2 GB in 40
// files, beside `cp -r` of the same files into another folder of the same disk in the same
// run: goal within 1.2 times (counter "vs_cp"; "vs_cp_sync" beside cp and a sync of its
// copies, as the backup waits for the disk). The export format detection
// (ui/detect_export_format.h) over 200 clips on 4 tracks (50 files, each on every track),
// beside one `ffprobe -show_streams` a file: goal within half of it (counter "vs_ffprobe"),
// each file opened once.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/backup_project_to_folder.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/sequence.h"
#include "ui/detect_export_format.h"

namespace {

// Owns one benchmark's temporary folder. An empty path means it could not be made, so callers test
// that before use. The destructor runs on every return, so an early SkipWithError also removes the
// media written so far.
class Scratch {
public:
  Scratch() {
    path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qm_backup_bench.XXXXXX";
    // mkdtemp replaces the X's inside the string's own buffer, so path then holds the real name.
    // On failure the path is emptied, which keeps the destructor from deleting a folder that was
    // never made.
    if (!mkdtemp(path.data())) path.clear();
  }
  ~Scratch() {
    if (!path.empty()) LFile::DeleteFolderTree(path.c_str());
  }
  std::string path;
};

// Times one call on the steady clock, which clock adjustments do not move. The step returns
// whether it succeeded; a failure gives -1 in place of a time.
template <typename Step>
double Seconds(Step step) {
  auto start = std::chrono::steady_clock::now();
  bool ok = step();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ok ? seconds : -1;
}

bool Run(const std::vector<std::string>& args) { return benchtools::RunWithErrorFile(args, "/dev/null") == 0; }

void BM_BackupBesideCp(benchmark::State& state) {
  constexpr int kFiles = 40;
  // Integer division: 2,147,483,648 / 40 gives 53,687,091 bytes a file.
  constexpr uint64_t kFileBytes = (2ull << 30) / kFiles;
  Scratch scratch;
  if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
  const std::string media = scratch.path + "/media";
  LFile::CreateFolderTree(media.c_str());
  QMProject project;
  project.InitFirstData();
  qmtest::FakeMediaImporter importer;
  std::vector<uint64_t> block(1 << 17);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = media + "/clip" + std::to_string(i) + ".mov";
    std::ofstream out(path, std::ios::binary);
    out << "video 60000 sound\n";
    // Whole blocks of 1 MiB (131,072 values of 8 bytes) are written until the size is reached, so
    // 51.2 blocks' worth becomes 52.
    for (uint64_t written = 0; written < kFileBytes; written += block.size() * sizeof(uint64_t)) {
      // A xorshift generator: each shift works on the result of the one before, and the seed must
      // not be zero or every value would be zero. x carries on across blocks and files, so the
      // contents do not repeat.
      for (uint64_t& v : block) x ^= x << 13, x ^= x >> 7, x ^= x << 17, v = x;
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(uint64_t)));
    }
    if (!out.good()) return state.SkipWithError("no room for the media");
    qmtest::RecordingProcess process;
    QMProcessAddMediaFile add(project, importer, path.c_str(), 0, 0, 0);
    Process(process, add);
  }
  const std::string backupFolder = scratch.path + "/backup", cpFolder = scratch.path + "/cp";
  double job = 0, cp = 0, cpSync = 0;
  for (auto _ : state) {
    LFile::DeleteFolderTree(backupFolder.c_str());
    LProcessInterfaceVoid process;
    QMProcessBackupProjectToFolder backup(project, backupFolder, "bench");
    // The job object is built before the clock starts; only Process is timed.
    const double seconds = Seconds([&] { return Process(process, backup) == kLProcessCompleted; });
    if (seconds < 0) return state.SkipWithError("the backup failed");
    state.SetIterationTime(seconds);
    job += seconds;
    // Gone before cp starts, so the disk holds the media and one copy at a time, about 4 GB and
    // not 6.
    LFile::DeleteFolderTree(backupFolder.c_str());
    // cp -r into an existing folder would put the files under cp/media. With the target missing
    // they land directly in cp, where the sync paths below expect them.
    LFile::DeleteFolderTree(cpFolder.c_str());
    cp += Seconds([&] { return Run({"cp", "-r", media, cpFolder}); });
    LFile::DeleteFolderTree(cpFolder.c_str());
    // The backup's copies are on the disk when it ends (each commit waits for it); cp's are
    // in the page cache until a sync.
    std::vector<std::string> sync = {"sync"};
    for (int i = 0; i < kFiles; ++i) sync.push_back(cpFolder + "/clip" + std::to_string(i) + ".mov");
    cpSync += Seconds([&] { return Run({"cp", "-r", media, cpFolder}) && Run(sync); });
    LFile::DeleteFolderTree(cpFolder.c_str());
  }
  state.counters["cp_s"] = cp / double(state.iterations());
  // Both are sums over the same iterations, so their quotient equals that of the means: 6 s
  // against 5 s gives 1.2.
  state.counters["vs_cp"] = job / cp;
  state.counters["vs_cp_sync"] = job / cpSync;
  state.SetBytesProcessed(int64_t(kFileBytes * kFiles) * state.iterations());
}
// Manual time counts only what SetIterationTime was given, so the deletions and the cp runs stay
// out of the reported time.
BENCHMARK(BM_BackupBesideCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DetectFormatBesideFfprobe(benchmark::State& state) {
  constexpr int kFiles = 50, kTracks = 4;
  Scratch scratch;
  if (scratch.path.empty()) return state.SkipWithError("no scratch folder");
  QMProject project;
  project.InitFirstData();
  QMSequence& sequence = *project.GetSequence();
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = scratch.path + "/clip" + std::to_string(i) + ".mp4";
    // Every file has its own width, from 320 for the first to 320 + 16 * 49 = 1104 for the last.
    const std::string size = std::to_string(320 + 16 * i) + "x240";
    if (!Run({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=30:d=0.5",
              "-c:v", "mpeg4", path}))
      return state.SkipWithError("ffmpeg could not make the media");
    files.push_back(path);
  }
  for (int track = 0; track < kTracks; ++track) {
    const uint32_t at = sequence.GetTrackAtIndex(track, kQMTrackVideo, true);
    for (int i = 0; i < kFiles; ++i) {
      // A new clip object for each placing, so four clips share one file path. The project gets
      // the pointer, and nothing here deletes it.
      auto* clip = new QMClipVideo;
      clip->SetFilePath(files[i].c_str());
      clip->SetDuration(500);
      clip->SetOut(500);
      project.AddClip(clip);
      // Clips lie end to end: number 3 starts at 1500 and ends at 2000. The tracks run in
      // parallel, each 25,000 long.
      sequence.AddClipToTrack(*clip, at, i * 500);
    }
  }
  sequence.UpdateDuration(true);
  double scan = 0, probe = 0;
  for (auto _ : state) {
    QMGetLargestFormatInSequenceData data;
    data.project = &project;
    data.sequence = &sequence;
    LProcessInterfaceVoid process;
    const double seconds = Seconds([&] { return Process(process, data) == kLProcessCompleted; });
    // Only the last file is 1104 wide, so a scan that missed it on all four tracks fails here.
    if (seconds < 0 || data.width != 320 + 16 * (kFiles - 1)) return state.SkipWithError("the scan failed");
    state.SetIterationTime(seconds);
    scan += seconds;
    // One ffprobe process after another, once a file and not once a clip: 50 runs, not 200. The
    // first failure ends the step.
    probe += Seconds([&] {
      for (const std::string& file : files)
        if (!Run({"ffprobe", "-v", "error", "-show_streams", file})) return false;
      return true;
    });
  }
  state.counters["ffprobe_s"] = probe / double(state.iterations());
  state.counters["vs_ffprobe"] = scan / probe;
}
BENCHMARK(BM_DetectFormatBesideFfprobe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
