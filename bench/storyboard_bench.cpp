// The storyboard: a full paint of a 1920 x 400 row of 100 clips with their stills cached
// (goal: under 16 ms), a 50-pixel scroll, that is the row's blit and the paint of the
// stripe it uncovered (goal: under 3 ms), and the stills of 100 clips of a 1080p H.264
// file rendered by the storyboard's thumbnail job on two threads as queue 6 runs it
// (goal: at least 20 a second), beside `ffmpeg -ss T -frames:v 1` run once per clip, two
// at a time. A clip drag over the 100 clips: each 25 ms step moves the drop indicator and
// repaints with the drop index (goal: under 8 ms a step); and the reorder of one clip
// across 100 blocks in a sequence of 20 tracks grouped with the first (goal: under 50 ms).
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "engine/media_import.h"
#include "engine/storyboard_thumb_frames_queue.h"
#include "llib/gui/paint_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_blank.h"
#include "project/group.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/storyboard_edits.h"
#include "ui/storyboard_window.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr auto& Run = benchtools::RunWithErrorFile;

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

const std::string& Folder() {
  static std::string folder = [] {
    LFilePathBuffer made;
    return LFile::GetTempSubFolder(made) ? std::string(made) : std::string();
  }();
  return folder;
}

// 100 clips of 3 s, each with a 256 x 144 still in the GUI cache.
struct Board {
  Board() {
    platform::ui::test::EnsureGuiApplication();
    QMSequence& sequence = *project.GetSequence();
    const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    LImageBuffer still(LImageFormat(LPF_B8G8R8A8, 256, 144));
    for (int y = 0; y < 144; ++y) {
      uint32_t* row = still.GetPictureRowAs<uint32_t>(y);
      for (int x = 0; x < 256; ++x) row[x] = 0xFF000000u | uint32_t(x << 16) | uint32_t(y << 8);
    }
    for (int i = 0; i < 100; ++i) {
      auto* clip = new QMClipBlank;
      clip->SetSourceDuration(3000);
      clip->SetOut(3000);
      project.AddClip(clip);
      gui.SetStoryboardThumbframe(sequence.AddClipToTrack(*clip, track, i * 3000), still);
    }
    sequence.UpdateDuration(false);
    board.SetTimeline(ruler);
    board.SetSizeForTest(kWidth, kHeight);
  }
  static constexpr int kWidth = 1920, kHeight = 400;
  NoReceiver handler;
  QMEngine engine{handler, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; }, nullptr, nullptr};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  LVideoTimeLineControl ruler;
  QMStoryboardWindow board{project, engine, gui};
};

void BM_StoryboardFullPaint(benchmark::State& state) {
  Board b;
  painttest::ViewCanvas canvas(Board::kWidth, Board::kHeight);
  b.board.PaintRow(canvas.ctx());  // the stills scaled once, as the first paint does
  for (auto _ : state) b.board.PaintRow(canvas.ctx());
  state.counters["stills_scaled"] = b.board.GetThumbResizeCount();
}
BENCHMARK(BM_StoryboardFullPaint)->Unit(benchmark::kMillisecond);

// What keeping the scaled stills saves: the block size changes by a pixel every paint, so
// every visible still is scaled again, as it would be without them.
void BM_StoryboardFullPaintScalingEveryStill(benchmark::State& state) {
  Board b;
  painttest::ViewCanvas canvas(Board::kWidth, Board::kHeight);
  int height = Board::kHeight;
  for (auto _ : state) {
    height = height == 320 ? 321 : 320;
    b.board.SetSizeForTest(Board::kWidth, height);
    b.board.PaintRow(canvas.ctx());
  }
  state.counters["stills_scaled"] = b.board.GetThumbResizeCount();
}
BENCHMARK(BM_StoryboardFullPaintScalingEveryStill)->Unit(benchmark::kMillisecond);

// The blit moves the row's pixels (as the window layer's scroll does) and the uncovered
// 50-pixel stripe and the cursor's columns are painted.
void BM_StoryboardScroll50(benchmark::State& state) {
  Board b;
  LImageBuffer buffer(LImageFormat(LPF_B8G8R8A8, Board::kWidth, Board::kHeight));
  auto target = platform::paint::Context::CreateOverPixels(buffer.GetData(), Board::kWidth, Board::kHeight,
                                                            int(buffer.GetRowStride()),
                                                            platform::paint::PixelLayout::kBGRAPremultiplied);
  target->TranslateCTM(0, Board::kHeight);
  target->ScaleCTM(1, -1);
  int scroll = 0;
  for (auto _ : state) {
    scroll = (scroll + 50) % 20000;
    b.board.SetScrollOffset(scroll);
    for (int y = 39; y < 39 + 301; ++y) {
      unsigned char* row = buffer.GetPictureRow(y);
      std::memmove(row + 210 * 4, row + 260 * 4, size_t(Board::kWidth - 260) * 4);
    }
    for (const platform::paint::RectF& r : {platform::paint::RectF{Board::kWidth - 50.0, 0, 50, Board::kHeight},
                                            platform::paint::RectF{300, 0, 1, Board::kHeight},
                                            platform::paint::RectF{350, 0, 1, Board::kHeight}}) {
      target->SaveGState();
      target->ClipToRect(r);
      LPaintContext ctx(target.get(), r);
      b.board.PaintRow(ctx);
      target->RestoreGState();
    }
  }
}
BENCHMARK(BM_StoryboardScroll50)->Unit(benchmark::kMillisecond);

const std::string& FullHd() {
  static std::string path = [] {
    const std::string file = Folder() + "/full_hd.mp4";
    if (Folder().empty() ||
        Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=100",
             "-c:v", "libx264", "-preset", "ultrafast", "-g", "50", "-pix_fmt", "yuv420p", file},
            Folder() + "/make.log") != 0)
      return std::string();
    return file;
  }();
  return path;
}

void BM_StoryboardStills100On2Workers(benchmark::State& state) {
  const std::string& path = FullHd();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  const std::string cache = Folder() + "/cache";
  LFile::CreateFolderTree(cache.c_str());
  NoReceiver handler;
  QMEngine engine(handler, [](QMProcessQueueDataRepository&) { return QMEngineQueues{}; }, cache.c_str(),
                  (cache + "/index").c_str());
  QMProject project(true);
  LProcessInterfaceVoid process;
  QMProcessAddMediaFile add(project, engine, path.c_str(), 0, 0, 0);
  if (Process(process, add) != kLProcessCompleted) return state.SkipWithError("import failed");
  const QMClip* video = project.GetProjectClip(add.lastAdded);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  std::vector<std::pair<uint32_t, int>> clips;
  for (int i = 0; i < 100; ++i) {
    const uint32_t handle = sequence.AddClipToTrack(*video, track, i * 100000);
    clips.push_back({handle, i * 997 % 99000});
  }
  engine.GetRepository().SetProject(project);
  int failed = 0;
  for (auto _ : state) {
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int w = 0; w < 2; ++w) {
      workers.emplace_back([&, w] {
        LQueuedNotifyDataSender sender;
        QMProcessQueueInterface job(sender, 6);
        QMProcessQueueNotificationData record;
        job.SetRecord(&record);
        for (size_t i = size_t(w); i < clips.size(); i += 2) {
          QMQueueItemStoryboardThumbFrames item(&engine, clips[i].first, clips[i].second);
          if (Process(job, item, engine.GetRepository()) != kLProcessCompleted) ++failures;
        }
      });
    }
    for (std::thread& t : workers) t.join();
    failed = failures.load();
  }
  state.counters["stills_per_s"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["failed"] = failed;
}
BENCHMARK(BM_StoryboardStills100On2Workers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FfmpegStills100TwoAtATime(benchmark::State& state) {
  const std::string& path = FullHd();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w) {
      workers.emplace_back([&, w] {
        for (int i = w; i < 100; i += 2) {
          const std::string t = std::to_string((i * 997 % 99000) / 1000.0);
          Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", t, "-i", path, "-frames:v", "1", "-vf",
               "scale=256:144", "-f", "rawvideo", "-pix_fmt", "bgra", "/dev/null"},
              "/dev/null");
        }
      });
    }
    for (std::thread& t : workers) t.join();
  }
  state.counters["stills_per_s"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegStills100TwoAtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_StoryboardClipDragStep(benchmark::State& state) {
  Board b;
  painttest::ViewCanvas canvas(Board::kWidth, Board::kHeight);
  b.board.PaintRow(canvas.ctx());
  int x = 300, index = 0;
  for (auto _ : state) {
    x = x >= Board::kWidth - 20 ? 300 : x + 37;
    b.board.SetDropIndicator(true, x);
    b.board.PaintRow(canvas.ctx());
    index = b.board.GetDropIndex();
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_StoryboardClipDragStep)->Unit(benchmark::kMillisecond);

// 100 clips of 1 s on the first video track, each grouped with one clip on every other
// track (10 video, 10 audio), the first clip selected.
void FillGroupedTracks(QMProject& project) {
  QMSequence& sequence = *project.GetSequence();
  std::vector<uint32_t> tracks;
  for (int i = 0; i < 10; ++i) tracks.push_back(sequence.GetTrackAtIndex(i, kQMTrackVideo, true));
  for (int i = 0; i < 10; ++i) tracks.push_back(sequence.GetTrackAtIndex(i, kQMTrackAudio, true));
  auto* shown = new QMClipBlank;
  shown->SetSourceDuration(1000);
  shown->SetOut(1000);
  project.AddClip(shown);
  for (int c = 0; c < 100; ++c) {
    auto* group = new QMGroup;
    for (uint32_t track : tracks) group->AddClip(sequence.AddClipToTrack(*shown, track, c * 1000));
    sequence.groups.AddBottom(group);
  }
  sequence.UpdateDuration(false);
  sequence.selection.Clear();
  sequence.SelectClip(sequence.GetTrack(tracks[0])->clips.GetFirst()->handle);
}

void BM_StoryboardMoveClipAcross100Blocks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto project = std::make_unique<QMProject>(true);
    FillGroupedTracks(*project);
    state.ResumeTiming();
    QMStoryboardMoveClips(*project, *project->GetSequence(), 100);
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoryboardMoveClipAcross100Blocks)->Unit(benchmark::kMillisecond);

}  // namespace
