// The OpenGL transitions painted on the processor where OpenGL cannot paint: each type at
// points through its progress against its OpenGL picture (llvmpipe), with the same look
// within 30 dB; frames each way in turn for the types that keep pictures between frames;
// the processor's notice given once in the process, with its reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "llib/effects/transition_gl_test_support.h"
#include "llib/graphics/gl_paint.h"

namespace {

using namespace gltransitiontest;

struct Case {
  int type;
  const char* name;
  const char* settings;
};

const Case kCases[] = {
    {35, "Slide", "0 50 100 50 0 0"},
    {35, "Slide eased, diagonal", "0 100 0 0 100 3"},
    {41, "Bounce", "50 100 50 0 0 3 3"},
    {34, "Zoom", "0.0 0.0 0.0 0.0"},
    {34, "Zoom off centre", "0.2 -0.1 -0.15 0.1"},
    {31, "Flip", ""},
    {43, "Blinds", "0 5"},
    {43, "Blinds across", "1 9"},
    {42, "Doors", "1 1 0"},
    {42, "Doors top and bottom, closing", "0 0 1"},
    {33, "Roll", ""},
    {40, "Cube Spin", "0 1 1"},
    {40, "Cube Spin backing off, up", "5 3 0"},
    {40, "Cube Spin far, left", "20 2 1"},
    {32, "Page Curl", ""},
    {29, "Shatter", ""},
    {44, "Tile Flip", "5 5 0 1 1"},
    {44, "Tile Flip by columns, flat", "8 4 2 0 0"},
};

class GLProcessorTest : public GLTransitionTest {
protected:
  static void TurnOpenGL(bool on) {
    if (on)
      unsetenv("QUMARA_OPENGL");
    else
      setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
  }

  // The type's picture at the progress, drawn by a renderer of its own each way.
  static LImageBuffer Render(const Case& c, double progress, bool openGL, bool* onProcessor = nullptr) {
    TurnOpenGL(openGL);
    const uint64_t before = LGLPaint::GetProcessorFrames();
    LVideoTransition transition(c.type, c.settings);
    LImageBuffer out = Frame();
    EXPECT_TRUE(transition.Process(out, from_, to_, progress)) << c.name << " at " << progress;
    if (onProcessor != nullptr) *onProcessor = LGLPaint::GetProcessorFrames() > before;
    return out;
  }
};

TEST_F(GLProcessorTest, EveryTypeLooksAsItsOpenGLPictureThroughItsProgress) {
  for (const Case& c : kCases) {
    double worst = 1000;
    for (double progress : {0.0, 0.15, 0.35, 0.5, 0.65, 0.85, 1.0}) {
      bool onProcessor = false;
      const LImageBuffer gl = Render(c, progress, true);
      const LImageBuffer cpu = Render(c, progress, false, &onProcessor);
      EXPECT_TRUE(onProcessor) << c.name;
      const double psnr = Psnr(gl, cpu);
      worst = std::min(worst, psnr);
      EXPECT_GE(psnr, 30) << c.name << " at " << progress;
    }
    std::printf("%-32s worst PSNR %.1f dB\n", c.name, worst);
  }
}

// Flip, Cube Spin and the zoom keep their pictures between frames: frames painted one way,
// then the other and back look each as a new renderer's of that way.
TEST_F(GLProcessorTest, RenderersThatKeepPicturesMoveBetweenOpenGLAndTheProcessor) {
  for (const Case& c : {kCases[5], kCases[12], kCases[3]}) {
    LVideoTransition transition(c.type, c.settings);
    int frame = 0;
    for (bool openGL : {true, false, true, false}) {
      const double progress = 0.2 + 0.15 * frame++;
      TurnOpenGL(openGL);
      LImageBuffer out = Frame();
      ASSERT_TRUE(transition.Process(out, from_, to_, progress)) << c.name;
      EXPECT_GE(Psnr(out, Render(c, progress, openGL)), 50) << c.name << (openGL ? " with" : " without") << " OpenGL";
    }
  }
}

std::vector<std::string> gNotices;
void Notice(const char* reason) { gNotices.emplace_back(reason); }

TEST_F(GLProcessorTest, TheProcessorsNoticeComesOnceWithItsReason) {
  LGLPaint::SetProcessorNotice(Notice);
  LGLPaint::ResetProcessorNoticeForTests();
  gNotices.clear();
  Render(kCases[0], 0.5, true);
  EXPECT_TRUE(gNotices.empty()) << "OpenGL painted";
  for (const Case& c : {kCases[11], kCases[14], kCases[0]}) Render(c, 0.5, false);
  LGLPaint::SetProcessorNotice(nullptr);
  EXPECT_EQ(gNotices, std::vector<std::string>{"turned off by QUMARA_OPENGL=0"});
}

}  // namespace
