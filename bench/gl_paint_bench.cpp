// One frame painted through LGLPaint: BeginPaint, a frame uploaded as a texture and drawn
// as one quad, EndPaint reading it back, at 720p and 1080p; beside a bare loop of the same
// EGL and GL calls (made current, framebuffer bound, cleared, texture made, uploaded, drawn,
// read, deleted, released) in the same run. Goal: within 1.2 times the bare loop. Two
// threads with a painter each contend for the one painting lock: goal, frames per second
// of both together at least 0.9 times one thread's (UseRealTime, items_per_second). The
// processor's quad painter on the same frame is for information. Run with
// --benchmark_enable_random_interleaving and repetitions on a shared machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "llib/graphics/gl_paint.h"
#include "llib/graphics/gl_texture2.h"
#include "llib/graphics/image_draw_quad.h"
#include "llib/graphics/image_test_support.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"

namespace {

using platform::gl::OffscreenContext;
using platform::gl::OffscreenFramebuffer;

class QuadPainter : public LGLPaint {
public:
  ~QuadPainter() override { DestroyGLPaint(); }
  bool Paint(const LImageBuffer& image, LImageBuffer& frame) {
    if (!BeginPaint(frame.GetFormat())) return false;
    glDisable(GL_DEPTH_TEST);
    mGLWrapper.EnableTextureMapping();
    bool loaded = false;
    {
      LGLTexture2 texture(mGLWrapper);
      loaded = texture.LoadFromBuffer(image);
      texture.DrawSimpleQuad();
    }
    mGLWrapper.DisableTextureMapping();
    EndPaint(frame);
    return loaded;
  }
};

void Ours(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  qmtest::FillPattern(image, 1);
  LImageBuffer frame(LImageFormat(LPF_B8G8R8A8, w, h));
  QuadPainter painter;
  for (auto _ : state) {
    if (!painter.Paint(image, frame)) {
      state.SkipWithError("no offscreen OpenGL painting");
      break;
    }
    benchmark::DoNotOptimize(frame.GetData());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void Bare(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
  if (context == nullptr || !context->MakeCurrent()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  qmtest::FillPattern(image, 1);
  std::unique_ptr<OffscreenFramebuffer> target = OffscreenFramebuffer::Create(w, h);
  std::vector<unsigned char> back(size_t(w) * 4 * size_t(h));
  for (auto _ : state) {
    context->MakeCurrent();
    target->Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.GetData());
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2d(0, 1), glVertex2d(-1, -1);
    glTexCoord2d(1, 1), glVertex2d(1, -1);
    glTexCoord2d(0, 0), glVertex2d(-1, 1);
    glTexCoord2d(1, 0), glVertex2d(1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glFlush();
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, back.data());
    glDeleteTextures(1, &name);
    OffscreenContext::ReleaseCurrent();
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void Processor(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  qmtest::FillPattern(image, 1);
  LImageBuffer frame(LImageFormat(LPF_B8G8R8A8, w, h));
  const LQuadRect whole{-1, -1, 1, 1}, texture{0, 0, 1, 1};
  for (auto _ : state) {
    if (!LImageDrawQuad(frame, image, LMatrix<double>(), texture, whole)) {
      state.SkipWithError("the quad painter refused the frame");
      break;
    }
    benchmark::DoNotOptimize(frame.GetData());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_GLPaintBare(benchmark::State& state) { Bare(state); }
void BM_GLPaint(benchmark::State& state) { Ours(state); }
// Each thread its own painter; the lock lets one frame through at a time.
void BM_GLPaintContended(benchmark::State& state) { Ours(state); }
void BM_CPUQuadPainter(benchmark::State& state) { Processor(state); }

BENCHMARK(BM_GLPaintBare)->Apply(Sizes);
BENCHMARK(BM_GLPaint)->Apply(Sizes);
BENCHMARK(BM_GLPaintContended)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(2);
BENCHMARK(BM_CPUQuadPainter)->Apply(Sizes);

}  // namespace
