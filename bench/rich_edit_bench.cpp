// A rich edit of 100 KB of text in 1,000 style runs (two faces, four sizes, eight colours,
// bold, italic and underline changing from run to run, a paragraph break every tenth run):
// RichEditSetRTF of its RTF and RichEditGetRTF back, against Qt's own QTextDocument::setHtml
// and toHtml of the same text and styles (the view's document as HTML) in the same run.
// Goals: each of ours under 20 ms and within 2 times Qt's ("vs_qt" is ours over Qt's).
#include <benchmark/benchmark.h>

#include <QTextDocument>
#include <QTextEdit>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bench_window.h"
#include "llib/gen/formatted_text.h"
#include "llib/gui/rtf_codec.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kBox = 100;
constexpr int kRuns = 1000;
constexpr size_t kRunBytes = 100;

BenchWindow& Window() {
  static BenchWindow* window = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    LInstallRTFCodec();
    auto* w = new BenchWindow;
    w->Open(600, 400);
    LEditFlags flags;
    flags.verticalScrollBar = 1;
    w->AddRichEdit(kBox, flags);
    w->MoveControlPixels(kBox, 0, 0, 600, 400);
    return w;
  }();
  return *window;
}

const std::string& StyledRTF() {
  static const std::string rtf = [] {
    LFormattedText text;
    text.SetFont(0, "DejaVu Sans");
    text.SetFont(1, "DejaVu Serif");
    for (int c = 0; c < 8; ++c) text.SetColor(uint32_t(c), LGuiColorRef(uint8_t(30 * c), uint8_t(200 - 20 * c), 90));
    static const char* words[] = {"Holiday ", "clip ", "interview ", "drone ", "sunset ", "title "};
    std::string all;
    for (int run = 0; run < kRuns; ++run) {
      const uint32_t at = uint32_t(all.size());
      text.InsertFormat(at, kLTextFormatFont, run % 2);
      text.InsertFormat(at, kLTextFormatSize, 24 + 4 * (run % 4));
      text.InsertFormat(at, kLTextFormatColor, run % 8);
      text.InsertFormat(at, kLTextFormatBold, run % 3 == 0);
      text.InsertFormat(at, kLTextFormatItalic, run % 5 == 0);
      text.InsertFormat(at, kLTextFormatUnderline, run % 7 == 0);
      std::string piece;
      for (int w = run; piece.size() < kRunBytes - 1; ++w) piece += words[w % 6];
      piece.resize(kRunBytes - 1);
      all += piece + (run % 10 == 9 ? "\n" : " ");
    }
    text.SetText(all.c_str());
    LStringLongTemplate<char> out;
    LFormattedTextToRTF(text, out);
    return std::string(out.GetString());
  }();
  return rtf;
}

QTextEdit* Edit() { return static_cast<QTextEdit*>(platform::ui::NativeWidget(Window().FindControlHandle(kBox))); }

// Our mean times, which Qt's benchmarks after them set beside theirs.
double setMs = 0;
double getMs = 0;

template <class Step>
double TimeIterations(benchmark::State& state, Step step) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  return state.iterations() > 0 ? 1000 * total / double(state.iterations()) : 0;
}

void BM_RichEditSetRTF(benchmark::State& state) {
  BenchWindow& window = Window();
  const std::string& rtf = StyledRTF();
  setMs = TimeIterations(state, [&] { window.RichEditSetRTF(kBox, rtf.c_str()); });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_RichEditSetRTF)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QtSetHtml(benchmark::State& state) {
  Window().RichEditSetRTF(kBox, StyledRTF().c_str());
  const QString html = Edit()->document()->toHtml();
  QTextDocument document;
  const double qtMs = TimeIterations(state, [&] { document.setHtml(html); });
  if (qtMs > 0) state.counters["vs_qt"] = setMs / qtMs;
}
BENCHMARK(BM_QtSetHtml)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RichEditGetRTF(benchmark::State& state) {
  BenchWindow& window = Window();
  window.RichEditSetRTF(kBox, StyledRTF().c_str());
  LStringLongTemplate<char> rtf;
  getMs = TimeIterations(state, [&] {
    window.RichEditGetRTF(kBox, rtf);
    benchmark::DoNotOptimize(rtf.GetString());
  });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.GetLength()));
}
BENCHMARK(BM_RichEditGetRTF)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QtToHtml(benchmark::State& state) {
  Window().RichEditSetRTF(kBox, StyledRTF().c_str());
  QTextDocument document;
  document.setHtml(Edit()->document()->toHtml());
  const double qtMs = TimeIterations(state, [&] { benchmark::DoNotOptimize(document.toHtml()); });
  if (qtMs > 0) state.counters["vs_qt"] = getMs / qtMs;
}
BENCHMARK(BM_QtToHtml)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
