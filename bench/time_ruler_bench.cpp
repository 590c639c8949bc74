// The time ruler's two hot paths: a full repaint of a 1,920 px ruler with 20 bookmarks and 5
// mark regions, offscreen into a picture (goal: under 2 ms), and 10^6 pixel-to-position
// round trips through its mapping, which every track view uses (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "llib/graphics/image_buffer.h"
#include "platform/paint/context.h"
#include "platform/ui/test_gui_application.h"
#include "ui/video_time_line_control.h"

namespace {

// The view shows 300,000 of 3,600,000 units, a twelfth of the ruler. The surface size is set
// before EvSize, which takes no arguments.
void Shape(LVideoTimeLineControl& ruler) {
  ruler.surfaceWidth = 1920;
  ruler.surfaceHeight = 40;
  ruler.EvSize();
  ruler.SetEnd(3600000);
  ruler.SetViewRegion(600000, 900000);
}

void BM_FullRepaint(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  LVideoTimeLineControl ruler;
  Shape(ruler);
  // Marks run from 600000 to 885000, so all twenty fall inside the view region.
  for (int i = 0; i < 20; ++i)
    ruler.GetBookmarks().AddBottom(new LTimeLineBookmark("Mark", 600000 + i * 15000, LGuiColorRef(200, 40, 120)));
  // Regions are 30000 long with gaps of 30000, the last from 850000 to 880000, so none overlap and
  // all are in view.
  for (int i = 0; i < 5; ++i)
    ruler.GetMarkRegions().AddBottom(new LVideoTimeLineMarkRegion(610000 + i * 60000, 640000 + i * 60000,
                                                                  {255, 236, 179}, {230, 160, 0}));
  ruler.tpMarkStart = 700000;
  ruler.tpMarkEnd = 720000;
  ruler.bShowInOutPoints = true;
  ruler.tpIn = 650000;
  ruler.tpOut = 850000;
  ruler.SetPositionNoNotify(750000, false);
  LImageBuffer pixels(LImageFormat(LPF_B8G8R8A8, 1920, 40));
  auto target = platform::paint::Context::CreateOverPixels(pixels.GetData(), 1920, 40, int(pixels.GetRowStride()),
                                                           platform::paint::PixelLayout::kBGRAPremultiplied);
  // Together these two turn the y axis over: y is drawn at 40 - y, so 0 lands on 40 and 40 on 0.
  target->TranslateCTM(0, 40);
  target->ScaleCTM(1, -1);
  for (auto _ : state) {
    LPaintContext ctx(target.get(), platform::paint::RectF{0, 0, 1920, 40});
    ruler.Paint(ctx);
    // Makes the compiler treat the pixels as read, so the painting can't be dropped as unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_MillionRoundTrips(benchmark::State& state) {
  LVideoTimeLineControl ruler;
  Shape(ruler);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < 1000000; ++i) {
      // x runs from -140 to 2059, so the mapping is also tried 140 pixels beyond each end of the
      // 1,920.
      int x = i % 2200 - 140;
      sum += ruler.GetPixelFromPosition(ruler.GetPositionFromPixel(x));
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MillionRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace
