// Blu-ray top menus (llib/disc/bd_menu_authoring.h): the whole stage 0 of a six-chapter
// title (5 minutes, 720 x 576 pattern and tone, made a 1920 x 1080 disc) without a menu,
// then the menu step that a job with a two-page menu (a main page with "Play Movie" and
// "Scenes", a scene page of six chapter buttons and "Back") runs after it, on the same
// folder: the time the menu adds, apart from the title's own encode, whose time varies
// more than that between two runs on a loaded machine. Goal: the menu adds under 10 %
// or under 15 s ("added_s", "added_pct").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "bench/author_movie_file.h"
#include "llib/disc/bd_menu_authoring.h"
#include "llib/disc/bd_navigation_templates.h"
#include "llib/disc/movie_author.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/resources_folder.h"

namespace {

constexpr int kSeconds = 300;
constexpr int kChapters = 6;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fills a page with a chequerboard of 64-pixel squares. The XOR flips one bit in each colour byte
// and leaves the top byte alone: 0xFF183060 becomes 0xFF082070 in every other square. Rows are
// reached through the stride, which need not equal 1920 * 4.
LImageBuffer Page(uint32_t colour) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 1920, 1080));
  for (int y = 0; y < 1080; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image.GetData() + size_t(y) * image.GetRowStride());
    for (int x = 0; x < 1920; ++x) row[x] = colour ^ uint32_t((x / 64 + y / 64) & 1) * 0x101010;
  }
  return image;
}

// The meaning of target depends on the action: an index into the menu's pages for kShowPage, a
// chapter index for kPlayChapter. The callers set the neighbours (up, down, left, right)
// afterwards.
LDiscMenuButton Button(int x, int y, LDiscMenuAction action, int target) {
  LDiscMenuButton b;
  b.x = x, b.y = y, b.width = 400, b.height = 200;
  b.action = action;
  b.target = target;
  return b;
}

// Page order matters here: the buttons name pages by index, so the main page must be pushed first
// (0) and the scene page second (1).
LCountedPtr<LDiscMenu> SixChapterMenu() {
  LCountedPtr<LDiscMenu> menu(new LDiscMenu());
  menu->wide = true;
  LDiscMenuPage main;
  main.picture = Page(0xFF183060);
  main.buttons = {Button(760, 400, LDiscMenuAction::kPlayMovie, 0),
                  Button(760, 650, LDiscMenuAction::kShowPage, 1)};
  // Neighbours are button indexes within the same page.
  main.buttons[0].down = 1, main.buttons[1].up = 0;
  menu->pages.push_back(std::move(main));
  LDiscMenuPage scenes;
  scenes.picture = Page(0xFF402018);
  // Three columns by two rows, with -1 where there is no neighbour. For i = 4: x = 160 + 1 * 560 =
  // 720, y = 150 + 1 * 300 = 450, right 5, left 3, up 1; 4 + 3 is past the last chapter, so down
  // goes to 6, the "Back" button.
  for (int i = 0; i < kChapters; ++i) {
    scenes.buttons.push_back(Button(160 + (i % 3) * 560, 150 + (i / 3) * 300, LDiscMenuAction::kPlayChapter, i));
    scenes.buttons.back().right = i % 3 < 2 ? i + 1 : -1;
    scenes.buttons.back().left = i % 3 > 0 ? i - 1 : -1;
    scenes.buttons.back().down = i + 3 < kChapters ? i + 3 : kChapters;
    scenes.buttons.back().up = i >= 3 ? i - 3 : -1;
  }
  // Must be pushed after the chapter buttons: its index is then kChapters, which the bottom row
  // uses as its down neighbour.
  scenes.buttons.push_back(Button(760, 800, LDiscMenuAction::kShowPage, 0));
  scenes.buttons.back().up = 3;
  menu->pages.push_back(std::move(scenes));
  return menu;
}

// Returns null on success, otherwise a string literal, which the caller can keep after this
// function's objects are gone.
const char* Author(const std::string& source, const std::string& folder) {
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager.Open(source.c_str())) return "the source does not open";
  LVideoSource video = manager.GetVideoSource(handle);
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  // Both sources are requested between Open and Init; keep this order.
  if (!manager.Init()) return "the source does not open";
  video = LThreadVideoSource::OpenSource(video, 5);
  LCountedPtr<ChapterPoints> chapters(new ChapterPoints());
  // Multiplied before dividing, in milliseconds: chapters at 0, 50,000, ... 250,000 for 300
  // seconds and six chapters.
  for (int i = 0; i < kChapters; ++i) chapters->AddChapter(int64_t(i) * kSeconds * 1000 / kChapters);
  LMovieAuthor author(kLMovieTypeBluray, folder.c_str(), "Bench", "BenchBlurayMenu");
  author.GetManager().GetTitle(1)->AddVideoSource("Bench", video, sound, chapters,
                                                  LCountedPtr<LSubtitleContainer>());
  LProcessInterfaceVoid process;
  return Process(process, author) == kLProcessCompleted ? nullptr : "our authoring failed";
}

void BM_MenusBesideNoMenu(benchmark::State& state) {
  LFilePathBuffer temp;
  if (!LFile::GetTempSubFolder(temp)) return state.SkipWithError("no folder");
  const std::string folder = temp;
  const std::string source = folder + "/source.mkv", errors = folder + "/errors.txt";
  if (!benchtools::MakeMovieSource(source, kSeconds, 5, errors)) {
    LFile::DeleteFolderTree(folder.c_str());
    return state.SkipWithError("the source could not be made");
  }
  // The title's authoring and the menu step are both given this same settings name, so Save has to
  // come before either runs.
  LVideoOutputSettings settings(kLOutputTypeM2TS, "BenchBlurayMenu");
  settings.EditOutput.Framerate = 25;
  settings.M2TS.WideScreen = true;
  settings.Save();
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources)) return state.SkipWithError("no resources");
  std::vector<std::string> installed;
  for (const char* name : {kLBDIndexName, kLBDMovieObjectName}) {
    const std::string to = LBDTemplatePath(name);
    // A template that is already installed is left alone. Only copies made here are recorded, so
    // the cleanup does not remove somebody's installed file.
    if (LFile::IsFile(to.c_str())) continue;
    if (LFile::CopyFile((std::string(resources) + "/install/" + name).c_str(), to.c_str()))
      installed.push_back(to);
  }
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when the count is unknown; one thread is used then.
  LFFMPEGManager::iThreadsCount.store(processors > 0 ? int(processors) : 1);
  double without = 0, added = 0;
  const char* failed = nullptr;
  // Built once before the loop, so painting the two pages is not counted as menu time.
  LCountedPtr<LDiscMenu> menu = SixChapterMenu();
  for (auto _ : state) {
    const std::string disc = folder + "/disc";
    // Each pass starts without the previous disc, and removing it happens before the clock starts.
    LFile::DeleteFolderTree(disc.c_str());
    auto start = std::chrono::steady_clock::now();
    // Leaves the loop instead of returning, so that the templates and the folder below are removed
    // on failure too.
    if ((failed = Author(source, disc))) break;
    without += Since(start);
    start = std::chrono::steady_clock::now();
    LProcessInterfaceVoid process;
    std::string error;
    // Works on the BDMV folder that Author has just written, so it can only run second.
    if (LBDWriteMenu(process, disc + "/BDMV", *menu, "BenchBlurayMenu", error) != kLProcessCompleted) {
      failed = "the menu failed";
      break;
    }
    const double mine = Since(start);
    added += mine;
    // Only the menu step is reported as the benchmark's time; the title's encode shows up in the
    // counters alone.
    state.SetIterationTime(mine);
  }
  for (const std::string& p : installed) unlink(p.c_str());
  LFile::DeleteFolderTree(folder.c_str());
  if (failed) return state.SkipWithError(failed);
  const double n = double(state.iterations());
  state.counters["without_s"] = without / n;
  state.counters["added_s"] = added / n;
  // Relative to the title without a menu: 10 s added to 200 s gives 5.
  state.counters["added_pct"] = 100 * added / without;
}
BENCHMARK(BM_MenusBesideNoMenu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
