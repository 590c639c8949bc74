// Offscreen contexts with no display at all: made, current on another thread, the
// extension test and the size limit; turned off by QUMARA_OPENGL=0 with one report.
#include "platform/gl/offscreen_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"

namespace platform::gl {
namespace {

// The environment as it was before the test, read again after it.
class OffscreenContextTest : public testing::Test {
protected:
  // The variables are removed before the reread, so the next test starts from the defaults and not
  // from this test's overrides.
  void TearDown() override {
    OffscreenContext::ReleaseCurrent();
    unsetenv("QUMARA_OPENGL");
    unsetenv("QUMARA_GL_MAX_TEXTURE_SIZE");
    unsetenv("QUMARA_GL_REFUSE_NPOT");
    RereadEnvironmentForTests();
  }
  // A missing context is recorded as a failure, not a skip. ADD_FAILURE does not end the test, so
  // callers must return on null.
  std::unique_ptr<OffscreenContext> MakeOrSkip() {
    std::string reason;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(&reason);
    if (context == nullptr) ADD_FAILURE() << "no offscreen OpenGL here: " << reason;
    return context;
  }
};

TEST_F(OffscreenContextTest, IsCompatibilityProfileCurrentOnAnyThreadWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may not survive the change to the environment.
  const std::string kept = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  std::string reason;
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(&reason);
  // Put back before the possible skip, which leaves the test at once.
  if (display != nullptr) setenv("DISPLAY", kept.c_str(), 1);
  if (context == nullptr) GTEST_SKIP() << "no EGL surfaceless platform on this machine: " << reason;
  EXPECT_EQ(CurrentContextKey(), 0u) << "Create leaves no context current";
  bool ok = false;
  int major = 0, minor = 0, limit = 0;
  bool fixedFunction = false, hasFramebuffers = false;
  // A context is current per thread, so the queries run on the worker. Their results land in
  // locals that are checked after join, when the worker's writes are visible here.
  std::thread worker([&] {
    ok = context->MakeCurrent();
    GetVersion(major, minor);
    limit = MaxTextureSize();
    hasFramebuffers = HasExtension("GL_ARB_framebuffer_object");
    // The fixed-function calls the renderers make.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A core profile answers glMatrixMode with GL_INVALID_OPERATION, so no error means the
    // fixed-function calls exist.
    fixedFunction = glGetError() == GL_NO_ERROR;
    // Released before the thread ends, so that the main thread can destroy the context.
    OffscreenContext::ReleaseCurrent();
  });
  worker.join();
  EXPECT_TRUE(ok);
  // Version 2.1 counts as 21 and 4.6 as 46.
  EXPECT_GE(major * 10 + minor, 21) << major << "." << minor;
  EXPECT_GE(limit, 2048);
  EXPECT_TRUE(hasFramebuffers);
  EXPECT_TRUE(fixedFunction);
  EXPECT_FALSE(HasExtension("GL_ARB_framebuffer_object")) << "nothing current on this thread";
}

TEST_F(OffscreenContextTest, AContextMadeAfterAnotherWentIsKnownApartAndCounted) {
  // The counters cover the whole process, so the test compares with their values at its start.
  const uint64_t created = OffscreenContext::CreatedCount();
  const int live = OffscreenContext::LiveCount();
  std::unique_ptr<OffscreenContext> first = OffscreenContext::Create();
  if (first == nullptr) GTEST_SKIP() << "no offscreen OpenGL here";
  ASSERT_TRUE(first->MakeCurrent());
  const uintptr_t firstKey = CurrentContextKey();
  EXPECT_EQ(OffscreenContext::LiveCount(), live + 1);
  // Destroyed while still current: the destructor has to release it, which the next check
  // confirms.
  first.reset();
  EXPECT_EQ(CurrentContextKey(), 0u);
  std::unique_ptr<OffscreenContext> second = OffscreenContext::Create();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CurrentContextKey(), 0u) << "made, not current";
  ASSERT_TRUE(second->MakeCurrent());
  // Holds even if EGL gives the second context the first one's address, since the key comes from
  // the serial.
  EXPECT_NE(CurrentContextKey(), firstKey) << "objects of the first mean nothing in the second";
  EXPECT_EQ(OffscreenContext::CreatedCount(), created + 2);
  EXPECT_EQ(OffscreenContext::LiveCount(), live + 1);

  OffscreenContext::SetRefuseMakeCurrentForTests(true);
  EXPECT_FALSE(second->MakeCurrent());
  // The switch is shared by the whole process; left on, it would make later tests fail to get a
  // context.
  OffscreenContext::SetRefuseMakeCurrentForTests(false);
}

TEST_F(OffscreenContextTest, TheTestOverridesAreReadFromTheEnvironment) {
  std::unique_ptr<OffscreenContext> context = MakeOrSkip();
  if (context == nullptr) return;
  ASSERT_TRUE(context->MakeCurrent());
  // What the driver itself offers, kept to compare with once the refusal is lifted.
  const bool npot = HasExtension("GL_ARB_texture_non_power_of_two");
  setenv("QUMARA_GL_MAX_TEXTURE_SIZE", "512", 1);
  setenv("QUMARA_GL_REFUSE_NPOT", "1", 1);
  RereadEnvironmentForTests();
  EXPECT_EQ(MaxTextureSize(), 512);
  EXPECT_FALSE(HasExtension("GL_ARB_texture_non_power_of_two"));
  GLuint name = 0;
  glGenTextures(1, &name);
  BindTexture2D(name);
  std::vector<unsigned char> pixels(300 * 200 * 4);
  // Neither 300 nor 200 is a power of two, so this one is refused, while 256 x 128 below passes
  // under the same setting.
  EXPECT_EQ(UploadTexture2D(300, 200, GL_BGRA, 4, pixels.data(), 300 * 4), GLenum(GL_INVALID_VALUE));
  EXPECT_EQ(UploadTexture2D(256, 128, GL_BGRA, 4, pixels.data(), 256 * 4), GLenum(GL_NO_ERROR));
  unsetenv("QUMARA_GL_REFUSE_NPOT");
  RereadEnvironmentForTests();
  EXPECT_EQ(HasExtension("GL_ARB_texture_non_power_of_two"), npot);
  // The same size and pixels as the refused upload, so the setting alone made the difference.
  EXPECT_EQ(UploadTexture2D(300, 200, GL_BGRA, 4, pixels.data(), 300 * 4), GLenum(GL_NO_ERROR));
  glDeleteTextures(1, &name);
}

TEST_F(OffscreenContextTest, RowsWithAnyStrideUploadStraight) {
  std::unique_ptr<OffscreenContext> context = MakeOrSkip();
  if (context == nullptr) return;
  ASSERT_TRUE(context->MakeCurrent());
  GLuint name = 0;
  glGenTextures(1, &name);
  BindTexture2D(name);
  // 5 x 3 BGR rows: 15 bytes each, stored 16 (aligned) and 17 (no unpack setting) apart.
  for (size_t stride : {size_t(16), size_t(17), size_t(15)}) {
    // The filler 0xEE is 238, above the largest pixel byte 44 (2 * 15 + 14), so padding taken for
    // pixels is noticed.
    std::vector<unsigned char> rows(stride * 3, 0xEE);
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < 15; ++i) rows[size_t(y) * stride + size_t(i)] = static_cast<unsigned char>(y * 15 + i);
    ASSERT_EQ(UploadTexture2D(5, 3, GL_BGR, 3, rows.data(), stride), GLenum(GL_NO_ERROR)) << stride;
    std::vector<unsigned char> back(45, 0);
    // With the default alignment of 4, the 15-byte rows would be written 16 apart and the last
    // would end at byte 47, past the 45 of back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, back.data());
    for (int i = 0; i < 45; ++i) ASSERT_EQ(back[size_t(i)], i) << "stride " << stride << " byte " << i;
  }
  glDeleteTextures(1, &name);
}

TEST_F(OffscreenContextTest, TurnedOffItIsNotAvailableAndSaysSoOnce) {
  setenv("QUMARA_OPENGL", "0", 1);
  RereadEnvironmentForTests();
  // Capturing starts before the first attempt, so the text compared below holds the reports of
  // both calls: one line for two failures.
  testing::internal::CaptureStderr();
  std::string reason;
  EXPECT_EQ(OffscreenContext::Create(&reason), nullptr);
  EXPECT_EQ(OffscreenContext::Create(), nullptr);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reason, "turned off by QUMARA_OPENGL=0");
  EXPECT_EQ(logged, "OpenGL is not available: turned off by QUMARA_OPENGL=0\n");
  EXPECT_EQ(NotAvailableReportsWritten(), 1);
}

TEST_F(OffscreenContextTest, AFramebufferIsReadBackTopRowFirst) {
  std::unique_ptr<OffscreenContext> context = MakeOrSkip();
  if (context == nullptr) return;
  ASSERT_TRUE(context->MakeCurrent());
  // A size of zero is turned down before any GL object is made.
  EXPECT_EQ(OffscreenFramebuffer::Create(0, 4), nullptr);
  std::unique_ptr<OffscreenFramebuffer> frame = OffscreenFramebuffer::Create(4, 2);
  ASSERT_NE(frame, nullptr);
  // The scissor box limits glClear as well, so one row of the two gets the colour.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 1, 4, 1);  // GL's row 1 is the top one
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Holds two rows of 16 bytes, and also two rows 20 bytes apart for the second read (40 bytes).
  std::vector<unsigned char> rows(4 * 4 * 2 + 8, 0);
  ASSERT_TRUE(frame->ReadBGRA(rows.data(), 4 * 4));
  // Pixels are B, G, R, A, so red is byte 2.
  EXPECT_EQ(rows[2], 255) << "red at the top left";
  EXPECT_EQ(rows[16 + 2], 0) << "the bottom row untouched";
  // A stride of 20 is not width * 4, so this read takes the path through the packed copy; the
  // second row now begins at byte 20.
  ASSERT_TRUE(frame->ReadBGRA(rows.data(), 4 * 4 + 4));
  EXPECT_EQ(rows[2], 255);
  EXPECT_EQ(rows[20 + 2], 0);
}

}  // namespace
}  // namespace platform::gl
