// The preview control panel's layout with culling, at widths from 200 to 1,920 pixels
// (goal: under 0.5 ms, within 2x of a QHBoxLayout of widgets of the same minimum sizes laid
// out in the same run).
#include <benchmark/benchmark.h>

#include <QHBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "bench/bench_window.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/clip_control_panel.h"
#include "ui/video_time_line_control.h"

namespace {

class Pane : public BenchWindow, public QMClipControlPanelPane {
public:
  LWindow& GetPaneWindow() override { return *this; }
  int GetPreviewInstance() const override { return 1; }
  bool IsPlayback() const override { return false; }
  bool ArePlaybackSourcesOpen() const override { return true; }
  bool IsReloadingSource() const override { return false; }
  LVideoTimeLineControl& GetRuler() override { return ruler; }
  bool CanMoveInPointToCursor() const override { return true; }
  bool CanMoveOutPointToCursor() const override { return true; }
  LVideoTimeLineControl ruler{true};
};

struct Fixture {
  Fixture() {
    platform::ui::test::EnsureGuiApplication();
    pane.Open(1920, 64);
    auto* clip = new QMClipVideo;
    clip->SetDuration(10000);
    clip->SetOut(10000);
    project.AddClip(clip);
    panel.SetParent(pane);
    panel.Init(pane);
    panel.OpenClip(*clip, true);
    panel.LayoutControls(0, 0, 1920, 64);
    for (const auto& g : panel.GetControlGroups())
      if (g.table) widths.push_back(g.table->minWidth);
  }
  QMProject project;
  Pane pane;
  QMClipControlPanel panel{project};
  std::vector<int> widths;
};

Fixture& Shared() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

void BM_LayoutControls(benchmark::State& state) {
  Fixture& f = Shared();
  const int width = int(state.range(0));
  int flip = 0;
  for (auto _ : state) f.panel.LayoutControls(0, 0, width + (flip ^= 1), 64);
  state.counters["chevron"] = f.panel.IsChevronVisible() ? 1 : 0;
}
BENCHMARK(BM_LayoutControls)->Arg(200)->Arg(480)->Arg(800)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

// The peer: one shown row of widgets of the groups' minimum sizes with stretches between
// them. Both alternate between two widths so that no move is skipped as unchanged.
void BM_QHBoxLayout(benchmark::State& state) {
  Fixture& f = Shared();
  QWidget host;
  auto* row = new QHBoxLayout(&host);
  for (int w : f.widths) {
    auto* child = new QWidget(&host);
    child->setMinimumSize(w, 48);
    row->addWidget(child);
    row->addStretch(1);
  }
  host.resize(1920, 64);
  host.show();
  const int width = int(state.range(0));
  int flip = 0;
  for (auto _ : state) {
    row->invalidate();
    row->setGeometry(QRect(0, 0, width + (flip ^= 1), 64));
  }
}
BENCHMARK(BM_QHBoxLayout)->Arg(200)->Arg(480)->Arg(800)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
