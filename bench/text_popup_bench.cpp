// The text entry pop-up of text clips. Opening it with its tool to the first paint of both
// (goal: under 100 ms), and ApplyTextChange on a 2,000-character text in 100 style runs
// (goal: under 5 ms, and within 2x of `unrtf --text` reading the same RTF in the same run;
// "vs_unrtf" is ours over unrtf's).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "bench/bench_window.h"
#include "llib/gen/formatted_text.h"
#include "llib/gui/rtf_codec.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/text_area_popup_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 2000;
// kCharacters / kRuns must come out whole and above zero: 2000 / 100 gives pieces of 20
// characters.
constexpr int kRuns = 100;

void EnsureApplication() {
  // The 0 keeps a platform already set in the environment. Qt reads the variable when the
  // application is made, so it has to be set first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  LInstallRTFCodec();
}

// One window serves both pop-up benchmarks. It is made on the first call, after EnsureApplication,
// and is never deleted, so no window destructor runs at exit.
BenchWindow& Parent() {
  static BenchWindow* parent = [] {
    auto* window = new BenchWindow;
    window->Open(1000, 700);
    return window;
  }();
  return *parent;
}

struct Quiet : QMTextAreaPopupWindowNotifyee {
  void EvTextAreaPopupWindowTextChanged(QMTextAreaPopupWindow*) override { ++changes; }
  int changes = 0;
};

// Notes which top-level widgets have painted anything.
class PaintWatch : public QObject {
public:
  // A filter on qApp sees the events of every widget, so the application must exist before a
  // PaintWatch does.
  PaintWatch() { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool Painted(QWidget* window) const { return window != nullptr && painted_.count(window) != 0; }
  void Clear() { painted_.clear(); }

protected:
  // A child's paint counts for its top-level window. Returning false lets the event go on to its
  // widget, so watching doesn't stop the painting.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* widget = qobject_cast<QWidget*>(object)) painted_.insert(widget->window());
    return false;
  }

private:
  // These pointers are only compared, never followed, so an entry may outlast its widget.
  std::set<QWidget*> painted_;
};

// Built once and kept, so ApplyTextChange and unrtf work on the same bytes.
const std::string& StyledRTF() {
  static const std::string rtf = [] {
    LFormattedText text;
    text.SetFont(0, "DejaVu Sans");
    text.SetFont(1, "DejaVu Serif");
    for (int c = 0; c < 4; ++c) text.SetColor(uint32_t(c), LGuiColorRef(uint8_t(60 * c), 90, uint8_t(200 - 40 * c)));
    std::string all;
    const std::string words = "Holiday title over the sunset ";
    for (int run = 0; run < kRuns; ++run) {
      // Taken before the piece is appended, so the commands land on the run's first character: run
      // 5 starts at 100. The font flips at every boundary, so neighbouring runs always differ in
      // style.
      const uint32_t at = uint32_t(all.size());
      text.InsertFormat(at, kLTextFormatFont, run % 2);
      text.InsertFormat(at, kLTextFormatSize, 36 + 4 * (run % 3));
      text.InsertFormat(at, kLTextFormatColor, run % 4);
      text.InsertFormat(at, kLTextFormatBold, run % 3 == 0);
      text.InsertFormat(at, kLTextFormatItalic, run % 5 == 0);
      text.InsertFormat(at, kLTextFormatUnderline, run % 7 == 0);
      std::string piece;
      // Each run starts one letter further into the words and wraps round at their end. Run 0 is
      // "Holiday title over t", run 1 starts at "oliday".
      for (size_t i = size_t(run); piece.size() < size_t(kCharacters / kRuns); ++i) piece += words[i % words.size()];
      // The newline replaces the last character instead of adding one, so the total stays at
      // 2,000, with ten line breaks.
      if (run % 10 == 9) piece.back() = '\n';
      all += piece;
    }
    text.SetText(all.c_str());
    LStringLongTemplate<char> out;
    LFormattedTextToRTF(text, out);
    return std::string(out.GetString());
  }();
  return rtf;
}

// Mean time of ApplyTextChange, left here for BM_UnrtfTextSameRTF to divide. That benchmark must
// therefore stay registered after the one that sets it.
double applyMs = 0;

void BM_TextPopupOpenToFirstPaint(benchmark::State& state) {
  EnsureApplication();
  BenchWindow& parent = Parent();
  // Declared before the pop-up that is given its address, so it is destroyed after it.
  Quiet quiet;
  QMTextAreaPopupWindow popup(&quiet);
  PaintWatch watch;
  for (auto _ : state) {
    popup.SetRTFText("");
    popup.SetPopupSize(500, 140);
    // Forgets the previous round's paints, which could otherwise end the wait before anything new
    // was drawn.
    watch.Clear();
    const auto start = Clock::now();
    if (!popup.PopupOpen(parent, 0, 100, 300, false)) {
      state.SkipWithError("the pop-up did not open");
      return;
    }
    QWidget* area = platform::ui::NativeWidget(popup.GetWindowRef());
    QWidget* tool = platform::ui::NativeWidget(popup.GetTextTool().GetWindowRef());
    // A window that never paints ends in an error after 5 s instead of hanging the benchmark.
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (!(watch.Painted(area) && watch.Painted(tool)) && Clock::now() < giveUp)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!watch.Painted(area) || !watch.Painted(tool)) {
      state.SkipWithError("the pop-up and its tool did not paint");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    popup.PopupClose(false);
    // Handles what closing left in the queue outside the measured time, so the next opening
    // doesn't pay for it.
    platform::ui::test::RunPendingEvents();
  }
}
// Manual time leaves the reset before each opening and the closing after it out of the result.
BENCHMARK(BM_TextPopupOpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ApplyTextChange2000Characters(benchmark::State& state) {
  EnsureApplication();
  Quiet quiet;
  QMTextAreaPopupWindow popup(&quiet);
  popup.SetRTFText(StyledRTF().c_str());
  popup.SetPopupSize(600, 300);
  if (!popup.PopupOpen(Parent(), 0, 100, 300, false)) {
    state.SkipWithError("the pop-up did not open");
    return;
  }
  // Lets the opening's own events and paints finish before the first measured change.
  platform::ui::test::RunPendingEvents();
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    popup.ApplyTextChange();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  // The library may call this function several times with growing iteration counts; the last
  // call's mean is the one that stays.
  applyMs = state.iterations() > 0 ? 1000 * total / double(state.iterations()) : 0;
  state.counters["rtf_bytes"] = double(popup.GetRTFText().GetLength());
  popup.PopupClose(false);
  platform::ui::test::RunPendingEvents();
}
BENCHMARK(BM_ApplyTextChange2000Characters)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnrtfTextSameRTF(benchmark::State& state) {
  EnsureApplication();
  QTemporaryDir dir;
  const QString path = dir.filePath("text.rtf");
  // The temporary stream closes at the end of this statement, so the file is complete before unrtf
  // starts.
  std::ofstream(path.toStdString(), std::ios::binary) << StyledRTF();
  double total = 0;
  for (auto _ : state) {
    QProcess unrtf;
    // The clock starts before the process does, so unrtf's start-up counts in its time.
    const auto start = Clock::now();
    unrtf.start("unrtf", {"--text", path});
    if (!unrtf.waitForFinished(10000) || unrtf.exitCode() != 0) {
      state.SkipWithError("unrtf did not run (Debian package unrtf)");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double unrtfMs = state.iterations() > 0 ? 1000 * total / double(state.iterations()) : 0;
  // Below 1 means ApplyTextChange is faster: 3 ms against 2 ms gives 1.5.
  if (unrtfMs > 0) state.counters["vs_unrtf"] = applyMs / unrtfMs;
}
BENCHMARK(BM_UnrtfTextSameRTF)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
