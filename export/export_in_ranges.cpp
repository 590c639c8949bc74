/*
 * Renders one export as several ranges on parallel threads and puts the pieces together.
 * QMExportFileInRanges picks the cuts, opens the sources and writer of each range on the calling
 * thread, then starts the threads and polls them. They share one atomic stop flag, set on a
 * failure or a stop request, and report through the atomics of their Range. Once all threads have
 * joined, the results are judged, the writers closed, the files joined and the target committed,
 * in that order.
 */
#include "export/export_in_ranges.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/process_queue.h"
#include "engine/track_video_source.h"
#include "engine/video_file_manager.h"
#include "export/export_range_count.h"
#include "export/video_export_target.h"
#include "llib/media/multiplexer_ffmpeg.h"
#include "llib/media/range_stream_join.h"
#include "llib/media/range_video_source.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr const char* kStatusExporting = "Exporting Video...";
// The share of the progress bar the join takes.
constexpr double kJoinShare = 0.03;

// What a range's loop reports through: the whole export's stop, waits that end with it,
// and nothing shown (the orchestrator shows the whole).
class RangeProcess : public LProcessInterface {
public:
  explicit RangeProcess(const std::atomic<bool>& stop) : stop_(stop) {}
  bool IsToStop() override { return stop_.load(); }
  // Sleeps in slices so that a stop is noticed soon: 50 ms are slept as 20, 20 and 10.
  int ProcessWait(unsigned ms) override {
    for (unsigned waited = 0; waited < ms; waited += kSlice) {
      if (IsToStop()) return kLWaitStopRequested;
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSlice, ms - waited)));
    }
    return IsToStop() ? kLWaitStopRequested : kLWaitTimeout;
  }
  // void_ is not given the stop flag, so a long wait handed to it whole would not end with the
  // export; Sliced checks the flag between short ones.
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return Sliced(ms, [&](unsigned slice) { return void_.ProcessWaitSignal(object, slice); });
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return Sliced(ms, [&](unsigned slice) { return void_.ProcessWaitSignalObjectGroup(group, slice); });
  }
  // Keeps the first text and ignores null and later ones; an empty error means that none was
  // reported.
  void SetError(const char* text) override {
    if (text != nullptr && error[0] == 0) snprintf(error, sizeof error, "%s", text);
  }
  void SetStatus(const char*, int) override {}
  void SetProgress(double) override {}

  char error[512] = {};

private:
  static constexpr unsigned kSlice = 20;
  template <class Wait>
  int Sliced(unsigned ms, Wait wait) {
    // The wait comes before the time check, so an ms of 0 still polls the object once. With
    // kLWaitForever only a signal or a stop ends the loop.
    for (unsigned waited = 0;; waited += kSlice) {
      if (IsToStop()) return kLWaitStopRequested;
      const unsigned slice = ms == kLWaitForever ? kSlice : std::min(kSlice, ms - waited);
      if (wait(slice) == kLWaitSignaled) return kLWaitSignaled;
      if (ms != kLWaitForever && waited + slice >= ms) return IsToStop() ? kLWaitStopRequested : kLWaitTimeout;
    }
  }
  const std::atomic<bool>& stop_;
  LProcessInterfaceVoid void_;
};

struct Range {
  // Frames from first up to but not including end; an end of -1 runs to the end of the sequence.
  int64_t first = 0, end = -1;
  std::string path;
  LVSPSourceToSink2 job;
  LVideoSink writer;  // kept past the loop for its error code
  std::atomic<int64_t> delivered{0};
  // Set by the range's thread after result, which is a plain field: read result only once this is
  // true or the thread has joined.
  std::atomic<bool> finished{false};
  LProcessResult result = kLProcessFailed;
  std::unique_ptr<RangeProcess> process;
};

// The range files go however the export ends.
struct RangeFiles {
  // Held by pointer because the threads keep the address of their Range, and its atomics cannot be
  // moved.
  std::vector<std::unique_ptr<Range>> ranges;
  ~RangeFiles() {
    for (const auto& range : ranges) {
      // The job lets go of its sources and sinks, and the writer is closed, before the file is
      // deleted.
      range->job = LVSPSourceToSink2();
      range->writer.Close();
      if (!range->path.empty()) unlink(range->path.c_str());
    }
  }
};


}  // namespace

// Rounds each even cut to a whole number of grains. With a grain of 60, 540 frames in 3 ranges
// give 180 and 360. With 60 frames the first cut is 0.33 grains, rounded to 0, which would leave a
// range empty, so no starts are returned.
std::vector<int64_t> QMExportRangeStarts(int64_t frames, int ranges, double frameRate) {
  const int grain = LRangeGrain(frameRate);
  std::vector<int64_t> starts;
  if (grain == 0 || ranges < 2) return starts;
  int64_t last = 0;
  for (int i = 1; i < ranges; ++i) {
    const int64_t start = std::llround(double(frames) * i / ranges / grain) * grain;
    if (start <= last || start >= frames) return {};
    starts.push_back(start);
    last = start;
  }
  return starts;
}

std::string QMExportRangePath(const char* workPath, int index) {
  const char* extension = strrchr(workPath, '.');
  return std::string(workPath) + ".range" + std::to_string(index) + (extension ? extension : "");
}

// Reads the totals in /proc/stat twice and scales the share of time not idle by the processors
// online: 200 more ticks, 150 of them idle, on 8 processors make 0.25 * 8 = 2. Blocks its caller
// between the samples and gives 0 when one cannot be read.
double QMBusyProcessors() {
  auto sample = [](uint64_t& idle, uint64_t& total) {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    stat >> cpu;
    uint64_t value = 0;
    idle = total = 0;
    // Stops after eight fields: the guest times that follow are already counted in the user times.
    for (int field = 0; field < 8 && stat >> value; ++field) {
      total += value;
      if (field == 3 || field == 4) idle += value;  // idle and waiting for the disk
    }
    return cpu == "cpu" && total > 0;
  };
  uint64_t idle0, total0, idle1, total1;
  if (!sample(idle0, total0)) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  if (!sample(idle1, total1) || total1 <= total0) return 0;
  const double busy = 1.0 - double(idle1 - idle0) / double(total1 - total0);
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  return busy * double(processors > 0 ? processors : 1);
}

QMRangesOutcome QMExportFileInRanges(LProcessInterface& process, LVideoExportProcessData& data, int count) {
  const char* path = LVideoExportGetOutputPath(*data.exportSettings);
  const LVideoOutputSettings& settings = *data.outputSettings;
  const char* formatName = LMultiplexerFFMPEG<LOutputStreamFileNotify>::FormatName(settings);
  const double rate = data.videoSource.GetFormat().frameRate;
  const int length = data.videoSource.GetLength();
  // 18000 ms at 30 frames a second are 540 frames; the 1e-6 keeps a rounding error just above 540
  // from making 541.
  const int64_t frames = int64_t(std::ceil(length * rate / 1000.0 - 1e-6));
  const std::vector<int64_t> starts = QMExportRangeStarts(frames, count, rate);
  // Answered before the target is prepared or a source closed, so the job is still as it was
  // given.
  if (path == nullptr || formatName == nullptr || starts.empty() || !data.reopenSources) return QMRangesOutcome::kWhole;

  LVideoExportTarget target;
  if (!target.PrepareFile(path)) {
    LFilePathBuffer folder;
    snprintf(data.errorText, sizeof data.errorText, kLVideoExportErrorFolder,
             LVideoExportTarget::FolderOf(folder, path) ? folder : path);
    return QMRangesOutcome::kFailed;
  }
  // Declared after target, so the range files are deleted before target is destroyed.
  RangeFiles files;
  std::atomic<bool> stop{false};
  // Each range's writer is opened here, one after another, so that a range the writer
  // would fit to another rate is found before anything runs.
  for (size_t i = 0; i <= starts.size(); ++i) {
    auto range = std::make_unique<Range>();
    range->first = i == 0 ? 0 : starts[i - 1];
    range->end = i < starts.size() ? starts[i] : -1;
    range->path = QMExportRangePath(target.GetWorkPath(), int(i));
    range->process = std::make_unique<RangeProcess>(stop);
    LVideoSource video;
    LSoundSource sound;
    if (i == 0) {
      video = data.videoSource;
      sound = data.soundSource;
      // The first range takes over the job's sources; from here data holds none, even if the
      // answer is kWhole later.
      data.videoSource.Close();
      data.soundSource.Close();
    } else if (!data.reopenSources(video, sound)) {
      snprintf(data.errorText, sizeof data.errorText, "%s", kLVideoExportErrorIncomplete);
      return QMRangesOutcome::kFailed;
    }
    LVideoSource part(new LRangeVideoSource(video, range->first, range->end, &range->delivered));
    video.Close();
    LVSPSourceToSink2& job = range->job;
    bool opened;
    if (i == 0) {
      opened = LVideoConvert::MatchSources(*range->process, part, sound, range->path.c_str(), job.videoSink,
                                           job.soundSink, settings, nullptr, nullptr, true);
      job.soundSource = sound;
      // The whole sound, though the range's pictures end early.
      job.paceSound = false;
    } else {
      sound.Close();
      opened = LVideoConvert::MatchSources(*range->process, part, 0, 0, range->path.c_str(), job.videoSink,
                                           job.soundSink, settings, nullptr, nullptr, true);
    }
    if (!opened) {
      snprintf(data.errorText, sizeof data.errorText, "%s",
               range->process->error[0] ? range->process->error : kLVideoExportErrorOutput);
      // Handed to files on failure too, so that whatever the writer made on disk is deleted.
      files.ranges.push_back(std::move(range));
      return QMRangesOutcome::kFailed;
    }
    // Resampled frames would not meet at the joins.
    if (std::fabs(part.GetFormat().frameRate - rate) > 1e-6) {
      files.ranges.push_back(std::move(range));
      return QMRangesOutcome::kWhole;
    }
    job.videoSource = part;
    job.waitForFrames = data.waitForFrames;
    job.endAtLength = true;
    range->writer = job.videoSink;
    files.ranges.push_back(std::move(range));
  }

  process.SetStatus(kStatusExporting, 0);
  // Threads start only after every writer has opened, so none of the returns above can leave one
  // running.
  std::vector<std::thread> threads;
  for (auto& owned : files.ranges) {
    Range* range = owned.get();
    threads.emplace_back([range] {
      QMTrackVideoSourceDisablePreemptingScoped preempting;
      QMVideoFileManagerDisableSourceCacheScoped cache;
      range->result = Process(*range->process, range->job);
      range->finished = true;
    });
  }
  // A failure does not end this loop: it sets stop and polling goes on until every thread has
  // finished, as they still use files and stop.
  for (;;) {
    bool all = true, failed = false;
    int64_t done = 0;
    for (const auto& range : files.ranges) {
      all = all && range->finished.load();
      failed = failed || (range->finished.load() && range->result != kLProcessCompleted);
      done += range->delivered.load();
    }
    if (failed || process.IsToStop()) stop = true;
    if (all) break;
    // 270 of 540 frames show 0.97 * 0.5 = 0.485.
    process.SetProgress((1 - kJoinShare) * std::min(1.0, double(done) / double(std::max<int64_t>(frames, 1))));
    process.ProcessWait(100);
  }
  for (std::thread& thread : threads) thread.join();

  bool stopped = false;
  for (const auto& range : files.ranges) {
    if (range->result == kLProcessCompleted) continue;
    // One range's failure stops the others, so a stopped range may be only a consequence: it is
    // noted and the search goes on for the one that failed. Stopped with an error text counts as
    // failed.
    if (range->result == kLProcessStopped && !range->process->error[0]) {
      stopped = true;
      continue;
    }
    if (range->writer.GetErrorCode() == kLVideoErrorDiskFull || target.IsDriveNearlyFull())
      snprintf(data.errorText, sizeof data.errorText, kLVideoExportErrorDiskFull, target.GetTargetPath());
    else
      snprintf(data.errorText, sizeof data.errorText, "%s", range->process->error[0] ? range->process->error : kLVideoExportErrorIncomplete);
    return QMRangesOutcome::kFailed;
  }
  // Also catches a stop asked for after the last range completed, before anything is joined.
  if (stopped || process.IsToStop()) return QMRangesOutcome::kStopped;
  for (const auto& range : files.ranges)
    range->writer.Close();

  std::vector<std::string> paths;
  for (const auto& range : files.ranges) paths.push_back(range->path);
  LRangeJoinReport report;
  const LRangeJoinResult joined = LJoinRangeFiles(paths, formatName, target.GetWorkPath(), report);
  if (joined == kLRangeJoinMismatch) return QMRangesOutcome::kWhole;
  if (joined == kLRangeJoinFailed) {
    snprintf(data.errorText, sizeof data.errorText, "%s", report.error.c_str());
    return QMRangesOutcome::kFailed;
  }
  // Every range but the last holds exactly its frames; anything else would shift the rest.
  for (size_t i = 0; i + 1 < files.ranges.size(); ++i)
    if (i >= report.rangePackets.size() ||
        report.rangePackets[i] != files.ranges[i]->end - files.ranges[i]->first)
      return QMRangesOutcome::kWhole;
  // Comes after the mismatch and packet checks, so a joined file that fails them does not replace
  // the target.
  if (!target.Commit()) {
    snprintf(data.errorText, sizeof data.errorText, "The finished export could not be moved to:\n%s",
             target.GetTargetPath());
    return QMRangesOutcome::kFailed;
  }
  process.SetProgress(1);
  return QMRangesOutcome::kDone;
}
