// The wait at the boundary of two 1080p clips read back to back: with the second clip
// opened in the background while the first plays, and opened on demand; the on-demand
// open beside ffprobe's open and probe of the same file in the same run.
// Goal: under 10 ms with the background open.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/video_file_manager.h"
#include "engine/video_index_import.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

using Clock = std::chrono::steady_clock;

// A null cache is the sign that the clips could not be made, and the benchmarks test it before
// anything else.
struct Clips {
  std::string folder, first, second;
  QMCacheManager* cache = nullptr;
};

// The clips are made once, at the first call, and shared by the benchmarks. These make that call
// before their loops, so encoding and indexing stay out of the timings. A failure is kept as well:
// later calls get the same null cache and do not try again.
Clips& GetClips() {
  static Clips clips = [] {
    Clips made;
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return made;
    made.folder = folder;
    const std::string cacheFolder = made.folder + "/cache";
    LFile::CreateFolderTree(cacheFolder.c_str());
    made.cache = new QMCacheManager(cacheFolder.c_str(), (made.folder + "/cache.cmdt").c_str());
    // The loop variable points at the member itself, so comparing addresses tells which of the two
    // files is being made.
    for (std::string* path : {&made.first, &made.second}) {
      *path = made.folder + (path == &made.first ? "/a.mp4" : "/b.mp4");
      // Two seconds at 25 fps make 50 frames, with at most 25 frames from one key frame to the
      // next.
      if (benchtools::RunWithErrorFile({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i",
                                        "testsrc2=size=1920x1080:rate=25:duration=2", "-c:v", "libx264", "-preset",
                                        "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", *path},
                                       made.folder + "/make.log") != 0)
        return Clips();
      LVideoFileIndex index;
      LFilePathBuffer buffer;
      std::snprintf(buffer, sizeof buffer, "%s", path->c_str());
      LProcessInterfaceVoid quiet;
      if (ProcessBuildVideoIndex(quiet, index, *made.cache, buffer) != kLProcessCompleted) return Clips();
    }
    return made;
  }();
  return clips;
}

// Needs GetClips to have succeeded, since the cache is dereferenced unchecked. The size and rate
// asked for are those the clips were encoded with. filePath points into the caller's string, which
// must last through the call.
LVideoSource Open(const std::string& path) {
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = path.c_str();
  params.format = LVideoFormat(LImageFormat(0, 1920, 1080), 25, LAspectRatio(16, 9));
  return QMVideoFileManager::OpenVideoSource(*GetClips().cache, params);
}

// Times just the gap between the end of the first clip and the first frame of the second. Both
// sources are opened anew in each iteration, so the second has not been read from before.
void BoundaryWait(benchmark::State& state, bool background) {
  Clips& clips = GetClips();
  if (clips.cache == nullptr) return state.SkipWithError("no clips");
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    LVideoSource first = Open(clips.first);
    LVideoSource second = Open(clips.second);
    // Declared outside the if so that the pointer passed in the message stays valid to the end of
    // the iteration.
    LVideoOpenRequest ahead{0, false};
    if (background) second.ControlMessage(kLVideoMsgOpenInBackground, &ahead);
    // Reads the first clip until no frame is left, as fast as frames come and not at 25 fps. This
    // stretch is the head start a background open gets, and it is not timed.
    while (first.ReadFrame(process, frame, kLWaitForever)) {
    }
    const auto start = Clock::now();
    LVideoOpenRequest take{0, false};
    // Sent in both modes, so the two figures differ by the background open alone. It comes after
    // the clock starts, which puts any wait for an unfinished open into the result.
    second.ControlMessage(kLVideoMsgTakeOpened, &take);
    if (!second.ReadFrame(process, frame, kLWaitForever)) return state.SkipWithError("second clip failed");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_BoundaryWaitBackgroundOpen(benchmark::State& state) { BoundaryWait(state, true); }
void BM_BoundaryWaitOpenOnDemand(benchmark::State& state) { BoundaryWait(state, false); }

// ffprobe's start, open and probe of the same file, for scale.
void BM_FfprobeOpenAndProbe(benchmark::State& state) {
  Clips& clips = GetClips();
  if (clips.cache == nullptr) return state.SkipWithError("no clips");
  for (auto _ : state) {
    // The clock covers starting the process too, which the two boundary figures do not contain.
    const auto start = Clock::now();
    benchtools::RunWithErrorFile({"ffprobe", "-v", "error", clips.second}, clips.folder + "/probe.log");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace

// With manual time the library sees just the short wait. A fixed count of 5 keeps it from adding
// iterations, each of which reads a whole first clip, to fill its minimum time.
BENCHMARK(BM_BoundaryWaitBackgroundOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BoundaryWaitOpenOnDemand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FfprobeOpenAndProbe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
