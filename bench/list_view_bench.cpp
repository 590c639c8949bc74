// Lists of file-name-like rows: sorting 5,000 rows by their names, against std::stable_sort
// of the same texts with the same comparison in the same run, and inserting 1,000 rows into
// a list of 5,000. The goals: each under 20 ms, and the sort within 1.5 times the plain one.
// And a list filled as the subtitles editor fills it from a file of 200,000 cues: each row
// added, then its other two columns set by position; the goal: under 1 s, linear in rows
// (BM_ListFillByPosition/20000 takes a tenth of /200000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/list_view.h"
#include "llib/gui/list_view_sorter.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kList = 100;
constexpr int kRows = 5000;
constexpr int kInserts = 1000;

std::vector<std::string> Names() {
  static const char* stems[] = {"Holiday", "clip", "IMG_", "Interview take ", "drone"};
  std::vector<std::string> names;
  unsigned seed = 12345;
  for (int i = 0; i < kRows; ++i) {
    seed = seed * 1103515245u + 12345u;
    names.push_back(std::string(stems[seed % 5]) + std::to_string((seed >> 8) % 100000) + " part " +
                    std::to_string(i % 17) + ".mp4");
  }
  return names;
}

class SortWindow : public BenchWindow, public LListViewSorter {};

SortWindow& Window() {
  static SortWindow* window = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* w = new SortWindow;
    w->Open();
    return w;
  }();
  return *window;
}

LListView& FreshList(int rows) {
  SortWindow& window = Window();
  window.RemoveControl(kList);
  window.AddList(kList, 0, 0, 400, 300, {});
  window.LVInit(kList, nullptr, nullptr);
  LListView& list = *LListView::GetListView(window, kList);
  list.AddColumn("Name", 200, 0, LVCOLUMN_TEXT);
  std::vector<std::string> names = Names();
  for (int i = 0; i < rows; ++i) list.AddString(names[size_t(i)].c_str());
  return list;
}

void BM_ListSort(benchmark::State& state) {
  LListView& list = FreshList(kRows);
  Window().LVSorterInit(Window(), kList);
  bool ascending = true;
  for (auto _ : state) {
    list.Sort(0, ascending);
    ascending = !ascending;
    benchmark::DoNotOptimize(list.GetIDFromIndex(0));
  }
}
BENCHMARK(BM_ListSort)->Unit(benchmark::kMillisecond);

void BM_StableSortSameTexts(benchmark::State& state) {
  std::vector<std::string> names = Names();
  std::vector<const char*> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  bool ascending = true;
  for (auto _ : state) {
    std::vector<const char*> order = texts;
    std::stable_sort(order.begin(), order.end(), [&](const char* x, const char* y) {
      int result = LListViewSorter::LVDefaultCompareFunc(ascending, y, x);
      return ascending ? result >= 1 : result < 0;
    });
    ascending = !ascending;
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_StableSortSameTexts)->Unit(benchmark::kMillisecond);

void BM_ListInsert1000Into5000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    LListView& list = FreshList(kRows);
    state.ResumeTiming();
    for (int i = 0; i < kInserts; ++i) list.InsertString("inserted clip.mp4", (i * 7919) % (kRows + i));
    benchmark::DoNotOptimize(list.GetCount());
  }
}
BENCHMARK(BM_ListInsert1000Into5000)->Unit(benchmark::kMillisecond);

void BM_ListFillByPosition(benchmark::State& state) {
  const int rows = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SortWindow& window = Window();
    window.RemoveControl(kList);
    window.AddList(kList, 0, 0, 400, 300, {});
    window.LVInit(kList, nullptr, nullptr);
    LListView& list = *LListView::GetListView(window, kList);
    for (const char* column : {"Start", "End", "Text"}) list.AddColumn(column, 100, 0, LVCOLUMN_TEXT);
    state.ResumeTiming();
    for (int i = 0; i < rows; ++i) {
      const int row = list.AddString("00:00:01.000");
      list.SetString(row, 1, "00:00:02.000");
      list.SetString(row, 2, "Subtitle line");
    }
    benchmark::DoNotOptimize(list.GetCount());
  }
}
BENCHMARK(BM_ListFillByPosition)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
