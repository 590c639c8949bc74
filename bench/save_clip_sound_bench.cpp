// Saving the sound of a 10-minute 48 kHz stereo clip (FLAC) as a WAVE file through the main
// window's command, import of the new file included, beside ffmpeg's own conversion of the
// same file to 16-bit PCM in the same run. Goal: within 2x of ffmpeg.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_file.h"
#include "project/project.h"

namespace {

using Clock = std::chrono::steady_clock;

// An empty clip is the sign that setup failed; both benchmarks test it and skip.
struct Fixture {
  std::string folder, clip, output;
};

// The static is initialised on the first call, so both benchmarks share one FLAC and ffmpeg makes
// it only once per run. A failed setup is remembered in the same way and not tried again.
const Fixture& GetFixture() {
  static const Fixture fixture = [] {
    Fixture made;
    LFilePathBuffer folder;
    if (!BenchUseTemporaryUserFolders("/tmp/save_clip_sound_bench_XXXXXX") || !LFile::GetTempSubFolder(folder))
      return made;
    made.folder = folder;
    made.clip = made.folder + "/clip.flac";
    made.output = made.folder + "/Audio";
    // By now made.clip is already filled in, so a failing ffmpeg must return a fresh Fixture.
    // Returning made would let the benchmarks go on without a usable file.
    if (benchtools::RunWithErrorFile({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=48000:duration=600", "-ac", "2", made.clip},
                                     made.folder + "/make.log") != 0)
      return Fixture();
    LFile::CreateFolderTree(made.output.c_str());
    // The benchmark looks for its result in made.output, so this setting has to name the same
    // folder.
    LUserSettingSetString("RecordAudioDialog", "SaveToFolder", made.output.c_str());
    return made;
  }();
  return fixture;
}

class BenchDialog : public MainDialog {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
  // Runs the job directly, with no progress dialog, and adds its wall time to one of two totals.
  // The caption alone decides which: anything but the exact text "Saving Clip As File..." counts
  // as importing, so a reworded caption would move the write time to the wrong counter.
  LProcessResult RunJob(const char* caption, QMMainDialogJob& job) override {
    LProcessInterfaceVoid quiet;
    const auto start = Clock::now();
    const LProcessResult result = job.run(quiet);
    (std::string(caption) == "Saving Clip As File..." ? writing : importing) +=
        std::chrono::duration<double>(Clock::now() - start).count();
    return result;
  }
  double writing = 0, importing = 0;
  void OpenAddFilesLog() override {}
  // Stands in for a selection in the bins: the handle is 0 until the benchmark has found its clip.
  uint32_t GetBinsCurrentItem() override { return item; }
  using MainDialog::AddFiles;
  using MainDialog::WaitForSoundQueue;
  // The queues stop here because, once the base destructor runs, the overrides and members of this
  // class are gone.
  ~BenchDialog() override { Engine().StopAllQueues(); }
  uint32_t item = 0;
};

void BM_SaveClipSoundOf10Minutes(benchmark::State& state) {
  const Fixture& fixture = GetFixture();
  if (fixture.clip.empty()) return state.SkipWithError("no clip");
  platform::ui::test::EnsureGuiApplication();
  BenchDialog dialog;
  dialog.Engine().LoadCacheIndex();
  dialog.Engine().StartAllQueues();
  QMProject& project = *dialog.GetData().GetProject();
  if (!dialog.AddFiles({fixture.clip})) return state.SkipWithError("the clip was not imported");
  // The IsClipFile test has to come before the downcast. The path comparison picks the clip that
  // was made from the FLAC.
  for (const QMClip& clip : project.GetCurrentData()->clips)
    if (clip.IsClipFile() && fixture.clip == static_cast<const QMClipFile&>(clip).GetFilePath())
      dialog.item = clip.handle;
  // Drops whatever the setup import added, so the counters cover the timed saves only.
  dialog.writing = dialog.importing = 0;
  for (auto _ : state) {
    // The clip's own decoding, and that of the file saved before, are not this save's work.
    dialog.WaitForSoundQueue();
    platform::ui::test::RunPendingEvents();
    // The clock spans the whole command, so work outside RunJob counts in the iteration time but
    // in neither counter.
    const auto start = Clock::now();
    dialog.CmSaveAudioFile();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    const std::string saved = fixture.output + "/clip.wav";
    if (!LFile::TestFileExists(saved.c_str())) return state.SkipWithError("nothing was written");
    // Without this, a file left from one round would satisfy the existence check of the next, even
    // if that save wrote nothing.
    unlink(saved.c_str());
  }
  // Where the time goes: the write under its progress dialog, and the import of the new file.
  state.counters["write_ms"] = dialog.writing * 1000 / double(state.iterations());
  // The totals are seconds over all rounds: 1.5 s gathered in 3 iterations shows as 500 ms.
  state.counters["import_ms"] = dialog.importing * 1000 / double(state.iterations());
}
BENCHMARK(BM_SaveClipSoundOf10Minutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FFmpegToPCMOf10Minutes(benchmark::State& state) {
  const Fixture& fixture = GetFixture();
  if (fixture.clip.empty()) return state.SkipWithError("no clip");
  const std::string out = fixture.folder + "/ffmpeg.wav";
  for (auto _ : state) {
    // The time reported is the one this helper returns, with a negative value meaning failure, so
    // no clock is read here.
    const double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-y", "-i", fixture.clip, "-vn", "-c:a", "pcm_s16le", out}, fixture.folder + "/ffmpeg.log");
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
    unlink(out.c_str());
  }
}
BENCHMARK(BM_FFmpegToPCMOf10Minutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
