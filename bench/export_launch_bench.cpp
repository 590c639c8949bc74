// The main window's export launch on a 2,000-clip holiday project whose clips stand one
// after another on the sequence (sound clips on a sound track): from ExportVideo's entry
// to the job ready for the queue (checks, the sequence's sources with their read-ahead,
// the fade-out), the queue itself left out. Goal: under 50 ms, as the median of 20.
//
// And the whole road of a 10 s 1280 x 720 sequence (made with ffmpeg, testsrc2 and sine)
// to an MP4 of "Widescreen TV": the export command through the wizard, the sound wait,
// the checks, the queue, its window and the status bar until the file is written,
// against the same job run directly on the sources that road built, in the same run, on a
// thread of the queue's nice value. Goal: road_over_direct within 1.1.
// main_thread_cpu_ms is what the window's thread spent meanwhile (launch, reports, repaints).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"
#include "bench/holiday_project.h"
#include "export/codec_presets.h"
#include "export/default_presets.h"
#include "export/export_process_data.h"
#include "export/export_queue.h"
#include "llib/unix/thread.h"
#include "engine/engine_source_services.h"
#include "engine/file_opening_source_services.h"
#include "llib/media/video_file.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "bench/ffmpeg_command_line.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/test_gui_application.h"
#include "project/sequence.h"
#include "project/track_clip.h"

#include <QEventLoop>
#include <QTimer>

namespace {

class LaunchWindow : public MainDialog {
public:
  void QueueExport(LVideoExportProcessData& data) override { queued = data.videoSource.GetLength(); }
  int AskExportQuestion(const char*, const char*, const char*, const char*, const char*) override { return 1; }
  void TellExport(const char*, const char*, bool) override {}
  bool IsCacheDriveAlsoTheOutputDrive(uint64_t&, const LVideoExportSettings&) override { return false; }
  int queued = -1;
};

bool Prepare() {
  static bool done = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm-export-launch-bench.XXXXXX"))
      return false;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    CreateDefaultComputerPresets("ComputerPresets");
    LUserSettingSet<int>("Settings", "PreviewWidth", 1024);
    LUserSettingSet<int>("Settings", "PreviewHeight", 576);
    return LSettingsSynchronize();
  }();
  return done;
}

void FillSequence(QMProject& project) {
  bench_project::FillProject(project);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
  const uint32_t sound = sequence.GetTrackAtIndex(0, kQMTrackAudio, true);
  int videoAt = 0, soundAt = 0;
  for (const QMClip& clip : project.GetCurrentData()->clips) {
    if (clip.handle == sequence.handle)
      continue;
    const bool isSound = clip.GetType() == kQMClipSound;
    int& at = isSound ? soundAt : videoAt;
    // A second of each, so the sequence stays an ordinary length.
    QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(clip, isSound ? sound : video, at));
    placed.SetIn(1000);
    placed.SetOut(2000);
    at += placed.GetDuration(true);
  }
  sequence.UpdateDuration(true);
}

void BM_ExportVideoToTheQueuedJob(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no user folders");
    return;
  }
  LaunchWindow window;
  FillSequence(*window.GetData().GetProject());
  for (auto _ : state) {
    LVideoExportSettings settings;
    settings.Load("holiday");
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    if (!window.ExportVideo(settings) || window.queued <= 0)
      state.SkipWithError("nothing queued");
  }
}
BENCHMARK(BM_ExportVideoToTheQueuedJob)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// ---- The whole road ----

using Clock = std::chrono::steady_clock;

double MainThreadSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}


const std::string& RoadFolder() {
  static const std::string folder = [] {
    LFilePathBuffer made;
    if (!LFile::GetTempSubFolder(made))
      return std::string();
    const std::string path = std::string(made);
    benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                  "testsrc2=size=1280x720:rate=25:duration=10", "-f", "lavfi", "-i",
                                  "sine=frequency=440:sample_rate=48000:duration=10", "-ac", "2", "-c:v", "libx264",
                                  "-preset", "ultrafast", "-c:a", "aac", path + "/clip.mp4"},
                                 path + "/ffmpeg.log");
    return path;
  }();
  return folder;
}

// Sleeps in the event loop between looks, so the wait takes no processor from the job.
bool WaitIdle(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer tick;
  const Clock::time_point until = Clock::now() + std::chrono::minutes(2);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (done() || Clock::now() > until)
      loop.quit();
  });
  tick.start(5);
  loop.exec();
  return done();
}

class RoadWindow : public MainDialog {
public:
  explicit RoadWindow(benchmark::State& state) : state_(state) {}

  void EvLaunched() override {
    MainDialog::EvLaunched();
    Place();
    double direct = 0, road = 0, launch = 0, mainCpu = 0;
    for (auto _ : state_) {
      // The job alone, on the sources the road builds.
      direct_ = true;
      CmExportVideo(1950, "");
      direct += jobSeconds_;
      direct_ = false;
      const Clock::time_point start = Clock::now();
      const double cpuBefore = MainThreadSeconds();
      const bool queued = CmExportVideo(1950, "");
      launch += std::chrono::duration<double>(Clock::now() - start).count();
      if (!queued || !WaitIdle([this] { return !GetExportQueue().IsStillProcessing() && GetPart(1).text[0] == '\0'; })) {
        state_.SkipWithError("the export did not end");
        break;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      mainCpu += MainThreadSeconds() - cpuBefore;
      road += seconds;
      state_.SetIterationTime(seconds);
    }
    const double n = double(state_.iterations());
    if (n > 0 && direct > 0) {
      state_.counters["direct_ms"] = direct / n * 1000;
      state_.counters["road_ms"] = road / n * 1000;
      state_.counters["launch_ms"] = launch / n * 1000;
      state_.counters["main_thread_cpu_ms"] = mainCpu / n * 1000;
      state_.counters["road_over_direct"] = road / direct;
    }
    CmExit();
  }

  bool RunExportWizard(LVideoExportSettings& settings, int) override {
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s",
             (RoadFolder() + "/out.mp4").c_str());
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    return true;
  }
  QMEngineSourceServices& GetExportSourceServices() override { return services_; }
  bool IsCacheDriveAlsoTheOutputDrive(uint64_t&, const LVideoExportSettings&) override { return false; }
  void QueueExport(LVideoExportProcessData& data) override {
    if (!direct_)
      return MainDialog::QueueExport(data);
    QMExportProcessData job(GetExportEngine(), *GetData().GetProject(), data);
    // At the queue thread's nice value, so that a loaded machine weighs both alike.
    LProcessResult result = kLProcessFailed;
    std::thread run([&] {
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), (LThread::kPriorityNormal - QMExportQueue::kThreadPriority) / 2);
      LProcessInterfaceVoid process;
      const Clock::time_point start = Clock::now();
      result = Process(process, job);
      jobSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    });
    run.join();
    if (result != kLProcessCompleted)
      state_.SkipWithError("the direct job failed");
  }

private:
  void Place() {
    QMProject& project = *GetData().GetProject();
    QMSequence& sequence = *project.GetSequence();
    const std::string clip = RoadFolder() + "/clip.mp4";
    auto* video = new QMClipVideo;
    auto* sound = new QMClipSound;
    for (QMClip* one : {static_cast<QMClip*>(video), static_cast<QMClip*>(sound)}) {
      static_cast<QMClipFile*>(one)->SetFilePath(clip.c_str());
      one->SetDuration(10000);
      one->SetIn(0);
      one->SetOut(10000);
      project.GetCurrentData()->clips.AddBottom(one);
    }
    video->LinkClip(sound);
    sound->LinkClip(video);
    sequence.AddClipToTrack(*video, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
    sequence.AddClipToTrack(*sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, true), 0);
    sequence.UpdateDuration(true);
  }

  benchmark::State& state_;
  // The clip's pictures and sound straight from its file, as the caches would give them.
  QMFileOpeningSourceServices services_;
  bool direct_ = false;
  double jobSeconds_ = 0;
};

void BM_ExportWholeRoadAgainstTheJobAlone(benchmark::State& state) {
  if (!Prepare() || RoadFolder().empty()) {
    state.SkipWithError("no user folders");
    return;
  }
  RoadWindow window(state);
  if (window.Run() != 0)
    state.SkipWithError("the main window did not run");
}
BENCHMARK(BM_ExportWholeRoadAgainstTheJobAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
