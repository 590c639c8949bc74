// The main window's menu bar built from its 374-entry table (the model and every menu's
// Qt items, as the bar shows them when opened) against filling a QMenuBar with the same
// entries directly, in the same run; and a key looked up in the 88-entry key map (the last
// entry, the slowest). Goals: the bar under 50 ms and within 2 times of the plain QMenuBar;
// a look-up under 1 µs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/main_menu_table.h"
#include "bench/bench_window.h"
#include "platform/ui/menu_bar_strip.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

void ClearBar() {
  platform::ui::Menu& bar = platform::ui::MenuBar();
  for (int index = bar.GetItemCount(); index >= 1; --index) {
    if (platform::ui::Menu* menu = bar.GetItemSubmenu(index)) menu->Dispose();
    bar.DeleteItem(index);
  }
}

// What the bar shows: every menu with its items, through the strip's own filling.
void BuildOurs(BenchWindow& window) {
  LMainMenu::SetMenuFromMainWindow(&window, arMainDialogMenu, kMainMenuTableCount,
                                   arMainDialogKeyMap, kMainKeyMapCount);
  platform::ui::ShowMenuBarIn(window.GetWindowRef());
  QMenuBar* bar = platform::ui::NativeWidget(window.GetWindowRef())->findChild<QMenuBar*>();
  for (QAction* top : bar->actions()) emit top->menu()->aboutToShow();
}

// The same entries straight into a QMenuBar.
void BuildPlain(QWidget* parent) {
  QMenuBar bar(parent);
  std::vector<QMenu*> open;
  for (const LMenuItem& entry : arMainDialogMenu) {
    if (entry.id == -1 && entry.text != nullptr) {
      QMenu* menu = open.empty() ? bar.addMenu(entry.text) : open.back()->addMenu(entry.text);
      open.push_back(menu);
    } else if (entry.id == -1) {
      if (!open.empty()) open.pop_back();
    } else if (entry.id == 0) {
      open.back()->addSeparator();
    } else if (entry.text != nullptr) {
      open.back()->addAction(entry.text);
    }
  }
}

void BM_MenuBarFromTheTable(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  QMFillTransitionMenuTexts();
  BenchWindow window;
  if (!window.Open()) {
    state.SkipWithError("no window");
    return;
  }
  double ours = 0, plain = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    BuildOurs(window);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    platform::ui::ShowMenuBarIn(nullptr);
    ClearBar();
    auto plainStart = std::chrono::steady_clock::now();
    BuildPlain(platform::ui::NativeWidget(window.GetWindowRef()));
    plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - plainStart).count();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  double n = double(state.iterations());
  state.counters["ours_ms"] = 1000 * ours / n;
  state.counters["qmenubar_ms"] = 1000 * plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  LMainMenu::SetMenuFromMainWindow(nullptr, nullptr, 0, nullptr, 0);
}
BENCHMARK(BM_MenuBarFromTheTable)->Unit(benchmark::kMillisecond);

void BM_KeyMapLookUp(benchmark::State& state) {
  LKey last = arMainDialogKeyMap[kMainKeyMapCount - 1].key;
  for (auto _ : state) {
    const LKeyToCommandMap* entry =
        LKeyHandler::FindKey(last, arMainDialogKeyMap, kMainKeyMapCount);
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(BM_KeyMapLookUp);

}  // namespace
