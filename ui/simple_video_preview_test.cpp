// The simple preview on a real file: dragging its ruler shows ffmpeg's picture at each
// position, and a position past the end shows the last one the ruler allows.
#include "ui/simple_video_preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;

constexpr int kWidth = 320, kHeight = 260;

// Channels run from 0 to 255; Theirs gives -1 in all three when ffmpeg returned too little data.
struct Rgb {
  int r, g, b;
};

class SimplePreview : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    // Set before the GUI and the preview start, so that the test needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ui::test::EnsureGuiApplication();
    // One second each of red, green, blue and yellow.
    ASSERT_TRUE(mediatest::MakeMedia(
        path, {"-filter_complex",
               "color=c=red:s=160x120:r=25:d=1[a];color=c=lime:s=160x120:r=25:d=1[b];"
               "color=c=blue:s=160x120:r=25:d=1[c];color=c=yellow:s=160x120:r=25:d=1[d];"
               "[a][b][c][d]concat=n=4",
               "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}));
    // The cache manager member already holds this path, but the folder itself is made only here,
    // before a source uses it.
    ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
    // The window must be open before the preview is created inside it, and the preview needs its
    // size before its picture can be grabbed.
    ASSERT_TRUE(window.Open(kWidth, kHeight));
    ASSERT_TRUE(preview.Init(window));
    preview.MovePixels(0, 0, kWidth, kHeight);
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // The child goes before its host window, and the events left over from both are run while the
    // fixture's members still exist.
    preview.Destroy();
    window.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // ffmpeg's picture at ms, its middle pixel.
  Rgb Theirs(int ms) {
    // The crop filter centres its area by default, so this is the middle 2 x 2 block: 4 pixels of
    // 3 bytes, 12 in all. The first of them stands for the picture.
    const qmtest::ToolResult run = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss",
                                                    std::to_string(ms / 1000.0), "-i", path, "-frames:v", "1",
                                                    "-vf", "crop=2:2", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    EXPECT_EQ(run.out.size(), 12u) << run.err;
    // EXPECT_EQ lets the function go on after a mismatch, so the size is checked again before the
    // bytes are read.
    if (run.out.size() < 3) return {-1, -1, -1};
    return {(unsigned char)run.out[0], (unsigned char)run.out[1], (unsigned char)run.out[2]};
  }
  Rgb Shown() {
    const QImage shot = ui::NativeWidget(window.GetWindowRef())->grab().toImage();
    // The ruler takes the bottom 20 rows, so the picture's centre is at 160, (260 - 20) / 2 = 120.
    const QRgb pixel = shot.pixel(kWidth / 2, (kHeight - QMSimpleVideoPreview::kRulerHeight) / 2);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  }
  // The two pictures pass through different decoders and colour conversions, so each channel may
  // differ by up to 23. The four test colours lie much further apart than that.
  static bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
  }
  // Events run until the picture shows the colour, for up to 20 s.
  bool ShowsSoon(const Rgb& colour) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);;) {
      ui::test::RunPendingEvents();
      if (Near(Shown(), colour)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Tests the condition before running events, so one that already holds returns at once.
  bool Until(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); !done();) {
      if (std::chrono::steady_clock::now() > end) return false;
      ui::test::RunPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Members are built in this order and destroyed in reverse: path and cache take their names from
  // dir, and the folder outlives the cache and the preview.
  qmtest::TempDir dir;
  const std::string path = dir.file("colours.mp4");
  QMCacheManager cache{dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()};
  qmtest::RecordingWindow window;
  QMSimpleVideoPreview preview;
};

TEST_F(SimplePreview, DraggingTheRulerShowsTheFrameAtEachPosition) {
  QMPlaybackSourceFile file(cache, path.c_str(), QMPlaybackSourceFileFlags());
  preview.SetSource(file, 500);
  LVideoTimeLineControl& ruler = preview.GetRuler();
  // The ruler gets its length only when the source has opened. The four colours last 4000 ms; 3900
  // leaves room for a length that comes out slightly shorter.
  ASSERT_TRUE(Until([&] { return ruler.GetEnd() > 3900; }));
  EXPECT_EQ(preview.GetPosition(), 500);
  EXPECT_TRUE(ShowsSoon(Theirs(500)));

  const int y = ruler.GetTimeLinePartHeight() / 2;
  ruler.EvLButtonDown(ruler.GetPixelFromPosition(500), y);
  // One stop in each of green, blue and yellow, then back to green, so that the last step also
  // covers a seek backwards.
  for (int ms : {1500, 2500, 3500, 1200}) {
    SCOPED_TRACE(ms);
    ruler.EvMouseMove(ruler.GetPixelFromPosition(ms), y);
    // The ruler works in whole pixels, so the position may miss the wanted one by up to a frame,
    // 1000 / 25 = 40 ms. The picture is therefore compared at the position the ruler really took.
    EXPECT_NEAR(preview.GetPosition(), ms, 40);
    EXPECT_TRUE(ShowsSoon(Theirs(preview.GetPosition())));
  }
  ruler.EvLButtonUp(ruler.GetPixelFromPosition(1200), y);
}

TEST_F(SimplePreview, APositionPastTheEndShowsTheLastOneAllowed) {
  QMPlaybackSourceFile file(cache, path.c_str(), QMPlaybackSourceFileFlags());
  preview.SetSource(file, 60000);
  LVideoTimeLineControl& ruler = preview.GetRuler();
  ASSERT_TRUE(Until([&] { return ruler.GetEnd() > 3900; }));
  EXPECT_EQ(preview.GetPosition(), ruler.GetEnd());
  // Frame 99 of 100 starts at 99 * 40 = 3960 ms. ffmpeg is asked for that one because at the very
  // end there is no further frame to decode.
  EXPECT_TRUE(ShowsSoon(Theirs(3960)));
  preview.CloseSource();
}

}  // namespace
