// Full paints of the main window's toolbar (its five tabs, 1920 pixels wide) and of a
// 50-tab bar, each painted through its pane as the window paints it, beside a QTabBar with
// the same 50 captions rendered into an image in the same run.
// The goals: each full paint under 4 ms; the tab bar within 2 times of the QTabBar.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTabBar>
#include <QWidget>

#include <string>

#include "bench/bench_window.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/tabbed_tool_bar.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/gui/tabbed_tool_bar_sample_tabs.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kToolBar = 2000;
constexpr int kTabBar = 3012;
constexpr int kTabs = 50;

std::string Caption(int i) { return "Sequence " + std::to_string(i + 1); }

void BM_TabbedToolBarFullPaint(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  window.Open(kWidth, 200);
  LTabbedToolBar bar;
  bar.TabbedToolBarInit(window, qmsample::kTabs, qmsample::kKeys, std::size(qmsample::kKeys), kToolBar);
  int y = 0;
  bar.TabbedToolBarLayout(y, kWidth, 0);
  platform::ui::test::RunPendingEvents();
  QWidget* widget = platform::ui::NativeWidget(window.FindControlHandle(kToolBar));
  widget->repaint();  // pictures load on the first paint
  for (auto _ : state)
    widget->repaint();
  bar.GetTabbedToolBarPrivate().DestroyPaintControl();
  window.DestroyCommon();
}
BENCHMARK(BM_TabbedToolBarFullPaint)->Unit(benchmark::kMillisecond);

void BM_TabBarFullPaint50Tabs(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  window.Open(kWidth, 200);
  window.AddPaintControl(kTabBar, 0, 0, kWidth, 26);
  LTabBar bar;
  bar.Init(window, kTabBar);
  bar.ShowCloseButtons(true);
  for (int i = 0; i < kTabs; ++i)
    bar.AddTab(Caption(i).c_str(), i + 1);
  bar.SelectTabAtIndex(kTabs / 2);
  platform::ui::test::RunPendingEvents();
  QWidget* widget = platform::ui::NativeWidget(window.FindControlHandle(kTabBar));
  for (auto _ : state)
    widget->repaint();
  bar.DestroyPaintControl();
  window.DestroyCommon();
}
BENCHMARK(BM_TabBarFullPaint50Tabs)->Unit(benchmark::kMillisecond);

void BM_QTabBarRender50Tabs(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  QTabBar bar;
  bar.setTabsClosable(true);
  bar.setUsesScrollButtons(true);
  bar.setExpanding(false);
  for (int i = 0; i < kTabs; ++i)
    bar.addTab(QString::fromStdString(Caption(i)));
  bar.setCurrentIndex(kTabs / 2);
  bar.resize(kWidth, 26);
  QImage image(kWidth, 26, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state)
    bar.render(&image);
}
BENCHMARK(BM_QTabBarRender50Tabs)->Unit(benchmark::kMillisecond);

}  // namespace
