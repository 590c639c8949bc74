// Each encoder option dialog opened offscreen up to its first paint (built, initialised,
// shown and painted; then ended with Cancel), beside a plain QDialog with as many widgets
// painted the same way in the same run; and the AVI dialog's refill of its 152 sound
// formats alone. The goal: every dialog under 16 ms, the median of 20 openings.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/application.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/edit_output_dialog.h"
#include "ui/encoder_dialogs_avi.h"
#include "ui/encoder_dialogs_mp4.h"
#include "ui/encoder_dialogs_mpeg.h"
#include "ui/encoder_dialogs_ogg.h"
#include "ui/encoder_dialogs_other.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first paint of a widget of a window other than the parent's, then ends the run.
class FirstPaint : public QObject {
public:
  // parent has to be a top-level widget, because eventFilter compares it with what
  // QWidget::window() returns. close is stored and called later from the event loop, so whatever
  // it captures must live until the dialog has ended.
  explicit FirstPaint(QWidget* parent, std::function<void()> close) : parent_(parent), close_(std::move(close)) {}
  // Installed on qApp, this sees the events of every object in the application, so paints of the
  // parent window have to be told apart from those of the dialog. It only observes: the base
  // class's result is returned and the paint goes on to its widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && widget->window() != parent_) {
        painted = Clock::now();
        // The close waits for the next turn of the event loop. Called from here, it would end the
        // dialog while the paint event is still being delivered.
        QTimer::singleShot(0, close_);
      }
    }
    return QObject::eventFilter(watched, event);
  }
  // Empty until the first paint, which makes it the latch against later paints as well as the
  // result. If it stays empty, the caller adds no sample for that opening.
  std::optional<Clock::time_point> painted;

private:
  QWidget* parent_;
  std::function<void()> close_;
};

// Works on a copy, so the caller's samples keep their order. With an even count it takes the upper
// of the two middle values: 20 samples give index 10, the eleventh smallest. No samples give 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One settings object for the whole run, built on first use with its MP4 codec already set. The
// factories below hand its members to the dialogs, and MP4 and PSP both use the same MP4 member.
LVideoOutputSettings& Settings() {
  static LVideoOutputSettings settings = [] {
    LVideoOutputSettings s;
    s.MP4.VideoCodec = 28;
    return s;
  }();
  return settings;
}

using Make = std::unique_ptr<LVideoEncoderDialog> (*)();
// The factories are plain functions of one signature, so that a single benchmark body can take any
// dialog as a Make pointer.
std::unique_ptr<LVideoEncoderDialog> EditOutput() { return std::make_unique<LEditOutputDlg>(Settings().EditOutput); }
std::unique_ptr<LVideoEncoderDialog> MP4() { return std::make_unique<LMP4Dlg>(Settings().MP4); }
std::unique_ptr<LVideoEncoderDialog> PSP() { return std::make_unique<LMP4PSPDlg>(Settings().MP4); }
std::unique_ptr<LVideoEncoderDialog> MOV() { return std::make_unique<LMOVDlg>(Settings().MOV); }
std::unique_ptr<LVideoEncoderDialog> MKV() { return std::make_unique<LMKVDlg>(Settings().MKV); }
std::unique_ptr<LVideoEncoderDialog> FLV() { return std::make_unique<LFLVDlg>(Settings().FLV); }
std::unique_ptr<LVideoEncoderDialog> ThreeGP() { return std::make_unique<L3GPDlg>(Settings().ThreeGP); }
std::unique_ptr<LVideoEncoderDialog> OGG() { return std::make_unique<LOGGEncodeDlg>(Settings().OGG); }
std::unique_ptr<LVideoEncoderDialog> WEBM() { return std::make_unique<LWEBMEncodeDlg>(Settings().WEBM); }
std::unique_ptr<LVideoEncoderDialog> AVI() { return std::make_unique<LAVIDlg>(Settings().AVI); }
std::unique_ptr<LVideoEncoderDialog> WMV() { return std::make_unique<LWindowsMediaDlg>(Settings().WindowsMedia); }
std::unique_ptr<LVideoEncoderDialog> MPG() { return std::make_unique<LMPGDlg>(Settings().MPG); }
std::unique_ptr<LVideoEncoderDialog> VOB() { return std::make_unique<LVOBDlg>(Settings().VOB); }
std::unique_ptr<LVideoEncoderDialog> DPG() { return std::make_unique<LDPGDlg>(Settings().DPG); }
std::unique_ptr<LVideoEncoderDialog> SWF() { return std::make_unique<LSWFDlg>(Settings().SWF); }
std::unique_ptr<LVideoEncoderDialog> RM() { return std::make_unique<LRMDlg>(Settings().RM); }
std::unique_ptr<LVideoEncoderDialog> GIF() { return std::make_unique<LGIFDlg>(Settings().GIF); }
std::unique_ptr<LVideoEncoderDialog> DV() { return std::make_unique<LDVDlg>(Settings().DV); }
std::unique_ptr<LVideoEncoderDialog> M2TS() { return std::make_unique<LM2TSDlg>(Settings().M2TS); }

// The platform must be set before the application is created, since Qt reads it then; the last
// argument 0 keeps a value already in the environment. The window is made once, shared by all the
// benchmarks and never deleted, so no destructor runs for it at exit.
BenchWindow& Parent() {
  static BenchWindow* parent = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* window = new BenchWindow;
    window->Open(800, 600);
    return window;
  }();
  return *parent;
}

// Each iteration opens the encoder dialog and then its plain counterpart, so both medians come
// from the same conditions. Open and exec return once the watcher's callback has closed the
// dialog, and only then are the times read.
void BM_EncoderDialogFirstPaint(benchmark::State& state, Make make) {
  BenchWindow& parent = Parent();
  QWidget* parentWidget = platform::ui::NativeWidget(parent.GetWindowRef());
  std::vector<double> ours, plain;
  int widgets = 0;
  for (auto _ : state) {
    auto dialog = make();
    FirstPaint watch(parentWidget, [&] {
      // Counted once, in the first opening's callback, because the native widget and its children
      // can be looked up while the dialog is still open. Later iterations reuse the number.
      if (widgets == 0)
        if (QWidget* top = platform::ui::NativeWidget(dialog->GetWindowRef()))
          widgets = int(top->findChildren<QWidget*>().size());
      dialog->Close(kLCommandCancel);
    });
    qApp->installEventFilter(&watch);
    // The dialog object already exists and the filter is in place, so the span runs from the call
    // of Open to the first paint.
    const auto start = Clock::now();
    dialog->Open(parent);
    // The watcher lives until the end of the iteration; taken out here, it adds no work to the
    // events of the plain dialog.
    qApp->removeEventFilter(&watch);
    if (watch.painted) ours.push_back(std::chrono::duration<double, std::milli>(*watch.painted - start).count());

    // The same number of plain widgets in a QDialog, painted the same way.
    QDialog bare(parentWidget);
    FirstPaint bareWatch(parentWidget, [&] { bare.reject(); });
    qApp->installEventFilter(&bareWatch);
    const auto bareStart = Clock::now();
    // Creating the children counts towards the plain dialog's time. At least one is made, even if
    // the count above stayed 0.
    for (int i = 0; i < std::max(widgets, 1); ++i) {
      // The kinds take turns: 7 widgets become 3 labels, 2 combo boxes and 2 line edits. The
      // dialog is their parent and deletes them.
      QWidget* w = i % 3 == 0 ? static_cast<QWidget*>(new QLabel("Label", &bare))
                   : i % 3 == 1 ? static_cast<QWidget*>(new QComboBox(&bare))
                                : static_cast<QWidget*>(new QLineEdit(&bare));
      // Four columns, filled row by row: i = 5 lands in column 1, row 1, at (130, 38). The last
      // column ends at 370 + 110 = 480, inside the width of 495 set below.
      w->setGeometry(10 + (i % 4) * 120, 10 + (i / 4) * 28, 110, 24);
    }
    bare.resize(495, 340);
    bare.exec();
    qApp->removeEventFilter(&bareWatch);
    if (bareWatch.painted)
      plain.push_back(std::chrono::duration<double, std::milli>(*bareWatch.painted - bareStart).count());
  }
  // The library's own time per iteration spans both dialogs, so the figures to compare are these
  // counters.
  state.counters["ms_first_paint"] = Median(ours);
  state.counters["ms_plain_qdialog"] = Median(plain);
  state.counters["widgets"] = widgets;
}

// The second argument is the name shown in the report, the third the factory passed as make. The
// fixed 20 iterations give each median its 20 samples.
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, EditOutput, &EditOutput)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, MP4, &MP4)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, MP4PSP, &PSP)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, MOV, &MOV)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, MKV, &MKV)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, FLV, &FLV)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, ThreeGP, &ThreeGP)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, OGG, &OGG)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, WEBM, &WEBM)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, AVI, &AVI)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, WindowsMedia, &WMV)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, MPG, &MPG)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, VOB, &VOB)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, DPG, &DPG)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, SWF, &SWF)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, RM, &RM)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, GIF, &GIF)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, DV, &DV)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderDialogFirstPaint, M2TS, &M2TS)->Iterations(20)->Unit(benchmark::kMillisecond);

// The AVI dialog's sound-format list cleared and refilled with its 152 entries, in the open dialog.
void BM_AVISoundFormatFill(benchmark::State& state) {
  // Comes first because it creates the application that the dialog and the timer depend on.
  BenchWindow& parent = Parent();
  LAVIDlg dialog(Settings().AVI);
  std::vector<double> times;
  int rows = 0;
  // Queued before Open blocks, so it fires inside the dialog's event loop, when the list exists.
  // All iterations run within this one callback, with no return to that loop between refills.
  QTimer::singleShot(0, [&] {
    for (auto _ : state) {
      const auto start = Clock::now();
      dialog.CmUpdateAttributes(true);
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Read before Close, while the list still belongs to an open dialog.
    rows = dialog.PDLGetCount(108);
    dialog.Close(kLCommandCancel);
  });
  // Returns after the callback has closed the dialog, so times and rows are filled in by the lines
  // below.
  dialog.Open(parent);
  state.counters["ms_fill"] = Median(times);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_AVISoundFormatFill)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
