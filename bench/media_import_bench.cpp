// Media import: a 10-minute 1280 x 720 H.264 file with AAC sound imported into a fresh
// project and render cache (probe, index, clips; the queued sound job is not run) beside
// `ffprobe -show_packets -select_streams v:0` listing the same file (goal: within 2x), and
// 200 small PNG and WAVE files imported one by one (goal: under 10 ms a file). The files
// are made with ffmpeg once, in a private temporary folder.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "engine/engine.h"
#include "engine/media_import.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/project.h"

namespace {

// A name for the helper, not a copy: a constexpr reference to the function itself. Its result is
// tested against 0 for success, and its second argument is the path of the error file.
constexpr auto& Run = benchtools::RunWithErrorFile;

// The engine's constructor takes a notification handler; this one drops whatever arrives, so no
// receiver's work enters the measured times.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

const std::string& Folder() {
  // The folder is made on the first call and its path kept for the process. A failure is kept too,
  // as an empty string, which the functions that make the media test before they run ffmpeg.
  static std::string folder = [] {
    LFilePathBuffer made;
    return LFile::GetTempSubFolder(made) ? std::string(made) : std::string();
  }();
  return folder;
}

const std::string& TenMinutes() {
  // Encoded once, on first use, which comes before either benchmark's loop, so the encode is not
  // timed. The import and the ffprobe listing then read the same file. A failed encode is
  // remembered as an empty path and not tried again.
  static std::string path = [] {
    const std::string file = Folder() + "/ten_minutes.mp4";
    if (Folder().empty() ||
        Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=600", "-f",
             "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=600", "-c:v", "libx264", "-preset",
             "ultrafast", "-g", "50", "-pix_fmt", "yuv420p", "-c:a", "aac", file},
            Folder() + "/make.log") != 0)
      return std::string();
    return file;
  }();
  return path;
}

// 100 PNG and 100 WAVE files.
const std::vector<std::string>& SmallFiles() {
  static std::vector<std::string> files = [] {
    std::vector<std::string> made;
    if (Folder().empty()) return made;
    const std::string png = Folder() + "/small.png", wav = Folder() + "/small.wav";
    if (Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=160x120", "-frames:v", "1", png},
            Folder() + "/make.log") != 0 ||
        Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", wav}, Folder() + "/make.log") != 0)
      return made;
    for (int i = 0; i < 100; ++i) {
      // The pointer walks over the two sources, so comparing it with &png picks the ending: i = 0
      // gives small0.png, then small0.wav. One failed copy returns an empty list, so that the
      // benchmark is skipped and not run on fewer files.
      for (const std::string* source : {&png, &wav}) {
        std::string copy = Folder() + "/small" + std::to_string(i) + (source == &png ? ".png" : ".wav");
        if (!LFile::CopyFile(source->c_str(), copy.c_str())) return std::vector<std::string>();
        made.push_back(copy);
      }
    }
    return made;
  }();
  return files;
}

void BM_ImportTenMinuteVideo(benchmark::State& state) {
  const std::string& path = TenMinutes();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  LProcessInterfaceVoid process;
  int round = 0;
  for (auto _ : state) {
    // Each round gets a cache folder of its own (cache0, cache1, cache2), so no import finds an
    // index left by the round before. Making the folder, engine and project is not timed.
    state.PauseTiming();
    const std::string cache = Folder() + "/cache" + std::to_string(round++);
    LFile::CreateFolderTree(cache.c_str());
    // Declared before the engine, which is given it, so that it is destroyed after the engine.
    NoReceiver handler;
    QMEngine engine(handler, {}, cache.c_str(), (cache + "/index").c_str());
    QMProject project;
    state.ResumeTiming();
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    // Completing is not enough: lastType must also be 3 for the round to count.
    if (Process(process, data) != kLProcessCompleted || data.lastType != 3)
      return state.SkipWithError("import failed");
    state.PauseTiming();
    // The import leaves jobs in the queue; they are cancelled before the cache folder they were
    // queued against is deleted.
    engine.CancelAllQueueItems();
    LFile::DeleteFolderTree(cache.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportTenMinuteVideo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FFprobeListPackets(benchmark::State& state) {
  const std::string& path = TenMinutes();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state)
    if (Run({"ffprobe", "-v", "error", "-show_packets", "-select_streams", "v:0", path}, "/dev/null") != 0)
      return state.SkipWithError("ffprobe failed");
}
// Real time is needed because the work is done in a child process, whose CPU time is not in this
// thread's.
BENCHMARK(BM_FFprobeListPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// items_per_second is files a second.
void BM_ImportSmallFiles(benchmark::State& state) {
  const std::vector<std::string>& files = SmallFiles();
  if (files.empty()) return state.SkipWithError("ffmpeg could not make the files");
  LProcessInterfaceVoid process;
  const std::string cache = Folder() + "/small_cache";
  LFile::CreateFolderTree(cache.c_str());
  NoReceiver handler;
  QMEngine engine(handler, {}, cache.c_str(), (cache + "/index").c_str());
  // 0: every file; 1: the PNG files; 2: the WAVE files. "ms/file" shows milliseconds (the
  // library labels every inverted rate "s").
  const char* only = state.range(0) == 1 ? ".png" : state.range(0) == 2 ? ".wav" : "";
  int64_t count = 0;
  for (auto _ : state) {
    // Only the project is new in each round; the engine and its cache folder serve all of them.
    QMProject project;
    for (const std::string& file : files) {
      if (file.find(only) == std::string::npos) continue;
      ++count;
      QMProcessAddMediaFile data(project, engine, file.c_str(), 0, 0, 0);
      if (Process(process, data) != kLProcessCompleted) return state.SkipWithError("import failed");
    }
    state.PauseTiming();
    engine.CancelAllQueueItems();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(count);
  // The count is divided by 1000 so that the inverted rate reads as milliseconds: 600 files in 3 s
  // give 0.6 / 3 = 0.2, inverted 5 ms a file.
  state.counters["ms/file"] = benchmark::Counter(double(count) / 1000.0, benchmark::Counter::kIsRate |
                                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
