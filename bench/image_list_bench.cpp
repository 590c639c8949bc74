// A bin's thumbnails: a full repaint of a 1000 x 700 image selection list of 2,000
// captioned 96 x 54 thumbnails, beside QPainter drawing the same visible pictures and
// captions straight into the same kind of picture in the same run, and a scroll by one
// page with its repaint. The goals: the repaint under 8 ms and within 1.5 times the plain
// drawing.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/image_painter.h"
#include "llib/gui/image_selection_list.h"
#include "platform/paint/context_qt.h"
#include "platform/paint/picture_qt.h"
#include "platform/ui/test_gui_application.h"

namespace {

// One list, filled on first use and kept for the whole run, is painted by every benchmark into an
// off-screen QImage of the control's size. The plain QPainter benchmark asks that same list which
// items are visible, where they lie and what they show, then draws them without it. As the scroll
// offset is shared state, each benchmark sets it before painting and must not rely on what the
// last one left.
constexpr int kList = 100;
constexpr int kItems = 2000;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kPictures = 64;

struct Fixture {
  BenchWindow window;
  LImageSelectionList* list = nullptr;
};

// The fixture is built once and deliberately has no delete, so the window is not torn down among
// the statics at exit, when Qt's application may be gone.
Fixture& Bin() {
  static Fixture* fixture = [] {
    // Has to come before the application is created, which is when Qt picks its platform. The
    // final 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* f = new Fixture;
    // Leaves 10 pixels on every side of the list: 10 + 1000 + 10 = 1020.
    f->window.Open(kWidth + 20, kHeight + 20);
    f->window.AddImageSelectionList(kList, 10, 10, kWidth, kHeight);
    f->window.ISLInit(kList, nullptr, 0, 0);
    f->list = f->window.ISLGetThisProperty(kList);
    f->list->SetImageSize(96, 54);
    for (int i = 0; i < kPictures; ++i) {
      LGuiImage picture;
      {
        // The inner block ends the painter before the picture is handed to the list.
        LImagePainter painter(picture, 96, 54);
        // With 64 pictures the colours stay within a byte: the last one has i * 4 = 252 and 200 -
        // i = 137.
        LPaintSurface::FillRectGradientVertical(painter.GetContext(), LGuiColorRef(uint8_t(i * 4), 90, 160),
                                                LGuiColorRef(20, uint8_t(200 - i), 60), 0, 0, 96, 54);
      }
      f->list->AddImage(picture);
    }
    static const char* stems[] = {"Holiday", "Interview take", "IMG_", "Drone shot over the harbour at dusk", "clip"};
    for (int i = 0; i < kItems; ++i) {
      std::string caption = std::string(stems[i % 5]) + " " + std::to_string(i) + ".mp4";
      // Pictures and stems repeat at different periods: item 1999 gets picture 15 and the stem
      // "clip".
      f->list->AddItem(i % kPictures, caption.c_str(), uint32_t(i), -1);
    }
    f->list->SetIconSpacing(120, 90);
    f->list->Update();
    return f;
  }();
  return *fixture;
}

// As a repaint of the control: over a painter on a picture of the control's size.
void PaintList(LImageSelectionList& list, QImage& target) {
  // Declared first and so destroyed last, after the two contexts that draw through it.
  QPainter painter(&target);
  std::unique_ptr<platform::paint::Context> context =
      platform::paint::CreateContextOverPainter(painter, kWidth, kHeight);
  LPaintContext ctx(context.get(), {0, 0, double(kWidth), double(kHeight)});
  int h = 0, w = 0;
  list.PaintScrolledEx(ctx, h, w, 0);
}

QImage Target() { return QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied); }

void BM_ImageListFullRepaint(benchmark::State& state) {
  LImageSelectionList& list = *Bin().list;
  // The scrolling benchmark may have left the shared list further down.
  list.SetScrollOffsetY(0);
  QImage target = Target();
  PaintList(list, target);  // the captions' first layout
  for (auto _ : state) {
    PaintList(list, target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ImageListFullRepaint)->Unit(benchmark::kMillisecond);

// The same visible thumbnails and captions, each drawn once by QPainter.
void BM_QPainterSamePictures(benchmark::State& state) {
  LImageSelectionList& list = *Bin().list;
  // Puts the list where the full repaint has it, so that both draw the same items.
  list.SetScrollOffsetY(0);
  QImage warm = Target();
  PaintList(list, warm);
  struct Item {
    QRect picture, caption;
    // Borrowed from the list's picture, which must stay in the list while the loop runs.
    const QImage* image;
    QString text;
  };
  // Everything is fetched and converted to QString beforehand, so the timed loop does not query
  // the list.
  std::vector<Item> shown;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!list.IsItemVisible(i))
      continue;
    LRectangle r;
    list.GetItemBounds(i, r);
    int inset = (120 - 96) / 2;
    // Repeats the sizes set in Bin, so a change there is needed here too. For an item at 0, 0 the
    // picture lies at 12, 5 and the caption starts at y = 5 + 54 + 7 = 66.
    shown.push_back({QRect(r.left + inset, r.top + 5, 96, 54), QRect(r.left, r.top + 5 + 54 + 7, 120, 28),
                     platform::paint::PictureImage(list.GetImage(list.GetItemImageIndex(i))->GetPicture()),
                     QString::fromUtf8(list.GetItemCaption(i))});
  }
  QImage target = Target();
  QFont font;
  font.setPixelSize(11);
  for (auto _ : state) {
    // Inside the loop, because clearing the background belongs to a full repaint.
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    for (const Item& item : shown) {
      painter.drawImage(item.picture, *item.image);
      painter.drawText(item.caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.text);
    }
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["items"] = double(shown.size());
}
BENCHMARK(BM_QPainterSamePictures)->Unit(benchmark::kMillisecond);

void BM_ImageListScrollOnePage(benchmark::State& state) {
  LImageSelectionList& list = *Bin().list;
  QImage target = Target();
  int page = list.GetPageHeight();
  int most = list.contentHeight - page;
  int offset = 0;
  for (auto _ : state) {
    // Goes back to the top rather than stop at a partial page: with a page of 700 and a most of
    // 2300 the offsets run 700, 1400, 2100, 0. Content no taller than a page stays at 0.
    offset = offset + page > most ? 0 : offset + page;
    list.SetScrollOffsetY(offset);
    PaintList(list, target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ImageListScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
