// The full-screen preview: 10 s of a 1080p30 H.264 file played at "Auto" through the clip
// source and the engine into the CPU display (goals: at least 99 % of the due frames
// shown, the 99th percentile of a frame's write after its due time under 20 ms, and the
// decode of the whole file through the same source within 1.5 times of
// `ffmpeg -threads 1 -i F -f null -` on the same file in the same run); and the simple
// player's single-frame step after a seek (goal: under 30 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/playback_source_clip.h"
#include "engine/video_index_import.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/full_screen_preview.h"
#include "ui/playback_video.h"
#include "ui/video_render_sink_paint_control.h"
#include "ui/video_sound_player.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>

#include "bench/bench_window.h"
#include "bench/ffmpeg_command_line.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The file and a project clip of it, made once for the run.
std::string MadeFolder() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array; the return
  // copies it into a string before the array goes.
  char name[] = "/tmp/qm_full_screen_preview_bench_XXXXXX";
  return mkdtemp(name) != nullptr ? name : "/tmp";
}

// Members are initialised in the order they are declared, so dir has to stay ahead of path and
// cache, whose initialisers use it.
struct Fixture {
  std::string dir = MadeFolder();
  std::string path = dir + "/F.mp4";
  QMCacheManager cache{(dir + "/cache").c_str(), (dir + "/cache.cmdt").c_str()};
  QMEngineSourceServices services;
  QMProject project;
  QMClipVideo* clip = nullptr;
  bool ok = false;

  ~Fixture() { LFile::DeleteFolderTree(dir.c_str()); }
  // An early return leaves ok false, and each benchmark tests ok before it touches clip, which may
  // still be null.
  Fixture() {
    LFile::CreateFolderTree((dir + "/cache").c_str());
    // Makes 30 x 10 = 300 frames without sound; -g 30 puts key frames at most 30 frames, or one
    // second, apart.
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      "testsrc2=size=1920x1080:rate=30:duration=10", "-c:v", "libx264", "-preset",
                                      "veryfast", "-pix_fmt", "yuv420p", "-g", "30", path},
                                     dir + "/make.log") != 0)
      return;
    services.SetCacheManager(&cache);
    LVideoFileIndex index;
    LFilePathBuffer file;
    std::snprintf(file, sizeof file, "%s", path.c_str());
    LProcessInterfaceVoid process;
    if (ProcessBuildVideoIndex(process, index, cache, file) != kLProcessCompleted) return;
    clip = new QMClipVideo;
    clip->SetName("F");
    // Milliseconds: the clip covers the file's full 10 s, the same figure the playback benchmark
    // uses as its length.
    clip->SetDuration(10000);
    clip->SetOut(10000);
    project.AddClip(clip);
    clip->SetFilePath(file);
    ok = true;
  }
  // Playback, decode and step all take their source from here, so they share the same flags. The
  // const_cast is needed because services is const inside a const method.
  QMPlaybackSourceClip Source() const {
    QMPlaybackSourceClipFlags flags;
    flags.useCache = false;
    flags.overlapped = true;
    flags.generateCache = false;
    flags.effectOption = true;
    return QMPlaybackSourceClip(*clip, project, const_cast<QMEngineSourceServices&>(services), &flags);
  }
};

// Built on the first call and kept until exit. The benchmarks call Environment first, so its
// settings folder is made earlier and therefore removed later than this fixture.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// When each position first reached the display.
class TimingSink : public LVideoProcessSinkBase {
public:
  explicit TimingSink(const LVideoSink& display) : LVideoProcessSinkBase(display) {}
  bool WriteFrame(const LVideoFrame& frame) override {
    {
      // The lock covers only the map; it is released before the frame is passed on, so a slow
      // display write never holds it.
      std::lock_guard hold(lock);
      // emplace keeps an existing entry, so a position written twice retains its first time. The
      // clock is read before the inner write, which leaves the display's own cost out.
      first.emplace(frame.position, Clock::now());
    }
    return inner.WriteFrame(frame);
  }
  std::mutex lock;
  // Keyed by position in milliseconds and sorted, so begin() is the earliest position and not
  // necessarily the first one written.
  std::map<int, Clock::time_point> first;
};

class EndListener : public QMPlaybackVideoNotify {
public:
  void qmntfEndOfStream() override { ended = true; }
  bool ended = false;
};

// The settings this run changes (the preview size) go to a folder of its own.
void Environment() {
  struct Folder {
    std::string path = MadeFolder();
    ~Folder() { LFile::DeleteFolderTree(path.c_str()); }
  };
  static const Folder config;
  // The last argument decides who wins: 1 replaces the user's settings folder in every case, while
  // the 0 below keeps a platform or audio driver already chosen. All three are set before the
  // application object is created.
  setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ui::test::EnsureGuiApplication();
}

void BM_PlayTenSeconds1080p30AtAuto(benchmark::State& state) {
  Environment();
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no fixture (ffmpeg)");
  QMSetPreviewResolution(1024, 576);
  QMFullScreenPreviewDlg dialog(f.clip->handle, f.project, f.services, 0, -1, -1);
  if (!dialog.DetectDefaultFormat()) return state.SkipWithError("no format");
  const LVideoFormat format = dialog.GetDetectedFormat();
  for (auto _ : state) {
    BenchWindow window;
    if (!window.Open(980, 560) || window.AddPaintControl(10, 10, 10, 960, 540) == nullptr)
      return state.SkipWithError("no window");
    LVideoSink display(new QMVideoRenderSinkPaintControl(window, 10, LVideoDisplaySinkCallbackInterWins(),
                                                         LGuiColorRef(0x20, 0x20, 0x20)));
    // Frames pass from sink through timing to display. The raw pointer is kept to read the times
    // later, which has to happen before sink is closed.
    auto* timing = new TimingSink(display);
    LVideoSink sink(timing);
    // Declared outside the engine's block so that it outlives the engine that notifies it.
    EndListener listener;
    {
      QMPlaybackVideo engine;
      engine.Init(sink, true, false);
      engine.SetNotify(listener);
      engine.SetSource(f.Source(), format, 0);
      engine.EnableBuffering(true);
      engine.StartPlayback(0, -1);
      // Playback should take about 10 s; the cap ends a run whose end notification never comes,
      // and the frames shown so far are still counted.
      const auto limit = Clock::now() + std::chrono::seconds(60);
      while (!listener.ended && Clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      engine.Destroy();
    }
    std::lock_guard hold(timing->lock);
    const int length = 10000;
    // 10000 x 30 / 1000 = 300 frames.
    const int due = length * 30 / 1000;
    // Lateness counts from the write of the earliest position, not from StartPlayback, so the
    // start-up delay is left out.
    Clock::time_point start = timing->first.empty() ? Clock::now() : timing->first.begin()->second;
    std::vector<double> late;
    for (auto& [position, at] : timing->first) {
      if (position < 0 || position >= length) continue;
      // Position 1000 written 1012 ms after the start is 12 ms late; a negative value means it
      // came early.
      late.push_back(Ms(at - start) - position);
    }
    std::sort(late.begin(), late.end());
    state.counters["width"] = format.imageFormat.width;
    state.counters["height"] = format.imageFormat.height;
    state.counters["frames_due"] = due;
    state.counters["frames_shown"] = double(late.size());
    state.counters["shown_percent"] = 100.0 * double(late.size()) / due;
    // With 300 values the index is 297, leaving two larger ones above it.
    state.counters["p99_write_after_due_ms"] = late.empty() ? 0 : late[late.size() * 99 / 100];
    // Closed from the outside in, with the window last because the display paints into its
    // control.
    sink.Close();
    display.Close();
    window.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_PlayTenSeconds1080p30AtAuto)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DecodeTheFileBesideFfmpeg(benchmark::State& state) {
  Environment();
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no fixture (ffmpeg)");
  QMFullScreenPreviewDlg dialog(f.clip->handle, f.project, f.services, 0, -1, -1);
  if (!dialog.DetectDefaultFormat()) return state.SkipWithError("no format");
  for (auto _ : state) {
    // Opened before the clock starts, so only reading frames is timed on this side, while ffmpeg's
    // time includes starting its process.
    LVideoSource source = f.Source().OpenSource(dialog.GetDetectedFormat());
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    int frames = 0;
    auto begin = Clock::now();
    while (!source.IsEnd() && source.ReadFrame(process, frame, 10000)) ++frames;
    const double ours = Ms(Clock::now() - begin);
    begin = Clock::now();
    // The null muxer discards its output, and -threads 1 ahead of -i limits the decoder to one
    // thread.
    const int ffmpeg = benchtools::RunWithErrorFile(
        {"ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-i", f.path, "-f", "null", "-"}, f.dir + "/null.log");
    const double theirs = Ms(Clock::now() - begin);
    state.counters["frames"] = frames;
    state.counters["ours_ms"] = ours;
    state.counters["ffmpeg_ms"] = ffmpeg == 0 ? theirs : 0;
    state.counters["ratio_to_ffmpeg"] = theirs > 0 ? ours / theirs : 0;
  }
}
BENCHMARK(BM_DecodeTheFileBesideFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SimplePlayerStep(benchmark::State& state) {
  Environment();
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no fixture (ffmpeg)");
  BenchWindow window;
  if (!window.Open(980, 560) || window.AddUserPane(10, 10, 10, 960, 540) == nullptr)
    return state.SkipWithError("no window");
  LVideoSource video = f.Source().OpenSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, 960, 540), 30.0));
  LSoundSource none;
  LVideoSoundPlayer player(window, 10, true);
  if (!player.Start(video, none, true, false)) return state.SkipWithError("the player did not start");
  int at = 0;
  std::vector<double> steps;
  for (auto _ : state) {
    // The seek stays outside the step figures, though the benchmark's own iteration time includes
    // it.
    player.Seek(at, false);
    const auto begin = Clock::now();
    player.StepFrame();
    steps.push_back(Ms(Clock::now() - begin));
    // Gives 0, 1234, 2468 and so on to 8638, then 872. Positions stay under 9000, leaving a second
    // of file to step into, and fall at varying distances from the key frames.
    at = (at + 1234) % 9000;
  }
  std::sort(steps.begin(), steps.end());
  state.counters["step_median_ms"] = steps.empty() ? 0 : steps[steps.size() / 2];
  // With the 50 iterations set below the index is 49, so this is the slowest step.
  state.counters["step_p99_ms"] = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
  // Stopped before the window it was given is destroyed.
  player.Stop();
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
}
BENCHMARK(BM_SimplePlayerStep)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
