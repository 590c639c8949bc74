// A 3840 x 2160 snapshot after its frame was rendered: written as a PNG under its numbered
// name and imported as a clip of the bins' open folder, with its undo step (goal: under
// 400 ms); and the PNG write alone against
// `ffmpeg -f rawvideo -pix_fmt rgba -s 3840x2160 -i frame.raw out.png` on the same frame in
// the same run (goal: within 1.5x).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_image.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"

namespace {

using Clock = std::chrono::steady_clock;
// At four bytes a pixel a frame takes 33,177,600 bytes. The same size is written out as
// "3840x2160" in both ffmpeg commands, so all of them must change together.
constexpr int kWidth = 3840, kHeight = 2160;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Holds one picture in two forms: the raw RGBA file that ffmpeg reads, and the BGRA image that our
// writer takes. ok becomes true only after the file was made, had the full size and was copied
// into a valid image.
struct Frame {
  std::string dir;
  std::string raw;
  LImageBuffer image;
  bool ok = false;
  Frame() {
    char name[] = "/tmp/qm_snapshot_save_bench_XXXXXX";
    // Returning here leaves dir empty, which tells the destructor that there is no folder to
    // delete.
    if (mkdtemp(name) == nullptr) return;
    dir = name;
    raw = dir + "/frame.raw";
    // A busy picture, as a real frame is: a flat one would flatter both writers.
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      "testsrc2=size=3840x2160", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                                      "rgba", raw},
                                     dir + "/make.log") != 0)
      return;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The loop below indexes the bytes without further checks, so a short or oversized file must
    // stop here.
    if (bytes.size() != size_t(kWidth) * kHeight * 4) return;
    image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
      // The raw file has no gaps, so row y starts at y * 15,360 bytes; the image is asked for the
      // address of each of its rows instead.
      const char* from = bytes.data() + size_t(y) * kWidth * 4;
      auto* to = image.GetPictureRowAs<uint8_t>(y);
      for (int x = 0; x < kWidth; ++x) {  // RGBA to BGRA
        // Bytes 0 and 2 trade places while green and alpha stay: 10, 20, 30, 255 becomes 30, 20,
        // 10, 255.
        to[4 * x] = uint8_t(from[4 * x + 2]), to[4 * x + 1] = uint8_t(from[4 * x + 1]);
        to[4 * x + 2] = uint8_t(from[4 * x]), to[4 * x + 3] = uint8_t(from[4 * x + 3]);
      }
    }
    ok = image.IsValid();
  }
  ~Frame() {
    if (!dir.empty()) LFile::DeleteFolderTree(dir.c_str());
  }
};

Frame& Shared() {
  static Frame frame;
  return frame;
}

// The render hands over the shared frame; everything after it is the program's.
class BenchDialog : public MainDialog {
public:
  // Copying 33 MB is not part of what is measured, so the clock stands still meanwhile. This needs
  // state to be set and the timer to be running, as it is when CmSnapshot is called from the loop.
  // The image gets its own buffer, which keeps the shared frame unchanged for later iterations.
  LProcessResult RenderSnapshot(const char*, uint32_t, int, LImageBuffer& image) override {
    state->PauseTiming();
    image.AllocateNewBuffer(Shared().image.GetFormat());
    LImageBufferCopy(image, Shared().image);
    state->ResumeTiming();
    return kLProcessCompleted;
  }
  // Runs the job on the calling thread, so its work is finished on return and counts towards the
  // iteration.
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    LProcessInterfaceVoid quiet;
    return job.run(quiet);
  }
  // Errors and notices both land in error, without a window that would wait for a user. The loop
  // takes any text there as a failure.
  void DisplayError(const char* message, const char*) override { error = message; }
  void DisplayNotice(const char* message, const char*) override { error = message; }
  void OpenAddFilesLog() override {}
  benchmark::State* state = nullptr;
  std::string error;
};

void BM_SnapshotSaveAndImport4K(benchmark::State& state) {
  // Being static, this runs once however often the library calls the function, and it comes before
  // the setting is written and the dialog is made.
  static const bool folders = BenchUseTemporaryUserFolders("/tmp/snapshot_save_bench_XXXXXX");
  Frame& frame = Shared();
  if (!folders || !frame.ok) return state.SkipWithError("no frame (ffmpeg) or no user folders");
  platform::ui::test::EnsureGuiApplication();
  const std::string pictures = frame.dir + "/pictures";
  LUserSettingSetString("Settings", "SnapshotsFolder", pictures.c_str());
  BenchDialog dialog;
  dialog.state = &state;
  dialog.Engine().LoadCacheIndex();
  QMProject& project = *dialog.GetData().GetProject();
  // Gives the sequence 3,000 ms of content. What the still looks like has no effect, as
  // RenderSnapshot hands over the shared frame.
  auto* still = new QMClipImage;
  still->SetName("still");
  still->SetDuration(3000);
  still->SetOut(3000);
  project.AddClip(still);
  QMSequence& sequence = *project.GetSequence();
  sequence.AddClipToTrack(*still, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  sequence.UpdateDuration(true);
  for (auto _ : state) {
    // Nothing is removed between iterations, so later snapshots meet the pictures and clips of the
    // earlier ones.
    dialog.CmSnapshot(false);
    if (!dialog.error.empty()) return state.SkipWithError(dialog.error.c_str());
  }
}
BENCHMARK(BM_SnapshotSaveAndImport4K)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SnapshotPngWrite4KBesideFfmpeg(benchmark::State& state) {
  Frame& frame = Shared();
  if (!frame.ok) return state.SkipWithError("no frame (ffmpeg)");
  const std::string folder = frame.dir + "/written";
  LFile::CreateFolderTree(folder.c_str());
  double ours = 0;
  for (auto _ : state) {
    LFilePathBuffer path;
    const Clock::time_point start = Clock::now();
    if (!MainDialog::SaveNumberedPicture(frame.image, folder.c_str(), "Snapshot", path))
      return state.SkipWithError("not saved");
    // Taken with the same clock as ffmpeg's run, so the two can be divided; the last iteration's
    // value is the one reported.
    ours = Ms(Clock::now() - start);
    state.PauseTiming();
    // Removing the picture, with the timer paused, lets every iteration start with the folder in
    // the same state.
    unlink(path);
    state.ResumeTiming();
  }
  const std::string out = frame.dir + "/out.png";
  const Clock::time_point start = Clock::now();
  // Raw video has no header, so pixel format and size must stand before -i. The time includes
  // starting ffmpeg and reading the frame from its file.
  const int status = benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "rawvideo",
                                                   "-pix_fmt", "rgba", "-s", "3840x2160", "-i", frame.raw, out},
                                                  frame.dir + "/ffmpeg.log");
  const double theirs = Ms(Clock::now() - start);
  state.counters["ours_ms"] = ours;
  state.counters["ffmpeg_ms"] = status == 0 ? theirs : -1;
  state.counters["ratio"] = status == 0 && theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_SnapshotPngWrite4KBesideFfmpeg)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
