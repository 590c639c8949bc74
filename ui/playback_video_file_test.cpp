// A media file played as a preview plays it: ffmpeg's test pattern with a tone, through
// the file source and the engine on the real clock, into the preview display of a small
// window, the sound on the dummy driver. Keeps a screenshot of the display while it plays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
#include "ui/open_video_control_sink.h"
#include "ui/playback_video.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;

constexpr int kPane = 90;

// Notes the positions it passes on to the display.
class CountingSink : public LVideoProcessSinkBase {
public:
  explicit CountingSink(const LVideoSink& display) : LVideoProcessSinkBase(display) {}
  bool WriteFrame(const LVideoFrame& frame) override {
    {
      std::lock_guard hold(lock);
      shown.insert(frame.position);
    }
    return inner.WriteFrame(frame);
  }
  size_t Shown() {
    std::lock_guard hold(lock);
    return shown.size();
  }
  std::mutex lock;
  std::set<int> shown;
};

class Listener : public QMPlaybackVideoNotify, public LSoundPlayerNotify {
public:
  void qmntfEndOfStream() override { ended = true; }
  void qmntfStop(int position) override { stoppedAt = position; }
  void qmntfVideoSourceOpened(int length) override { openedLength = length; }
  void spntfPlay(intptr_t) override { soundPlayed = true; }
  bool ended = false, soundPlayed = false;
  int stoppedAt = -1, openedLength = 0;
};

TEST(PlaybackVideoFile, APatternWithSoundPlaysIntoTheDisplay) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ui::test::EnsureGuiApplication();
  qmtest::TempDir dir;
  const std::string path = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("320x240", "25", 5),
                                                          mediatest::Tone(48000, 5),
                                                          {"-c:v", "libx264", "-pix_fmt", "yuv420p",
                                                           "-g", "25", "-c:a", "aac"}})));
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());

  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(360, 280));
  window.AddUserPane(kPane, 20, 20, 320, 240);
  LVideoSink display = QMOpenVideoControlSink(window, kPane, LVideoDisplaySinkCallbackInterWins());
  auto* counter = new CountingSink(display);
  LVideoSink counted(counter);
  Listener listener;
  {
    QMPlaybackVideo engine;
    engine.Init(counted, false, true);
    engine.SetNotify(listener);
    engine.SetSoundNotify(listener);
    QMPlaybackSourceFile file(cache, path.c_str(), QMPlaybackSourceFileFlags());
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 320, 240), 25.0);
    engine.SetSource(file, format, 0);
    engine.StartPlayback(0, -1);

    QImage shot;
    auto until = [&](const std::function<bool()>& done, int seconds) {
      for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds); !done();) {
        if (std::chrono::steady_clock::now() > end) return false;
        ui::test::RunPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return true;
    };
    ASSERT_TRUE(until([&] { return counter->Shown() > 40; }, 30));
    ui::test::RunPendingEvents();
    shot = ui::NativeWidget(window.GetWindowRef())->grab().toImage();
    ASSERT_TRUE(until([&] { return listener.ended; }, 60));
    engine.Destroy();

    const std::string artifact = qmtest::ArtifactsFolder() + "/preview_display.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(artifact)));
    EXPECT_EQ(qmtest::PngSize(artifact), (std::vector<std::string>{"360 280"}));
    // The pattern fills the pane: not the display's grey.
    QRgb middle = shot.pixel(20 + 160, 20 + 120);
    EXPECT_NE(middle, qRgb(0x20, 0x20, 0x20));
  }
  const int due = listener.openedLength / 40;
  const size_t shown = counter->Shown();
  RecordProperty("FramesShown", int(shown));
  RecordProperty("FramesDue", due);
  std::printf("frames shown %zu of %d due\n", shown, due);
  EXPECT_GE(listener.openedLength, 4900);
  EXPECT_EQ(listener.stoppedAt, listener.openedLength - 1);
  EXPECT_TRUE(listener.soundPlayed);
  // A loaded machine under the sanitizers drops frames; the share is the benchmark's.
  EXPECT_GT(shown, size_t(due / 4));
  counted.Close();
  display.Close();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
