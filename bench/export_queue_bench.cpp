// A queued export of a 10 s 1080p sequence to MP4 beside the conversion loop run directly
// on the same sources, output settings and encoder thread count (goal: the job and the
// queue add under 5 %).
// The source is made once with ffmpeg (testsrc2 and sine); peak_rss_mb is the process's
// peak resident memory after the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/process_queue.h"
#include "export/export_queue.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/media/video_file.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"
#include "bench/ffmpeg_command_line.h"
#include "bench/queued_export_finished.h"

namespace {

// The lambda initialising the static runs on the first call only, so both benchmarks read one file
// and later calls just return its path.
const std::string& Source() {
  static const std::string path = [] {
    LFilePathBuffer folder;
    LFile::GetTempSubFolder(folder);
    std::string file = std::string(folder) + "/source.mp4";
    // Frames come to 25 x 10 = 250, with two-channel sound at 48 kHz; -y lets ffmpeg replace a
    // file already at that path without asking.
    benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                     "testsrc2=size=1920x1080:rate=25:duration=10", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=48000:duration=10", "-ac", "2", "-c:v", "libx264", "-preset",
                     "ultrafast", "-c:a", "aac", file},
                     std::string(folder) + "/ffmpeg.log");
    return file;
  }();
  return path;
}

std::string Target() {
  LFilePathBuffer folder;
  LFile::GetTempSubFolder(folder);
  return std::string(folder) + "/out.mp4";
}

void Open(LVideoSource& video, LSoundSource& sound) {
  LProcessInterfaceVoid process;
  LVideoFile::OpenSource(process, Source().c_str(), video, sound, nullptr);
}

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. The mark never falls, so when both
// benchmarks run in one process the later figure is at least the earlier one.
void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

// The encoder threads the export job runs with, so that both sides encode alike.
class JobEncoderThreads {
public:
  JobEncoderThreads() {
    const long processors = QMConfiguredProcessorCount();
    // A count of zero or below becomes one thread.
    LFFMPEGManager::iThreadsCount.store(processors > 0 ? static_cast<int>(processors) : 1);
  }
  ~JobEncoderThreads() { LFFMPEGManager::iThreadsCount.store(1); }
};

void ConversionLoopDirect(benchmark::State& state) {
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeMP4);
  JobEncoderThreads threads;
  for (auto _ : state) {
    const std::string target = Target();
    LVSPSourceToSink2 job;
    LProcessInterfaceVoid process;
    Open(job.videoSource, job.soundSource);
    LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, target.c_str(), job.videoSink,
                                job.soundSink, output, nullptr, nullptr, true);
    job.waitForFrames = true;
    if (Process(process, job) != kLProcessCompleted) state.SkipWithError("the conversion failed");
  }
  // Read while threads is still in scope, because its destructor stores 1.
  state.counters["threads"] = LFFMPEGManager::iThreadsCount.load();
  PeakMemory(state);
}

void QueuedExport(benchmark::State& state) {
  TestMainLoop loop;
  // Declared ahead of the engine and the queue, which are both given it, so it is destroyed after
  // them.
  benchtools::QueuedExportFinished finished;
  LFilePathBuffer cache;
  LFile::GetTempSubFolder(cache);
  QMEngine engine(finished, {}, cache, (std::string(cache) + "/index").c_str());
  QMExportQueue queue;
  queue.SetQueuedNotifyDataHandler(&finished);
  QMProject project(true);
  LVideoOutputSettings output;
  output.SetType(kLOutputTypeMP4);
  for (auto _ : state) {
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", Target().c_str());
    LVideoSource video;
    LSoundSource sound;
    Open(video, sound);
    LVideoExportProcessData data(video, sound, settings, output);
    // The locals are closed before the job is queued and data's pair right after, so this function
    // keeps no source open while it waits.
    video.Close();
    sound.Close();
    // Must be cleared before the job is added: a flag left true by the previous iteration would
    // end RunUntil at once, and clearing it later could wipe out a finish already reported.
    finished.done = false;
    QMAddExportToQueue(queue, engine, project, data);
    data.videoSource.Close();
    data.soundSource.Close();
    loop.RunUntil([&] { return finished.done; });
    if (!finished.done || finished.result != kLProcessCompleted) state.SkipWithError("the export failed");
  }
  queue.StopQueue();
  PeakMemory(state);
}

}  // namespace

// Wall time is the measure, since the library's default CPU time covers only the benchmark's own
// thread and would miss work done on encoder threads.
BENCHMARK(ConversionLoopDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(QueuedExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
