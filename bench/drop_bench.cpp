// A drop of 10,000 files: the handler's iterator walks the drag's file URLs, copies each
// path into its buffer and registers it with the bookmark store, against Qt's own reading
// of the same URL list (QMimeData::urls, then toLocalFile) in the same run. The goals:
// under 20 ms a drop, and within 2 times Qt's time.
#include <benchmark/benchmark.h>

#include <QMimeData>
#include <QUrl>

#include <cstdlib>
#include <string>

#include "llib/gui/dropped_file_data.h"
#include "platform/ui/drag.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kFiles = 10000;

const QMimeData& Drop() {
  static QMimeData* data = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (int i = 0; i < kFiles; ++i)
      urls << QUrl::fromLocalFile(QString("/home/ann/Videos/Holiday 2024/clip %1.mp4").arg(i));
    mime->setUrls(urls);
    return mime;
  }();
  return *data;
}

void BM_DropIteratedAndRegistered(benchmark::State& state) {
  const QMimeData& data = Drop();
  for (auto _ : state) {
    platform::ui::DragContent content(&data, platform::ui::Point{10, 10}, false);
    LDroppedFileData dropped(content);
    size_t bytes = 0;
    for (LDroppedFilesIterator files(dropped); files.IsValid(); files.Next()) bytes += files.GetFilePath()[0];
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DropIteratedAndRegistered)->Unit(benchmark::kMillisecond);

void BM_QtUrlsToLocalFiles(benchmark::State& state) {
  const QMimeData& data = Drop();
  for (auto _ : state) {
    size_t bytes = 0;
    for (const QUrl& url : data.urls()) bytes += url.toLocalFile().toStdString()[0];
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_QtUrlsToLocalFiles)->Unit(benchmark::kMillisecond);

}  // namespace
