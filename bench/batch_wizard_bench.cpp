// The batch wizard "Batch Video Editor" with two 2 s 640 x 360 files (testsrc2, made by
// ffmpeg): showing each of its first five pages by Next (the media page by Back), each
// timed from the button's command to the page's controls filled, the preview's file
// opened for the pages with one (goal: under 50 ms a page); and the effects page's
// applied list filled again from a chain of 40 effects (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "export/batch_wizard.h"
#include "export/batch_wizard_effects_page.h"
#include "export/batch_wizard_pages.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/gui/application.h"
#include "llib/unix/file.h"
#include "platform/ui/test_gui_application.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QTimer>

namespace {

const std::string& Inputs() {
  static const std::string folder = [] {
    LFilePathBuffer made;
    if (!BenchUseTemporaryUserFolders("/tmp/qm-batch-wizard-bench.XXXXXX") || !LFile::GetTempSubFolder(made))
      return std::string();
    const std::string path = made;
    for (const char* name : {"/one.mp4", "/two.mp4"})
      if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                        "testsrc2=size=640x360:rate=25:duration=2", "-c:v", "libx264", "-preset",
                                        "ultrafast", path + name},
                                       path + "/make.log") != 0)
        return std::string();
    return path;
  }();
  return folder;
}

// Runs step inside the wizard once it is up, on its first page with the two files added.
void WithWizard(benchmark::State& state, const std::function<void(LWizard&, QMBatchWizardData&)>& step) {
  platform::ui::test::EnsureGuiApplication();
  if (Inputs().empty()) {
    state.SkipWithError("no input files");
    return;
  }
  QMBatchWizardData data;
  QTimer::singleShot(0, [&] {
    auto* wizard = dynamic_cast<LWizard*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
    if (wizard == nullptr) {
      state.SkipWithError("no wizard");
      return;
    }
    dynamic_cast<QMBatchWizardPageMediaFiles&>(*wizard->GetCurrentPage())
        .AddFiles({Inputs() + "/one.mp4", Inputs() + "/two.mp4"});
    step(*wizard, data);
    data.inputFiles.Clear();  // nothing to ask about on Cancel
    wizard->Close(kLCommandCancel);
  });
  QMBatchWizardRun(nullptr, data);
}

void BM_ShowPage(benchmark::State& state) {
  const int page = int(state.range(0));
  WithWizard(state, [&](LWizard& wizard, QMBatchWizardData&) {
    // The page before is where each show starts; the media page is shown from the next one.
    const int from = page == 0 ? 1 : page - 1;
    for (int i = 0; i < from; ++i) wizard.Command(LWizard::kNextId, 0);
    for (auto _ : state) {
      wizard.Command(page == 0 ? LWizard::kBackId : LWizard::kNextId, 0);
      state.PauseTiming();
      wizard.Command(page == 0 ? LWizard::kNextId : LWizard::kBackId, 0);
      state.ResumeTiming();
    }
    wizard.Command(page == 0 ? LWizard::kBackId : LWizard::kNextId, 0);
    state.SetLabel(wizard.GetCurrentPage() != nullptr ? std::to_string(wizard.GetCurrentPageIndex() + 1) : "none");
  });
}
BENCHMARK(BM_ShowPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RefillApplied40(benchmark::State& state) {
  WithWizard(state, [&](LWizard& wizard, QMBatchWizardData& data) {
    for (int i = 0; i < 3; ++i) wizard.Command(LWizard::kNextId, 0);
    auto* page = dynamic_cast<QMBatchWizardPageEffects*>(wizard.GetCurrentPage());
    if (page == nullptr) {
      state.SkipWithError("no effects page");
      return;
    }
    const int* types = QMBatchWizardPageEffects::GetLibraryTypes();
    for (int i = 0; i < 40; ++i) data.effects.AddEffectItem(LEffectCreate(types[i % QMBatchWizardPageEffects::kLibraryCount]));
    for (auto _ : state) page->FillEffectChainList();
    state.counters["rows"] = page->LVGetCount(QMBatchWizardPageEffects::kApplied);
  });
}
BENCHMARK(BM_RefillApplied40)->Unit(benchmark::kMillisecond);

}  // namespace
