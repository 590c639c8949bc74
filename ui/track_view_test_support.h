// For tests only: a project with a chosen number of video and audio tracks, the caches a
// track view reads (a render cache in a temporary folder, the windows' thumbnail cache),
// a time ruler where one pixel is one millisecond, and views painted offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/test_control_window.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"
#include "testsupport/test_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/track_view.h"
#include "ui/track_view_resources.h"

namespace trackviewtest {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

inline Rgb Pixel(const LImageBuffer& image, int x, int y) {
  LPixelColour c = painttest::At(image, x, y);
  return {c.red, c.green, c.blue};
}
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// The colour under black (or another colour) of the alpha.
inline Rgb Under(Rgb base, int alpha, Rgb over = {0, 0, 0}) {
  auto mix = [alpha](int b, int o) { return (b * (255 - alpha) + o * alpha + 127) / 255; };
  return {mix(base.r, over.r), mix(base.g, over.g), mix(base.b, over.b)};
}

// A view whose repaint requests are written down: "mark x w", "now x w", "all".
class RecordingView : public QMTrackView {
public:
  using QMTrackView::QMTrackView;
  std::vector<std::string> log;
  bool enabled = true;

protected:
  void MarkForRepaint(int x, int, int w, int) override { log.push_back("mark " + std::to_string(x) + " " + std::to_string(w)); }
  void RepaintNow(int x, int, int w, int) override { log.push_back("now " + std::to_string(x) + " " + std::to_string(w)); }
  void MarkAllForRepaint() override { log.push_back("all"); }
  bool IsTopLevelEnabled() const override { return enabled; }
};

class TrackViewTest : public testing::Test {
protected:
  TrackViewTest() {
    platform::ui::test::EnsureGuiApplication();
    QMTrackViewResources::Acquire();
    sequence.SetChanged(false);
  }
  ~TrackViewTest() override { QMTrackViewResources::Release(); }

  // Exactly n tracks of the type; their handles in order.
  std::vector<uint32_t> Tracks(int type, int n) {
    QMHandleList handles;
    if (type == kQMTrackVideo)
      sequence.GetVideoTrackHandles(handles);
    else
      sequence.GetAudioTrackHandles(handles);
    for (const QMHandle& h : handles) sequence.DeleteTrack(h.handle);
    std::vector<uint32_t> made;
    for (int i = 0; i < n; ++i) made.push_back(sequence.AddTrack(type));
    return made;
  }
  QMTrack& Track(uint32_t handle) { return *sequence.GetTrack(handle); }

  QMTrackClip& PlaceVideo(uint32_t track, int offset, int length) {
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, length);
    QMTrackClip& placed = qmtest::Place(sequence, clip, track, offset, 0, length);
    return placed;
  }
  QMTrackClip& PlaceSound(uint32_t track, int offset, int length, const std::string& media = "") {
    QMClipSound& clip = qmtest::AddMedia<QMClipSound>(project, length);
    if (!media.empty()) clip.SetFilePath(media.c_str());
    return qmtest::Place(sequence, clip, track, offset, 0, length);
  }

  // The ruler over [start, start + width - 1] of a view width pixels wide: one pixel a ms.
  void Shape(QMTrackView& view, int width, int height, int start = 0) {
    view.surfaceWidth = width;
    view.surfaceHeight = height;
    qmtest::Shape(ruler, width, 40, std::max(start + width - 1, 1), start, start + width - 1);
  }

  // Every edit so far counts as seen, then the view is rebuilt.
  void Rebuild(QMTrackView& view) {
    for (QMTrack& track : sequence.tracks)
      for (QMTrackClip& clip : track.clips) clip.SetChanged(false);
    sequence.SetChanged(false);
    view.UpdateViewData();
  }

  LImageBuffer& Paint(QMTrackView& view, painttest::ViewCanvas& canvas) {
    view.Prepaint(canvas.ctx());
    return canvas.Finish();
  }

  void CacheSound(const std::string& media, const std::string& decoded, const std::string& peaks = "") {
    for (int type : {int(kQMCacheTypeSoundData), int(kQMCacheTypeSoundPeaks)}) {
      const std::string& path = type == kQMCacheTypeSoundData ? decoded : peaks;
      if (path.empty()) continue;
      QMCacheFile entry;
      QMCacheManager::GetCacheID(QMClipState(), type, entry.id);
      QMCacheManager::AppendFingerprint(entry.id.clipState.text, media.c_str());
      entry.dataFilePath = path.c_str();
      ASSERT_TRUE(cache.AddCacheFile(entry));
    }
  }

  qmtest::TempDir dir;
  QMCacheManager cache{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  LVideoTimeLineControl ruler;
};

}  // namespace trackviewtest
