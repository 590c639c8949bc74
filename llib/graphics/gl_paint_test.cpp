// Offscreen OpenGL painting (no display): the context made, kept and made again with the
// frame size, rows in picture order either way up, bad input that leaves the lock free,
// a painter that keeps a texture across a size change, ffmpeg frames read back byte for
// byte at padded strides, and two threads sharing the process's one painting lock.
#include "llib/graphics/gl_paint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "llib/graphics/gl_texture2.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"
#include "testsupport/test_support.h"

namespace {

using platform::gl::OffscreenContext;

class GLPaintTest : public testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // The context made for this check is destroyed at once; only whether one could be made
    // matters. Creation counts have therefore already moved when a test starts.
    if (OffscreenContext::Create(&reason) == nullptr)
      GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
  }
  void TearDown() override {
    // The refusal switch and the environment variable are process-wide, so they are put back even
    // after a failed assertion; otherwise the next test would start without OpenGL.
    OffscreenContext::SetRefuseMakeCurrentForTests(false);
    OffscreenContext::ReleaseCurrent();
    unsetenv("QUMARA_OPENGL");
    // Has to follow unsetenv, so that the setting is read without the variable.
    platform::gl::RereadEnvironmentForTests();
  }
};

// Whether another thread can take the painting lock exclusively within a few seconds.
bool LockIsFree() {
  // Shared with the thread because the thread can outlive this call: when the lock is held, the
  // wait gives up after ten seconds while the thread goes on waiting and sets the value later.
  auto taken = std::make_shared<std::promise<void>>();
  std::future<void> done = taken->get_future();
  // A separate thread stands in for another painter, and it is detached because a join would hang
  // on a lock that is never released.
  std::thread([taken] {
    LGLPaint::loContext.LockExclusive();
    LGLPaint::loContext.Unlock();
    taken->set_value();
  }).detach();
  return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Fills the frame with colour (B, G, R bytes) at the top and another colour below, by
// OpenGL's convention (y up).
void DrawTopAndBottom(const unsigned char top[3], const unsigned char bottom[3], float topShare) {
  glDisable(GL_DEPTH_TEST);
  // The y axis runs from 1 at the top to -1 at the bottom, a height of 2. A topShare of 0.25 puts
  // the split at 1 - 0.5 = 0.5, so the upper quad covers a quarter of the frame.
  const float split = 1.0f - 2.0f * topShare;
  glBegin(GL_QUADS);
  // The colours are stored B, G, R, while glColor3ub takes red first, hence the reversed indices.
  glColor3ub(top[2], top[1], top[0]);
  glVertex2f(-1, split), glVertex2f(1, split), glVertex2f(1, 1), glVertex2f(-1, 1);
  glColor3ub(bottom[2], bottom[1], bottom[0]);
  glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(1, split), glVertex2f(-1, split);
  glEnd();
}

// Rows are addressed in picture order, so the same coordinates serve both orientations. Alpha has
// to be 255 as well, which the cleared background also meets.
bool PixelIs(const LImageBuffer& image, int x, int y, const unsigned char bgr[3]) {
  const unsigned char* p = image.GetPictureRow(y) + size_t(x) * 4;
  return p[0] == bgr[0] && p[1] == bgr[1] && p[2] == bgr[2] && p[3] == 255;
}

const unsigned char kRed[3] = {0, 0, 255}, kBlue[3] = {255, 0, 0}, kGreen[3] = {0, 255, 0},
                    kWhite[3] = {255, 255, 255}, kBlack[3] = {0, 0, 0};

LImageFormat Bgra(int width, int height, bool bottomUp = false) {
  return LImageFormat(LPF_B8G8R8A8, width, height, bottomUp);
}

TEST_F(GLPaintTest, TheContextIsMadeForTheFirstSizeKeptForItAndMadeAgainForAnother) {
  LGLPaint painter;
  // Both counts are process-wide and the fixture has already made a context, so the test compares
  // differences from these starting values.
  const uint64_t created = OffscreenContext::CreatedCount();
  const int live = OffscreenContext::LiveCount();
  struct Step {
    int width, height;
    uint64_t made;  // contexts made so far
  } steps[] = {{1280, 720, 1}, {1280, 720, 1}, {640, 360, 2}, {640, 360, 2}};
  // Each size comes twice: the first frame of a size makes a context, the second has to reuse it.
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
    ASSERT_TRUE(painter.BeginPaint(Bgra(step.width, step.height)));
    EXPECT_EQ(painter.GetWidth(), step.width);
    EXPECT_EQ(painter.GetHeight(), step.height);
    GLint viewport[4] = {};
    // Read before EndPaint, while the painter's context is still current on this thread.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], step.width);
    EXPECT_EQ(viewport[3], step.height);
    DrawTopAndBottom(kRed, kBlue, 0.25f);
    LImageBuffer frame{Bgra(step.width, step.height)};
    painter.EndPaint(frame);
    EXPECT_EQ(platform::gl::CurrentContextKey(), 0u) << "a frame done leaves no context current";
    EXPECT_EQ(OffscreenContext::CreatedCount() - created, step.made);
    EXPECT_EQ(painter.GetContextGeneration(), step.made);
    EXPECT_EQ(OffscreenContext::LiveCount(), live + 1) << "the old context goes with a size change";
    // Opposite corners with different colours show a frame that is upside down as well as one that
    // is not filled.
    EXPECT_TRUE(PixelIs(frame, 0, 0, kRed));
    EXPECT_TRUE(PixelIs(frame, step.width - 1, step.height - 1, kBlue));
  }
  EXPECT_TRUE(painter.DestroyGLPaint());
  EXPECT_FALSE(painter.HasContext());
  EXPECT_EQ(OffscreenContext::LiveCount(), live);
}

TEST_F(GLPaintTest, RowsArriveInPictureOrderEitherWayUpAtAnyStride) {
  LGLPaint painter;
  for (bool bottomUp : {false, true}) {
    for (uint32_t padding : {0u, 40u}) {
      SCOPED_TRACE(std::string(bottomUp ? "bottom-up" : "top-down") + ", padding " + std::to_string(padding));
      LImageFormat format = Bgra(1366, 40, bottomUp);
      // 40 bytes are ten whole pixels, so the stride stays a multiple of 4 and EndPaint accepts
      // the buffer.
      format.stride += padding;
      LImageBuffer frame{format};
      ASSERT_TRUE(frame.IsValid());
      // A known value everywhere makes it visible which bytes the read back has written.
      std::memset(frame.GetData(), 0x11, frame.GetFormat().CalculateBufferSize());
      ASSERT_TRUE(painter.BeginPaint(format));
      DrawTopAndBottom(kRed, kBlue, 0.25f);
      painter.EndPaint(frame);
      // A top share of 0.25 of 40 rows makes rows 0 to 9 red and rows 10 to 39 blue. The three
      // columns are the first, a middle one and the last.
      for (int y = 0; y < 40; ++y) {
        for (int x : {0, 683, 1365}) {
          ASSERT_TRUE(PixelIs(frame, x, y, y < 10 ? kRed : kBlue)) << "at " << x << ", " << y;
        }
      }
      if (padding > 0) {
        // Pixel data ends at byte 1366 * 4 = 5464, so this index is the first padding byte.
        EXPECT_EQ(frame.GetPictureRow(0)[1366 * 4], 0x11) << "the padding past a row is not written";
      }
    }
  }
}

TEST_F(GLPaintTest, BadInputFailsOrCopiesNothingAndLeavesTheLockFree) {
  LGLPaint painter;
  // Without a context DestroyGLPaint returns before it takes the lock.
  EXPECT_FALSE(painter.DestroyGLPaint()) << "a painter that never painted has nothing to destroy";
  EXPECT_FALSE(painter.BeginPaint(LImageFormat())) << "an invalid format";
  EXPECT_FALSE(painter.BeginPaint(Bgra(0, 10)));
  EXPECT_FALSE(painter.HasContext());
  EXPECT_TRUE(LockIsFree());

  // One buffer without memory, one four rows short, and one with three bytes per pixel: each fails
  // a different part of the test in EndPaint.
  LImageBuffer none;
  LImageBuffer wrongSize{Bgra(64, 32)};
  LImageBuffer wrongFormat{LImageFormat(LPF_B8G8R8, 64, 36)};
  for (LImageBuffer* destination : {&none, &wrongSize, &wrongFormat}) {
    ASSERT_TRUE(painter.BeginPaint(Bgra(64, 36)));
    DrawTopAndBottom(kRed, kBlue, 0.5f);
    painter.EndPaint(*destination);
    EXPECT_TRUE(LockIsFree()) << "the frame ends without a destination to read into";
    // This painter has its own context and draws nothing, so black at the last row shows that
    // nothing of the first painter's red and blue reached it. It could not begin at all if the
    // first frame still held the lock.
    LGLPaint other;
    ASSERT_TRUE(other.BeginPaint(Bgra(64, 36)));
    LImageBuffer frame{Bgra(64, 36)};
    other.EndPaint(frame);
    EXPECT_TRUE(PixelIs(frame, 0, 35, kBlack)) << "the other painter's own cleared frame";
  }
}

TEST_F(GLPaintTest, AFrameLargerThanTheDriverTakesFailsWithAReason) {
  GLint limit = 0;
  {
    // The limit can only be asked with a context current, so a temporary one is made and given up
    // before the painter starts.
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
    ASSERT_TRUE(context->MakeCurrent());
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    OffscreenContext::ReleaseCurrent();
  }
  ASSERT_GT(limit, 0);
  const int live = OffscreenContext::LiveCount();
  LGLPaint painter;
  // The reason is written to stderr by Fail, so the stream is captured around the call.
  testing::internal::CaptureStderr();
  // One pixel over the limit in width alone is enough: each side is compared separately, before
  // any storage is asked for.
  EXPECT_FALSE(painter.BeginPaint(Bgra(limit + 1, 4)));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("beyond the driver's largest framebuffer"), std::string::npos) << said;
  EXPECT_FALSE(painter.HasContext());
  EXPECT_EQ(OffscreenContext::LiveCount(), live) << "no context is left half made";
  EXPECT_TRUE(LockIsFree());
  // The failed attempt has reset the painter's size and context, so BeginPaint takes the path of a
  // first frame.
  ASSERT_TRUE(painter.BeginPaint(Bgra(32, 32))) << "the next frame tries again from the start";
  LImageBuffer frame{Bgra(32, 32)};
  painter.EndPaint(frame);
}

TEST_F(GLPaintTest, AContextThatCannotBeMadeCurrentFailsTheFrameAndFreesTheLock) {
  LGLPaint painter;
  LImageBuffer frame{Bgra(48, 32)};
  // This frame makes the context beforehand, so the refusal below meets BeginPaint's own
  // MakeCurrent and not the creation of a context.
  ASSERT_TRUE(painter.BeginPaint(frame.GetFormat()));
  painter.EndPaint(frame);
  OffscreenContext::SetRefuseMakeCurrentForTests(true);
  // A plain LGLPaint has not allowed the processor, so BeginOnProcessor returns false as well.
  EXPECT_FALSE(painter.BeginPaint(frame.GetFormat()));
  EXPECT_TRUE(LockIsFree());
  OffscreenContext::SetRefuseMakeCurrentForTests(false);
  // The context was kept through the refused frame and is used again as soon as it can be made
  // current.
  ASSERT_TRUE(painter.BeginPaint(frame.GetFormat()));
  DrawTopAndBottom(kGreen, kGreen, 0.5f);
  painter.EndPaint(frame);
  EXPECT_TRUE(PixelIs(frame, 10, 10, kGreen));
}

TEST_F(GLPaintTest, OpenGLTurnedOffFailsAtOnceWithTheOneReport) {
  // The variable is only looked at again on request, so each change is followed by a reread.
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  LGLPaint painter;
  EXPECT_FALSE(painter.BeginPaint(Bgra(64, 36)));
  // The second call goes through the same branch and asks for a report again, yet the count below
  // has to stay at one.
  EXPECT_FALSE(painter.BeginPaint(Bgra(64, 36)));
  EXPECT_EQ(platform::gl::NotAvailableReportsWritten(), 1);
  EXPECT_NE(platform::gl::LastNotAvailableReason().find("QUMARA_OPENGL=0"), std::string::npos);
  EXPECT_FALSE(painter.HasContext());
  EXPECT_TRUE(LockIsFree());
}

// Draws a white frame through its wrapper alone, so it may be painted on the processor.
class ProcessorPainter : public LGLPaint {
public:
  ProcessorPainter() { AllowPaintingOnProcessor(); }
  // Clearing through the wrapper works on both roads, whereas a direct OpenGL call would have no
  // context on the processor.
  void White() { mGLWrapper.ClearColorBuffers(LGuiColorAlpha(255, 255, 255, 255)); }
};

// Global because the notice is a plain function pointer: the lambda passed for it cannot capture a
// local vector.
std::vector<std::string> gReasons;

// Turned off, or a context that cannot be made current: a painter that allows it gets
// its frames on the processor, holding no lock, and the notice comes once with the first
// reason; a plain painter still fails.
TEST_F(GLPaintTest, WhereOpenGLCannotPaintAPainterThatAllowsItPaintsOnTheProcessor) {
  LGLPaint::SetProcessorNotice([](const char* reason) { gReasons.emplace_back(reason); });
  // The notice is given once per process, so a frame painted on the processor earlier could
  // already have used it up.
  LGLPaint::ResetProcessorNoticeForTests();
  gReasons.clear();
  ProcessorPainter painter;
  LImageBuffer frame{Bgra(48, 32, true)};
  // An ordinary frame first, so that the painter owns a context and the first pass of the loop
  // fails at making it current.
  ASSERT_TRUE(painter.BeginPaint(frame.GetFormat()));
  EXPECT_FALSE(painter.IsPaintingOnProcessor());
  painter.EndPaint(frame);
  // The refused context comes first and OpenGL turned off second; the reason checked at the end
  // depends on this order.
  for (bool turnedOff : {false, true}) {
    SCOPED_TRACE(turnedOff ? "turned off" : "cannot be made current");
    if (turnedOff) {
      setenv("QUMARA_OPENGL", "0", 1);
      platform::gl::RereadEnvironmentForTests();
    }
    // Refusal is on in the first pass and lifted in the second, so each pass has a single cause.
    OffscreenContext::SetRefuseMakeCurrentForTests(!turnedOff);
    const uint64_t frames = LGLPaint::GetProcessorFrames();
    ASSERT_TRUE(painter.BeginPaint(frame.GetFormat()));
    EXPECT_TRUE(painter.IsPaintingOnProcessor());
    // Asked in the middle of the frame: with OpenGL this would time out, but a processor frame
    // holds no lock.
    EXPECT_TRUE(LockIsFree());
    painter.White();
    painter.EndPaint(frame);
    EXPECT_FALSE(painter.IsPaintingOnProcessor());
    EXPECT_EQ(LGLPaint::GetProcessorFrames(), frames + 1);
    // The buffer is bottom-up, and the first and last pixels of the picture have to be white in it
    // too.
    EXPECT_TRUE(PixelIs(frame, 0, 0, kWhite));
    EXPECT_TRUE(PixelIs(frame, 47, 31, kWhite));
    LGLPaint plain;
    // The same conditions fail a painter that did not call AllowPaintingOnProcessor.
    EXPECT_FALSE(plain.BeginPaint(frame.GetFormat()));
  }
  // Taken out again because the pointer would otherwise stay set for the rest of the process.
  LGLPaint::SetProcessorNotice(nullptr);
  // Two frames went to the processor but there is one entry, with the reason of the first pass.
  EXPECT_EQ(gReasons, std::vector<std::string>{"the context cannot be made current"});
  EXPECT_TRUE(LockIsFree());
}

// Keeps a texture of four coloured quadrants from one context to the next.
class QuadrantPainter : public LGLPaint {
public:
  QuadrantPainter() : mTexture(mGLWrapper) {}
  // Has to happen here, while the override of EvGLPaintDestroy and mTexture still exist; in the
  // base destructor neither does.
  ~QuadrantPainter() override { DestroyGLPaint(); }

  void EvGLPaintInit() override {
    ++inits;
    LImageBuffer image{Bgra(4, 4)};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Columns and rows 0 and 1 against 2 and 3 split the 4 x 4 image into red, green, blue and
        // white quarters, so a mirrored or turned result puts a wrong colour at a sampled point.
        const unsigned char* c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
        unsigned char* p = image.GetPictureRow(y) + x * 4;
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
      }
    }
    loaded = mTexture.LoadFromBuffer(image);
  }
  void EvGLPaintDestroy() override {
    ++destroys;
    mTexture.Destroy();
  }
  void Draw() {
    glDisable(GL_DEPTH_TEST);
    mGLWrapper.EnableTextureMapping();
    // GL_REPLACE takes the texture's colour as it is, without mixing in the current vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    mTexture.SetTexture(0);
    // Set after SetTexture, because filters belong to the bound texture. Nearest sampling keeps
    // the quarters free of blended colours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    mTexture.DrawSimpleQuad();
    mGLWrapper.DisableTextureMapping();
  }

  int inits = 0, destroys = 0;
  bool loaded = false;

private:
  LGLTexture2 mTexture;
};

TEST_F(GLPaintTest, ATextureKeptBetweenFramesIsMadeAgainWithEachContext) {
  QuadrantPainter painter;
  // The counts are totals so far. A repeated size changes nothing, while a new size destroys once
  // and makes once: the third step goes from 1 and 0 to 2 and 1.
  struct Step {
    int width, height, inits, destroys;
  } steps[] = {{320, 180, 1, 0}, {320, 180, 1, 0}, {160, 90, 2, 1}, {322, 182, 3, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
    ASSERT_TRUE(painter.BeginPaint(Bgra(step.width, step.height)));
    painter.Draw();
    LImageBuffer frame{Bgra(step.width, step.height)};
    painter.EndPaint(frame);
    EXPECT_EQ(painter.inits, step.inits);
    EXPECT_EQ(painter.destroys, step.destroys);
    EXPECT_TRUE(painter.loaded);
    const int w = step.width, h = step.height;
    // The four points are the centres of the quarters: for 320 x 180 the first is (80, 45) and the
    // last (240, 135).
    EXPECT_TRUE(PixelIs(frame, w / 4, h / 4, kRed));
    EXPECT_TRUE(PixelIs(frame, 3 * w / 4, h / 4, kGreen));
    EXPECT_TRUE(PixelIs(frame, w / 4, 3 * h / 4, kBlue));
    EXPECT_TRUE(PixelIs(frame, 3 * w / 4, 3 * h / 4, kWhite));
  }
  EXPECT_TRUE(painter.DestroyGLPaint());
  // Two size changes and this explicit call make three. The destructor's own DestroyGLPaint will
  // find no context and call no event.
  EXPECT_EQ(painter.destroys, 3);
}

// Keeps a texture of its first context past that context's end, as a careless renderer
// would, and makes another in the next.
class CarelessPainter : public LGLPaint {
public:
  CarelessPainter() : mFirst(mGLWrapper), mSecond(mGLWrapper) {}
  ~CarelessPainter() override { DestroyGLPaint(); }
  // The generation is already 1 when the first context's event runs and 2 for the next, so each
  // context fills a different texture. With no override of EvGLPaintDestroy, mFirst keeps its name
  // when its context goes.
  void EvGLPaintInit() override {
    LImageBuffer image{Bgra(2, 2)};
    std::memset(image.GetData(), 0xFF, image.GetFormat().CalculateBufferSize());
    (GetContextGeneration() == 1 ? mFirst : mSecond).LoadFromBuffer(image);
  }
  LGLTexture2 mFirst, mSecond;
};

TEST_F(GLPaintTest, ATextureOfAnEarlierContextIsForgottenNotDeletedInALaterOne) {
  CarelessPainter painter;
  LImageBuffer frame{Bgra(64, 36)};
  ASSERT_TRUE(painter.BeginPaint(frame.GetFormat()));
  painter.EndPaint(frame);
  // The new size ends the first context. The frame then stays open over the checks below, because
  // glIsTexture needs a current context.
  ASSERT_TRUE(painter.BeginPaint(Bgra(32, 18)));
  ASSERT_TRUE(painter.mFirst.IsValid());
  ASSERT_TRUE(painter.mSecond.IsValid());
  const uint32_t name = painter.mSecond.GetTile(0).texture;
  EXPECT_EQ(painter.mFirst.GetTile(0).texture, name) << "each context numbers its textures from the start";
  // Both textures now carry the same number, so deleting by number alone would take away mSecond's
  // texture.
  painter.mFirst.Destroy();
  EXPECT_TRUE(glIsTexture(name)) << "the later context's texture of the same name stays";
  LImageBuffer small{Bgra(32, 18)};
  painter.EndPaint(small);
}

// ffmpeg's frame, drawn as one textured quad at nearest sampling.
class FramePainter : public LGLPaint {
public:
  // Only a reference to the image is kept, and it is read again for each new context, so the image
  // has to outlive the painter.
  explicit FramePainter(const LImageBuffer& image) : mImage(image), mTexture(mGLWrapper) {}
  ~FramePainter() override { DestroyGLPaint(); }
  void EvGLPaintInit() override { loaded = mTexture.LoadFromBuffer(mImage); }
  void EvGLPaintDestroy() override { mTexture.Destroy(); }
  bool Paint(LImageBuffer& frame) {
    if (!BeginPaint(frame.GetFormat())) return false;
    glDisable(GL_DEPTH_TEST);
    mGLWrapper.EnableTextureMapping();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // An image may be spread over several tiles, each a texture with its own filters, so the
    // nearest setting has to reach every one of them.
    for (int i = 0; i < mTexture.GetTileCount(); ++i) {
      mTexture.SetTexture(i);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    mTexture.DrawSimpleQuad();
    mGLWrapper.DisableTextureMapping();
    EndPaint(frame);
    return true;
  }
  bool loaded = false;

private:
  const LImageBuffer& mImage;
  LGLTexture2 mTexture;
};

TEST_F(GLPaintTest, AnFfmpegFrameComesBackUprightAndByteIdentical) {
  // Without the tools the test ends here, since both the picture and the final comparison come
  // from them.
  if (!qmtest::RequireTool("ffmpeg") || !qmtest::RequireTool("compare")) return;
  qmtest::TempDir dir;
  for (auto [width, height] : {std::pair{1366, 768}, std::pair{1280, 720}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const std::string raw = dir.file(size + ".raw"), png = dir.file(size + ".png");
    qmtest::ToolResult made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                               "testsrc2=size=" + size, "-frames:v", "1", "-pix_fmt", "bgra", "-f",
                                               "rawvideo", raw});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-i", raw,
                            png});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string bytes = qmtest::ReadFile(raw);
    // Raw bgra has four bytes per pixel and no header: 1366 x 768 gives 4196352 bytes. A short
    // file would make the copy below read past its end.
    ASSERT_EQ(bytes.size(), size_t(width) * height * 4);
    LImageBuffer source{Bgra(width, height)};
    // One copy for the whole picture relies on the source's rows lying next to each other without
    // padding, as they do in ffmpeg's raw output.
    std::memcpy(source.GetData(), bytes.data(), bytes.size());

    FramePainter painter(source);
    for (bool bottomUp : {false, true}) {
      // Rows padded to 64 bytes, as a caller's aligned buffer has them.
      LImageFormat format = Bgra(width, height, bottomUp);
      // Rounds up to a multiple of 64: a row of 1366 pixels goes from 5464 to 5504 bytes, while
      // one of 1280 pixels, with 5120, stays as it is. The wider size thus tests padding and the
      // other one none.
      format.stride = (format.stride + 63) / 64 * 64;
      LImageBuffer frame{format};
      ASSERT_TRUE(painter.Paint(frame));
      ASSERT_TRUE(painter.loaded);
      std::string back;
      // Collects the visible part of each row from the top down, so padding and orientation drop
      // out and the result can be compared with ffmpeg's bytes directly.
      for (int y = 0; y < height; ++y)
        back.append(reinterpret_cast<const char*>(frame.GetPictureRow(y)), size_t(width) * 4);
      EXPECT_TRUE(back == bytes) << "the frame read back differs, bottom-up " << bottomUp;
      const std::string out = dir.file(size + (bottomUp ? "-up" : "-down"));
      ASSERT_TRUE(qmtest::WriteFile(out + ".raw", back));
      made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-i",
                              out + ".raw", out + ".png"});
      ASSERT_EQ(made.exitCode, 0) << made.err;
      // A second opinion from another program on the PNG files. compare writes its metric to
      // stderr, so the count is looked for in err.
      qmtest::ToolResult ae = qmtest::RunTool({"compare", "-metric", "AE", png, out + ".png", "null:"});
      EXPECT_EQ(ae.err, "0") << "ImageMagick's count of differing pixels";
    }
  }
}

// Paints frames of a solid colour made from the thread and frame numbers and checks them.
class ColourPainter : public LGLPaint {
public:
  bool PaintAndCheck(unsigned char b, unsigned char g, unsigned char r, std::atomic<int>& inPaint,
                     std::atomic<int>& most) {
    LImageBuffer frame{Bgra(96, 54)};
    if (!BeginPaint(frame.GetFormat())) return false;
    // fetch_add returns the value before the addition, so now includes this frame.
    const int now = inPaint.fetch_add(1) + 1;
    // Raises most to now unless another thread has stored something higher. A failed exchange
    // loads the newer value into seen, and the loop tests again.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    const unsigned char c[3] = {b, g, r};
    DrawTopAndBottom(c, c, 0.5f);
    // Gives the other thread a chance to run while this frame is open, which is when a second
    // painter getting in would show.
    std::this_thread::yield();
    // Counted out before EndPaint, which releases the lock. Afterwards would be too late: the
    // other thread could already have begun, and two frames would be counted where there was one.
    inPaint.fetch_sub(1);
    EndPaint(frame);
    return PixelIs(frame, 0, 0, c) && PixelIs(frame, 95, 53, c) && PixelIs(frame, 40, 20, c);
  }
};

TEST_F(GLPaintTest, TwoThreadsPaintOneFrameAtATimeAndShareAPainterInTurn) {
  const int live = OffscreenContext::LiveCount();
  ColourPainter mine[2];
  ColourPainter shared;
  // loContext covers the context but not a painter's own fields, which BeginPaint reads before it
  // takes the lock. A painter used by two threads therefore needs its callers to take turns.
  std::mutex sharedTurn;
  std::atomic<int> inPaint{0}, most{0}, wrong{0};
  auto work = [&](int thread) {
    for (int frame = 0; frame < 100; ++frame) {
      // Runs from 1 to 199, so it fits a byte and differs from frame to frame; a picture left over
      // from the frame before would be noticed.
      const unsigned char g = (unsigned char)(frame * 2 + 1);
      // The blue value is 50 on one thread and 150 on the other, so a frame that landed in the
      // wrong painter is noticed too.
      if (!mine[thread].PaintAndCheck((unsigned char)(thread * 100 + 50), g, 7, inPaint, most)) ++wrong;
      if (frame % 10 == 0) {
        std::lock_guard<std::mutex> turn(sharedTurn);
        if (!shared.PaintAndCheck(9, g, (unsigned char)(thread * 100 + 60), inPaint, most)) ++wrong;
      }
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(most.load(), 1) << "never two frames at once";
  // Two painters of the threads' own and the shared one, each with the single context it made for
  // its unchanging size.
  EXPECT_EQ(OffscreenContext::LiveCount(), live + 3);
  // Straight from this thread's frame to another thread's.
  EXPECT_TRUE(shared.PaintAndCheck(4, 5, 6, inPaint, most));
  // The shared painter's context was made on another thread, and here it has to become current on
  // a new one right after this thread's frame.
  std::thread([&] {
    if (!shared.PaintAndCheck(6, 5, 4, inPaint, most)) ++wrong;
  }).join();
  EXPECT_EQ(wrong.load(), 0) << "a painter used by one thread and then another";

  // Made on one thread, destroyed from another: refused, but the destructor frees it.
  std::unique_ptr<ColourPainter> theirs;
  // The first frame makes the context, so this short-lived thread is recorded as the owner, while
  // the painter itself lives on in the test's thread.
  std::thread([&] {
    theirs = std::make_unique<ColourPainter>();
    if (!theirs->PaintAndCheck(1, 2, 3, inPaint, most)) ++wrong;
  }).join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(OffscreenContext::LiveCount(), live + 4);
  // Refused because the thread differs from the recorded one; nothing is released, as the next
  // line confirms.
  EXPECT_FALSE(theirs->DestroyGLPaint());
  EXPECT_TRUE(theirs->HasContext());
  testing::internal::CaptureStderr();
  // The destructor has no such refusal: it logs the foreign thread to stderr, which is captured
  // here, and destroys the context all the same.
  theirs.reset();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("thread other than its maker"), std::string::npos) << said;
  EXPECT_EQ(OffscreenContext::LiveCount(), live + 3);
}

}  // namespace
