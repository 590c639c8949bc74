// The preview control panel's layout with culling, at widths from 200 to 1,920 pixels
// (goal: under 0.5 ms, within 2x of a QHBoxLayout of widgets of the same minimum sizes laid
// out in the same run: the controls of the groups shown at that width).
#include <benchmark/benchmark.h>

#include <QHBoxLayout>
#include <QWidget>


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
  }
  QMProject project;
  Pane pane;
  QMClipControlPanel panel{project};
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
  int shown = 0;
  for (const auto& g : f.panel.GetControlGroups()) shown += g.table && g.visible ? 1 : 0;
  state.counters["groups"] = shown;
}
BENCHMARK(BM_LayoutControls)->Arg(200)->Arg(480)->Arg(800)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

// The peer: the same controls as widgets of the same minimum sizes, each group a row of
// its own in one QHBoxLayout with stretches between the groups (the last one at the right
// edge, as the panel's chevron), holding the groups the
// panel shows at that width. Both alternate between two widths so that no move is skipped
// as unchanged.
void AddCells(const LGUILayoutTable& table, QWidget& host, QHBoxLayout& row) {
  for (const LGUILayoutTableRow& line : table.GetRows()) {
    for (const LGUILayoutCell& cell : line.cells) {
      if (auto* nested = dynamic_cast<const LGUILayoutTable*>(&cell)) {
        AddCells(*nested, host, row);
      } else if (dynamic_cast<const LGUILayoutControl*>(&cell)) {
        auto* child = new QWidget(&host);
        child->setMinimumSize(cell.minWidth, cell.minHeight);
        row.addWidget(child, cell.weightX);
      } else {
        row.addSpacing(cell.minWidth);
      }
    }
  }
}

void BM_QHBoxLayout(benchmark::State& state) {
  Fixture& f = Shared();
  const int width = int(state.range(0));
  f.panel.LayoutControls(0, 0, width, 64);
  QWidget host;
  auto* row = new QHBoxLayout(&host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  int widgets = 0;
  for (const auto& g : f.panel.GetControlGroups()) {
    if (!g.table || !g.visible) continue;
    auto* group = new QHBoxLayout;
    AddCells(*g.table, host, *group);
    if (widgets > 0) row->addStretch(1);
    widgets += group->count();
    row->addLayout(group);
  }
  host.resize(width, 64);
  host.show();
  int flip = 0;
  for (auto _ : state) {
    row->invalidate();
    row->setGeometry(QRect(0, 0, width + (flip ^= 1), 64));
  }
  state.counters["items"] = widgets;
}
BENCHMARK(BM_QHBoxLayout)->Arg(200)->Arg(480)->Arg(800)->Arg(1280)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
