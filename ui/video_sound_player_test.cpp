// The simple player against a scripted source whose frames carry their number in their
// colour (read back from the display) and against a real file compared with ffmpeg.
#include "ui/video_sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "llib/media/media_test_support.h"
#include "llib/media/sound_test_support.h"
// After the library's headers: Qt's "slots" would otherwise stand for nothing in them.
#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"

namespace {

namespace ui = platform::ui;

// The control id under which OpenWindow creates the pane and each player is given its display.
constexpr int kPane = 91;
constexpr int kWidth = 64, kHeight = 48;

// Shared between a test and its source, so the test can steer and watch the source after handing
// it over. It has to outlive the player. The counters are atomic because the pump thread reads
// frames while the test looks at them.
struct Script {
  int first = 2000;  // the position of the first frame
  // 200 frames of 40 ms make 8 s. A count above 256 would make frame numbers repeat, since a
  // number is stored in one colour byte.
  int count = 200;   // 25 a second
  bool failAll = false;
  std::atomic<int> reads{0};
  // In the source's own time, first frame's offset included; -1 until a seek is made.
  std::atomic<int> lastSeek{-1};
};

// Frame n is filled with blue n, green 255 - n.
class NumberedSource : public LVideoSourceBase {
public:
  explicit NumberedSource(Script& script) : script_(script) {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 25.0);
    // An end position, not a duration: 2000 + 200 * 40 = 10000.
    length = script.first + script.count * 40;
    position = script.first;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    // Counted before the failure check, so failed reads are counted too; the read limit test
    // depends on that.
    script_.reads.fetch_add(1);
    if (script_.failAll || next_ >= script_.count) return false;
    // Frame 25 is stamped 2000 + 40 * 25 = 3000.
    frame.SetFrame(format.imageFormat, script_.first + 40 * next_);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = frame.image.GetPictureRowAs<uint8_t>(y);
      for (int x = 0; x < kWidth; ++x) {
        // Bytes are in B, G, R, A order. The fixed red and the blue and green that add up to 255
        // let ShownNumber tell a frame from any other content of the window.
        row[4 * x + 0] = uint8_t(next_);
        row[4 * x + 1] = uint8_t(255 - next_);
        row[4 * x + 2] = 77;
        row[4 * x + 3] = 255;
      }
    }
    position = frame.position;
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    // Stored before the range check, so a refused target shows up as well.
    script_.lastSeek.store(target);
    if (target < script_.first || target > length) return false;
    // Rounds down to the frame covering the target: 3010 gives 1010 / 40 = 25. A target equal to
    // length gives 200, which leaves the source at its end.
    next_ = (target - script_.first) / 40;
    position = target;
    return true;
  }
  // Not at the end while all reads fail, so the player has to end the stream by counting failures.
  bool IsEnd() override { return !script_.failAll && next_ >= script_.count; }

private:
  Script& script_;
  int next_ = 0;
};

// Plain fields are enough, as notifications arrive on the main thread, which is also the one that
// checks them.
class Receiver : public LVideoNotify {
public:
  void vpntfTime(int position, intptr_t) override { time = position; }
  void vpntfEndOfStream(intptr_t) override { ended = true; }
  void vpntfSinkError(intptr_t) override { sinkError = true; }
  int time = -1;
  bool ended = false, sinkError = false;
};

// The condition is tested before the clock, so one that already holds returns at once. Events run
// between tests because notifications and display updates need them to reach the main thread.
bool Until(const std::function<bool()>& done, int ms) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); !done();) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::test::RunPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The condition never holds, so events run for the full time; the false result is expected and
// dropped.
void Pump(int ms) { Until([] { return false; }, ms); }

class VideoSoundPlayerTest : public testing::Test {
protected:
  void SetUp() override {
    // SDL's dummy driver plays without a sound device, so the tests also run on machines that have
    // none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ui::test::EnsureGuiApplication();
  }
  void TearDown() override {
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void OpenWindow(int width, int height) {
    ASSERT_TRUE(window_.Open(width + 20, height + 20));
    // ShownNumber and the ffmpeg comparison rely on this offset of 10 pixels to find the picture
    // in the window's grab.
    window_.AddUserPane(kPane, 10, 10, width, height);
  }
  QImage Shot() {
    // Lets a pending repaint happen first; otherwise the grab could hold the previous frame.
    ui::test::RunPendingEvents();
    return ui::NativeWidget(window_.GetWindowRef())->grab().toImage();
  }
  // The number of the frame in the middle of the display; -1 when none is.
  int ShownNumber() {
    QRgb middle = Shot().pixel(10 + kWidth / 2, 10 + kHeight / 2);
    // Frame 25 reads back as blue 25, green 230, red 77.
    if (qRed(middle) != 77 || qBlue(middle) + qGreen(middle) != 255) return -1;
    return qBlue(middle);
  }

  qmtest::RecordingWindow window_;
};

TEST_F(VideoSoundPlayerTest, AFirstFrameAtTwoSecondsShowsAtOnceAndOffsetsSeeksAndPausedSeeksStayPaused) {
  OpenWindow(kWidth, kHeight);
  Script script;
  LVideoSoundPlayer player(window_, kPane, true);
  LVideoSource video(new NumberedSource(script));
  LSoundSource none;
  // Started paused: the player accepts the source but no pump runs, so the step below is what
  // shows the first frame.
  ASSERT_TRUE(player.Start(video, none, true, false));
  EXPECT_FALSE(player.IsRunning());
  player.StepFrame();
  EXPECT_EQ(ShownNumber(), 0);
  EXPECT_EQ(player.GetFirstFrameOffset(), 2000);
  EXPECT_FALSE(player.IsPlaying());

  player.Seek(1000, false);
  // Player positions leave out the first frame's offset: 1000 + 2000 = 3000 in the source, which
  // is frame 3000 - 2000 = 1000 / 40 = 25.
  EXPECT_EQ(script.lastSeek.load(), 3000);
  EXPECT_EQ(ShownNumber(), 25);
  EXPECT_FALSE(player.IsRunning());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.GetBasePosition(), 1000);

  player.Resume(2000);
  EXPECT_EQ(script.lastSeek.load(), 4000);
  EXPECT_TRUE(player.IsPlaying());
  // At least 50, not exactly 50, because playback moves on between two grabs.
  ASSERT_TRUE(Until([&] { return ShownNumber() >= 50; }, 3000));
  player.Stop();
  EXPECT_FALSE(player.IsRunning());
}

TEST_F(VideoSoundPlayerTest, WithoutSoundAResumeContinuesFromThePauseAndAStepWhilePlayingDoesNothing) {
  OpenWindow(kWidth, kHeight);
  Script script;
  Receiver receiver;
  LVideoSoundPlayer player(window_, kPane, true);
  player.receiver = &receiver;
  LVideoSource video(new NumberedSource(script));
  LSoundSource none;
  ASSERT_TRUE(player.Start(video, none, false, false));
  EXPECT_TRUE(player.IsPlaying());
  ASSERT_TRUE(Until([&] { return ShownNumber() >= 5; }, 5000));

  const int readsBefore = script.reads.load();
  const auto stepStart = std::chrono::steady_clock::now();
  player.StepFrame();
  // A step during playback must return promptly and leave the pump running, as the next checks
  // confirm.
  EXPECT_LT(std::chrono::steady_clock::now() - stepStart, std::chrono::milliseconds(100));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.IsRunning());
  EXPECT_GE(script.reads.load(), readsBefore);

  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  const int pausedAt = player.GetBasePosition();
  const int shownAtPause = ShownNumber();
  EXPECT_GT(pausedAt, 0);
  // Long enough to be told apart from the 200 ms of play after the resume.
  Pump(1500);
  EXPECT_EQ(ShownNumber(), shownAtPause);
  player.Resume();
  Pump(200);
  player.Pause();
  // The second of pause is not counted: the clock goes on from where it stopped.
  const int resumedTo = player.GetBasePosition();
  EXPECT_GT(resumedTo, pausedAt);
  // Had the pause been counted, the clock would be at least 1700 ms further on. The limit of 1200
  // leaves a slow machine 1000 ms beyond the 200 played.
  EXPECT_LT(resumedTo, pausedAt + 1200);
  EXPECT_GE(ShownNumber(), shownAtPause);
  // No frame may be shown more than 10 ms early: at 430 the latest allowed is 440 / 40 = 11, which
  // is due at 440.
  EXPECT_LE(ShownNumber(), (resumedTo + 10) / 40);
  // Gives a time notification that is still queued the chance to reach the receiver.
  ui::test::RunPendingEvents();
  EXPECT_GE(receiver.time, pausedAt);
  player.Stop();
}

TEST_F(VideoSoundPlayerTest, ASourceFailingEveryReadEndsTheStreamWithinTheLimitAndAnUnusableSourceStartsNothing) {
  OpenWindow(kWidth, kHeight);
  Script script;
  script.failAll = true;
  Receiver receiver;
  LVideoSoundPlayer player(window_, kPane, true);
  player.receiver = &receiver;
  LVideoSource video(new NumberedSource(script));
  LSoundSource none;
  ASSERT_TRUE(player.Start(video, none, false, false));
  ASSERT_TRUE(Until([&] { return receiver.ended; }, 10000));
  // Each failed read was counted, so this bounds the failures in a row that the player accepts.
  EXPECT_LE(script.reads.load(), LVideoSoundPlayer::kMaxReadFailures);
  EXPECT_FALSE(player.IsPlaying());
  // Waited for, since the pump thread may still be finishing when its notification arrives.
  EXPECT_TRUE(Until([&] { return !player.IsRunning(); }, 1000));

  // A default source has no video behind it, so Start must refuse it and leave nothing running.
  LVideoSource broken;
  EXPECT_FALSE(player.Start(broken, none, false, false));
  EXPECT_FALSE(player.IsRunning());
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(VideoSoundPlayerTest, WithSoundTheSoundClockPacesAndASeekMovesTheSoundToItsFirstSample) {
  OpenWindow(kWidth, kHeight);
  Script script;
  LVideoSoundPlayer player(window_, kPane, true);
  LVideoSource video(new NumberedSource(script));
  // Ten seconds of two-channel sound outlast the 8 s of video. The raw pointer is kept to read the
  // sound's position later, while sound is still in scope.
  auto* tone = new soundtest::VectorSource(48000, 2, 32767, std::vector<int>(size_t(48000) * 2 * 10, 1000));
  LSoundSource sound(tone);
  ASSERT_TRUE(player.Start(video, sound, false, false));
  ASSERT_TRUE(Until([&] { return ShownNumber() >= 5; }, 5000)) << "the sound's clock does not move";
  player.Pause();
  player.Seek(4000, false);
  EXPECT_FALSE(player.IsPlaying());
  // 4000 / 40 = 100; the paused seek has already put the new frame on the display.
  EXPECT_EQ(ShownNumber(), 100);
  const auto resumed = std::chrono::steady_clock::now();
  player.Resume();
  EXPECT_TRUE(player.IsPlaying());
  ASSERT_TRUE(Until([&] { return ShownNumber() > 102; }, 5000));
  player.Pause();
  // Read from the new position's first sample on, not from where the sound had got to; the
  // frames shown since follow the time that passed (which a loaded machine can stretch).
  const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - resumed);
  // 48 samples a millisecond: position 4000 starts at sample 192000. The upper limit allows 3 s of
  // reading ahead; after 200 ms that is 192000 + 48 * 3200 = 345600.
  EXPECT_GE(tone->GetPositionSample(), 4000 * 48);
  EXPECT_LT(tone->GetPositionSample(), 4000 * 48 + 48 * (passed.count() + 3000));
  // Allows 500 ms of lead: after 200 ms, at most 100 + 700 / 40 = 117.
  EXPECT_LE(ShownNumber(), 100 + (passed.count() + 500) / 40);
  player.Stop();
}

// Peak signal to noise over the three colour channels, in dB.
double Psnr(const QImage& a, const std::string& rgb, int width, int height) {
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      QRgb p = a.pixel(x, y);
      // The reference is packed, three bytes a pixel with no padding between rows.
      const unsigned char* q = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (size_t(y) * width + x);
      const int d[3] = {qRed(p) - q[0], qGreen(p) - q[1], qBlue(p) - q[2]};
      for (int v : d) sum += double(v) * v;
    }
  const double mse = sum / (3.0 * width * height);
  // Identical pictures would divide by zero, so they get a fixed high value. A mean squared error
  // of 1 gives about 48 dB.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST_F(VideoSoundPlayerTest, AFrameShownAtATimeIsFfmpegsFrameThere) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  constexpr int kW = 320, kH = 240;
  qmtest::TempDir dir;
  const std::string path = dir.file("pattern.mp4");
  // Moving smooth gradients: a frame's place in time shows, and the chroma filters of the
  // two decoders do not.
  ASSERT_TRUE(mediatest::MakeMedia(path, {"-f", "lavfi", "-i", "gradients=size=320x240:rate=25:duration=3:speed=0.05",
                                          "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}));
  OpenWindow(kW, kH);
  mediatest::OpenedFile file(path, true, false);
  ASSERT_TRUE(file.initialised);
  LVideoSoundPlayer player(window_, kPane, true);
  LSoundSource none;
  ASSERT_TRUE(player.Start(file.video, none, true, false));
  // 1240 ms is frame 31. With keyframes asked for at most 10 frames apart, it tests a seek that
  // does not aim at a multiple of that interval.
  for (int at : {0, 1240}) {
    SCOPED_TRACE(at);
    player.Seek(at, false);
    QImage picture = Shot().copy(10, 10, kW, kH);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", at / 1000.0);
    // With -ss ahead of -i, ffmpeg seeks in the input and decodes up to the given time, then
    // writes that one frame as raw RGB to its standard output.
    qmtest::ToolResult ref = qmtest::RunTool({"ffmpeg", "-v", "error", "-ss", seconds, "-i", path, "-frames:v", "1",
                                              "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(ref.exitCode, 0) << ref.err;
    ASSERT_EQ(ref.out.size(), size_t(kW) * kH * 3);
    const double psnr = Psnr(picture, ref.out, kW, kH);
    // 35 dB is a mean squared error of about 21, some 4 to 5 levels a channel: room for rounding
    // in the colour conversion.
    EXPECT_GE(psnr, 35.0);
    std::printf("PSNR at %d ms: %.1f dB\n", at, psnr);
  }
  player.Stop();
}

}  // namespace
