#include "llib/graphics/image_draw_quad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// 3 x 3 homography on row vectors: (s, t, 1) x H = (X, Y, W).
struct Homography {
  double h[3][3];
  bool Invert(Homography& out) const {
    const auto& a = h;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
        out.h[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
      }
    return true;
  }
};

// The texture's rows by picture row, looked up once per quad.
struct Texels {
  const uint8_t* top;
  long stride;
  int w, h;
};

uint32_t Sample(const Texels& texture, double x, double y) {
  const int w = texture.w, h = texture.h;
  x = std::clamp(x, 0.0, double(w - 1));
  y = std::clamp(y, 0.0, double(h - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const double fx = x - x0, fy = y - y0;
  const uint8_t* r0 = texture.top + y0 * texture.stride;
  const uint8_t* r1 = texture.top + y1 * texture.stride;
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const double top = r0[x0 * 4 + c] + (r0[x1 * 4 + c] - r0[x0 * 4 + c]) * fx;
    const double bottom = r1[x0 * 4 + c] + (r1[x1 * 4 + c] - r1[x0 * 4 + c]) * fx;
    // Never negative, so adding a half rounds to nearest as lround does.
    out |= uint32_t(top + (bottom - top) * fy + 0.5) << (8 * c);
  }
  return out;
}

}  // namespace

bool LImageDrawQuad(LImageBuffer& target, const LImageBuffer& texture, const LMatrix<double>& transform,
                    const LQuadRect& source, const LQuadRect& destination) {
  if (!target.IsValid() || !texture.IsValid()) return false;
  const int width = target.GetWidth(), height = target.GetHeight();
  for (int y = 0; y < height; ++y) std::memset(target.GetPictureRow(y), 0, size_t(width) * 4);
  // The quad's point (s, t) in 0..1 is model (left + s dx, bottom + t dy, 0, 1): its clip
  // coordinates, then the viewport with the picture's top row at y = +1.
  const double dx = destination.right - destination.left, dy = destination.top - destination.bottom;
  const int columns[3] = {0, 1, 3};
  double clip[3][3];
  for (int k = 0; k < 3; ++k) {
    const int c = columns[k];
    clip[0][k] = dx * transform(0, c);
    clip[1][k] = dy * transform(1, c);
    clip[2][k] = destination.left * transform(0, c) + destination.bottom * transform(1, c) + transform(3, c);
  }
  Homography toPixels;
  for (int r = 0; r < 3; ++r) {
    toPixels.h[r][0] = (clip[r][0] + clip[r][2]) * 0.5 * width;
    toPixels.h[r][1] = (clip[r][2] - clip[r][1]) * 0.5 * height;
    toPixels.h[r][2] = clip[r][2];
  }
  Homography toQuad;
  if (!toPixels.Invert(toQuad)) return true;
  const auto& q = toQuad.h;
  const double texelsX = texture.GetWidth(), texelsY = texture.GetHeight();
  const Texels texels{texture.GetPictureRow(0), texture.GetPictureStride(), texture.GetWidth(), texture.GetHeight()};
  const double du = source.right - source.left, dv = source.top - source.bottom;
  const bool affine = q[0][2] == 0 && q[1][2] == 0;
  const double constantK = 1 / q[2][2];
  for (int y = 0; y < height; ++y) {
    uint32_t* row = target.GetPictureRowAs<uint32_t>(y);
    const double py = y + 0.5;
    // Stepping along the row adds the first row of the inverse map.
    double sw = 0.5 * q[0][0] + py * q[1][0] + q[2][0];
    double tw = 0.5 * q[0][1] + py * q[1][1] + q[2][1];
    double ww = 0.5 * q[0][2] + py * q[1][2] + q[2][2];
    for (int x = 0; x < width; ++x, sw += q[0][0], tw += q[0][1], ww += q[0][2]) {
      // Without perspective the divisor is the same everywhere.
      const double k = affine ? constantK : 1 / ww;
      const double s = sw * k, t = tw * k;
      if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1)) continue;
      // Only what lies in front of the eye is drawn.
      if (s * clip[0][2] + t * clip[1][2] + clip[2][2] <= 0) continue;
      const double u = source.left + s * du, v = source.bottom + t * dv;
      row[x] = Sample(texels, u * texelsX - 0.5, (1 - v) * texelsY - 0.5);
    }
  }
  return true;
}
