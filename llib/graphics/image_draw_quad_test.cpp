#include "llib/graphics/image_draw_quad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "llib/gen/cpu_features.h"
#include "llib/gen/md5.h"
#include "llib/graphics/image_test_support.h"

namespace {

LImageBuffer Random(int width, int height, uint32_t seed, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height, bottomUp));
  qmtest::FillPattern(image, seed);
  return image;
}

// Pixel by pixel from the forward map: the quad point (s, t) whose image is the pixel
// centre solves two linear equations; its texel comes from an exact bilinear mix.
// Transparent outside the quad or behind the eye.
uint32_t Expected(const LImageBuffer& texture, int width, int height, const LMatrix<double>& m,
                  const LQuadRect& source, const LQuadRect& destination, int px, int py) {
  // Clip coordinate k of (s, t) is a[k] + s b[k] + t c[k].
  double a[4], b[4], c[4];
  const double dx = destination.right - destination.left, dy = destination.top - destination.bottom;
  for (int k : {0, 1, 3}) {
    a[k] = destination.left * m(0, k) + destination.bottom * m(1, k) + m(3, k);
    b[k] = dx * m(0, k);
    c[k] = dy * m(1, k);
  }
  // (x + w) width / 2 = X w and (w - y) height / 2 = Y w at the centre (X, Y).
  const double X = px + 0.5, Y = py + 0.5;
  double e[2][3];
  for (int i = 0; i < 3; ++i) {
    const double* v = i == 0 ? a : i == 1 ? b : c;
    e[0][i] = (v[0] + v[3]) * width / 2 - X * v[3];
    e[1][i] = (v[3] - v[1]) * height / 2 - Y * v[3];
  }
  const double det = e[0][1] * e[1][2] - e[0][2] * e[1][1];
  if (det == 0) return 0;
  const double s = (-e[0][0] * e[1][2] + e[0][2] * e[1][0]) / det;
  const double t = (-e[0][1] * e[1][0] + e[0][0] * e[1][1]) / det;
  if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1) || a[3] + s * b[3] + t * c[3] <= 0) return 0;
  const int w = texture.GetWidth(), h = texture.GetHeight();
  const double u = source.left + s * (source.right - source.left), v = source.bottom + t * (source.top - source.bottom);
  const double tx = std::clamp(u * w - 0.5, 0.0, w - 1.0), ty = std::clamp((1 - v) * h - 0.5, 0.0, h - 1.0);
  const int x0 = int(tx), y0 = int(ty), x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const double fx = tx - x0, fy = ty - y0;
  const uint8_t* r0 = texture.GetPictureRow(y0);
  const uint8_t* r1 = texture.GetPictureRow(y1);
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const double top = r0[x0 * 4 + k] * (1 - fx) + r0[x1 * 4 + k] * fx;
    const double bottom = r1[x0 * 4 + k] * (1 - fx) + r1[x1 * 4 + k] * fx;
    out |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << (8 * k);
  }
  return out;
}

LMatrix<double> Turned(double z, double x = 0, double y = 0, bool perspective = false) {
  LMatrix<double> projection, model;
  if (perspective) {
    LMatrixFrustum(projection, -1.5, 1.5, -1.0, 1.0, 1.0, 10.0);
    model.PreScale(4, 4, 1);
    model.Translate(0, 0, -4, true);
  } else {
    LMatrixOrtho(projection, -1.5, 1.5, -1.0, 1.0, -1.0, 1.0);
  }
  model.PreRotateAboutX(x);
  model.PreRotateAboutY(y);
  model.PreRotateAboutZ(z);
  return LMatrix<double>::Product(model, projection);
}

// The Motion effect's transform over a target of the given proportions: scaled about
// the centre, moved, then turned.
LMatrix<double> Moved(double aspect, double degrees, double x, double y, double scale) {
  LMatrix<double> projection, model;
  LMatrixOrtho(projection, -aspect / 2, aspect / 2, -0.5, 0.5, -1.0, 1.0);
  model.PreRotateAboutZ(-degrees * 0.01745329251);
  model.Translate(x * aspect, -y, 1, true);
  model.PreScale(scale, scale, 1);
  return LMatrix<double>::Product(model, projection);
}

LMatrix<double> Behind() {
  LMatrix<double> projection, model;
  LMatrixFrustum(projection, -1.5, 1.5, -1.0, 1.0, 1.0, 10.0);
  model.Translate(0, 0, 4, true);
  return LMatrix<double>::Product(model, projection);
}

TEST(ImageDrawQuad, CoversAndSamplesAsTheExactMapDoes) {
  struct Case {
    const char* name;
    LMatrix<double> transform;
    LQuadRect source, destination;
    bool bottomUp;
    int textureWidth, textureHeight;
    int tolerance;  // the weights' steps of 1/128 move a level at most twice
  } cases[] = {
    {"stretched", LMatrix<double>(), {0, 0, 1, 1}, {-1, -1, 1, 1}, false, 97, 61, 2},
    {"part to part", LMatrix<double>(), {0.1, 0.2, 0.6, 0.7}, {-0.8, -0.6, 0.2, 0.4}, true, 97, 61, 2},
    {"partly off the frame", LMatrix<double>(), {0, 0, 1, 1}, {-1.7, -0.4, 0.3, 1.9}, false, 97, 61, 2},
    {"mirrored", LMatrix<double>(), {0, 0, 1, 1}, {0.9, -0.9, -0.9, 0.9}, false, 97, 61, 2},
    {"turned", Turned(0.52), {0, 0, 1, 1}, {-1.2, -0.8, 1.2, 0.8}, true, 97, 61, 2},
    {"in perspective", Turned(0.3, 0.7, -0.4, true), {0, 0, 1, 1}, {-1.5, -1, 1.5, 1}, false, 97, 61, 2},
    {"behind the eye", Behind(), {0, 0, 1, 1}, {-1.5, -1, 1.5, 1}, false, 97, 61, 0},
    // Whole pixels to whole texels: the texture's own bytes.
    {"moved by whole pixels", LMatrix<double>(), {0, 0, 1, 1},
     {-1 + 2 * 13 / 120.0, -1 - 2 * 7 / 80.0, 1 + 2 * 13 / 120.0, 1 - 2 * 7 / 80.0}, false, 120, 80, 0},
  };
  for (const Case& c : cases) {
    const LImageBuffer texture = Random(c.textureWidth, c.textureHeight, 3, c.bottomUp);
    LImageBuffer target(LImageFormat(LPF_B8G8R8A8, 120, 80, !c.bottomUp));
    qmtest::FillPattern(target, 9);  // every pixel is written
    ASSERT_TRUE(LImageDrawQuad(target, texture, c.transform, c.source, c.destination)) << c.name;
    int covered = 0, worst = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const uint32_t got = target.GetPictureRowAs<uint32_t>(y)[x];
        const uint32_t want = Expected(texture, 120, 80, c.transform, c.source, c.destination, x, y);
        ASSERT_EQ(got == 0, want == 0) << c.name << " at " << x << "," << y;
        covered += want != 0;
        for (int k = 0; k < 32; k += 8) worst = std::max(worst, std::abs(int((got >> k) & 255) - int((want >> k) & 255)));
      }
    EXPECT_LE(worst, c.tolerance) << c.name;
    EXPECT_EQ(covered == 0, std::string(c.name) == "behind the eye") << c.name;
    // In bands of single rows on a pool: the same bytes.
    LWorkPool pool(3, 1);
    LImageBuffer banded(target.GetFormat());
    qmtest::FillPattern(banded, 5);
    ASSERT_TRUE(LImageDrawQuad(banded, texture, c.transform, c.source, c.destination, &pool)) << c.name;
    for (int y = 0; y < 80; ++y)
      ASSERT_EQ(std::memcmp(banded.GetPictureRow(y), target.GetPictureRow(y), 120 * 4), 0) << c.name << " row " << y;
  }
  LImageBuffer target(LImageFormat(LPF_B8G8R8A8, 4, 4)), none;
  EXPECT_FALSE(LImageDrawQuad(target, none, LMatrix<double>(), {0, 0, 1, 1}, {-1, -1, 1, 1}));
}

// Turned and scaled quads, the rows whose texels step in both directions, pinned by
// digest: on the caller alone and in bands, over textures smaller and larger than the
// target, top down and bottom up, odd widths that leave a row's last pixels over.
TEST(ImageDrawQuad, TurnedQuadsStayTheSame) {
  struct Case {
    const char* name;
    LMatrix<double> transform;
    LQuadRect destination;
    int textureWidth, textureHeight;
    bool bottomUp;
    const char* digest;
  } cases[] = {
      {"turned",
       Turned(0.52),
       {-1.2, -0.8, 1.2, 0.8},
       97,
       61,
       false,
       "e741948d64c3115762f9893bbbf5bd67"},
      {"turned a little, smaller",
       Turned(0.17),
       {-0.84, -0.56, 0.84, 0.56},
       333,
       211,
       false,
       "9e6f8fd9507c352022c5a07979ac61af"},
      {"turned, larger texture",
       Turned(-1.1),
       {-1.5, -1, 1.5, 1},
       701,
       433,
       true,
       "1707297dc3d65a11a57dcb7768c31cfa"},
      {"turned past the frame",
       Turned(2.4),
       {-2.5, -0.3, 0.9, 2.1},
       64,
       64,
       false,
       "fa1d513ff3e3ede31e6ce7f3812e0313"},
      {"mirrored and turned",
       Turned(0.8),
       {1.3, -0.7, -1.3, 0.7},
       150,
       90,
       true,
       "6fc0ef1590e4d73ed51f83450fbcc01c"},
      // The frame's own size, as the Motion effect draws it: turned a little and made
      // smaller, and turned half round and made larger than the frame.
      {"moved, turned and smaller",
       Moved(333 / 211.0, 10, 0.1, 0, 0.7),
       {-333 / 422.0, -0.5, 333 / 422.0, 0.5},
       333,
       211,
       false,
       "3b0a7674707417bc90fc065b8ab3a514"},
      {"moved, turned and larger",
       Moved(333 / 211.0, 197, -0.2, 0.15, 2.3),
       {-333 / 422.0, -0.5, 333 / 422.0, 0.5},
       333,
       211,
       true,
       "56903cdf4c98a60cc60ec746c755f13c"},
  };
  // The four-pixel steps and the one-pixel loop alike.
  const bool had = gbOptCPUSupportAVX2;
  for (const bool wide : {false, had})
  for (const Case& c : cases) {
    gbOptCPUSupportAVX2 = wide;
    const LImageBuffer texture = Random(c.textureWidth, c.textureHeight, 11, c.bottomUp);
    std::string digests[3];
    LWorkPool single(3, 1), banded(3);
    LWorkPool* pools[3] = {nullptr, &single, &banded};
    for (int i = 0; i < 3; ++i) {
      LImageBuffer target(LImageFormat(LPF_B8G8R8A8, 333, 211, !c.bottomUp));
      qmtest::FillPattern(target, 9);
      ASSERT_TRUE(
          LImageDrawQuad(target, texture, c.transform, {0, 0, 1, 1}, c.destination, pools[i]))
          << c.name;
      std::string bytes;
      for (int y = 0; y < 211; ++y)
        bytes.append(reinterpret_cast<const char*>(target.GetPictureRow(y)), 333 * 4);
      char hex[33];
      LMD5::GetMD5(bytes.data(), bytes.size(), hex);
      digests[i] = hex;
    }
    EXPECT_EQ(digests[0], c.digest) << c.name << (wide ? " four at a time" : "");
    EXPECT_EQ(digests[1], digests[0]) << c.name << " in single rows";
    EXPECT_EQ(digests[2], digests[0]) << c.name << " in bands";
  }
  gbOptCPUSupportAVX2 = had;
}

}  // namespace
