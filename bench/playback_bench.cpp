// The preview's playback: a 60 s play of 1280 x 720 frames at 30 fps from a source that
// answers at once, on the real clock (goals: at least 99 % of the due frames shown, and
// the 99th percentile of a frame's write time after its due time under 10 ms); the
// preview display's write and repaint of a 1080p frame beside QImage::scaled with smooth
// filtering into the same size (goals: under 8 ms, within 2 times of QImage); and the
// Preview window (the toolbar's "Preview") playing a 10 s 1080p30 film of two shots with
// Hue and a Cross Fade from its opening (goals: its picture moving within 500 ms, the clock
// it shows never more than 200 ms from the picture, the picture never more than 500 ms
// behind the time since it opened).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "engine/preview_cache_test_support.h"
#include "engine/video_index_import.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/preview_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/full_screen_preview.h"
#include "ui/playback_video.h"
#include "ui/playback_video_test_support.h"
#include "ui/video_render_sink_paint_control.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "bench/bench_window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

// When each position first reached the sink.
class TimingSink : public LVideoSinkBase {
public:
  explicit TimingSink(const LVideoFormat& sinkFormat) { format = sinkFormat; }
  bool WriteFrame(const LVideoFrame& frame) override {
    std::lock_guard hold(lock);
    first.emplace(frame.position, Clock::now());
    last = frame.position;
    return true;
  }
  std::mutex lock;
  std::map<int, Clock::time_point> first;
  int last = -1;
};

class EndListener : public QMPlaybackVideoNotify {
public:
  void qmntfEndOfStream() override { ended = true; }
  bool ended = false;
};

void BM_PlaySixtySecondsAt30Fps(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ui::test::EnsureGuiApplication();
  auto script = std::make_shared<playtest::Script>();
  script->format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, 1280, 720), 30.0);
  script->length = 60000;
  for (auto _ : state) {
    auto* timing = new TimingSink(script->format);
    LVideoSink sink(timing);
    EndListener listener;
    QMPlaybackVideo engine;
    engine.Init(sink, false, true);
    engine.SetNotify(listener);
    engine.SetSource(playtest::TimedPlayback(script, 1), script->format, 0);
    engine.StartPlayback(0, -1);
    while (!listener.ended) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.Destroy();

    std::lock_guard hold(timing->lock);
    const int period = 1000 / 30;
    const int due = (script->length + period - 1) / period;
    // The play's clock starts with its first frame.
    Clock::time_point start = timing->first.count(0) ? timing->first[0] : Clock::now();
    std::vector<double> late;
    int shown = 0;
    for (auto& [position, at] : timing->first) {
      if (position < 0 || position >= script->length) continue;
      ++shown;
      double after = std::chrono::duration<double, std::milli>(at - start).count() - position;
      late.push_back(after);
    }
    std::sort(late.begin(), late.end());
    state.counters["frames_due"] = due;
    state.counters["frames_shown"] = shown;
    state.counters["shown_percent"] = 100.0 * shown / due;
    // Negative: written before its time, as a frame counts as due 40 ms ahead.
    state.counters["p99_write_after_due_ms"] = late.empty() ? 0 : late[late.size() * 99 / 100];
    state.counters["latest_write_after_due_ms"] = late.empty() ? 0 : late.back();
  }
}
BENCHMARK(BM_PlaySixtySecondsAt30Fps)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kPane = 10;
constexpr int kPaneWidth = 640, kPaneHeight = 360;

void Pattern(LVideoFrame& frame) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 0);
  for (int y = 0; y < 1080; ++y) {
    auto* row = frame.image.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < 1920; ++x) {
      row[4 * x] = uint8_t(x);
      row[4 * x + 1] = uint8_t(y);
      row[4 * x + 2] = uint8_t(x + y);
      row[4 * x + 3] = 255;
    }
  }
}

void BM_DisplayWriteAndRepaint1080p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open(kPaneWidth + 20, kPaneHeight + 20) ||
      window.AddPaintControl(kPane, 10, 10, kPaneWidth, kPaneHeight) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  auto* display = new QMVideoRenderSinkPaintControl(
      window, kPane, LVideoDisplaySinkCallbackInterWins(), LGuiColorRef(0x20, 0x20, 0x20));
  LVideoSink sink(display);
  platform::ui::test::RunPendingEvents();
  LVideoFrame frame;
  Pattern(frame);
  auto ours = Clock::now();
  for (auto _ : state) {
    sink.WriteFrame(frame);
    display->UpdateNow();
  }
  const double oursMs = std::chrono::duration<double, std::milli>(Clock::now() - ours).count() /
                        double(std::max<int64_t>(state.iterations(), 1));

  QImage image(frame.image.GetData(), 1920, 1080, int(frame.image.GetRowStride()),
               QImage::Format_ARGB32);
  auto begin = Clock::now();
  const int rounds = 30;
  for (int i = 0; i < rounds; ++i) {
    QImage scaled =
        image.scaled(kPaneWidth, kPaneHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  const double qimageMs =
      std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / rounds;
  state.counters["write_and_repaint_ms"] = oursMs;
  state.counters["qimage_scaled_ms"] = qimageMs;
  state.counters["ratio_to_qimage"] = qimageMs > 0 ? oursMs / qimageMs : 0;
  sink.Close();
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
}
BENCHMARK(BM_DisplayWriteAndRepaint1080p)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- The Preview window (the toolbar's "Preview") ----

namespace {

std::string MadeFolder() {
  char name[] = "/tmp/qm_playback_bench_XXXXXX";
  return mkdtemp(name) != nullptr ? name : "/tmp";
}

// A short film as a sequence: two 1080p30 shots of 5 s, the first played backwards at
// twice its speed with Hue (decoded backwards, it renders slower than it plays), a Cross
// Fade between them; and the engine whose preview cache the docked preview plays from.
struct Film {
  std::string dir = MadeFolder();
  qmtest::DroppedEngineReports window;
  std::unique_ptr<QMEngine> engine;
  QMProject project{true};
  QMSequence* sequence = nullptr;
  std::vector<uint32_t> renders;  // the shots and the transition, as the cache renders them
  bool ok = false;

  ~Film() {
    engine.reset();
    LFile::DeleteFolderTree(dir.c_str());
  }
  Film() {
    LFile::CreateFolderTree((dir + "/cache").c_str());
    engine = std::make_unique<QMEngine>(window, QMEngineQueueFactory{}, (dir + "/cache").c_str(),
                                        (dir + "/cache.cmdt").c_str());
    sequence = project.GetSequence();
    const uint32_t track = sequence->GetTrackAtIndex(0, kQMTrackVideo, true);
    for (int shot = 0; shot < 2; ++shot) {
      const std::string path = dir + "/shot" + std::to_string(shot) + ".mp4";
      const std::string source = std::string(shot == 0 ? "testsrc2" : "testsrc") + "=size=1920x1080:rate=30:duration=10";
      if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source,
                                        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "30",
                                        path},
                                       dir + "/make.log") != 0)
        return;
      LVideoFileIndex index;
      LFilePathBuffer file;
      std::snprintf(file, sizeof file, "%s", path.c_str());
      LProcessInterfaceVoid process;
      if (ProcessBuildVideoIndex(process, index, engine->GetCacheManager(), file) != kLProcessCompleted) return;
      auto* clip = new QMClipVideo;
      clip->SetName(shot == 0 ? "A" : "B");
      clip->SetDuration(10000);
      clip->SetOut(shot == 0 ? 10000 : 5000);
      clip->frameWidth = 1920, clip->frameHeight = 1080;
      project.AddClip(clip);
      clip->SetFilePath(file);
      if (shot == 0) {
        clip->GetEffectChain().AddEffectItem(LEffectCreate(25));
        clip->GetEffectChain().speed = -2;
      }
      renders.push_back(sequence->AddClipToTrack(*clip, track, shot * 5000));
    }
    LPtr<QMTransitionBase> fade = QMTransitionCreate(2);
    renders.push_back(fade->handle);
    sequence->GetTrack(track)->SetTransition(renders[0], fade);
    sequence->FixBrokenTransitions(nullptr);
    sequence->UpdateDuration(true);
    ok = sequence->GetMaxDuration(true) >= 9000;
  }

  // The preview cache of the shots and the transition, as the background renders leave it
  // for the docked preview; false when a render failed.
  bool RenderPreviewCache() {
    for (uint32_t handle : renders)
      if (!qmtest::RenderPreviewCache(*engine, project, handle)) return false;
    return true;
  }
};

// The film made once per benchmark, with its preview cache rendered when the run asks for
// it; null (the run skipped) when either failed.
Film* Prepared(benchmark::State& state, Film& film) {
  if (!film.ok) {
    state.SkipWithError("no film (ffmpeg)");
    return nullptr;
  }
  if (state.range(0) != 0 && !film.RenderPreviewCache()) {
    state.SkipWithError("no preview cache");
    return nullptr;
  }
  return &film;
}

void Environment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ui::test::EnsureGuiApplication();
  QMSetPreviewResolution(1024, 576);
}

// The clock and the picture seen every 10 ms of a play from 0.
struct Seen {
  double at;
  int clock, picture;
};

// The dialog as the toolbar opens it, the sequence's format given (1080p30) instead of
// detected under a progress window; it notes where its clock and its picture are every
// 10 ms from the moment it starts playing, and closes after the play.
class TimedPreview : public QMFullScreenPreviewDlg {
public:
  using QMFullScreenPreviewDlg::QMFullScreenPreviewDlg;
  std::vector<Seen> samples;

protected:
  bool DetectSequenceFormat(const QMSequence&, int& width, int& height, double& rate, bool&) override {
    width = 1920, height = 1080, rate = 30.0;
    return true;
  }
  void InitDialog() override {
    QMFullScreenPreviewDlg::InitDialog();
    start_ = Clock::now();
    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, [this] {
      const double at = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
      samples.push_back({at, GetRuler().GetPosition(), GetShownPosition()});
      played_ = played_ || IsPlaying();
      if (played_ && !IsPlaying()) ++stopped_;
      if (stopped_ > 20 || at > 30000) {
        timer_->stop();
        Close(kLCommandCancel);
      }
    });
    timer_->start(10);
  }
  void DestroyDialog() override {
    delete timer_;
    timer_ = nullptr;
    QMFullScreenPreviewDlg::DestroyDialog();
  }

private:
  Clock::time_point start_;
  QTimer* timer_ = nullptr;
  bool played_ = false;
  int stopped_ = 0;
};

// As counters.
void Report(benchmark::State& state, const std::vector<Seen>& samples) {
  double moving = -1, lagMax = 0, behindMax = 0;
  std::vector<double> lags;
  for (const Seen& s : samples) {
    if (s.picture < 0 || s.picture >= 9900 || s.clock >= 9900) continue;
    if (moving < 0 && s.picture > 100) moving = s.at;
    const double lag = std::abs(s.clock - s.picture);
    lags.push_back(lag);
    lagMax = std::max(lagMax, lag);
    behindMax = std::max(behindMax, s.at - s.picture);
  }
  std::sort(lags.begin(), lags.end());
  state.counters["picture_moves_after_ms"] = moving;
  state.counters["clock_picture_lag_max_ms"] = lagMax;
  state.counters["clock_picture_lag_p95_ms"] = lags.empty() ? 0 : lags[lags.size() * 95 / 100];
  state.counters["picture_behind_real_time_max_ms"] = behindMax;
}

// The Preview window plays the film from 0 as it opens, before the film's preview cache is
// rendered and after (the docked preview's case), at "Auto" (1920 x 1080). Goals: with the
// cache, the picture moving within 500 ms, the clock it shows never more than 200 ms from
// the picture and the picture never more than 500 ms behind the time since it opened, as
// the docked preview's road below.
void BM_PreviewWindowClockAndPicture(benchmark::State& state) {
  Environment();
  static Film made;
  Film* film = Prepared(state, made);
  if (film == nullptr) return;
  for (auto _ : state) {
    BenchWindow parent;
    if (!parent.Open(1280, 800)) return state.SkipWithError("no window");
    TimedPreview dialog(film->sequence->handle, film->project, film->engine->sourceServices, 0, -1, -1);
    dialog.Open(parent);
    if (dialog.samples.empty()) return state.SkipWithError("the dialog did not open");
    Report(state, dialog.samples);
    parent.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_PreviewWindowClockAndPicture)->ArgName("cached")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

class ClockListener : public QMPlaybackVideoNotify {
public:
  void qmntfTime(int position) override { clock.store(position); }
  void qmntfEndOfStream() override { ended = true; }
  std::atomic<int> clock{0};
  bool ended = false;
};

// The docked sequence preview's road on the same film, for the comparison: its engine (the
// caching overlay on, no read-ahead) and source (the preview cache where rendered) at the
// preview's size.
void BM_DockedPreviewClockAndPicture(benchmark::State& state) {
  Environment();
  static Film made;
  Film* film = Prepared(state, made);
  if (film == nullptr) return;
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  for (auto _ : state) {
    auto* timing = new TimingSink(format);
    LVideoSink sink(timing);
    ClockListener listener;
    QMPlaybackVideo engine;
    engine.Init(sink, false, true);
    engine.SetNotify(listener);
    QMPlaybackSourceClipFlags flags;
    flags.overlapped = true;
    flags.generateCache = false;
    engine.SetSource(QMPlaybackSourceClip(*film->sequence, film->project, film->engine->sourceServices, &flags),
                     format, 0);
    engine.StartPlayback(0, -1);
    const auto start = Clock::now();
    std::vector<Seen> seen;
    while (!listener.ended && Clock::now() - start < std::chrono::seconds(30)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard hold(timing->lock);
      seen.push_back({std::chrono::duration<double, std::milli>(Clock::now() - start).count(), listener.clock.load(),
                      timing->last});
    }
    engine.Destroy();
    Report(state, seen);
  }
}
BENCHMARK(BM_DockedPreviewClockAndPicture)->ArgName("cached")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

