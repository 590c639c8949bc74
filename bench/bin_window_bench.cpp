// The bins panel: a full refresh of 1,000 clips in 20 bins and folders, in the thumbnail
// and the details view (goal: under 100 ms); one large bin shown as thumbnails, from the
// refresh to its first paint (goals: 10,000 clips under 200 ms, 100,000 under 2 s); and
// thumbnails of 100 video clips made on two
// workers beside ffmpeg seeking and scaling the same clips, two processes at a time (goal:
// no slower).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/image_selection_list.h"
#include "engine/clip_list_thumb_queue.h"
#include "engine/gui_cache_manager.h"
#include "llib/media/video_file.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/process_interface_void.h"
#include "platform/paint/context_qt.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"
#include "ui/project_window.h"

namespace {

// Runs the timed loop for both views. Project, clips, thumbnails and window are built before the
// loop, so only UiClipsChangeApply is measured, and the cost of adding 1,000 clips never enters
// the result.
void Refresh(benchmark::State& state, bool thumbnails) {
  platform::ui::test::EnsureGuiApplication();
  // Each benchmark writes its own value before the panel is built, so neither depends on what the
  // one before it left in the setting.
  LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", thumbnails ? 1 : 0);
  QMProject project(true);
  QMGUICacheManager gui;
  const uint32_t videos = project.GetDefaultBin(kQMClipVideo);
  // The default video bin is the first target and the 19 folders inside it are the rest: 20
  // targets, and with i % 20 each of them gets 50 of the 1,000 clips.
  std::vector<uint32_t> folders = {videos};
  for (int i = 0; i < 19; ++i) folders.push_back(project.AddFolder(("Day " + std::to_string(i)).c_str(), videos));
  project.GetCurrentData()->currentBin = videos;
  LImageBuffer picture;
  // All clips share one plain picture, so no video has to be opened or decoded to show them.
  GenerateThumbframeFromSolidColor(LGuiColor(80, 120, 160), picture);
  for (int i = 0; i < 1000; ++i) {
    auto* clip = new QMClipVideo;
    // 7919 and 1000 share no factor, so the remainders take each value from 0 to 999 once, out of
    // order: clip 1 is named clip919.mp4, clip 2 clip838.mp4. Names stay unique but do not arrive
    // sorted.
    clip->SetName(("clip" + std::to_string(i * 7919 % 1000) + ".mp4").c_str());
    clip->SetFolder(folders[size_t(i) % folders.size()]);
    project.AddClip(clip);
    gui.SetClipListThumbframe(clip->handle, picture);
  }
  BenchWindow host;
  host.Open(900, 600);
  QMProjectWindow bins(project, nullptr, &gui);
  bins.Init(host);
  bins.MovePixels(0, 0, 900, 600);
  // Nothing in the project changes between iterations, so each one repeats the same refresh.
  for (auto _ : state) bins.UiClipsChangeApply();
  state.counters["shown"] = thumbnails ? bins.ISLGetCount(QMProjectWindow::kThumbs)
                                       : bins.LVGetCount(QMProjectWindow::kDetails);
  // The panel sits inside the host window, so it is taken down first.
  bins.Destroy();
  host.DestroyCommon();
}

void BM_RefreshThumbnails(benchmark::State& state) { Refresh(state, true); }
void BM_RefreshDetails(benchmark::State& state) { Refresh(state, false); }
BENCHMARK(BM_RefreshThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshDetails)->Unit(benchmark::kMillisecond);

// Clips whose thumbnails were never made, as after opening a large project: each shows
// its kind's picture.
void BM_ShowLargeBin(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  LUserSettingSet<int>("ProjectWindow", "ThumbnailStyle", 1);
  QMProject project(true);
  const uint32_t videos = project.GetDefaultBin(kQMClipVideo);
  project.GetCurrentData()->currentBin = videos;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* clip = new QMClipVideo;
    clip->SetName(("clip" + std::to_string(i) + ".mp4").c_str());
    clip->SetFolder(videos);
    project.AddClip(clip);
  }
  BenchWindow host;
  host.Open(900, 600);
  // The last argument, the thumbnail cache in Refresh, is null here: no clip has a stored picture.
  QMProjectWindow bins(project, nullptr, nullptr);
  bins.Init(host);
  bins.MovePixels(0, 0, 900, 600);
  LImageSelectionList* list = LImageSelectionList::GetImageSelectionList(bins, QMProjectWindow::kThumbs);
  QImage target(900, 600, QImage::Format_ARGB32_Premultiplied);
  // Painter, context and ctx are made inside the loop and destroyed in reverse order at the end of
  // each pass. The painter must be gone before the next pass, because Qt allows one active painter
  // on an image at a time.
  for (auto _ : state) {
    bins.UiClipsChangeApply();
    QPainter painter(&target);
    std::unique_ptr<platform::paint::Context> context = platform::paint::CreateContextOverPainter(painter, 900, 600);
    LPaintContext ctx(context.get(), {0, 0, 900.0, 600.0});
    int h = 0, w = 0;
    list->PaintScrolledEx(ctx, h, w, 0);
  }
  state.counters["shown"] = bins.ISLGetCount(QMProjectWindow::kThumbs);
  bins.Destroy();
  host.DestroyCommon();
}
// With a fixed count the library does not call the function again to find one, so the setup of up
// to 100,000 clips runs once per size.
BENCHMARK(BM_ShowLargeBin)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kClips = 100;

// The clips are made on the first call and stay in the temporary folder for later runs. Only their
// existence is checked, so a change to the ffmpeg arguments takes effect after that folder is
// deleted.
const std::vector<std::string>& Clips() {
  static std::vector<std::string> paths = [] {
    std::vector<std::string> made;
    const std::string folder = std::filesystem::temp_directory_path() / "bin_window_bench";
    std::filesystem::create_directories(folder);
    const std::string first = folder + "/clip0.mp4";
    if (!std::filesystem::exists(first)) {
      const char* argv[] = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                            "testsrc2=size=1280x720:rate=25:duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                            "-g", "25", first.c_str(), nullptr};
      RunCommandLineProcess(argv);
    }
    for (int i = 0; i < kClips; ++i) {
      const std::string path = folder + "/clip" + std::to_string(i) + ".mp4";
      // Clip 0 is the source of the copies and is skipped. The others have the same content but
      // are separate files, so each is opened on its own.
      if (i > 0 && !std::filesystem::exists(path)) std::filesystem::copy_file(first, path);
      made.push_back(path);
    }
    return made;
  }();
  return paths;
}

void BM_ThumbnailsOnTwoWorkers(benchmark::State& state) {
  const auto& paths = Clips();
  for (auto _ : state) {
    // Worker 0 takes clips 0, 2, ... 98 and worker 1 takes 1, 3, ... 99. They share only the list
    // of paths, which nobody changes, so no lock is needed.
    auto work = [&](int start) {
      LProcessInterfaceVoid process;
      for (size_t i = size_t(start); i < paths.size(); i += 2) {
        LVideoSource source = LVideoFile::OpenSource(process, paths[i].c_str());
        LImageBuffer out;
        GenerateThumbFrameFromVideoSource(process, source, 2000, out);
      }
    };
    std::thread one(work, 0), two(work, 1);
    one.join();
    two.join();
  }
  state.counters["clips"] = double(paths.size());
}
// The main thread only waits in join, so its CPU time says little: compare the wall time. The
// fixed count also keeps the library from choosing iterations by that CPU time.
BENCHMARK(BM_ThumbnailsOnTwoWorkers)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FfmpegTwoAtATime(benchmark::State& state) {
  const auto& paths = Clips();
  for (auto _ : state) {
    auto work = [&](int start) {
      for (size_t i = size_t(start); i < paths.size(); i += 2) {
        // With -ss before -i ffmpeg seeks in the input instead of decoding from its start, and the
        // null output writes no file. One process is started per clip, so its start-up is part of
        // the time.
        const char* argv[] = {"ffmpeg", "-nostdin", "-v", "error", "-ss", "2", "-i", paths[i].c_str(), "-frames:v",
                              "1", "-vf", "scale=112:63", "-f", "null", "-", nullptr};
        RunCommandLineProcess(argv);
      }
    };
    std::thread one(work, 0), two(work, 1);
    one.join();
    two.join();
  }
  state.counters["clips"] = double(paths.size());
}
BENCHMARK(BM_FfmpegTwoAtATime)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
