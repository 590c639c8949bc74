// The main window's part of an import: 100 files, each with its bins thumbnail, added to a
// project of 2,000 clips; the import itself (a worker's job) is left out of the timing, what
// follows on the main thread is measured (thumbnails into the window cache, the common end of
// an addition, the full refresh). Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"
#include "engine/clip_list_thumb_queue.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/media_import.h"
#include "project/project.h"

namespace {

// Adds the files as video clips at once, each with a thumbnail, outside the timing.
class InstantImport : public QMMainDialogEngine {
public:
  explicit InstantImport(benchmark::State*& state) : state_(state) {
    GenerateThumbframeFromSolidColor(LGuiColor(80, 120, 160), picture_);
  }
  LProcessResult ImportMediaFiles(LProcessInterface&, QMProject& project, const std::vector<std::string>& paths,
                                  uint32_t bin, QMProcessMediaFilesBase& result) override {
    state_->PauseTiming();
    for (const std::string& path : paths) {
      auto* clip = new QMClipVideo;
      clip->SetFilePath(path.c_str());
      clip->SetName(path.c_str());
      clip->SetFolder(bin);
      clip->SetSourceDuration(5000);
      clip->SetOut(5000);
      project.AddClip(clip);
      auto* info = new QMAddedMediaFileInfo;
      info->clipHandle = clip->handle;
      info->thumbnail.AllocateNewBuffer(picture_.GetFormat());
      LImageBufferCopy(info->thumbnail, picture_);
      result.addedFiles.AddBottom(info);
      result.added.AddHandle(clip->handle);
      result.lastAdded = clip->handle;
      result.lastType = kQMClipVideo;
      ++result.count;
    }
    state_->ResumeTiming();
    return kLProcessCompleted;
  }

private:
  benchmark::State*& state_;
  LImageBuffer picture_;
};

class BenchDialog : public MainDialog {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<InstantImport>(state); }
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    LProcessInterfaceVoid quiet;
    return job.run(quiet);
  }
  void OpenAddFilesLog() override {}
  benchmark::State* state = nullptr;
};

void BM_AfterImportOf100FilesInto2000Clips(benchmark::State& state) {
  static const bool folders = BenchUseTemporaryUserFolders("/tmp/add_media_bench_XXXXXX");
  if (!folders) {
    state.SkipWithError("no temporary user folders");
    return;
  }
  platform::ui::test::EnsureGuiApplication();
  BenchDialog dialog;
  dialog.state = &state;
  QMProject& project = *dialog.GetData().GetProject();
  const uint32_t videos = project.GetDefaultBin(kQMClipVideo);
  project.GetCurrentData()->currentBin = videos;
  for (int i = 0; i < 2000; ++i) {
    auto* clip = new QMClipVideo;
    clip->SetName(("clip " + std::to_string(i)).c_str());
    clip->SetFolder(videos);
    project.AddClip(clip);
  }
  std::vector<std::string> files;
  for (int i = 0; i < 100; ++i) files.push_back("/media/new" + std::to_string(i) + ".mp4");
  for (auto _ : state) {
    dialog.AddFiles(files);
    dialog.UpdateGUI();
    state.PauseTiming();
    QMHandleList added;
    for (const QMClip& clip : project.GetCurrentData()->clips)
      if (clip.GetName()[0] == '/') added.AddHandle(clip.handle);
    for (const QMHandle& node : added) project.DeleteProjectClip(node.handle);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AfterImportOf100FilesInto2000Clips)->Unit(benchmark::kMillisecond);

}  // namespace
