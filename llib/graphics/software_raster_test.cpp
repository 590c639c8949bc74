// The software raster: a fan of translucent triangles covers every pixel once (no gap,
// nothing blended twice), and scenes drawn through the GL wrapper and its textures on the
// processor look as OpenGL (llvmpipe) draws them: a quad through the near plane and past
// the eye, one reaching far off the frame, the depth test with ties, per-corner colours blended by alpha with texturing on
// and off, a translucent texture over another, a bottom-up BGR picture, a picture larger
// than the texture limit, and destinations either way up; a picture kept from an earlier
// frame is not drawn from again.
#include "llib/graphics/software_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "llib/graphics/gl_paint.h"
#include "llib/graphics/gl_texture2.h"
#include "llib/graphics/image_test_support.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The centre sits off the pixel grid so that edges run through the pixels at many different
// offsets. Every triangle touches that corner, which makes it the likeliest place for a gap or a
// double hit.
TEST(SoftwareRaster, AFanOfTranslucentTrianglesCoversEachPixelOnce) {
  constexpr int kSize = 97;
  LSoftwareRaster raster;
  ASSERT_TRUE(raster.Resize(kSize, kSize));
  raster.SetClearColour(0, 0, 0, 0);
  raster.Clear(true, true);
  raster.SetDepthTest(false);
  raster.SetBlending(true);
  raster.SetBlendFunction(LSoftwareRaster::Blend::kSourceAlpha);
  raster.SetColour(1, 1, 1, 0.5f);
  // Seventeen triangles about a centre off the pixel grid, out to a circle of radius 0.8
  // (in clip space, the identity matrix).
  constexpr int kTriangles = 17;
  const double cx = 0.0123, cy = -0.031;
  std::vector<float> positions;
  for (int i = 0; i < kTriangles; ++i) {
    // The a1 of one triangle comes from the same expression as the a0 of the next, so neighbours
    // get bit-identical corners and share a true edge. Corners that differed by rounding could
    // open gaps that are not the raster's doing.
    const double a0 = 2 * kPi * i / kTriangles, a1 = 2 * kPi * (i + 1) / kTriangles;
    const double xs[3] = {cx, cx + 0.8 * std::cos(a0), cx + 0.8 * std::cos(a1)};
    const double ys[3] = {cy, cy + 0.8 * std::sin(a0), cy + 0.8 * std::sin(a1)};
    for (int k = 0; k < 3; ++k) positions.insert(positions.end(), {float(xs[k]), float(ys[k]), 0.0f});
  }
  // This passes 51 vertices. Texture coordinates can be null because texturing is off after
  // Resize; null colours select the current one, white at alpha 0.5.
  raster.DrawTriangles(nullptr, positions.data(), nullptr, positions.size() / 3);
  int once = 0, other = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const uint8_t* p = raster.GetPixel(x, y);
      // Takes the pixel centre to clip space and then relative to the fan's centre: x = 48 gives
      // 48.5 / 97 * 2 - 1 = 0, less cx.
      const double px = (x + 0.5) / kSize * 2 - 1 - cx, py = (y + 0.5) / kSize * 2 - 1 - cy;
      // Well inside the polygon (whose edges lie within cos(pi / 17) of the radius).
      if (std::hypot(px, py) > 0.8 * std::cos(kPi / kTriangles) - 0.05) continue;
      // One layer over transparent black gives colour 1 * 0.5 = 127.5, stored as 128, and alpha
      // 0.5 * 0.5 = 0.25, stored as 64. A missed pixel stays 0 and a second layer brings the
      // colour to 0.75, about 191, so both count as other.
      if (p[0] == 128 && p[1] == 128 && p[2] == 128 && p[3] == 64)
        ++once;
      else
        ++other;
    }
  }
  // The disc tested has a radius of 0.736, or 35.7 pixels, hence about 4000 pixels. The floor of
  // 3500 stops the test from passing because the distance check skipped nearly all of them.
  EXPECT_GT(once, 3500);
  EXPECT_EQ(other, 0) << "pixels left out or blended twice";
}

// A painter that draws the scene through its wrapper and textures, on the processor or
// with OpenGL.
class ScenePainter : public LGLPaint {
public:
  using Scene = std::function<void(LGLWrapper&, LGLTexture2&)>;
  ScenePainter() { AllowPaintingOnProcessor(); }
  LGLWrapper& Wrapper() { return mGLWrapper; }

  LImageBuffer Draw(const Scene& scene, bool bottomUp, bool& onProcessor) {
    LImageBuffer frame{LImageFormat(LPF_B8G8R8A8, 320, 180, bottomUp)};
    // EXPECT, because ASSERT returns without a value and would not compile in a function that
    // returns a picture.
    EXPECT_TRUE(BeginPaint(frame.GetFormat()));
    onProcessor = IsPaintingOnProcessor();
    // The texture is made after BeginPaint and destroyed before EndPaint. A failed ASSERT inside a
    // scene leaves only the lambda, so both closing steps still run.
    LGLTexture2 texture(mGLWrapper);
    scene(mGLWrapper, texture);
    texture.Destroy();
    EndPaint(frame);
    return frame;
  }
};

// Peak signal-to-noise ratio in decibels: a difference of 1 in every byte gives 48.1. Identical
// pictures would divide by zero and get 1000 instead; unequal sizes or no bytes give 0, which
// fails every threshold used here.
double Psnr(const LImageBuffer& a, const LImageBuffer& b) {
  const std::vector<uint8_t> x = qmtest::PictureBytes(a), y = qmtest::PictureBytes(b);
  if (x.size() != y.size() || x.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) sum += double(x[i] - y[i]) * double(x[i] - y[i]);
  return sum == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 * double(x.size()) / sum);
}

// In BGRA, blue rises with x and green with y: at width 160, column 80 has blue 127 and column 159
// has 253. Red keeps the seeded pattern, and other formats keep all of it.
LImageBuffer Picture(int pf, int width, int height, bool bottomUp, uint32_t seed) {
  LImageBuffer picture{LImageFormat(pf, width, height, bottomUp)};
  qmtest::FillPattern(picture, seed);
  if (pf == LPF_B8G8R8A8) {
    // Smooth enough that filtering shows; opaque unless asked otherwise.
    for (int y = 0; y < height; ++y) {
      uint8_t* row = picture.GetPictureRow(y);
      for (int x = 0; x < width; ++x) {
        row[4 * x] = uint8_t(x * 255 / width);
        row[4 * x + 1] = uint8_t(y * 255 / height);
        row[4 * x + 3] = 255;
      }
    }
  }
  return picture;
}

class SoftwareRasterAgainstOpenGL : public testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (platform::gl::OffscreenContext::Create(&reason) == nullptr)
      GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
  }
  // GoogleTest calls this after a skip in SetUp as well. The variables belong to the whole
  // process, so they are removed first and reread last; otherwise later tests could inherit a
  // forced processor or a tiny texture limit.
  void TearDown() override {
    unsetenv("QUMARA_OPENGL");
    unsetenv("QUMARA_GL_MAX_TEXTURE_SIZE");
    platform::gl::RereadEnvironmentForTests();
  }
  // On means the variable is absent, off means "0". The reread comes last, so it also follows
  // whatever a test set before the call, such as the texture limit.
  static void TurnOpenGL(bool on) {
    if (on)
      unsetenv("QUMARA_OPENGL");
    else
      setenv("QUMARA_OPENGL", "0", 1);
    platform::gl::RereadEnvironmentForTests();
  }
};

TEST_F(SoftwareRasterAgainstOpenGL, ScenesLookAsOpenGLDrawsThem) {
  const LImageBuffer opaque = Picture(LPF_B8G8R8A8, 160, 90, false, 1);
  const LImageBuffer other = Picture(LPF_B8G8R8A8, 200, 120, true, 2);
  // A row holds 123 * 3 = 369 bytes, not a multiple of four, so a mistake between row length and
  // stride would show as a skewed picture.
  const LImageBuffer bgr = Picture(LPF_B8G8R8, 123, 77, true, 3);
  LImageBuffer translucent = Picture(LPF_B8G8R8A8, 64, 64, false, 4);
  // Alpha climbs from 0 in the left column to 252 in the right, which takes the factor one minus
  // source alpha through nearly its whole range in one quad.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) translucent.GetPictureRow(y)[4 * x + 3] = uint8_t(x * 4);
  // The frustum is symmetric about the axis, so flipping y before or after the projection gives
  // the same picture.
  auto frustum = [](LGLWrapper& w, float near) {
    LMatrix<float> projection, mirror;
    LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, near, 10.0f);
    mirror.Scale(1, -1, 1, false);
    w.SetSceneTransformMatrix(LMatrix<float>::Product(projection, mirror));
  };
  struct Case {
    const char* name;
    ScenePainter::Scene scene;
  } cases[] = {
      {"a quad through the near plane and past the eye",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.EnableTextureMapping();
         w.ClearColorAndDepthBuffers(LGuiColorAlpha(0, 0, 0, 0), 1.0);
         frustum(w, 1.0f);
         ASSERT_TRUE(t.LoadFromBuffer(opaque));
         // Depth runs from z = -4 on the left to 1.5 on the right. The quad meets the near plane z
         // = -1 at x = 0.68 and the eye plane z = 0 at x = 1.41; beyond that w is negative, so
         // dividing before clipping would throw the right corners to the wrong side.
         const float corners[12] = {-1.5f, -1, -4, 2.5f, -1, 1.5f, -1.5f, 1, -4, 2.5f, 1, 1.5f};
         t.DrawQuad(LRectangleF(0, 0, 1, 1), corners, 1.0f);
       }},
      {"a quad reaching far off the frame just behind the near plane",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.EnableTextureMapping();
         w.ClearColorAndDepthBuffers(LGuiColorAlpha(0, 0, 0, 0), 1.0);
         frustum(w, 0.01f);
         ASSERT_TRUE(t.LoadFromBuffer(opaque));
         // The right corners lie just inside the near plane, so clipping there leaves them. They
         // project to 0.01 * 120 / 0.0101, about 119, some 19,000 pixels from the centre of a 320
         // pixel frame, which strains the edge arithmetic.
         const float corners[12] = {-1, -0.5f, -3, 120, -0.5f, -0.0101f, -1, 0.7f, -3, 120, 0.7f, -0.0101f};
         t.DrawQuad(LRectangleF(0, 0, 1, 1), corners, 1.0f);
       }},
      {"the depth test with a tie",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.EnableTextureMapping();
         w.EnableDepthTest();
         w.ClearColorAndDepthBuffers(LGuiColorAlpha(0, 0, 0, 0), 1.0);
         frustum(w, 1.0f);
         ASSERT_TRUE(t.LoadFromBuffer(opaque));
         // Near, then far (hidden where they meet), then one at the near one's depth.
         const float nearQuad[12] = {-1, -1, -2, 0.5f, -1, -2, -1, 0.5f, -2, 0.5f, 0.5f, -2};
         const float tilted[12] = {-2, -2, -3, 2, -2, -1.5f, -2, 2, -3, 2, 2, -1.5f};
         // The tilted quad reaches z = -2 at x = 0.67. Left of that line this quad wins, including
         // the part where it ties with nearQuad and passes only because equal depths do; right of
         // it the tilted quad is nearer and stays.
         const float tie[12] = {-0.2f, -0.2f, -2, 1, -0.2f, -2, -0.2f, 1, -2, 1, 1, -2};
         t.DrawQuad(LRectangleF(0, 0, 0.5, 0.5), nearQuad, 1.0f);
         t.DrawQuad(LRectangleF(0, 0, 1, 1), tilted, 1.0f);
         ASSERT_TRUE(t.LoadFromBuffer(other));
         t.DrawQuad(LRectangleF(0.5, 0.5, 1, 1), tie, 1.0f);
         w.DisableDepthTest();
       }},
      {"corner colours blended by alpha, textured and not",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.ClearColorBuffers(LGuiColorAlpha(40, 80, 120, 255));
         w.SetSceneTransformMatrix(LMatrix<float>());
         w.EnableSourceAlphaBlending();
         const float st[6] = {0, 0, 1, 0, 0.5f, 1};
         const float xyz[6 * 3] = {-0.9f, -0.8f, 0, 0.7f, -0.9f, 0, 0.1f, 0.9f, 0,
                                   -0.3f, 0.2f, 0, 0.95f, 0.1f, 0, 0.4f, -0.95f, 0};
         const float rgba[6 * 4] = {1, 0, 0, 0.9f, 0, 1, 0, 0.4f, 0, 0, 1, 1, 1, 1, 0, 0.2f, 0, 1, 1, 0.8f, 1, 0, 1, 0.6f};
         w.DisableTextureMapping();
         w.DrawTriangles(st, xyz, rgba, 3);
         ASSERT_TRUE(t.LoadFromBuffer(opaque));
         w.EnableTextureMapping();
         t.BindTile(0);
         // Offsets 9 and 12 skip three vertices of three positions and four colours; the texture
         // coordinates are shared. This triangle winds the opposite way to the first, so the scene
         // also shows that neither winding is culled.
         w.DrawTriangles(st, xyz + 9, rgba + 12, 3);
         w.DisableAlphaBlending();
       }},
      {"a translucent texture over another by one minus its alpha",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.EnableTextureMapping();
         w.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
         w.SetSceneTransformMatrix(LMatrix<float>());
         ASSERT_TRUE(t.LoadFromBuffer(opaque));
         t.DrawSimpleQuad();
         w.EnableAlphaBlending();
         ASSERT_TRUE(t.LoadFromBuffer(translucent));
         LMatrix<float> turn;
         turn.RotateAboutZ(0.3f);
         w.SetTransformMatrix(turn);
         t.DrawQuad(LRectangleF(0, 0, 1, 1), LRectangleF(-0.7, -0.6, 0.8, 0.9));
         w.DisableAlphaBlending();
       }},
      {"a bottom-up BGR picture, magnified in perspective",
       [&](LGLWrapper& w, LGLTexture2& t) {
         w.EnableTextureMapping();
         w.ClearColorAndDepthBuffers(LGuiColorAlpha(0, 0, 0, 0), 1.0);
         frustum(w, 1.0f);
         ASSERT_TRUE(t.LoadFromBuffer(bgr));
         LMatrix<float> model;
         model.RotateAboutY(0.6f);
         model.Translate(0.2f, 0, -2.5f, false);
         w.SetTransformMatrix(model);
         t.DrawQuad(LRectangleF(0.1, 0.2, 0.6, 0.9), LRectangleF(-1, -1, 1, 1));
       }},
  };
  for (bool bottomUp : {false, true}) {
    for (const Case& c : cases) {
      // Starts as the opposite of what is expected, so the check below passes only if Draw has set
      // it.
      bool onProcessor = true;
      TurnOpenGL(true);
      // Both painters are made while OpenGL is on. The processor run therefore depends on the
      // switch being consulted no earlier than BeginPaint.
      ScenePainter withOpenGL, without;
      const LImageBuffer gl = withOpenGL.Draw(c.scene, bottomUp, onProcessor);
      EXPECT_FALSE(onProcessor);
      TurnOpenGL(false);
      const LImageBuffer cpu = without.Draw(c.scene, bottomUp, onProcessor);
      EXPECT_TRUE(onProcessor);
      // 45 dB allows a mean squared error of about 2 per byte: rounding and filtering may differ
      // slightly, but a misplaced edge or a wrong blend over a sizeable area fails.
      EXPECT_GE(Psnr(gl, cpu), 45) << c.name << (bottomUp ? ", bottom up" : "");
    }
  }
}

// OpenGL draws a picture beyond its texture limit tile by tile; the processor draws it whole.
TEST_F(SoftwareRasterAgainstOpenGL, APictureBeyondTheTextureLimitLooksTheSame) {
  // Set before TurnOpenGL, whose reread makes it count. With a limit of 64, a 150 by 100 picture
  // needs at least three tiles across and two down.
  setenv("QUMARA_GL_MAX_TEXTURE_SIZE", "64", 1);
  const LImageBuffer picture = Picture(LPF_B8G8R8A8, 150, 100, false, 5);
  const ScenePainter::Scene scene = [&](LGLWrapper& w, LGLTexture2& t) {
    w.EnableTextureMapping();
    w.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
    w.SetSceneTransformMatrix(LMatrix<float>());
    ASSERT_TRUE(t.LoadFromBuffer(picture));
    t.DrawQuad(LRectangleF(0.05, 0.1, 0.95, 0.8), LRectangleF(-0.9, -0.9, 0.9, 0.9));
  };
  bool onProcessor = true;
  TurnOpenGL(true);
  ScenePainter withOpenGL, without;
  const LImageBuffer gl = withOpenGL.Draw(scene, false, onProcessor);
  TurnOpenGL(false);
  const LImageBuffer cpu = without.Draw(scene, false, onProcessor);
  // Lower than the 45 of the other scenes: 40 dB allows a mean squared error of about 6.5 per
  // byte.
  EXPECT_GE(Psnr(gl, cpu), 40);
}

// A texture kept from one frame to the next holds the picture it was loaded from, which
// may be gone by then: on the processor it draws nothing until loaded again.
TEST(SoftwareRaster, APictureKeptFromAnEarlierFrameIsNotDrawnAgain) {
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  // The painter is declared before the texture that refers to its wrapper, so the texture is
  // destroyed first.
  ScenePainter painter;
  LGLTexture2 kept(painter.Wrapper());
  bool onProcessor = false;
  const LImageBuffer drawn = painter.Draw(
      [&](LGLWrapper& w, LGLTexture2&) {
        // The picture dies when the scene returns, before EndPaint, so even this first frame
        // relies on its pixels being read during the draw.
        auto picture = std::make_unique<LImageBuffer>(Picture(LPF_B8G8R8A8, 32, 32, false, 6));
        w.EnableTextureMapping();
        w.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
        ASSERT_TRUE(kept.LoadFromBuffer(*picture));
        kept.DrawSimpleQuad();
      },
      false, onProcessor);
  ASSERT_TRUE(onProcessor);
  // Without this check the empty second frame would prove nothing, as the texture might never have
  // drawn at all.
  EXPECT_NE(qmtest::BGRAAt(drawn, 160, 90).a, 0) << "drawn in its own frame";
  const LImageBuffer later = painter.Draw(
      [&](LGLWrapper& w, LGLTexture2&) {
        w.EnableTextureMapping();
        w.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
        kept.DrawSimpleQuad();
      },
      false, onProcessor);
  kept.Destroy();
  unsetenv("QUMARA_OPENGL");
  platform::gl::RereadEnvironmentForTests();
  const std::vector<uint8_t> bytes = qmtest::PictureBytes(later);
  // The frame was cleared to zero in all four channels, so a single nonzero byte means something
  // was drawn.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), std::ptrdiff_t(bytes.size()));
}

}  // namespace
