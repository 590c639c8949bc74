/*
 * Tests the reading of pseudo-device names, the frames and pacing of capture sources, and
 * screenshots, with no X display needed. The fixture puts a FakeGrabber into the program-wide slot
 * and restores the earlier grabber and window services afterwards. The fake notes each physical
 * rectangle it is asked for and fills the image with one colour, so a test checks both where the
 * capture looked and what reached the frame. Pacing is measured in real time, with a clock that
 * can also be pushed forward.
 */
#include "llib/media/screen_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "llib/graphics/pixel_classes.h"
#include "llib/media/screen_capture_grabber.h"
#include "llib/media/screen_capture_windows.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Differs from the blue of the pointer (255) and of the click ring (0), so one byte tells which of
// the three a pixel shows.
constexpr uint8_t kScreenBlue = 40;

// A screen of 1280 x 720 pixels of one colour, with a 4 x 4 pointer (hot spot 1, 1) at
// (100, 60) and its button down.
class FakeGrabber : public LScreenGrabber {
public:
  // The list belongs to the fixture and must outlive the grabber.
  explicit FakeGrabber(std::vector<LRectangle>* grabs) : grabs_(grabs) {}
  bool Grab(const LRectangle& physical, LImageBuffer& image) override {
    grabs_->push_back(physical);
    LPixelColour colour(kScreenBlue, 50, 60, 255);
    image.Clear(colour);
    // A refused grab is still noted in the list.
    return !refuse;
  }
  bool GetPointer(Pointer& pointer) override {
    pointer.x = 100, pointer.y = 60, pointer.hotX = 1, pointer.hotY = 1;
    pointer.buttonDown = true;
    pointer.image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 4, 4));
    pointer.image.Clear(LPixelColour(255, 255, 255, 255));
    return true;
  }
  LRectangle GetScreen() override { return LRectangle(0, 0, 1280, 720); }
  bool refuse = false;

private:
  std::vector<LRectangle>* grabs_;
};

// Steady time from its start, moved on by hand as well.
class FakeClock : public LSyncClockBase {
public:
  // Milliseconds since the clock was made; raising skipped makes time jump without a sleep.
  int GetTime() const override {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count()) +
           skipped;
  }
  int skipped = 0;

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Answers at once with a stop request instead of waiting, as if the user had cancelled during the
// pause between frames.
class StopInWait : public LProcessInterfaceVoid {
public:
  int ProcessWait(unsigned) override { return kLWaitStopRequested; }
};

class ErrorText : public LProcessInterfaceVoid {
public:
  void SetError(const char* text) override { error = text; }
  std::string error;
};

// After SetUp the program-wide slot owns the fake and grabber only points to it, so it must not be
// used once a test has replaced the grabber.
class ScreenCapture : public ::testing::Test {
protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeGrabber>(&grabs);
    // Taken before the move, which leaves fake empty.
    grabber = fake.get();
    previous = LMacScreenCapture::ReplaceGrabber(std::move(fake));
    // A copy of the function pointers, so a test may overwrite any of them and TearDown brings
    // them all back.
    services = LScreenCaptureWindows::Current();
  }
  void TearDown() override {
    // The fake comes back as the return value and is destroyed here. A null previous makes the
    // next use look for a real display.
    LMacScreenCapture::ReplaceGrabber(std::move(previous));
    LScreenCaptureWindows::Current() = services;
  }
  static LVideoSource Open(const std::string& name) {
    return LScreenCapture::OpenSource(LVideoCaptureDevice(name));
  }
  static uint8_t BlueAt(const LVideoFrame& frame, int x, int y) {
    return frame.image.GetPictureRowAs<LPFB8G8R8A8>(y)[x].b;
  }

  std::vector<LRectangle> grabs;
  FakeGrabber* grabber = nullptr;
  std::unique_ptr<LScreenGrabber> previous;
  LScreenCaptureWindows services;
  LProcessInterfaceVoid process;
};

// As the cases show, the numbers after the name are the rectangle's four edges, the frame rate,
// then the window as the seventh, and the pointer and click options as the twelfth and thirteenth.
// Rates that are zero, negative, NaN or infinite give the default of 30, and a coordinate too
// large for 32 bits is held at 2147483647.
TEST_F(ScreenCapture, PseudoDeviceNamesAreRead) {
  struct Case {
    const char* name;
    bool screen;
    LRectangle rectangle;
    double fps;
    uint32_t window;
    bool pointer, clicks;
  } cases[] = {
      {"OrvaneScreenCapture 10 20 650 500 25.0 0 7 320 240 0 0 1 0 0", true, {10, 20, 650, 500}, 25.0, 7, true, false},
      {"OrvaneScreenCapture 0 0 0 0 29.97 0 0 0 0 0 0 0 1 0", true, {}, 29.97, 0, false, true},
      // Cut short: the rest keeps its defaults (30 fps, both pointer options on).
      {"OrvaneScreenCapture 1 2 3", true, {1, 2, 3, 0}, 30.0, 0, true, true},
      {"OrvaneScreenCapture 0 0 8 8 0 0", true, {0, 0, 8, 8}, 30.0, 0, true, true},
      {"OrvaneScreenCapture 0 0 8 8 -12.5", true, {0, 0, 8, 8}, 30.0, 0, true, true},
      {"OrvaneScreenCapture 0 0 8 8 nan", true, {0, 0, 8, 8}, 30.0, 0, true, true},
      {"OrvaneScreenCapture 0 0 8 8 inf", true, {0, 0, 8, 8}, 30.0, 0, true, true},
      // A window number wider than 32 bits is held at the largest, never taken as an address.
      {"OrvaneScreenCapture 0 0 8 8 30 0 99999999999", true, {0, 0, 8, 8}, 30.0, 4294967295u, true, true},
      {"OrvaneScreenCapture 99999999999 0 8 8", true, {2147483647, 0, 8, 8}, 30.0, 0, true, true},
      {"Integrated Webcam", false, {}, 30.0, 0, true, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a field the name does not set shows its default and not the
    // previous case's value.
    LScreenCaptureParameters p;
    EXPECT_EQ(LVideoCaptureDevice(c.name).GetScreenCaptureParameters(p), c.screen) << c.name;
    EXPECT_EQ(p.rectangle, c.rectangle) << c.name;
    EXPECT_DOUBLE_EQ(p.frameRate, c.fps) << c.name;
    EXPECT_EQ(p.window, c.window) << c.name;
    EXPECT_EQ(p.drawPointer, c.pointer) << c.name;
    EXPECT_EQ(p.highlightClicks, c.clicks) << c.name;
  }
}

// A rectangle of four zeros stands for the whole screen, here 1280 x 720. One with right below
// left, or bottom below top, must not open.
TEST_F(ScreenCapture, PseudoDevicesOpenAsSourcesOfTheirRectangle) {
  struct Case {
    const char* name;
    bool opens;
    int width, height;
    double fps;
    bool pointer, ring;  // pointer pixels at (99..102, 59..62); the ring 18 px round (100, 60)
  } cases[] = {
      {"OrvaneScreenCapture 0 0 0 0 25 0 0 0 0 0 0 0 0 0", true, 1280, 720, 25, false, false},
      // The output size in the name does not change the frame size.
      {"OrvaneScreenCapture 0 0 640 480 30 0 0 320 240 0 0 1 0 0", true, 640, 480, 30, true, false},
      {"OrvaneScreenCapture 0 0 640 480 30 0 0 0 0 0 0 0 1 0", true, 640, 480, 30, false, true},
      {"OrvaneScreenCapture 0 0 640 480 -1", true, 640, 480, 30, true, true},
      // Inverted rectangles.
      {"OrvaneScreenCapture 100 0 50 480", false, 0, 0, 0, false, false},
      {"OrvaneScreenCapture 0 100 640 99", false, 0, 0, 0, false, false},
      {"USB Video Device", false, 0, 0, 0, false, false},
  };
  FakeClock clock;
  for (const Case& c : cases) {
    LVideoSource source = Open(c.name);
    ASSERT_EQ(!source.Error(), c.opens) << c.name;
    if (!c.opens) {
      LVideoFrame frame;
      EXPECT_FALSE(source.ReadFrame(process, frame, 0)) << c.name << ": fails quietly";
      continue;
    }
    EXPECT_EQ(source.GetFormat().imageFormat.width, c.width) << c.name;
    EXPECT_EQ(source.GetFormat().imageFormat.height, c.height) << c.name;
    EXPECT_EQ(source.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
    EXPECT_DOUBLE_EQ(source.GetFormat().frameRate, c.fps) << c.name;
    ASSERT_TRUE(source.StartCapture(clock));
    LVideoFrame frame;
    // With a time-out of 0 the first frame has to come without waiting.
    ASSERT_TRUE(source.ReadFrame(process, frame, 0)) << c.name;
    EXPECT_EQ(frame.image.GetWidth(), c.width);
    EXPECT_EQ(grabs.back(), LRectangle(0, 0, c.width, c.height)) << c.name;
    // White at the hot spot can only be the pointer, since the ring's blue is 0 and the screen's
    // is 40.
    EXPECT_EQ(BlueAt(frame, 100, 60) == 255, c.pointer) << c.name;
    // The picture starts at (100 - 1, 60 - 1), so this is its first pixel.
    EXPECT_EQ(BlueAt(frame, 99, 59) == 255, c.pointer) << c.name << ": placed by its hot spot";
    // The picture covers columns 99 to 102, so 103 is the first one past it, and far inside the
    // ring.
    EXPECT_EQ(BlueAt(frame, 103, 60), kScreenBlue) << c.name;
    // 17 pixels from the hot spot, between the ring's radii of 15 and 18.
    EXPECT_EQ(BlueAt(frame, 117, 60) != kScreenBlue, c.ring) << c.name;
    EXPECT_TRUE(source.StopCapture());
  }
}

TEST_F(ScreenCapture, FramesHoldPhysicalPixelsOfTheScaleFactor) {
  // Answers 2 for the null window passed below; TearDown restores the earlier function.
  LScreenCaptureWindows::Current().backingScaleFactor = [](platform::ui::Window*) { return 2.0; };
  LVideoSource source = LScreenCapture::OpenSource(LRectangle(10, 20, 650, 500), nullptr, LVideoFormat(),
                                                   LScreenCapture::kEngineDisplay, LScreenCapture::kOptionDevice);
  EXPECT_EQ(source.GetFormat().imageFormat.width, 1280);
  EXPECT_EQ(source.GetFormat().imageFormat.height, 960);
  FakeClock clock;
  ASSERT_TRUE(source.StartCapture(clock));
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.image.GetWidth(), 1280);
  EXPECT_EQ(frame.image.GetHeight(), 960);
  // Each edge is doubled, the origin included: 10, 20, 650, 500 becomes 20, 40, 1300, 1000, which
  // is 1280 x 960.
  EXPECT_EQ(grabs.back(), LRectangle(20, 40, 1300, 1000));
}

TEST_F(ScreenCapture, ReadsArePacedToTheFrameRate) {
  LVideoFormat format;
  // A period of 40 ms, against which the limits below are set.
  format.frameRate = 25;
  LVideoSource source = LScreenCapture::OpenSource(LRectangle(0, 0, 64, 48), nullptr, format,
                                                   LScreenCapture::kEngineDisplay, LScreenCapture::kOptionDevice);
  LVideoFrame frame;
  ErrorText early;
  EXPECT_FALSE(source.ReadFrame(early, frame, 1000)) << "read before the clock was set";
  EXPECT_FALSE(early.error.empty());
  // The early read has to fail before it reaches the grabber.
  EXPECT_TRUE(grabs.empty());

  FakeClock clock;
  ASSERT_TRUE(source.StartCapture(clock));
  // The first read only sets the starting point, so the 50 timed ones each include a wait.
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  const auto first = std::chrono::steady_clock::now();
  constexpr int kReads = 50;
  int lastPosition = frame.position;
  for (int i = 0; i < kReads; ++i) {
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    // The 40 ms period less 10 ms of slack for timer jitter.
    EXPECT_GE(frame.position, lastPosition + 30);
    lastPosition = frame.position;
  }
  const double each =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count() / kReads;
  // Never faster than the rate; a loaded machine only makes the reads later, though not
  // by a whole period each.
  EXPECT_GE(each, 35.0);
  // Below two periods (80 ms), so reads that each miss a whole frame are caught.
  EXPECT_LT(each, 75.0);

  // A read that comes later than a frame period after the previous one does not wait.
  clock.skipped += 100;
  auto late = std::chrono::steady_clock::now();
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_LT(Since(late), 30.0);

  // The wait is cut to the time-out.
  late = std::chrono::steady_clock::now();
  // Comes right after a frame, when a full wait would take about 40 ms; finishing in under 30
  // shows the cut, and the read still succeeds.
  ASSERT_TRUE(source.ReadFrame(process, frame, 5));
  EXPECT_LT(Since(late), 30.0);

  // Also comes right after a frame, so there is a wait to be stopped in.
  StopInWait stop;
  EXPECT_FALSE(source.ReadFrame(stop, frame, kLWaitForever)) << "stopped while waiting";

  grabber->refuse = true;
  // Longer than a period, so the next read fails because of the refusal and not over a wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(source.ReadFrame(process, frame, kLWaitForever)) << "a refused grab fails the read";
  grabber->refuse = false;
  EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever)) << "and only that read";
}

TEST_F(ScreenCapture, ScreenshotsScaleIntoTheCallersImage) {
  // Same size but three bytes a pixel, so the frame is converted without scaling; the last pixel
  // shows that the conversion reached the end.
  LImageBuffer same(LImageFormat(LPF_B8G8R8, 64, 48));
  ASSERT_TRUE(LScreenCapture::CaptureScreenshot(1, LRectangle(5, 6, 69, 54), same));
  EXPECT_EQ(grabs.back(), LRectangle(5, 6, 69, 54));
  EXPECT_EQ(same.GetPictureRowAs<LPFB8G8R8>(47)[63].b, kScreenBlue);
  // Half the rectangle's width and height, so this one goes through the scaler.
  LImageBuffer half(LImageFormat(LPF_B8G8R8A8, 32, 24));
  ASSERT_TRUE(LScreenCapture::CaptureScreenshot(0, LRectangle(0, 0, 64, 48), half));
  EXPECT_EQ(half.GetPictureRowAs<LPFB8G8R8A8>(23)[31].b, kScreenBlue);
  EXPECT_EQ(half.GetPictureRowAs<LPFB8G8R8A8>(0)[0].b, kScreenBlue) << "no pointer in screenshots";
  grabber->refuse = true;
  EXPECT_FALSE(LScreenCapture::CaptureScreenshot(1, LRectangle(0, 0, 64, 48), half));
}

TEST_F(ScreenCapture, WithoutADisplaySourcesFailAndScreenshotsAnswerFalse) {
  // Destroys the fake and makes the next use look for a display, which finds none while DISPLAY is
  // unset.
  LMacScreenCapture::ReplaceGrabber(nullptr);
  // Copied into a string because unsetenv may invalidate the pointer from getenv.
  std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  LVideoSource source = LScreenCapture::OpenSource(LRectangle(0, 0, 64, 48), nullptr, LVideoFormat(),
                                                   LScreenCapture::kEngineDisplay, LScreenCapture::kOptionDevice);
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 64, 48));
  bool shot = LScreenCapture::CaptureScreenshot(1, LRectangle(0, 0, 64, 48), image);
  // Put back before anything is checked, so later tests see the environment they expect.
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  // Forgets the failed search; otherwise the slot would go on answering that there is no display.
  LMacScreenCapture::ReplaceGrabber(nullptr);
  EXPECT_EQ(source.GetErrorCode(), kLVideoErrorNoScreenCapture);
  EXPECT_FALSE(shot);
}

}  // namespace
