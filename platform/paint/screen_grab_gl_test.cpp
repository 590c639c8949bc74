/*
 * Checks the screen grabber against a real X display: a Qt window paints a known pattern, and its
 * pixels are grabbed and compared with the formula and with ffmpeg's x11grab. Every test starts
 * from the fixture, which creates the one Qt application before opening a fresh grabber. Events
 * have to be pumped through Settle between showing the window and grabbing it, since nothing here
 * runs Qt's event loop. The other tests cover areas beyond the screen's edges and the pointer's
 * position and picture.
 */
#include "platform/paint/screen_grab.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_support.h"

namespace {

using platform::paint::ScreenGrab;

constexpr int kWidth = 640, kHeight = 480, kLeft = 37, kTop = 51;

// Red follows x, green follows y and blue mixes both, so a shifted grab or swapped channels change
// the values. At (300, 200) red is 300 & 255 = 44, green 200 and blue 1900 & 255 = 108, giving
// 0xFF2CC86C.
uint32_t PatternAt(int x, int y) {
  return 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x * 3 + y * 5) & 255);
}

class PatternWindow : public QRasterWindow {
protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < kWidth; ++x) row[x] = PatternAt(x, y);
    }
    QPainter(this).drawImage(0, 0, image);
  }
};

QGuiApplication& Application() {
  // Qt keeps references to argc and argv for the application's whole life, so they are static. The
  // platform variable must be set before the constructor reads it.
  static int argc = 1;
  static char name[] = "screen_grab_gl_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return *app;
}

void Settle(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    QGuiApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class ScreenGrabTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // A fatal failure here keeps the test body from running, so the bodies may use grab and
    // DISPLAY without checking them.
    ASSERT_TRUE(display != nullptr && *display != 0)
        << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
    Application();
    grab = ScreenGrab::Open();
    ASSERT_TRUE(grab != nullptr);
  }
  std::unique_ptr<ScreenGrab> grab;
};

TEST_F(ScreenGrabTest, AShownWindowIsGrabbedAsX11GrabSeesIt) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  PatternWindow window;
  window.setFlags(Qt::FramelessWindowHint);
  window.setGeometry(kLeft, kTop, kWidth, kHeight);
  window.show();
  for (int i = 0; i < 200 && !window.isExposed(); ++i) Settle(10);
  Settle(300);
  // A window manager may place the window elsewhere than asked, so both grabs use its actual
  // origin.
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));

  std::vector<uint8_t> ours(size_t(kWidth) * kHeight * 4);
  ASSERT_TRUE(grab->Grab(origin.x(), origin.y(), kWidth, kHeight, ours.data(), kWidth * 4));
  auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(ours.data())[y * kWidth + x]; };
  EXPECT_EQ(at(0, 0), PatternAt(0, 0));
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), PatternAt(kWidth - 1, kHeight - 1));
  EXPECT_EQ(at(300, 200), PatternAt(300, 200));

  // With DISPLAY ":99" and the origin at (37, 51) this gives ":99+37,51".
  std::string input = std::string(std::getenv("DISPLAY")) + "+" + std::to_string(origin.x()) + "," +
                      std::to_string(origin.y());
  auto peer = qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                               "640x480", "-i", input, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  ASSERT_EQ(peer.exitCode, 0) << peer.err;
  ASSERT_EQ(peer.out.size(), ours.size());
  EXPECT_TRUE(std::memcmp(peer.out.data(), ours.data(), ours.size()) == 0) << "differs from x11grab's frame";
}

TEST_F(ScreenGrabTest, WhatLiesOutsideTheScreenIsBlack) {
  const int w = grab->GetScreenWidth(), h = grab->GetScreenHeight();
  // The filler is neither black nor opaque, so a pixel the grab leaves unwritten shows up in the
  // checks below.
  std::vector<uint32_t> pixels(40 * 30, 0x12345678u);
  // Half beyond the right edge and half below the bottom.
  ASSERT_TRUE(grab->Grab(w - 20, h - 15, 40, 30, reinterpret_cast<uint8_t*>(pixels.data()), 40 * 4));
  EXPECT_EQ(pixels[29 * 40 + 39], 0xFF000000u);
  EXPECT_EQ(pixels[0 * 40 + 39], 0xFF000000u);
  for (uint32_t p : pixels) EXPECT_EQ(p >> 24, 0xFFu);
  // Wholly outside.
  ASSERT_TRUE(grab->Grab(-100, -100, 40, 30, reinterpret_cast<uint8_t*>(pixels.data()), 40 * 4));
  EXPECT_EQ(pixels[0], 0xFF000000u);
}

TEST_F(ScreenGrabTest, ThePointerIsWhereItWasMoved) {
  ASSERT_TRUE(qmtest::RequireTool("xdotool"));
  ASSERT_EQ(qmtest::RunTool({"xdotool", "mousemove", "123", "87"}).exitCode, 0);
  ScreenGrab::Pointer pointer;
  ASSERT_TRUE(grab->GetPointer(pointer));
  EXPECT_EQ(pointer.x, 123);
  EXPECT_EQ(pointer.y, 87);
  ASSERT_GT(pointer.width, 0);
  ASSERT_EQ(pointer.bgra.size(), size_t(pointer.width) * pointer.height * 4);
  bool drawn = false;
  // Alpha is the fourth byte of each pixel; one that is not zero proves the picture is not blank.
  for (size_t i = 3; i < pointer.bgra.size(); i += 4) drawn = drawn || pointer.bgra[i] != 0;
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(pointer.buttonDown);
}

}  // namespace
