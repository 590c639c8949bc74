// Replacing a clip's file and moving bin clips. The file change to a 10-minute 1280 x 720
// H.264 file with AAC sound, its probe by the media import included (the sound job it
// queues is left waiting, not run), against a goal of twice the time ffprobe takes to list
// the file's video packets, timed here in the same run. Moving 1,000 selected clips to
// another bin, its undo step included, against 20 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/quiet_edit_host.h"
#include "engine/engine.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/media_import.h"

namespace {

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// The long file and a short one, made once in a folder of their own, gone at exit.
struct Media {
  Media() {
    char pattern[] = "/tmp/qm_edit_clip_file_bench.XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    std::filesystem::create_directories(folder + "/cache");
    shortFile = folder + "/short.mp4";
    longFile = folder + "/long.mp4";
    const std::string tail = " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest -y ";
    const std::string made =
        "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=1280x720:rate=25:duration=4 -f lavfi -i "
        "sine=sample_rate=48000:duration=4" + tail + shortFile +
        " && ffmpeg -nostdin -v error -f lavfi -i testsrc=size=1280x720:rate=25:duration=600 -f lavfi -i "
        "sine=sample_rate=48000:duration=600" + tail + longFile;
    ok = std::system(made.c_str()) == 0;
  }
  ~Media() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string folder, shortFile, longFile;
  bool ok = false;
};

Media& TheMedia() {
  static Media media;
  return media;
}

class FileHost : public QMQuietEditHost<> {
public:
  QMEngine* GetEngine() override { return engine; }
  void GetBinsSelection(QMHandleList& items) override {
    for (uint32_t item : selection) items.AddBottom(new QMHandle(item));
  }
  QMEngine* engine = nullptr;
  std::vector<uint32_t> selection;
};

void BM_FfprobeListsTheVideoPackets(benchmark::State& state) {
  Media& media = TheMedia();
  if (!media.ok) {
    state.SkipWithError("ffmpeg could not make the file");
    return;
  }
  const std::string command = "ffprobe -v error -show_packets -select_streams v:0 " + media.longFile + " >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffprobe failed");
  }
}
BENCHMARK(BM_FfprobeListsTheVideoPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChangeClipFileToATenMinuteFile(benchmark::State& state) {
  Media& media = TheMedia();
  if (!media.ok) {
    state.SkipWithError("ffmpeg could not make the file");
    return;
  }
  NoReceiver receiver;
  const std::string cache = media.folder + "/cache";
  QMEngine engine(receiver, {}, cache.c_str(), (cache + "/index").c_str());
  FileHost host;
  host.engine = &engine;
  QMEditCommands commands(host);
  LProcessInterfaceVoid quiet;
  QMProcessAddMediaFile add(host.project, engine, media.shortFile.c_str(), 0, 0, 0);
  if (Process(quiet, add) != kLProcessCompleted || add.lastAdded == 0) {
    state.SkipWithError("the short file was not imported");
    return;
  }
  const uint32_t clip = add.lastAdded;
  double length = 0;
  for (auto _ : state) {
    if (!commands.ChangeClipFile(clip, media.longFile.c_str())) state.SkipWithError("the change failed");
    state.PauseTiming();
    length = host.project.GetProjectClip(clip)->GetMaxDuration(false) / 1000.0;
    commands.ChangeClipFile(clip, media.shortFile.c_str());
    state.ResumeTiming();
  }
  state.counters["length_s"] = length;
}
BENCHMARK(BM_ChangeClipFileToATenMinuteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_MoveThousandClipsToAnotherBin(benchmark::State& state) {
  FileHost host;
  QMProject& project = host.project;
  const uint32_t first = project.GetDefaultBin(kQMClipVideo);
  const uint32_t second = project.AddFolder("Other", first);
  for (int i = 0; i < 1000; ++i) {
    auto* clip = new QMClipVideo;
    clip->SetName(("clip " + std::to_string(i) + ".mov").c_str());
    clip->SetFolder(first);
    clip->SetDuration(60000);
    clip->SetOut(60000);
    project.AddClip(clip);
    host.selection.push_back(clip->handle);
  }
  QMEditCommands commands(host);
  bool there = false;
  for (auto _ : state) {
    commands.MoveToFolder(there ? first : second, nullptr);
    there = !there;
  }
}
BENCHMARK(BM_MoveThousandClipsToAnotherBin)->Unit(benchmark::kMillisecond);

}  // namespace
