/*
 * Holds grabs of a real X display against what outside tools see: ImageMagick's import, ffmpeg's
 * x11grab and a pointer that xdotool moves and clicks. Each test first asserts the display and its
 * tools, sets up the screen, captures through the same program-wide grabber and then compares
 * pixels. What a test changes on the display stays visible to the next one, so the button is
 * released and the root window blackened before the results are judged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <string>

#include "llib/graphics/image.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/screen_capture.h"
#include "llib/media/screen_capture_grabber.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// A DISPLAY that is set but empty counts as no display.
bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0;
}

// The screenshot of the whole screen, as a person sees it: the same picture as ImageMagick's
// import of the root window at the same moment. Run by tools/screenshot-screen-capture while
// the editor shows its main window.
TEST(ScreenCaptureDisplay, ScreenshotOfThePrimaryMonitorMatchesImport) {
  ASSERT_TRUE(HasDisplay()) << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
  ASSERT_TRUE(qmtest::RequireTool("import") && qmtest::RequireTool("identify") && qmtest::RequireTool("compare"));
  const LRectangle screen = LMacScreenCapture::GetScreenRectangle();
  ASSERT_GT(screen.GetWidth(), 0);
  LImageBuffer image(LImageFormat(LPF_B8G8R8, screen.GetWidth(), screen.GetHeight()));
  ASSERT_TRUE(LScreenCapture::CaptureScreenshot(1, screen, image));
  qmtest::TempDir dir;
  const std::string ours = qmtest::ArtifactsFolder() + "/screen_capture_primary.png";
  const std::string theirs = dir.file("import.png");
  // Runs straight after the capture, before the slower saving, so that the screen has little time
  // to change between the two pictures.
  ASSERT_EQ(qmtest::RunTool({"import", "-window", "root", theirs}).exitCode, 0);
  ASSERT_TRUE(LImage::Save(image, ours.c_str()));

  // Size and bit depth in one string: a 1280 x 720 screen must give "1280 x 720 8".
  auto identify = qmtest::RunTool({"identify", "-format", "%w x %h %z", ours});
  EXPECT_EQ(identify.out, std::to_string(screen.GetWidth()) + " x " + std::to_string(screen.GetHeight()) + " 8");
  // The metric arrives on standard error, hence psnr.err below; "null:" discards the difference
  // picture.
  auto psnr = qmtest::RunTool({"compare", "-metric", "PSNR", ours, theirs, "null:"});
  // compare answers 1 for pictures that differ at all, and "inf" when they do not.
  const std::string value = psnr.err.substr(0, psnr.err.find(' '));
  // 40 dB on 8-bit channels is a root mean square error of 255 / 100, about 2.5 levels.
  EXPECT_TRUE(value == "inf" || std::atof(value.c_str()) > 40.0) << psnr.err;
}

// ffmpeg's test pattern as the root window's background (ImageMagick's display), read as a
// 640 x 480 source without the pointer and by x11grab: the same bytes.
TEST(ScreenCaptureDisplay, FramesOfARectangleAreWhatX11GrabReads) {
  ASSERT_TRUE(HasDisplay()) << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg") && qmtest::RequireTool("display"));
  qmtest::TempDir dir;
  const std::string pattern = dir.file("pattern.png"), black = dir.file("black.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1280x720", "-frames:v", "1",
                             pattern})
                .exitCode,
            0);
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=black:size=16x16", "-frames:v", "1",
                             black})
                .exitCode,
            0);
  // display's status is not looked at: whether the pattern showed is checked below.
  qmtest::RunTool({"display", "-window", "root", pattern});

  // Right and bottom are exclusive: 677 - 37 = 640 and 531 - 51 = 480, the size and the offset
  // +37,51 given to x11grab below.
  LVideoSource source = LScreenCapture::OpenSource(LRectangle(37, 51, 677, 531), nullptr, LVideoFormat(),
                                                   LScreenCapture::kEngineDisplay, LScreenCapture::kOptionDevice);
  LSyncClockBase clock;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.StartCapture(clock));
  ASSERT_TRUE(source.ReadFrame(process, frame, 0));
  // Must read the screen while the pattern is still up, so before black replaces it.
  auto peer = qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size", "640x480",
                               "-i", std::string(std::getenv("DISPLAY")) + "+37,51", "-frames:v", "1", "-f",
                               "rawvideo", "-pix_fmt", "bgra", "-"});
  qmtest::RunTool({"display", "-window", "root", black});
  ASSERT_EQ(peer.exitCode, 0) << peer.err;
  ASSERT_EQ(frame.image.GetWidth(), 640);
  ASSERT_EQ(frame.image.GetHeight(), 480);
  // Checked before the rows are compared, since memcmp would otherwise read past the end of a
  // short answer.
  ASSERT_EQ(peer.out.size(), size_t(640) * 480 * 4);
  // Two blank screens would be the same too, so some row must also differ between its pixels 0 and
  // 320.
  bool same = true, varied = false;
  for (int y = 0; y < 480; ++y) {
    const uint8_t* row = frame.image.GetPictureRow(y);
    same = same && std::memcmp(row, peer.out.data() + size_t(y) * 640 * 4, 640 * 4) == 0;
    varied = varied || std::memcmp(row, row + 4 * 320, 4) != 0;
  }
  EXPECT_TRUE(same) << "differs from x11grab's frame";
  EXPECT_TRUE(varied) << "the pattern did not show";
}

TEST(ScreenCaptureDisplay, ThePointerIsStampedWhereItIs) {
  ASSERT_TRUE(HasDisplay()) << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
  ASSERT_TRUE(qmtest::RequireTool("xdotool"));
  ASSERT_EQ(qmtest::RunTool({"xdotool", "mousemove", "200", "150"}).exitCode, 0);
  // The pointer at (200, 150) of the screen falls at (200 - 100, 150 - 100) = (100, 50) of this
  // area.
  const LRectangle area(100, 100, 300, 250);
  LImageBuffer plain(LImageFormat(LPF_B8G8R8A8, area.GetWidth(), area.GetHeight()));
  LImageBuffer stamped(LImageFormat(LPF_B8G8R8A8, area.GetWidth(), area.GetHeight()));
  ASSERT_TRUE(LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(plain, {}, area, 1.0));
  LMacScreenCaptureFlags flags;
  flags.drawPointer = true;
  ASSERT_TRUE(LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(stamped, flags, area, 1.0));
  // An empty bounding box; right stays -1 when no pixel differs, which the assertion after the
  // loop catches.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = 0; y < area.GetHeight(); ++y)
    for (int x = 0; x < area.GetWidth(); ++x) {
      const LPFB8G8R8A8 a = plain.GetPictureRowAs<LPFB8G8R8A8>(y)[x], b = stamped.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
      // Alpha is left out: only a visible change counts as pointer.
      if (a.b != b.b || a.g != b.g || a.r != b.r)
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, 0) << "no pointer drawn";
  // The pointer's picture lies round its hot spot at (100, 50) of the area.
  EXPECT_LE(left, 100);
  EXPECT_LE(top, 50);
  EXPECT_GE(right, 100 - 1);
  EXPECT_GE(bottom, 50 - 1);
  // A change elsewhere on the screen between the two shots would stretch the box beyond a
  // pointer's size.
  EXPECT_LT(right - left, 64);
  EXPECT_LT(bottom - top, 64);

  // A button held down rings the hot spot.
  LMacScreenCaptureFlags clicks;
  clicks.highlightClicks = true;
  ASSERT_EQ(qmtest::RunTool({"xdotool", "mousedown", "1"}).exitCode, 0);
  const bool shot = LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(stamped, clicks, area, 1.0);
  // Released before the shot is asserted, so a failed capture does not leave the button held on
  // the display.
  qmtest::RunTool({"xdotool", "mouseup", "1"});
  ASSERT_TRUE(shot);
  // At scale 1 the ring spans distances 15 to 18 from the hot spot, so 17 pixels to its right lies
  // inside it. drawPointer is off, so no pointer picture can cover it.
  const LPFB8G8R8A8 ring = stamped.GetPictureRowAs<LPFB8G8R8A8>(50)[100 + 17];
  EXPECT_TRUE(ring.b == 0 && ring.g == 215 && ring.r == 255);
  ASSERT_TRUE(LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(stamped, clicks, area, 1.0));
  const LPFB8G8R8A8 released = stamped.GetPictureRowAs<LPFB8G8R8A8>(50)[100 + 17];
  EXPECT_FALSE(released.b == 0 && released.g == 215 && released.r == 255) << "no ring once released";
  // Drops the X connection; a later grab opens it again.
  LMacScreenCapture::StopCursorCapture();
}

}  // namespace
