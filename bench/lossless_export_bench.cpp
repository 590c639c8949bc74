// The lossless export of a sequence showing one untouched 1280 x 720 H.264 MP4 (10 minutes,
// QM_BENCH_MINUTES for another length) against `ffmpeg -i src -c copy out.mp4` on the same
// file in the same run, and against the ordinary export of the same sequence; 2 s in the
// middle are covered by a second video track, so they are encoded. Goals: the
// copy within 1.25 x ffmpeg's time, the whole lossless export at least 10 x faster than
// the ordinary one. Peak memory is the process's (ru_maxrss).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "engine/engine.h"
#include "engine/video_index_import.h"
#include "export/codec_presets.h"
#include "export/export_process_data.h"
#include "export/video_lossless_export.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/thread_video_source.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"

namespace {

// Keeps the last error text the export reports, so that BM_OrdinaryExport can show it as the
// reason for skipping. The initial text stands when the export fails without reporting one.
class ErrorProcess : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error = "the ordinary export failed";
};

// Drops every notification. The engine takes its handler in its constructor, so the fixture has to
// supply one although no benchmark here looks at what arrives.
class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Length of the source in whole minutes. atoi gives 0 for text that is not a number, so an unset,
// non-numeric, zero or negative value falls back to 10, while "2.5" gives 2.
int Minutes() {
  const char* text = getenv("QM_BENCH_MINUTES");
  return text && atoi(text) > 0 ? atoi(text) : 10;
}

struct Fixture {
  // Folder() fills the folder member while the engine is being initialised, which is why the body
  // can then use folder directly. An early return leaves ready false, and each benchmark turns
  // that into a skip.
  Fixture() : engine(reports, {}, (Folder() + "/cache").c_str(), (Folder() + "/cache.cmdt").c_str()) {
    source = folder + "/source.mp4";
    const std::string seconds = std::to_string(Minutes() * 60);
    const std::string error = folder + "/make.txt";
    // At 30 frames a second, -g 30 puts a key frame at least once a second, and -bf 0 leaves out
    // B-frames.
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                      "testsrc2=size=1280x720:rate=30:duration=" + seconds, "-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-c:v", "libx264",
                                      "-preset", "ultrafast", "-bf", "0", "-g", "30", "-pix_fmt", "yuv420p", "-c:a",
                                      "aac", "-shortest", source},
                                     error) != 0)
      return;
    LFile::CreateFolderTree((folder + "/cache").c_str());
    LVideoFileIndex index;
    LFilePathBuffer path;
    snprintf(path, sizeof path, "%s", source.c_str());
    LProcessInterfaceVoid process;
    if (ProcessBuildVideoIndex(process, index, engine.GetCacheManager(), path) != kLProcessCompleted) return;
    // Times are in milliseconds: 10 minutes give 600,000, so the second clip below starts at
    // 300,000 and, once trimmed, covers the sequence up to 302,000.
    const int length = Minutes() * 60000;
    auto* video = new QMClipVideo;
    video->SetDuration(length);
    video->SetOut(length);
    video->SetFilePath(source.c_str());
    project.AddClip(video);
    QMSequence& sequence = *project.GetSequence();
    sequence.AddClipToTrack(*video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    // 2 s in the middle covered by a second track: encoded, the rest copied.
    QMTrackClip& over = *sequence.GetTrackClip(
        sequence.AddClipToTrack(*video, sequence.GetTrackAtIndex(1, kQMTrackVideo, true), length / 2));
    // The same full-length source clip is placed on both tracks; this trim is what holds the
    // covered part to 2 s. The duration is updated after it, because the trim moves the end of a
    // clip already on the track.
    over.SetOut(2000);
    sequence.UpdateDuration(true);

    // Codec, frame size and frame rate repeat those of the generated source. Change one side and
    // the other has to follow, or the untouched parts no longer match the output that is asked
    // for.
    LVideoOutputSettings mp4(kLOutputTypeMP4, "VideoOutput");
    mp4.MP4.VideoCodec = kLCodecH264;
    mp4.EditOutput.Resize = true;
    mp4.EditOutput.Width = 1280;
    mp4.EditOutput.Height = 720;
    mp4.EditOutput.ChangeFramerate = true;
    mp4.EditOutput.Framerate = 30;
    // The export settings refer to the preset by its name, so it must be saved under the same
    // "Bench" that is written into settings.Computer.Preset.
    LCodecPresetsList("ComputerPresets").SavePreset("Bench", mp4);
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "Bench");
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s/out.mp4", folder.c_str());
    ready = true;
  }
  // Makes the temporary folder on the first call and returns the same one afterwards, so both
  // calls in the constructor's initialiser list share it.
  std::string Folder() {
    if (folder.empty()) {
      LFilePathBuffer made;
      if (LFile::GetTempSubFolder(made)) folder = made;
    }
    return folder;
  }

  // Members are constructed in this order and destroyed in reverse. The loop, folder and reports
  // must stand before engine, whose initialiser uses the last two: Folder() assigns to the folder
  // string, which has to exist by then.
  TestMainLoop loop;
  std::string folder, source;
  NoReports reports;
  QMEngine engine;
  QMProject project{true};
  LVideoExportSettings settings;
  bool ready = false;
};

Fixture& TheFixture() {
  // Must run before the fixture is built, since its constructor already saves a preset.
  static bool folders = BenchUseTemporaryUserFolders("/tmp/qm_lossless_bench_XXXXXX");
  (void)folders;
  static Fixture fixture;
  return fixture;
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that never
// falls, so a later benchmark's figure is at least that of an earlier one in the same process.
// Child processes such as ffmpeg are not counted.
void ReportPeak(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_FFmpegStreamCopy(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no source");
  double peak = 0;
  for (auto _ : state) {
    const double seconds = benchtools::FFmpegSecondsAndPeak(
        {"-y", "-i", f.source, "-c", "copy", f.folder + "/peer.mp4"}, f.folder + "/peer.txt", peak);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = peak;
}

void BM_LosslessExport(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no source");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LProcessInterfaceVoid process;
    QMVideoLosslessExportProcessData data;
    // Planning the export is timed together with carrying it out, and a sequence the lossless path
    // does not accept ends as a skip instead of a misleading time.
    if (QMCalculateSequenceLosslessExportData(process, data, f.project, f.project.GetSelectedSequence(), &f.engine,
                                              f.settings) != kLProcessCompleted)
      return state.SkipWithError("the lossless export did not apply");
    if (Process(process, data) != kLProcessCompleted) return state.SkipWithError("the lossless export failed");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPeak(state);
}

void BM_OrdinaryExport(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no source");
  // Stays off for the rest of the process. BM_LosslessExport calls the lossless functions
  // directly.
  LUserSettingSet<bool>("Settings", "LosslessExport", false);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LVideoOutputSettings output;
    LVideoFormat format;
    f.settings.GetVideoOutputSettings(output, format);
    // Rendered in BGRA as the main window renders: the strides are those of BGRA rows, not
    // of the YUV format the settings describe, or every picture is refused.
    format.imageFormat = LImageFormat(LPF_B8G8R8A8, format.imageFormat.width, format.imageFormat.height);
    QMSequenceOpenSourceFlags flags;
    flags.startCaching = false;
    flags.useCache = false;
    flags.region = false;
    flags.readAhead = true;
    QMSequence& sequence = *f.project.GetSequence();
    LVideoSource video = LThreadVideoSource::OpenSource(
        f.engine.sourceServices.OpenSequenceVideoSource(sequence, f.project, format, flags), 5);
    LVideoExportProcessData job(video, f.engine.sourceServices.OpenSequenceSoundSource(sequence, f.project, false),
                                f.settings, output);
    video.Close();
    QMExportProcessData data(f.engine, f.project, job);
    ErrorProcess process;
    if (Process(process, data) != kLProcessCompleted) return state.SkipWithError(process.error.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPeak(state);
}

// Each function reports its own seconds, so building the fixture, which happens before the loop,
// is not counted.
BENCHMARK(BM_FFmpegStreamCopy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LosslessExport)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_OrdinaryExport)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
