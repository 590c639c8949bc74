// From the start of the main window's run to its first delivered launch command, with an
// empty main window, against a bare Qt widget shown and stopped at its first posted event,
// timed alike in the same run (the application object is made once for both; the process
// start itself is in neither). The goals: under 500 ms, and within 2 times the bare widget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <chrono>
#include <cstdlib>

#include "app/main_window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
}

class TimedMainWindow : public LMainWindow {
public:
  void EvLaunched() override {
    launchedAt = Clock::now();
    CmExit();
  }
  Clock::time_point launchedAt;
};

void BM_MainWindowStartToLaunch(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    TimedMainWindow window;
    Clock::time_point start = Clock::now();
    if (window.Run() != 0) {
      state.SkipWithError("the main window did not run");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(window.launchedAt - start).count());
  }
}
BENCHMARK(BM_MainWindowStartToLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);

class FirstEvent : public QWidget {
public:
  explicit FirstEvent(QEventLoop& loop) : loop_(loop) {}
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      deliveredAt = Clock::now();
      loop_.quit();
      return true;
    }
    return QWidget::event(e);
  }
  Clock::time_point deliveredAt;

private:
  QEventLoop& loop_;
};

void BM_BareWidgetShowToFirstPostedEvent(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    QEventLoop loop;
    Clock::time_point start = Clock::now();
    FirstEvent widget(loop);
    widget.resize(1016, 680);
    widget.setWindowTitle("Bare");
    widget.show();
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User), Qt::HighEventPriority);
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(widget.deliveredAt - start).count());
  }
}
BENCHMARK(BM_BareWidgetShowToFirstPostedEvent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
