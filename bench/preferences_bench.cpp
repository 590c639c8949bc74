// The preferences sheet built and shown with its six pages (goal: under 150 ms) and the
// welcome dialog with three recent projects (goal: under 50 ms), each opened modally and
// closed at its first event, beside a plain QDialog holding a QTabWidget (or a plain
// QDialog) of the same number of controls, run in the same process. And one "Clear Unused
// Cache" over 10,000 cache files (goal: under 1 s) beside find -delete on the same tree.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "engine/cache_manager.h"
#include "project/project.h"

#include "bench/bench_window.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/preferences_sheet.h"
#include "ui/welcome_dialog.h"

namespace {

// The widgets under the window, as many as the plain dialog is to hold.
int ControlCount(LWindow& window) {
  QWidget* top = platform::ui::NativeWidget(window.GetWindowRef());
  // findChildren searches all levels, so pages, containers and the inner widgets of compound
  // controls count too. A window without a native widget gives 0.
  return top != nullptr ? int(top->findChildren<QWidget*>().size()) : 0;
}

void Setup() {
  platform::ui::test::EnsureGuiApplication();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Entries File0 to File2 give the welcome dialog its three recent projects. Running Setup again
  // writes the same values.
  for (int i = 0; i < 3; ++i)
    LUserSettingSetString("RecentFileList", ("File" + std::to_string(i)).c_str(),
                          ("/films/Project " + std::to_string(i) + ".qmj").c_str());
}

// Filled by the sheet and welcome benchmarks and read by the plain dialogs, which therefore have
// to run after them. They stay 0 when a filter leaves the first ones out.
int gSheetControls = 0;
int gWelcomeControls = 0;

void BM_PreferencesSheet(benchmark::State& state) {
  Setup();
  BenchWindow host;
  host.Open(900, 600);
  for (auto _ : state) {
    QMPreferencesSheet sheet;
    // Queued before Run blocks, the timer fires once the modal loop turns. By then the controls
    // exist to be counted, and Close lets Run return. Without it the benchmark would wait for a
    // user.
    QTimer::singleShot(0, [&] {
      gSheetControls = ControlCount(sheet);
      sheet.Close(kLCommandCancel);
    });
    benchmark::DoNotOptimize(sheet.Run(host));
  }
  state.counters["controls"] = gSheetControls;
}

void BM_WelcomeDialog(benchmark::State& state) {
  Setup();
  BenchWindow host;
  host.Open(900, 600);
  for (auto _ : state) {
    QMWelcomeDlg dialog;
    QTimer::singleShot(0, [&] {
      gWelcomeControls = ControlCount(dialog);
      dialog.Close(kLCommandCancel);
    });
    benchmark::DoNotOptimize(dialog.Open(host));
  }
  state.counters["controls"] = gWelcomeControls;
}

// Controls of the kinds the pages hold, in turn.
void AddControls(QWidget* parent, QVBoxLayout* layout, int count) {
  for (int i = 0; i < count; ++i) {
    QWidget* control = nullptr;
    switch (i % 4) {
      case 0: control = new QCheckBox(QString("Option %1").arg(i), parent); break;
      case 1: control = new QLabel(QString("Label %1:").arg(i), parent); break;
      case 2: {
        // Kept as a QComboBox pointer for addItems, which QWidget does not have.
        auto* combo = new QComboBox(parent);
        combo->addItems({"First", "Second", "Third"});
        control = combo;
        break;
      }
      default: control = new QLineEdit(parent); break;
    }
    layout->addWidget(control);
  }
}

void RunPlain(QDialog& dialog) {
  // With the dialog as context object, Qt drops the timer if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  dialog.exec();
}

void BM_PlainQDialogWithTabs(benchmark::State& state) {
  Setup();
  // Without a count from the sheet's run, 120 controls are used, 20 on each page.
  const int controls = gSheetControls > 0 ? gSheetControls : 120;
  for (auto _ : state) {
    QDialog dialog;
    auto* tabs = new QTabWidget(&dialog);
    auto* outer = new QVBoxLayout(&dialog);
    outer->addWidget(tabs);
    for (int t = 0; t < 6; ++t) {
      // Made without a parent: addTab hands the page to the tab widget, which the dialog deletes
      // with its other children.
      auto* page = new QWidget;
      auto* layout = new QVBoxLayout(page);
      // The division drops the remainder: 125 controls would put 20 on each page.
      AddControls(page, layout, controls / 6);
      tabs->addTab(page, QString("Page %1").arg(t));
    }
    outer->addWidget(new QPushButton("OK", &dialog));
    dialog.resize(766, 401);
    RunPlain(dialog);
  }
  state.counters["controls"] = controls;
}

void BM_PlainQDialog(benchmark::State& state) {
  Setup();
  const int controls = gWelcomeControls > 0 ? gWelcomeControls : 20;
  for (auto _ : state) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    AddControls(&dialog, layout, controls);
    dialog.resize(740, 400);
    RunPlain(dialog);
  }
  state.counters["controls"] = controls;
}

// A fresh tree of count small files in folder.
void MakeCacheFiles(const std::string& folder, int count) {
  // Clears what an earlier iteration left, so each one starts with the same files. The quotes let
  // the path hold spaces.
  std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
  const std::string bytes(4096, 'c');
  for (int i = 0; i < count; ++i) {
    FILE* file = fopen((folder + "/" + std::to_string(i) + ".cache").c_str(), "wb");
    if (file == nullptr)
      continue;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }
}

struct CacheTree {
  CacheTree() {
    char pattern[] = "/tmp/qm_cache_bench.XXXXXX";
    // mkdtemp writes the name it made into pattern itself, which is why that is a writable array.
    // If it fails, a fixed folder name is used.
    root = mkdtemp(pattern) != nullptr ? pattern : "/tmp/qm_cache_bench";
  }
  ~CacheTree() { std::system(("rm -rf '" + root + "'").c_str()); }
  std::string root;
};

constexpr int kCacheFiles = 10000;

void BM_ClearUnusedCache(benchmark::State& state) {
  CacheTree tree;
  // The cache folder is a subfolder of the root, so the cache.cmdt file beside it is not among the
  // files in it.
  const std::string folder = tree.root + "/QumaraCache";
  QMProject project;
  uint64_t freed = 0;
  for (auto _ : state) {
    // Making the files and the manager is left out of the time. The manager is new in each
    // iteration, so it carries nothing over from files already cleared.
    state.PauseTiming();
    MakeCacheFiles(folder, kCacheFiles);
    QMCacheManager manager(folder.c_str(), (tree.root + "/cache.cmdt").c_str());
    state.ResumeTiming();
    // No clip is added to the project, so it refers to none of the files.
    freed = manager.ClearUnusedCache(project);
  }
  state.counters["files"] = kCacheFiles;
  // 10,000 files of 4,096 bytes are 40,960,000 bytes, so a full clearing shows 39.0625. The value
  // is that of the last iteration.
  state.counters["MB_freed"] = double(freed) / 1048576.0;
}

void BM_FindDeleteSameTree(benchmark::State& state) {
  CacheTree tree;
  const std::string folder = tree.root + "/copy";
  // Removes only the files and leaves the folder, which MakeCacheFiles replaces before the next
  // round.
  const std::string command = "find '" + folder + "' -type f -delete";
  for (auto _ : state) {
    state.PauseTiming();
    MakeCacheFiles(folder, kCacheFiles);
    state.ResumeTiming();
    // The time includes starting the shell and find.
    benchmark::DoNotOptimize(std::system(command.c_str()));
  }
  state.counters["files"] = kCacheFiles;
}

}  // namespace

// The count is fixed because building 10,000 files is paused time, which the library would not
// count when choosing the number of iterations itself.
BENCHMARK(BM_ClearUnusedCache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindDeleteSameTree)->Unit(benchmark::kMillisecond)->Iterations(3);
// Benchmarks run in the order registered here, so each plain dialog comes after the one whose
// control count it copies.
BENCHMARK(BM_PreferencesSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQDialogWithTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WelcomeDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQDialog)->Unit(benchmark::kMillisecond);
