#include "engine/text_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Where the edge crosses a pixel: its signed distance from the centre (positive when the
// centre lies outside the text) and the outward normal. No normal where the coverage is
// flat around the pixel (a hairline as wide as a pixel): the edge is then taken as round.
struct EdgeAt {
  float distance = 0;
  float nx = 0, ny = 0;
  bool hasNormal = false;
};

// The normal folded into the first octant: a >= b >= 0.
void Fold(float nx, float ny, float& a, float& b) {
  a = std::fabs(nx);
  b = std::fabs(ny);
  if (a < b) std::swap(a, b);
}

// The coverage of a unit pixel by the half plane behind a straight edge at signed distance s
// from its centre, and its inverse. Within the corners the covered part is a triangle.
float Coverage(float s, float a, float b) {
  if (b < 1e-4f) return std::clamp(0.5f - s, 0.0f, 1.0f);
  const float reach = 0.5f * (a + b), knee = 0.5f * (a - b);
  if (s >= reach) return 0;
  if (s <= -reach) return 1;
  if (s > knee) return (reach - s) * (reach - s) / (2 * a * b);
  if (s < -knee) return 1 - (reach + s) * (reach + s) / (2 * a * b);
  return 0.5f - s / a;
}

float DistanceForCoverage(float c, float a, float b) {
  if (b < 1e-4f) return 0.5f - c;
  const float corner = 0.5f * b / a;
  if (c < corner) return 0.5f * (a + b) - std::sqrt(2 * a * b * c);
  if (c > 1 - corner) return -0.5f * (a + b) + std::sqrt(2 * a * b * (1 - c));
  return (0.5f - c) * a;
}

// How far a point at offset (vx, vy) from a pixel's centre lies from the pixel's square.
float SquareDistance(float vx, float vy) {
  const float dx = std::max(std::fabs(vx) - 0.5f, 0.0f), dy = std::max(std::fabs(vy) - 0.5f, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool QMDrawOutlinedCoverage(const LImageBuffer& mask, LImageBuffer& layer, const LGuiColorRef& text,
                            const LGuiColorRef& outline, float width, float opacity) {
  if (!mask.IsValid() || !layer.IsValid() || mask.GetPixelFormat() != LPF_B8G8R8A8 ||
      layer.GetPixelFormat() != LPF_B8G8R8A8 || mask.GetWidth() != layer.GetWidth() ||
      mask.GetHeight() != layer.GetHeight() || !(width > 0) || width > kQMMaxMaskOutlineWidth) {
    return false;
  }
  const int w = mask.GetWidth(), h = mask.GetHeight();
  const float r = width / 2;
  // Far enough to find the edge for every pixel the band touches.
  const int reach = std::max(1, int(std::ceil(r + 0.7072f - 0.5f)));
  std::vector<float> cover(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = mask.GetPictureRow(y);
    float* c = &cover[size_t(y) * w];
    for (int x = 0; x < w; ++x) c[x] = row[x * 4 + 3] * (1.0f / 255);
  }
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cover[size_t(y) * w + x];
  };

  // The edge where it passes: pixels partly covered, and whole ones next to the other kind.
  std::vector<EdgeAt> edges(size_t(w) * h);
  std::vector<uint8_t> onEdge(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float c = cover[size_t(y) * w + x];
      bool edge = c > 0 && c < 1;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = at(x + dx, y + dy) != c;
      if (!edge) continue;
      onEdge[size_t(y) * w + x] = 1;
      constexpr float kSide = 1.41421356f;
      const float gx = at(x + 1, y - 1) + kSide * at(x + 1, y) + at(x + 1, y + 1) -
                       at(x - 1, y - 1) - kSide * at(x - 1, y) - at(x - 1, y + 1);
      const float gy = at(x - 1, y + 1) + kSide * at(x, y + 1) + at(x + 1, y + 1) -
                       at(x - 1, y - 1) - kSide * at(x, y - 1) - at(x + 1, y - 1);
      EdgeAt& e = edges[size_t(y) * w + x];
      const float length = std::sqrt(gx * gx + gy * gy);
      if (length > 1e-6f) {
        e.nx = -gx / length;
        e.ny = -gy / length;
        e.hasNormal = true;
        float a = 0, b = 0;
        Fold(e.nx, e.ny, a, b);
        e.distance = DistanceForCoverage(c, a, b);
      } else {
        e.distance = 0.5f - c;
      }
    }
  }

  const float op = std::clamp(opacity, 0.0f, 1.0f);
  const float tb = text.GetBlue(), tg = text.GetGreen(), tr = text.GetRed();
  const float ob = outline.GetBlue(), og = outline.GetGreen(), orr = outline.GetRed();
  for (int y = 0; y < h; ++y) {
    uint8_t* out = layer.GetPictureRow(y);
    for (int x = 0; x < w; ++x) {
      const float c = cover[size_t(y) * w + x];
      float d = 0, a = 1, b = 0;
      if (c > 0 && c < 1) {
        const EdgeAt& e = edges[size_t(y) * w + x];
        d = e.distance;
        if (e.hasNormal) Fold(e.nx, e.ny, a, b);
      } else {
        // Outside, the nearest edge; inside, the nearest too, as the largest negative distance.
        const bool inside = c >= 1;
        bool found = false;
        float best = inside ? -1e9f : 1e9f, bestNx = 1, bestNy = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
          const int qy = y + dy;
          if (qy < 0 || qy >= h) continue;
          for (int dx = -reach; dx <= reach; ++dx) {
            const int qx = x + dx;
            if (qx < 0 || qx >= w || !onEdge[size_t(qy) * w + qx]) continue;
            const float qc = cover[size_t(qy) * w + qx];
            if (inside ? qc >= 1 : qc <= 0) continue;
            const EdgeAt& e = edges[size_t(qy) * w + qx];
            // From the edge's pixel to this one.
            const float vx = float(-dx), vy = float(-dy);
            // Along the edge's own line, but never nearer than the pixel it passes through.
            const float apart = SquareDistance(vx, vy);
            float estimate = e.hasNormal
                                 ? e.distance + e.nx * vx + e.ny * vy
                                 : e.distance + (inside ? -1 : 1) * std::sqrt(vx * vx + vy * vy);
            estimate = inside ? std::min(estimate, -apart) : std::max(estimate, apart);
            if (inside ? estimate > best : estimate < best) {
              best = estimate;
              found = true;
              bestNx = e.hasNormal ? e.nx : 1;
              bestNy = e.hasNormal ? e.ny : 0;
            }
          }
        }
        if (!found) {
          if (!inside) continue;
          d = -1e9f;
        } else {
          d = best;
          Fold(bestNx, bestNy, a, b);
        }
      }
      // The band between the edge grown and shrunk by half the width, laid over the text
      // as the stroke is, both at the opacity.
      const float ring = std::max(0.0f, Coverage(d - r, a, b) - Coverage(d + r, a, b)) * op;
      const float fill = c * op * (1 - ring);
      const float alpha = ring + fill;
      if (alpha <= 0) continue;
      uint8_t* p = out + size_t(x) * 4;
      const float keep = 1 - alpha;
      p[0] = uint8_t(std::min(255.0f, tb * fill + ob * ring + p[0] * keep + 0.5f));
      p[1] = uint8_t(std::min(255.0f, tg * fill + og * ring + p[1] * keep + 0.5f));
      p[2] = uint8_t(std::min(255.0f, tr * fill + orr * ring + p[2] * keep + 0.5f));
      p[3] = uint8_t(std::min(255.0f, 255 * alpha + p[3] * keep + 0.5f));
    }
  }
  return true;
}
