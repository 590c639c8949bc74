// DVD menus (llib/disc/dvd_menu_vob.h): stage 0 of a six-chapter PAL disc of a 3-minute
// sequence (720 x 576 pattern and tone) with menus beside the same disc without. The menus
// are a main page and a scene page of six chapter buttons, either stills ("still") or
// loops of a 20-second menu sound ("sound"). Goal: the menus add under 10 % or under 15 s
// ("added_s", "added_pct").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "bench/author_movie_file.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/disc/disc_menu_test_support.h"
#include "llib/disc/movie_author.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kSeconds = 180;
// The chapters split kSeconds evenly, so 180 s gives six chapters of 30 s. The same count goes to
// MakeMenu for the menus.
constexpr int kChapters = 6;
constexpr const char* kSection = "BenchDVDMenu";

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The sound of a file, opened as the designer opens a menu sound.
LSoundSource OpenSound(const std::string& path) {
  // The source is requested between Open and Init, and a failure of either call gives a
  // default-constructed LSoundSource instead.
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager.Open(path.c_str())) return LSoundSource();
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  return manager.Init() ? sound : LSoundSource();
}

// Keeps the last error text of a run so that Author can hand it back. A null text becomes an empty
// string, because a std::string must not be assigned from a null pointer.
struct Progress : LProcessInterfaceVoid {
  std::string error;
  void SetError(const char* text) override { error = text ? text : ""; }
};

// Seconds of stage 0, or a negative number when it failed (why in error).
double Author(const std::string& source, const std::string& folder, LCountedPtr<LDiscMenu> menu,
              std::string& error) {
  // The output of the previous iteration goes before the clock starts, so its deletion is not
  // timed. Opening the source is timed.
  LFile::DeleteFolderTree(folder.c_str());
  const auto start = std::chrono::steady_clock::now();
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  // Set in advance for both early returns below. It stays set after a successful run too, so error
  // means something only when the result is negative.
  error = "the source does not open";
  if (!manager.Open(source.c_str())) return -1;
  LVideoSource video = manager.GetVideoSource(handle);
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  if (!manager.Init()) return -1;
  video = LThreadVideoSource::OpenSource(video, 5);
  LCountedPtr<ChapterPoints> chapters(new ChapterPoints());
  // Starting at 1 adds five points, at 30000, 60000, 90000, 120000 and 150000 ms; the first
  // chapter begins at 0 without one. LL makes the product 64-bit.
  for (int i = 1; i < kChapters; ++i) chapters->AddChapter(1000LL * kSeconds * i / kChapters);
  LMovieAuthor author(kLMovieTypeDVD, folder.c_str(), "Bench", kSection);
  author.GetManager().GetTitle(1)->AddVideoSource("Bench", video, sound, chapters,
                                                  LCountedPtr<LSubtitleContainer>());
  author.SetMenu(std::move(menu));
  Progress process;
  if (Process(process, author) != kLProcessCompleted) {
    error = process.error;
    return -1;
  }
  return Since(start);
}

// Each iteration authors the disc twice, first without menus and then with them. Only the second
// run is reported as the iteration's time; the first serves the counters.
void BM_SixChapterDiscWithMenusBesideWithout(benchmark::State& state, bool withSound) {
  LFilePathBuffer temp;
  if (!LFile::GetTempSubFolder(temp)) return state.SkipWithError("no folder");
  const std::string folder = temp;
  const std::string source = folder + "/source.mkv", tone = folder + "/menu.wav",
                    errors = folder + "/errors.txt";
  // The tone is made only once the movie source exists, and for the still variant as well.
  if (!benchtools::MakeMovieSource(source, kSeconds, 3, errors) ||
      benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "sine=frequency=330:sample_rate=48000:duration=20", "-ac",
                                    "2", tone},
                                   errors) != 0) {
    LFile::DeleteFolderTree(folder.c_str());
    return state.SkipWithError("the sources could not be made");
  }
  // Saved under the section name that Author gives to LMovieAuthor, and before the first run.
  LVideoOutputSettings settings(kLOutputTypeVOB, kSection);
  settings.VOB.PAL = true;
  settings.Save();
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 when it cannot tell, which becomes one thread.
  LFFMPEGManager::iThreadsCount.store(processors > 0 ? int(processors) : 1);
  double without = 0, with = 0;
  for (auto _ : state) {
    std::string error;
    const double plain = Author(source, folder + "/plain", LCountedPtr<LDiscMenu>(), error);
    // Built afresh for each iteration and, like the opening of its sound, outside the time Author
    // measures.
    LCountedPtr<LDiscMenu> menu = discmenus::MakeMenu(576, kChapters, false, 0);
    if (withSound) menu->sound = OpenSound(tone);
    // Skipped after a failed plain run, so error still holds that run's reason.
    const double menus = plain < 0 ? -1 : Author(source, folder + "/menus", menu, error);
    if (plain < 0 || menus < 0) {
      LFile::DeleteFolderTree(folder.c_str());
      error = (plain < 0 ? "without menus: " : "with menus: ") + error;
      return state.SkipWithError(error.c_str());
    }
    without += plain;
    with += menus;
    state.SetIterationTime(menus);
  }
  LFile::DeleteFolderTree(folder.c_str());
  const double n = double(state.iterations());
  state.counters["without_s"] = without / n;
  state.counters["with_s"] = with / n;
  state.counters["added_s"] = (with - without) / n;
  // Taken from the sums over all iterations: 80 s without and 88 s with menus over two iterations
  // give added_s 4 and added_pct 10.
  state.counters["added_pct"] = 100 * (with - without) / without;
}
// UseManualTime makes the library use the value given to SetIterationTime instead of its own
// clock.
BENCHMARK_CAPTURE(BM_SixChapterDiscWithMenusBesideWithout, still, false)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_SixChapterDiscWithMenusBesideWithout, sound, true)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace
