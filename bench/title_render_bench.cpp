// A 1080p title of three styled lines (Liberation Sans and Serif, bold and italic runs,
// underline, two colours, an outline and a box behind the text) drawn by the title source
// over transparent frames: the first frame of the first source in the process (font
// look-up, layout and glyphs cold), the first frame of a fresh source (layout, glyphs
// warm), and a seek and read of the same source (layout kept). Goals: the very first
// frame within 30 ms, the kept layout within 5 ms, and the layout of long texts in time
// proportional to their length. Against ffmpeg -benchmark drawing the same three lines
// with three drawtext filters (same files, sizes and borderw) on 1080p BGRA frames, in
// the same run; "vs_ffmpeg" is our kept-layout time over its time per frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/ffmpeg_command_line.h"
#include "engine/rich_text_source.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr const char* kSerifItalic = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf";
constexpr int kFrames = 50;

void EnsureApplication() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "title_render_bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

struct StyledTitle {
  StyledTitle() {
    text.SetFont(0, "Liberation Sans");
    text.SetFont(1, "Liberation Serif");
    text.SetColor(0, LGuiColorRef(255, 255, 255));
    text.SetColor(1, LGuiColorRef(255, 200, 0));
    const std::string words = "Qumara Video Editor\nA bold new cut\nThe summer trip";
    text.SetText(words.c_str());
    text.InsertFormat(0, kLTextFormatSize, 20);
    text.InsertFormat(20, kLTextFormatBold, 1);
    text.InsertFormat(22, kLTextFormatColor, 1);
    text.InsertFormat(26, kLTextFormatBold, 0);
    text.InsertFormat(35, kLTextFormatFont, 1);
    text.InsertFormat(35, kLTextFormatItalic, 1);
    text.InsertFormat(39, kLTextFormatUnderline, 1);
    settings.alignH = 1;
    settings.alignV = 1;
    settings.useBorder = true;
    settings.outlineScale = 0.05f;
    settings.backgroundMode = QMRichTextSourceSettings::kBackgroundBehindText;
    settings.backgroundColor = LGuiColorRef(20, 20, 60);
  }
  LVideoSource Open() const {
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 25);
    return QMRichTextSource::OpenSource(LOpenTransparentSource(format, 4000, true), text, settings);
  }
  LFormattedText text;
  QMRichTextSourceSettings settings;
};

double ReadOnce(const LVideoSource& source, LVideoFrame& frame) {
  LProcessInterfaceVoid process;
  const auto start = std::chrono::steady_clock::now();
  source.ReadFrame(process, frame, kLWaitForever);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The first frame of the process, taken before any other benchmark warms the fonts.
const double kFirstFrameMs = [] {
  EnsureApplication();
  LVideoFrame frame;
  return ReadOnce(StyledTitle().Open(), frame);
}();

double keptLayoutMs = 0;

void BM_TitleFirstFrameOfTheProcess(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFirstFrameMs / 1000);
  state.counters["ms"] = kFirstFrameMs;
}
BENCHMARK(BM_TitleFirstFrameOfTheProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TitleFreshSource(benchmark::State& state) {
  const StyledTitle title;
  LVideoFrame frame;
  for (auto _ : state) {
    LVideoSource source = title.Open();
    state.SetIterationTime(ReadOnce(source, frame) / 1000);
  }
}
BENCHMARK(BM_TitleFreshSource)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TitleKeptLayout(benchmark::State& state) {
  const StyledTitle title;
  LVideoSource source = title.Open();
  LVideoFrame frame;
  ReadOnce(source, frame);
  double total = 0;
  for (auto _ : state) {
    source.Seek(0);
    const double ms = ReadOnce(source, frame);
    total += ms;
    state.SetIterationTime(ms / 1000);
  }
  keptLayoutMs = total / double(state.iterations());
}
BENCHMARK(BM_TitleKeptLayout)->UseManualTime()->Unit(benchmark::kMillisecond);

// The layout alone against fixed metrics, of a text of n lines with a command on every
// character: its time per character stays flat as n grows.
class FixedMetrics : public QMTextMeasurer {
public:
  void SetFont(const LFontAttributes& font) override { size_ = font.size; }
  float GetAscent() override { return 0.8f * size_; }
  void Measure(const char*, unsigned long length, float& width, float& height) override {
    width = 0.5f * size_ * float(length);
    height = size_;
  }

private:
  float size_ = 0;
};

void BM_TitleLayoutOfLongTexts(benchmark::State& state) {
  LFormattedText text;
  std::string words;
  for (int64_t line = 0; line < state.range(0); ++line) words += "Seven words on every line of it\n";
  text.SetText(words.c_str());
  for (uint32_t i = 0; i < words.size(); ++i) text.InsertFormat(i, kLTextFormatBold, int(i % 2));
  FixedMetrics metrics;
  for (auto _ : state) {
    QMRichTextBlocks blocks;
    benchmark::DoNotOptimize(QMRichTextSource::RenderBlocks(text, 1, 1080, metrics, blocks));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(words.size()));
}
BENCHMARK(BM_TitleLayoutOfLongTexts)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_FFmpegDrawtext(benchmark::State& state) {
  // ffmpeg's report goes to a file of a unique name in the user's caches folder.
  const char* caches = getenv("XDG_CACHE_HOME");
  std::string log = caches && *caches ? caches : std::string(getenv("HOME") ? getenv("HOME") : ".") + "/.cache";
  mkdir(log.c_str(), 0700);
  log += "/title_render_bench.XXXXXX";
  const int fd = mkstemp(log.data());
  if (fd < 0) return state.SkipWithError("no place for ffmpeg's report");
  close(fd);
  auto draw = [](const char* file, const char* words, int y, const char* colour) {
    return std::string("drawtext=fontfile=") + file + ":text=" + words + ":fontsize=54:borderw=3:bordercolor=black" +
           ":fontcolor=" + colour + ":x=(w-text_w)/2:y=" + std::to_string(y);
  };
  const std::string filters = "format=bgra," + draw(kSans, "Qumara Video Editor", 460, "white") + "," +
                              draw(kSansBold, "A bold new cut", 522, "yellow") + "," +
                              draw(kSerifItalic, "The summer trip", 584, "white");
  double perFrame = 0;
  for (auto _ : state) {
    const double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-f", "lavfi", "-i", "color=c=black@0:s=1920x1080:r=25,format=bgra", "-frames:v",
         std::to_string(kFrames), "-vf", filters, "-f", "null", "-"},
        log);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    perFrame = seconds / kFrames;
    state.SetIterationTime(perFrame);
  }
  unlink(log.c_str());
  if (keptLayoutMs > 0) state.counters["vs_ffmpeg"] = keptLayoutMs / (perFrame * 1000);
}
BENCHMARK(BM_FFmpegDrawtext)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
