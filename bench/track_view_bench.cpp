// The track view's hot paths, offscreen into a picture: a full repaint of a 1,920 x 300 view
// with 50 clips on three tracks, with every thumbnail cached (video) or with waveforms from
// peak files (audio) (goal: under 16 ms each); a cursor move, which repaints two 1-pixel
// columns (goal: under 1 ms); and the resize of one thumbnail to its row, which every
// repaint pays for each thumbnail it draws (what a cache of resized thumbnails keyed by
// row height would save).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/gui_cache_manager.h"
#include "llib/graphics/image.h"
#include "platform/paint/context.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/peak_file_test_support.h"
#include "ui/track_view.h"
#include "ui/track_view_resources.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1920, kHeight = 300, kClips = 50, kClipLength = 5800;

// A 16-bit PCM WAVE of interleaved samples.
void WriteWave(const std::string& path, int channels, int rate, const std::vector<int>& samples) {
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
    return out;
  };
  std::string data;
  for (int v : samples) data += le(uint16_t(int16_t(v)), 2);
  std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * 2, 4) + le(channels * 2, 2) + le(16, 2);
  std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(uint32_t(data.size()), 4) + data;
  std::ofstream(path, std::ios::binary) << "RIFF" << le(uint32_t(body.size()), 4) << body;
}

struct Folder {
  Folder() {
    char pattern[] = "/tmp/track_view_bench_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

class Picture {
public:
  Picture() : pixels(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight)) {
    target = platform::paint::Context::CreateOverPixels(pixels.GetData(), kWidth, kHeight, int(pixels.GetRowStride()),
                                                        platform::paint::PixelLayout::kBGRAPremultiplied);
    target->TranslateCTM(0, kHeight);
    target->ScaleCTM(1, -1);
  }
  LImageBuffer pixels;
  std::unique_ptr<platform::paint::Context> target;
};

// 50 clips of one kind on three tracks, 300 s in view.
struct Scene {
  explicit Scene(int type) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    QMTrackViewResources::Acquire();
    QMHandleList handles;
    for (QMTrack& track : sequence.tracks) handles.AddHandle(track.handle);
    for (const QMHandle& h : handles) sequence.DeleteTrack(h.handle);
    uint32_t tracks[3];
    for (uint32_t& t : tracks) t = sequence.AddTrack(type);
    if (type == kQMTrackAudio) MakeSound();
    for (int i = 0; i < kClips; ++i) {
      QMClip* clip = type == kQMTrackVideo ? static_cast<QMClip*>(new QMClipVideo) : new QMClipSound;
      clip->SetDuration(kClipLength);
      clip->SetOut(kClipLength);
      if (type == kQMTrackAudio) static_cast<QMClipSound*>(clip)->SetFilePath(media.c_str());
      project.AddClip(clip);
      sequence.AddClipToTrack(*clip, tracks[i % 3], (i / 3) * 6000 + (i % 3) * 1000);
    }
    sequence.UpdateDuration(true);
    ruler.surfaceWidth = kWidth;
    ruler.surfaceHeight = 40;
    ruler.EvSize();
    ruler.SetEnd(600000);
    ruler.SetViewRegion(0, 300000);
    view = std::make_unique<QMTrackView>(project, cache, gui, ruler, type);
    view->surfaceWidth = kWidth;
    view->surfaceHeight = kHeight;
    view->UpdateViewData();
    if (type == kQMTrackVideo) AddThumbnails();
  }
  ~Scene() {
    view.reset();
    QMTrackViewResources::Release();
  }

  void MakeSound() {
    media = dir.file("song.mov");
    std::string decoded = dir.file("song.wav"), peaks = dir.file("song.grf");
    std::ofstream(media) << "a film";
    std::vector<int> samples;
    for (int f = 0; f < 48000 * 6; ++f) {
      int v = int(20000 * std::sin(f * 0.01) * (0.2 + 0.8 * (f % 48000) / 48000.0));
      samples.push_back(v);
      samples.push_back(-v / 2);
    }
    WriteWave(decoded, 2, 48000, samples);
    trackviewtest::WritePeakFile(decoded.c_str(), peaks.c_str());
    for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
      QMCacheFile entry;
      QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
      QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
      entry.dataFilePath = (type == kQMCacheTypeSoundData ? decoded : peaks).c_str();
      cache.AddCacheFile(entry);
    }
  }

  void AddThumbnails() {
    for (int i = 0; i < view->GetTrackCount(); ++i) {
      QMTrackViewData& data = view->GetTrackData(i);
      for (int j = 0; j < data.clipCount; ++j) {
        view->FindCaches(data.clips[size_t(j)]);
        for (int p = 0; p < kClipLength; p += 100) {
          LVideoFrame frame;
          frame.SetFrame(LImageFormat(LPF_B8G8R8, 256, 144), p);
          std::fill(frame.image.GetData(), frame.image.GetData() + frame.image.GetRowStride() * 144, uint8_t(p / 30));
          gui.AddThumbframe(data.clips[size_t(j)].thumbnailState->text.GetString(), frame);
        }
      }
    }
  }

  void Repaint(Picture& picture, int x, int w) {
    // Clipped to the rectangle, as the window system clips a paint event.
    picture.target->SaveGState();
    picture.target->ClipToRect(platform::paint::RectF{double(x), 0, double(w), double(kHeight)});
    {
      LPaintContext ctx(picture.target.get(), platform::paint::RectF{double(x), 0, double(w), double(kHeight)});
      view->Prepaint(ctx);
    }
    picture.target->RestoreGState();
  }

  Folder dir;
  std::string media;
  QMCacheManager cache{dir.path.c_str(), dir.file("cache.cmdt").c_str()};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  LVideoTimeLineControl ruler;
  std::unique_ptr<QMTrackView> view;
};

// Thumbnails cached (video, argument 1) or waveforms from peak files (audio, argument 2).
void BM_FullRepaint(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  Picture picture;
  scene.Repaint(picture, 0, kWidth);
  for (auto _ : state) {
    scene.Repaint(picture, 0, kWidth);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRepaint)->Arg(kQMTrackVideo)->Arg(kQMTrackAudio)->Unit(benchmark::kMillisecond);

// What the paint layer does for a cursor move: the two columns the view asks for.
void BM_CursorMove(benchmark::State& state) {
  Scene scene(kQMTrackVideo);
  Picture picture;
  scene.Repaint(picture, 0, kWidth);
  int position = 100000;
  for (auto _ : state) {
    int old = scene.ruler.GetPixelFromPosition(scene.ruler.GetPosition());
    position = position == 100000 ? 100500 : 100000;
    scene.ruler.SetPositionNoNotify(position, false);
    int now = scene.ruler.GetPixelFromPosition(position);
    scene.Repaint(picture, old, 1);
    scene.Repaint(picture, now, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

// One thumbnail made fit a 49-pixel row (39 x 69), as every repaint does per thumbnail.
void BM_ThumbnailResize(benchmark::State& state) {
  LImageBuffer frame(LImageFormat(LPF_B8G8R8, 256, 144)), resized;
  std::fill(frame.GetData(), frame.GetData() + frame.GetRowStride() * 144, uint8_t(90));
  LImage::New(resized, 69, 39, LPF_B8G8R8);
  for (auto _ : state) {
    LImage::Resize(frame, resized, 69, 39, false, LImage::kResizeBilinear);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ThumbnailResize)->Unit(benchmark::kMicrosecond);

}  // namespace
