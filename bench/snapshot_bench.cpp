// A snapshot: one 1080p frame of a 1080p H.264 clip in the page cache rendered by Process
// on its thread (goal: under 300 ms, and within 2x of
// `ffmpeg -ss T -i F -frames:v 1 -f image2 out.png` on the same file and position in the
// same run, which decodes and writes one frame the same way).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/source_snapshot.h"
#include "engine/video_index_import.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"

#include "bench/ffmpeg_command_line.h"

namespace {

using Clock = std::chrono::steady_clock;
// The same position is spelled out as "6.5" in the ffmpeg command below, so change both together.
// At 30 frames a second it is frame 195 of the clip's 300, and it has to stay under the 10,000 ms
// that the clip lasts.
constexpr int kPositionMs = 6500;

// mkdtemp writes the final letters into the array it is given, so the pattern must be a writable
// local array; the returned string copies it before the array ends.
std::string MadeFolder() {
  char name[] = "/tmp/qm_snapshot_bench_XXXXXX";
  return mkdtemp(name) != nullptr ? name : "/tmp";
}

// Drops what the engine reports: the benchmark reads its result from Process and from the snapshot
// itself.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Members are initialized in the order they are declared, and that order matters here: dir comes
// before every path built from it, and the engine follows the folder and the handler it is given.
struct Fixture {
  std::string dir = MadeFolder();
  std::string path = dir + "/F.mp4";
  NoReceiver handler;
  // Held as a member so that the folder is created between dir and engine; the value itself is not
  // read.
  bool cacheMade = LFile::CreateFolderTree((dir + "/cache").c_str());
  QMEngine engine{handler, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; }, (dir + "/cache").c_str(),
                  (dir + "/cache.cmdt").c_str()};
  QMProject project{true};
  bool ok = false;

  ~Fixture() { LFile::DeleteFolderTree(dir.c_str()); }
  // Each early return leaves ok false, which the benchmark turns into a skip.
  Fixture() {
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      "testsrc2=size=1920x1080:rate=30:duration=10", "-c:v", "libx264", "-preset",
                                      "veryfast", "-pix_fmt", "yuv420p", "-g", "60", path},
                                     dir + "/make.log") != 0)
      return;
    LFilePathBuffer file;
    std::snprintf(file, sizeof file, "%s", path.c_str());
    LVideoFileIndex index;
    LProcessInterfaceVoid process;
    // The index is built once here, into the engine's own cache manager, so its cost stays out of
    // the timed loop.
    if (ProcessBuildVideoIndex(process, index, *engine.cacheManager, file) != kLProcessCompleted) return;
    auto* clip = new QMClipVideo;
    clip->SetName("F");
    clip->SetDuration(10000);
    clip->SetOut(10000);
    project.AddClip(clip);
    clip->SetFilePath(file);
    QMSequence& sequence = *project.GetSequence();
    sequence.AddClipToTrack(*clip, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    sequence.UpdateDuration(true);
    ok = true;
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SnapshotOf1080pH264Frame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no fixture (ffmpeg)");
  // The file into the page cache, and the first opening's work out of the way.
  benchtools::RunWithErrorFile({"cat", f.path}, f.dir + "/cat.log");
  // Overwritten by each iteration, so the counter shows the last one.
  double ours = 0;
  for (auto _ : state) {
    // A new snapshot per iteration, built before the clock starts: the time covers Process alone.
    QMProcessSourceSnapshot snapshot(f.project, f.engine, 0);
    snapshot.width = 1920, snapshot.height = 1080;
    snapshot.position = kPositionMs;
    LProcessInterfaceVoid process;
    const Clock::time_point start = Clock::now();
    const LProcessResult result = Process(process, snapshot);
    ours = Ms(Clock::now() - start);
    if (result != kLProcessCompleted || !snapshot.frame.IsValid()) return state.SkipWithError("no frame");
  }
  const std::string out = f.dir + "/out.png";
  const Clock::time_point start = Clock::now();
  const int status = benchtools::RunWithErrorFile(
      {"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", "6.5", "-i", f.path, "-frames:v", "1", "-f", "image2", out},
      f.dir + "/ffmpeg.log");
  const double theirs = Ms(Clock::now() - start);
  state.counters["ours_ms"] = ours;
  // A failed ffmpeg run shows as -1 with ratio 0; otherwise 150 ms against 100 ms gives 1.5.
  state.counters["ffmpeg_ms"] = status == 0 ? theirs : -1;
  state.counters["ratio"] = status == 0 && theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_SnapshotOf1080pH264Frame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
