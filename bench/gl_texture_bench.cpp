// A frame through OpenGL on an offscreen context: upload as an LGLTexture2, one quad into
// a framebuffer and the read-back, at 1080p and 2160p BGRA; the padded path of a driver
// without non-power-of-two sizes and the 4 x 3 tiled path; beside a bare loop of the same
// GL calls (texture made, uploaded, drawn, read, deleted) in the same run. Goal: ours within
// 1.2 times the bare loop. Run with --benchmark_enable_random_interleaving and repetitions
// on a shared machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "llib/graphics/gl_texture2.h"
#include "llib/graphics/image_test_support.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"

namespace {

using platform::gl::OffscreenContext;
using platform::gl::OffscreenFramebuffer;

OffscreenContext* Context() {
  static std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
  return context.get();
}

// The tests' overrides while alive.
struct Overrides {
  Overrides(int limit, bool refuseNpot) {
    if (limit > 0) setenv("QUMARA_GL_MAX_TEXTURE_SIZE", std::to_string(limit).c_str(), 1);
    if (refuseNpot) setenv("QUMARA_GL_REFUSE_NPOT", "1", 1);
    platform::gl::RereadEnvironmentForTests();
  }
  ~Overrides() {
    unsetenv("QUMARA_GL_MAX_TEXTURE_SIZE");
    unsetenv("QUMARA_GL_REFUSE_NPOT");
    platform::gl::RereadEnvironmentForTests();
  }
};

void Ours(benchmark::State& state, int limit, bool refuseNpot) {
  const int w = int(state.range(0)), h = int(state.range(1));
  if (Context() == nullptr || !Context()->MakeCurrent()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  Overrides overrides(limit, refuseNpot);
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  qmtest::FillPattern(image, 1);
  std::unique_ptr<OffscreenFramebuffer> target = OffscreenFramebuffer::Create(w, h);
  std::vector<unsigned char> back(size_t(w) * 4 * size_t(h));
  LGLWrapper wrapper;
  wrapper.EnableTextureMapping();
  int tiles = 0;
  for (auto _ : state) {
    LGLTexture2 texture(wrapper);
    if (!texture.LoadFromBuffer(image)) {
      state.SkipWithError("the upload failed");
      break;
    }
    texture.DrawSimpleQuad();
    target->ReadBGRA(back.data(), size_t(w) * 4);
    tiles = texture.GetTileCount();
    benchmark::DoNotOptimize(back.data());
  }
  wrapper.DisableTextureMapping();
  state.counters["tiles"] = tiles;
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

// The same GL calls written out, without our layers: one texture, its upload, the quad and
// glReadPixels into a buffer of GL's row order.
void Bare(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  if (Context() == nullptr || !Context()->MakeCurrent()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  qmtest::FillPattern(image, 1);
  std::unique_ptr<OffscreenFramebuffer> target = OffscreenFramebuffer::Create(w, h);
  std::vector<unsigned char> back(size_t(w) * 4 * size_t(h));
  glEnable(GL_TEXTURE_2D);
  for (auto _ : state) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.GetRowStride() / 4));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.GetData());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2d(0, 1);
    glVertex2d(-1, -1);
    glTexCoord2d(1, 1);
    glVertex2d(1, -1);
    glTexCoord2d(0, 0);
    glVertex2d(-1, 1);
    glTexCoord2d(1, 0);
    glVertex2d(1, 1);
    glEnd();
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, back.data());
    glDeleteTextures(1, &name);
    benchmark::DoNotOptimize(back.data());
  }
  glDisable(GL_TEXTURE_2D);
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_GLFrameBare(benchmark::State& state) { Bare(state); }
void BM_GLFrameTexture2(benchmark::State& state) { Ours(state, 0, false); }
// A driver without non-power-of-two sizes: 1080p pads to 2048 x 2048, 2160p to 4096 x 4096.
void BM_GLFrameTexture2Padded(benchmark::State& state) { Ours(state, 0, true); }
// 4 x 3 tiles: a limit of 512 at 1080p, 1024 at 2160p.
void BM_GLFrameTexture2Tiled(benchmark::State& state) { Ours(state, state.range(0) > 2000 ? 1024 : 512, false); }

BENCHMARK(BM_GLFrameBare)->Apply(Sizes);
BENCHMARK(BM_GLFrameTexture2)->Apply(Sizes);
BENCHMARK(BM_GLFrameTexture2Padded)->Apply(Sizes);
BENCHMARK(BM_GLFrameTexture2Tiled)->Apply(Sizes);

}  // namespace
