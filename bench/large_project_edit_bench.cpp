// Working in a large project in the real main window with its engine (Qt's offscreen
// display): the project of N bin entries of one real file (bench/large_media_project.h),
// N / 2 videos on the timeline each with its sound below it, opened with the window's own
// command. Then, each in a window of its own:
//   idle: the process's processor time over 5 s once the engine's queues have emptied (the
//         time they took stands beside it), and the main thread's share;
//   drag: a clip in the middle of the timeline, shown 60 s wide, dragged along its track
//         with ten mouse moves and dropped; each event handled with what it repaints;
//   undo: Ctrl+Z after that drag, with what it repaints.
// Goals: idle under 2 % of a core; a drag's event or an undo answers in under 100 ms.
// Measured (optimised build, a shared 15-core machine at a load of 7 to 38), N = 5,000:
//   before: open 4.5-5.3 s, queues empty after 15 s, idle 1.6 %; drag 970 ms (its worst
//           event, the drop, 711 ms); undo 0.8-1.7 s
//   after:  open 1.1-1.4 s, queues empty after 11 s, idle 2.1 %; drag 968 ms (drop 744 ms);
//           undo 1.3 s
// N = 20,000:
//   before: the open did not come back within 3 minutes (the sound job's end set the
//           state of each of the file's 40,000 clips by a walk of the 20,000 track clips)
//   after the sound-ready mend: open 8.4 s, queues still busy after 120 s, 170 % of a core
//           (the main thread 22 %: each bin thumbnail walked the sequences for its badge);
//           drag 9.6 s
//   after the bins' mend, runs at loads of 8 to 38: open 3.5-6.4 s; queues empty after
//           44 s (idle 0.2 %) and after 110 s (idle 0.9 %), once still making thumbnails
//           after 120 s (213 %, the main thread 24 %); drag 9.9-48 s, nearly all in the drop;
//           undo 3.1-9.8 s. The drop's time is in the editing rules' passes over every clip
//           of the track (the overwrite rule's pass for each clip, the gaps' and groups'
//           offsets), which are left as they were.
//   after the editing rules' mend (the overwrite rule finds a winner's neighbours through
//           an index of its track; group and partner moves look clips up by hash and put a
//           moved clip back in order alone; the timeline keeps its scaled thumbnails; a paint
//           looks at each file once; track clips are looked up without a walk of every
//           project clip), runs at loads of 18 to 58:
//           N = 5,000: drag 251-411 ms (worst event, the drop, 132-201 ms), undo 217-460 ms,
//           idle 0.3 %;
//           N = 20,000: open 3.5-7.6 s, queues empty after 113 s, idle 0.7 %; drag 0.89-2.5 s
//           (the drop 0.53-1.7 s), undo 0.77-1.6 s (the lower figures at a load of 18-20).
//           What is left of the drop and the undo lies
//           outside the editing rules: the bins' reload of every thumbnail's caption (a third),
//           the whole-project copies of the undo step, the autosave and the engine (a third),
//           and the check that every media file exists.
//   after those mends (a thumbnail caption's size kept by its text across the bins' reload;
//           the autosave and the engine's reference copy made once, a second after the edit,
//           not between the edit and its answer; the bins' sort looks each item up once; each
//           media path checked once), N = 20,000: the same day before them at loads of 10-14,
//           drop 663 ms (drag 927 ms), undo 1,031 ms; after them at loads of 37-65, drop
//           263-629 ms (283 ms and less below a load of 55), drag 0.43-1.18 s.
//           The undo went back to the place the sequence was last seen at, which this bench
//           had not kept in the sequence: the whole sequence, 20,000 clips painted (40,000
//           clip paints against 192 for the drop). The bench now keeps its place in the
//           sequence as a user's zoom does; the undo is then 233-527 ms at loads of 45-60
//           (552 ms the old way). With the bins' tab counts from one walk, at loads of 19-26:
//           drop 221-236 ms (drag 412-426 ms), undo 255-335 ms. What is left of both: the sequence preview's copy of the
//           project (a fifth of the undo, an eighth of the drop), the bins' reload (a quarter:
//           the sort's natural name order, the thumbnails' copies), the undo step's clone
//           and its new index, the track headers' repaints, and walks of a track's clips for
//           a handle (the menus' states).
//   after the bins' in-place refill (no sort of a sorted list, pictures kept between
//           reloads), unchanged track headers left alone, and a flat project clip table
//           with shared copy-on-write names, notes and paths, at loads of 9-25: drop
//           256-323 ms before, 186-273 ms after (the main thread's processor time 244-323 ms
//           before, 175-273 ms after); undo 239-357 ms before, 214-304 ms after. Left: the
//           bins' refresh after an undo (about 40 % of it), the preview's and the engine's
//           two copies of the project at the undo's end, pages faulted back in after the
//           allocator trims, and the sound source's clone of the whole sequence.
//   after the undo asks thumbnails only of the bin's clips whose inputs changed, and the
//           sequence preview's tracks, the undo's jobs and the engine share one copy of the
//           project, at loads of 15-20 on the merged build: undo 59, 75 and 100 ms; drag
//           283-291 ms, its worst event (the drop) 134-146 ms. Left in the drop: the bins'
//           refill for the badges, the preview's copy, the menus' states and the paint.
//   after a move gives a picture again only to the bin clips whose badge changed (no refill
//           of the bin), the sequences are found through the clip list's record of them (the
//           presence, the transitions' sort, the derived clips), the presence and the
//           overwrite rule's tables are sorted arrays instead of a hash node per clip, the
//           bins' thumbnails are looked up by handle and the menus' states set once per
//           refresh, runs of the merged build before and of this one after, in turn, at
//           loads of 4 to 16: drop 149-221 ms before, 83-84 ms after (drag 254-421 ms, 203-
//           217 ms); undo 75-153 ms before, 66-76 ms after; idle 0.6 % (the main thread 0.5 %,
//           queues empty after 49 s). Left in the drop: the sequence preview's copy of the
//           project (a sixth), the undo step's clone (an eighth), the clip indexes of the gap
//           and split passes (a hash node per clip), the whole-sequence pass of the overwrite
//           rule after a placing, and the paint.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "bench/bench_user_folders.h"
#include "bench/large_media_project.h"
#include "engine/clip_list_thumb_queue.h"
#include "engine/image_queue.h"
#include "engine/preview_queue.h"
#include "engine/sound_queue.h"
#include "engine/storyboard_thumb_frames_queue.h"
#include "engine/thumb_frames_queue.h"
#include "llib/gui/application.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/main_queue.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "ui/super_sequence_window.h"
#include "ui/track_view.h"

// Last: Qt's keyword macros would clash with names of the headers above.
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CpuSeconds(int who) {
  rusage use{};
  getrusage(who, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// With QM_PERF_CONTROL naming the control fifo of `perf record -D -1 --control fifo:...`,
// the profile takes only the timed answers (the drop, the undo), not the open and the settle.
void PerfControl(const char* command) {
  if (const char* fifo = getenv("QM_PERF_CONTROL"))
    std::ofstream(fifo) << command << "\n" << std::flush;
}

// Runs the main loop for the time, with no timer of its own beyond the one that ends it.
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The main window with the program's engine; its long jobs run without their window, its
// boxes say nothing and its questions take their second button. step runs once the loop runs.
class EditWindow : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    QTimer::singleShot(0, [this] { step(*this); });
  }
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    LProcessInterfaceVoid quiet;
    return job.run(quiet);
  }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  void DisplayNotice(const char*, const char*) override {}
  void DisplayError(const char*, const char*) override {}
  bool ResolveMissingFiles(LList<QMClipFile>&, QMRelocatedPaths&) override { return false; }
  void OpenAddFilesLog() override {}

  // True while any of the engine's queues has work waiting or running.
  bool EngineBusy() {
    auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
    if (over == nullptr) return false;
    QMEngineQueues& queues = over->GetEngine().queues;
    return Busy<QMSoundQueue>(queues.sound) || Busy<QMPreviewQueue>(queues.preview) ||
           Busy<QMImageQueue>(queues.image) || Busy<QMStoryboardThumbFramesQueue>(queues.storyboardThumbs) ||
           Busy<QMClipListThumbFramesQueue>(queues.clipListThumbs) || Busy<QMThumbFramesQueue>(queues.thumbFrames);
  }

  std::function<void(EditWindow&)> step;
  std::string error;

private:
  template <class Queue>
  static bool Busy(const std::unique_ptr<QMEngineQueue>& queue) {
    auto* of = dynamic_cast<QMEngineQueueOf<Queue>*>(queue.get());
    return of != nullptr && of->queue.IsStillProcessing();
  }
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const QPoint global = widget->mapToGlobal(at);
  QMouseEvent event(type, QPointF(at), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
  platform::ui::test::RunPendingEvents();
}

// The window, launched and with the project open; false with the window's error set.
bool OpenLarge(EditWindow& window, const std::string& path, double& openSeconds) {
  // Offscreen there is no window manager: the hidden export queue window can keep the
  // activation it had while it was made, which a desktop gives the shown main window.
  auto ready = [&window] {
    if (window.IsLaunched() && !window.GetWindowRef()->IsActive())
      platform::ui::NativeWidget(window.GetWindowRef())->activateWindow();
    return window.IsLaunched() && window.IsWindowEnabled() && window.GetWindowRef()->IsActive();
  };
  if (!platform::ui::test::RunMainLoopUntil(ready, 20000)) {
    window.error = "the window did not launch";
    return false;
  }
  const auto start = Clock::now();
  if (!window.CmLoadFile(path.c_str())) {
    window.error = "the project did not open";
    return false;
  }
  platform::ui::test::RunPendingEvents();
  openSeconds = MsSince(start) / 1000;
  return true;
}

// Until the engine's queues are empty, at most the time; the seconds it took.
double Settle(EditWindow& window, int ms) {
  const auto start = Clock::now();
  platform::ui::test::RunMainLoopUntil([&window] { return !window.EngineBusy(); }, ms);
  return MsSince(start) / 1000;
}

QMTrackView* PictureTrackView(EditWindow& window) {
  auto* host = dynamic_cast<QMSuperSequenceWindow*>(&window.GetSequenceViews());
  return host != nullptr ? &host->GetVideoSequenceWindow().GetTrackView() : nullptr;
}

// The timeline shown over 60 s from the middle of the sequence; the middle of a clip's body
// in the picture track's view, false when none is found.
bool ShowMiddle(EditWindow& window, QMTrackView& view, QPoint& at, uint32_t& clip) {
  QMSequence& sequence = *window.GetData().GetProject()->GetSequence();
  const int middle = sequence.GetMaxDuration(true) / 2;
  QMSequenceViewsPanel& views = window.GetSequenceViews();
  // Kept in the sequence too, as the user's zoom and scroll keep it: an undo brings back the
  // place the sequence was last seen at, which would otherwise be the whole of it.
  sequence.SetViewRegion(middle, middle + 60000, false);
  views.SetTimelineRegion(middle, middle + 60000);
  window.UpdateViews();
  platform::ui::test::RunPendingEvents();
  QWidget* widget = platform::ui::NativeWidget(view.GetView());
  for (int y = 0; y < widget->height(); y += 2) {
    for (int x = widget->width() / 2; x < widget->width(); x += 2) {
      view.HitTest(x, y);
      if (view.pHitClip != nullptr && view.HitHandle == kQMTrackViewHandleNone) {
        // Past the clip's front edge, where the body is grabbed.
        at = QPoint(x + 10, y);
        clip = view.pHitClip->handle;
        return true;
      }
    }
  }
  return false;
}

struct DragFigures {
  double worstMs = 0;
  double totalMs = 0;
};

// The press, ten moves of 8 pixels back and the drop; false when the clip did not move.
bool Drag(EditWindow& window, QMTrackView& view, DragFigures& figures) {
  QPoint at;
  uint32_t clip = 0;
  if (!ShowMiddle(window, view, at, clip)) {
    window.error = "no clip found on the timeline";
    return false;
  }
  QMSequence& sequence = *window.GetData().GetProject()->GetSequence();
  const int before = sequence.GetTrackClip(clip)->offset;
  QWidget* widget = platform::ui::NativeWidget(view.GetView());
  auto timed = [&figures](const std::function<void()>& event) {
    const auto start = Clock::now();
    event();
    const double ms = MsSince(start);
    figures.worstMs = std::max(figures.worstMs, ms);
    figures.totalMs += ms;
  };
  timed([&] { SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton); });
  for (int step = 1; step <= 10; ++step)
    timed([&] { SendMouse(widget, QEvent::MouseMove, at - QPoint(8 * step, 0), Qt::LeftButton); });
  PerfControl("enable");
  timed([&] { SendMouse(widget, QEvent::MouseButtonRelease, at - QPoint(80, 0), Qt::NoButton); });
  PerfControl("disable");
  const QMTrackClip* moved = window.GetData().GetProject()->GetSequence()->GetTrackClip(clip);
  if (moved == nullptr || moved->offset == before) {
    window.error = "the dragged clip did not move";
    return false;
  }
  return true;
}

void Prepare(benchmark::State& state, std::string& path) {
  static const bool folders = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/large_project_edit_bench_XXXXXX")) return false;
    // The home and the caches too, beside them: the program's run marker lives in the caches,
    // and one left by a run cut short elsewhere would ask at the start whether it crashed.
    const std::string root = std::filesystem::path(getenv("XDG_CONFIG_HOME")).parent_path().string();
    for (const char* sub : {"home", "cache"}) std::filesystem::create_directories(root + "/" + sub);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    return true;
  }();
  if (!folders) return state.SkipWithError("no temporary user folders");
  if (benchtools::LargeProjectToneFile().empty()) return state.SkipWithError("ffmpeg could not make the media file");
  path = benchtools::WriteLargeMediaProject(int(state.range(0)), true);
  if (path.empty()) return state.SkipWithError("the project could not be written");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  LApplication::SetApplicationEventLoopFinished(false);
  platform::main_queue::OpenMainQueue();
}

// Runs the window with the project open, then body; its error, empty when none.
std::string RunWithProject(const std::string& path, benchmark::State& state,
                           const std::function<void(EditWindow&)>& body) {
  EditWindow window;
  window.step = [&](EditWindow& self) {
    double open = 0;
    if (OpenLarge(self, path, open)) {
      state.counters["open_s"] = open;
      body(self);
    }
    static_cast<LWindow&>(self).Close(kLCommandOk);
  };
  window.Run();
  return window.error;
}

void BM_LargeProjectIdle(benchmark::State& state) {
  std::string path;
  Prepare(state, path);
  if (path.empty()) return;
  for (auto _ : state) {
    const std::string error = RunWithProject(path, state, [&state](EditWindow& window) {
      state.counters["settle_s"] = Settle(window, 120000);
      if (window.EngineBusy()) state.counters["still_busy"] = 1;
      const double process = CpuSeconds(RUSAGE_SELF), main = CpuSeconds(RUSAGE_THREAD);
      const auto start = Clock::now();
      RunFor(5000);
      const double seconds = MsSince(start) / 1000;
      state.counters["idle_cpu_pct"] = 100 * (CpuSeconds(RUSAGE_SELF) - process) / seconds;
      state.counters["idle_main_pct"] = 100 * (CpuSeconds(RUSAGE_THREAD) - main) / seconds;
    });
    if (!error.empty()) return state.SkipWithError(error.c_str());
  }
}

void BM_LargeProjectDrag(benchmark::State& state) {
  std::string path;
  Prepare(state, path);
  if (path.empty()) return;
  for (auto _ : state) {
    const std::string error = RunWithProject(path, state, [&state](EditWindow& window) {
      Settle(window, 120000);
      QMTrackView* view = PictureTrackView(window);
      if (view == nullptr) {
        window.error = "no timeline";
        return;
      }
      DragFigures figures;
      if (!Drag(window, *view, figures)) return;
      state.counters["worst_event_ms"] = figures.worstMs;
      state.counters["drag_ms"] = figures.totalMs;
      state.SetIterationTime(figures.totalMs / 1000);
    });
    if (!error.empty()) return state.SkipWithError(error.c_str());
  }
}

void BM_LargeProjectUndo(benchmark::State& state) {
  std::string path;
  Prepare(state, path);
  if (path.empty()) return;
  for (auto _ : state) {
    const std::string error = RunWithProject(path, state, [&state](EditWindow& window) {
      Settle(window, 120000);
      QMTrackView* view = PictureTrackView(window);
      if (view == nullptr) {
        window.error = "no timeline";
        return;
      }
      DragFigures figures;
      if (!Drag(window, *view, figures)) return;
      QMProject& project = *window.GetData().GetProject();
      const uint32_t index = project.GetCurrentIndex();
      QWidget* top = platform::ui::NativeWidget(window.GetWindowRef());
      QWidget* target = top->focusWidget() != nullptr ? top->focusWidget() : top;
      PerfControl("enable");
      const auto start = Clock::now();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
      QApplication::sendEvent(target, &release);
      platform::ui::test::RunPendingEvents();
      const double ms = MsSince(start);
      PerfControl("disable");
      if (project.GetCurrentIndex() + 1 != index) {
        window.error = "Ctrl+Z took nothing back";
        return;
      }
      state.counters["undo_ms"] = ms;
      state.SetIterationTime(ms / 1000);
    });
    if (!error.empty()) return state.SkipWithError(error.c_str());
  }
}

BENCHMARK(BM_LargeProjectIdle)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Arg(5000)->Arg(20000);
BENCHMARK(BM_LargeProjectDrag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Arg(5000)->Arg(20000);
BENCHMARK(BM_LargeProjectUndo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Arg(5000)->Arg(20000);

}  // namespace
