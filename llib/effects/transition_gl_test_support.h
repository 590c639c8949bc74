// What the tests of the OpenGL transitions share: a fixture that skips without an
// offscreen OpenGL context, two opaque 1280 x 720 pictures made by ffmpeg (testsrc2 and
// smptebars, BGRA), and comparisons of whole pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/video_transition.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"

namespace gltransitiontest {

constexpr int kWidth = 1280, kHeight = 720;

// One still frame of an ffmpeg lavfi source, BGRA.
inline LImageBuffer Lavfi(const std::string& source, int width = kWidth, int height = kHeight) {
  if (!effecttest::RequireTool("ffmpeg")) return LImageBuffer();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  effecttest::ToolResult r = effecttest::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                                  source + "=size=" + size + ":rate=10", "-frames:v", "1", "-f",
                                                  "rawvideo", "-pix_fmt", "bgra", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return effecttest::FromBytes(r.out, width, height);
}

inline LImageBuffer Frame(int width = kWidth, int height = kHeight) {
  return LImageBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
}

inline double Psnr(const LImageBuffer& a, const LImageBuffer& b) {
  return effecttest::Psnr(effecttest::Bytes(a), effecttest::Bytes(b), true);
}

inline bool AllTransparent(const LImageBuffer& image) {
  const std::string bytes = effecttest::Bytes(image);
  return bytes.find_first_not_of('\0') == std::string::npos;
}

// Columns of the row that hold any pixel that is not transparent black.
inline std::vector<int> CoveredColumns(const LImageBuffer& image, int y) {
  std::vector<int> columns;
  const unsigned char* row = image.GetPictureRow(y);
  for (int x = 0; x < image.GetWidth(); ++x)
    if (row[4 * x] | row[4 * x + 1] | row[4 * x + 2] | row[4 * x + 3]) columns.push_back(x);
  return columns;
}

class GLTransitionTest : public testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (platform::gl::OffscreenContext::Create(&reason) == nullptr)
      GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
    if (!Pictures()) GTEST_SKIP() << "ffmpeg made no pictures";
  }
  void TearDown() override {
    unsetenv("QUMARA_OPENGL");
    platform::gl::RereadEnvironmentForTests();
  }
  static void TearDownTestSuite() {
    from_ = LImageBuffer();
    to_ = LImageBuffer();
  }
  static bool Pictures() {
    if (!from_.IsValid()) from_ = Lavfi("testsrc2");
    if (!to_.IsValid()) to_ = Lavfi("smptebars");
    return from_.IsValid() && to_.IsValid();
  }

  static LImageBuffer from_, to_;
};

inline LImageBuffer GLTransitionTest::from_;
inline LImageBuffer GLTransitionTest::to_;

}  // namespace gltransitiontest
