#include "llib/graphics/software_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "llib/graphics/pixel_format.h"
#include "llib/unix/work_pool.h"

namespace {

// One corner in clip space with what it carries.
struct ClipVertex {
  double x, y, z, w;
  double s, t;
  double rgba[4];
};

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, double f) {
  ClipVertex v;
  v.x = a.x + (b.x - a.x) * f;
  v.y = a.y + (b.y - a.y) * f;
  v.z = a.z + (b.z - a.z) * f;
  v.w = a.w + (b.w - a.w) * f;
  v.s = a.s + (b.s - a.s) * f;
  v.t = a.t + (b.t - a.t) * f;
  for (int i = 0; i < 4; ++i) v.rgba[i] = a.rgba[i] + (b.rgba[i] - a.rgba[i]) * f;
  return v;
}

// The planes a triangle is clipped at: the near and far planes, w above 0 (where a matrix
// puts no near plane) and a guard band 64 frames wide each way, so that window positions
// stay on their grid. Clipping is exact for what the corners carry.
constexpr int kClipPlanes = 7;
constexpr double kGuard = 64;

double ClipDistance(int plane, const ClipVertex& v) {
  switch (plane) {
    case 0: return v.z + v.w;
    case 1: return v.w - v.z;
    case 2: return v.w - 1e-9;
    case 3: return kGuard * v.w - v.x;
    case 4: return kGuard * v.w + v.x;
    case 5: return kGuard * v.w - v.y;
    default: return kGuard * v.w + v.y;
  }
}

// Keeps the part of the polygon where distance(v) >= 0 (Sutherland and Hodgman).
template <class Distance>
int ClipPolygon(const ClipVertex* in, int count, ClipVertex* out, Distance distance) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % count];
    const double da = distance(a), db = distance(b);
    if (da >= 0) out[n++] = a;
    if ((da >= 0) != (db >= 0)) out[n++] = Mix(a, b, da / (da - db));
  }
  return n;
}

uint8_t Unorm8(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255));
}

uint32_t Pack(const double rgba[4]) {
  return uint32_t(Unorm8(rgba[2])) | uint32_t(Unorm8(rgba[1])) << 8 | uint32_t(Unorm8(rgba[0])) << 16 |
         uint32_t(Unorm8(rgba[3])) << 24;
}

// The two bytes at bits 0 and 16 and the two at bits 8 and 24 mixed at once, w of 256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t low = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const uint32_t high = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return low | high;
}

inline uint32_t Texel(const LSoftwareTexture& texture, int x, int y) {
  uint32_t p;
  std::memcpy(&p, texture.rows + ptrdiff_t(y) * texture.stride + ptrdiff_t(x) * 4, 4);
  return p;
}

// OpenGL's linear filter between texels x0, x0 + 1 and rows y0, y0 + 1 (clamped to the
// edge) with weights of 256.
[[gnu::always_inline]] inline uint32_t Filter(const LSoftwareTexture& texture, int x0, int y0, uint32_t wx,
                                              uint32_t wy) {
  uint32_t p00, p10, p01, p11;
  if (x0 >= 0 && y0 >= 0 && x0 + 1 < texture.width && y0 + 1 < texture.height) {
    const uint8_t* row = texture.rows + ptrdiff_t(y0) * texture.stride + ptrdiff_t(x0) * 4;
    std::memcpy(&p00, row, 4);
    std::memcpy(&p10, row + 4, 4);
    std::memcpy(&p01, row + texture.stride, 4);
    std::memcpy(&p11, row + texture.stride + 4, 4);
  } else {
    const int xa = std::clamp(x0, 0, texture.width - 1), xb = std::clamp(x0 + 1, 0, texture.width - 1);
    const int ya = std::clamp(y0, 0, texture.height - 1), yb = std::clamp(y0 + 1, 0, texture.height - 1);
    p00 = Texel(texture, xa, ya);
    p10 = Texel(texture, xb, ya);
    p01 = Texel(texture, xa, yb);
    p11 = Texel(texture, xb, yb);
  }
  return Lerp(Lerp(p00, p10, wx), Lerp(p01, p11, wx), wy);
}

// At (u, v) in texels, 0 the first texel's centre.
inline uint32_t Sample(const LSoftwareTexture& texture, float u, float v) {
  u = std::clamp(u, -1.0f, float(texture.width));
  v = std::clamp(v, -1.0f, float(texture.height));
  if (std::isnan(u) || std::isnan(v)) u = v = 0;
  const float fu = std::floor(u), fv = std::floor(v);
  return Filter(texture, int(fu), int(fv), uint32_t((u - fu) * 256), uint32_t((v - fv) * 256));
}

// The same at fixed-point texels with 32 bits of fraction.
inline uint32_t SampleFixed(const LSoftwareTexture& texture, int64_t u, int64_t v) {
  return Filter(texture, int(u >> 32), int(v >> 32), uint32_t(u >> 24) & 0xFFu, uint32_t(v >> 24) & 0xFFu);
}

// Each byte times its factor of 256.
inline uint32_t Modulate(uint32_t p, const uint32_t factor[4]) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= ((((p >> (8 * i)) & 0xFFu) * factor[i] + 128) >> 8) << (8 * i);
  return out;
}

inline uint32_t BlendPixel(uint32_t source, uint32_t destination, LSoftwareRaster::Blend blend) {
  const uint32_t alpha = source >> 24;
  if (alpha == 255) return source;
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t s = (source >> (8 * i)) & 0xFFu, d = (destination >> (8 * i)) & 0xFFu;
    const uint32_t v = blend == LSoftwareRaster::Blend::kSourceAlpha
                           ? (s * alpha + d * (255 - alpha) + 127) / 255
                           : std::min(255u, s + (d * (255 - alpha) + 127) / 255);
    out |= v << (8 * i);
  }
  return out;
}

// Window positions on a grid of 1/256 pixel as OpenGL's rasterisers have them, which also
// makes every edge's sum at a pixel centre exact (the guard band keeps them small).
double Snap(double v) { return std::round(v * 256) / 256; }

// f(x, y) = c + dx x + dy y over a triangle's window corners.
struct Plane {
  double c = 0, dx = 0, dy = 0;
  double At(double x, double y) const { return c + dx * x + dy * y; }
};

struct ScreenVertex {
  double x, y, z, iw;
  double s, t;  // over w
  double rgba[4];
};

}  // namespace

struct LSoftwareRaster::Triangle {
  // Inside where A x + B y + C > 0, or = 0 on an edge that takes its pixels (top or left).
  double a[3], b[3], c[3];
  double inverse[3];  // -1 / a, 0 where a is
  bool inclusive[3];
  int top, bottom;  // rows
  Plane z, iw, s, t, rgba[4];
  bool flat;                // one colour, in factor
  uint32_t factor[4];       // B, G, R, A of 256
  bool white;               // factor all 256
};

namespace {

Plane MakePlane(const ScreenVertex* v, double f0, double f1, double f2, double area) {
  const double ex1 = v[1].x - v[0].x, ey1 = v[1].y - v[0].y, ex2 = v[2].x - v[0].x, ey2 = v[2].y - v[0].y;
  Plane p;
  p.dx = ((f1 - f0) * ey2 - (f2 - f0) * ey1) / area;
  p.dy = ((f2 - f0) * ex1 - (f1 - f0) * ex2) / area;
  p.c = f0 - p.dx * v[0].x - p.dy * v[0].y;
  return p;
}

void Factors(const double rgba[4], uint32_t factor[4]) {
  // Bytes run B, G, R, A.
  const double bgra[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
  for (int i = 0; i < 4; ++i) factor[i] = uint32_t(std::lround(std::clamp(bgra[i], 0.0, 1.0) * 256));
}

bool SetUp(const ScreenVertex* corners, int height, LSoftwareRaster::Triangle& tri) {
  ScreenVertex v[3] = {corners[0], corners[1], corners[2]};
  double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
  if (!std::isfinite(area) || area == 0) return false;
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  double minY = v[0].y, maxY = v[0].y;
  for (int k = 0; k < 3; ++k) {
    const ScreenVertex& from = v[k];
    const ScreenVertex& to = v[(k + 1) % 3];
    tri.a[k] = from.y - to.y;
    tri.b[k] = to.x - from.x;
    // Worked out from the same corner in both triangles of a shared edge, so that their
    // sums are each other's negatives exactly and its pixels go to one of them.
    const ScreenVertex& anchor = (from.x < to.x || (from.x == to.x && from.y < to.y)) ? from : to;
    tri.c[k] = -(tri.a[k] * anchor.x + tri.b[k] * anchor.y);
    // A pixel centre on an edge goes to the triangle right of it, or above it, as Mesa's
    // rasteriser gives it.
    tri.inclusive[k] = tri.a[k] > 0 || (tri.a[k] == 0 && tri.b[k] > 0);
    tri.inverse[k] = tri.a[k] != 0 ? -1 / tri.a[k] : 0;
    minY = std::min(minY, from.y);
    maxY = std::max(maxY, from.y);
  }
  if (maxY < 0 || minY > height) return false;
  tri.top = int(std::clamp(std::floor(minY), 0.0, double(height - 1)));
  tri.bottom = int(std::clamp(std::ceil(maxY), 0.0, double(height - 1)));
  tri.z = MakePlane(v, v[0].z, v[1].z, v[2].z, area);
  tri.iw = MakePlane(v, v[0].iw, v[1].iw, v[2].iw, area);
  tri.s = MakePlane(v, v[0].s, v[1].s, v[2].s, area);
  tri.t = MakePlane(v, v[0].t, v[1].t, v[2].t, area);
  tri.flat = true;
  for (int i = 0; i < 4; ++i) {
    const double c0 = v[0].rgba[i] / v[0].iw, c1 = v[1].rgba[i] / v[1].iw, c2 = v[2].rgba[i] / v[2].iw;
    if (std::fabs(c0 - c1) > 1e-6 || std::fabs(c0 - c2) > 1e-6) tri.flat = false;
    tri.rgba[i] = MakePlane(v, v[0].rgba[i], v[1].rgba[i], v[2].rgba[i], area);
  }
  const double first[4] = {v[0].rgba[0] / v[0].iw, v[0].rgba[1] / v[0].iw, v[0].rgba[2] / v[0].iw,
                           v[0].rgba[3] / v[0].iw};
  Factors(first, tri.factor);
  tri.white = tri.flat && tri.factor[0] == 256 && tri.factor[1] == 256 && tri.factor[2] == 256 &&
              tri.factor[3] == 256;
  return true;
}

// Whether the pixel centre at x is inside edge k, given the row's part of the sum.
inline bool Inside(const LSoftwareRaster::Triangle& tri, int k, double rest, int x) {
  const double v = tri.a[k] * (x + 0.5) + rest;
  return v > 0 || (tri.inclusive[k] && v == 0);
}

// The columns whose centres lie inside on the row, or false. The division finds each
// bound to within a column; the exact sums settle it.
bool Span(const LSoftwareRaster::Triangle& tri, double yc, int width, int& from, int& to) {
  int lo = 0, hi = width - 1;
  for (int k = 0; k < 3; ++k) {
    const double a = tri.a[k], rest = tri.b[k] * yc + tri.c[k];
    if (a == 0) {
      if (!(rest > 0 || (tri.inclusive[k] && rest == 0))) return false;
      continue;
    }
    const double at = std::clamp(rest * tri.inverse[k] - 0.5, -2.0, double(width) + 1);
    if (std::isnan(at)) return false;
    int x = int(std::floor(at));
    if (a > 0) {
      // Inside from some column on.
      while (x > lo && Inside(tri, k, rest, x - 1)) --x;
      while (x <= hi && !Inside(tri, k, rest, x)) ++x;
      lo = std::max(lo, x);
    } else {
      while (x < hi && Inside(tri, k, rest, x + 1)) ++x;
      while (x >= lo && !Inside(tri, k, rest, x)) --x;
      hi = std::min(hi, x);
    }
    if (lo > hi) return false;
  }
  from = lo;
  to = hi;
  return true;
}

}  // namespace

bool LSoftwareRaster::Resize(int width, int height) {
  *this = LSoftwareRaster();
  if (width <= 0 || height <= 0) return false;
  const size_t pixels = size_t(width) * size_t(height);
  try {
    colour_.assign(pixels, clearColour_);
    depth_.assign(pixels, 1.0f);
  } catch (const std::bad_alloc&) {
    colour_ = {};
    depth_ = {};
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void LSoftwareRaster::SetClearColour(float red, float green, float blue, float alpha) {
  const double rgba[4] = {red, green, blue, alpha};
  clearColour_ = Pack(rgba);
}

void LSoftwareRaster::SetClearDepth(double depth) { clearDepth_ = float(std::clamp(depth, 0.0, 1.0)); }

void LSoftwareRaster::Clear(bool colour, bool depth) {
  if (colour) {
    colourClearPending_ = true;
    pendingColour_ = clearColour_;
  }
  if (depth) {
    depthClearPending_ = true;
    pendingDepth_ = clearDepth_;
  }
}

void LSoftwareRaster::SetColour(float red, float green, float blue, float alpha) {
  current_[0] = red;
  current_[1] = green;
  current_[2] = blue;
  current_[3] = alpha;
}

void LSoftwareRaster::ApplyPendingClears(int fromRow, int toRow) {
  const size_t from = size_t(fromRow) * size_t(width_), to = size_t(toRow) * size_t(width_);
  if (colourClearPending_) std::fill(colour_.begin() + ptrdiff_t(from), colour_.begin() + ptrdiff_t(to), pendingColour_);
  if (depthClearPending_) std::fill(depth_.begin() + ptrdiff_t(from), depth_.begin() + ptrdiff_t(to), pendingDepth_);
}

void LSoftwareRaster::DrawTriangles(const float* texture, const float* positions, const float* colours,
                                    size_t count) {
  if (width_ == 0 || positions == nullptr || count < 3) return;
  if (texturing_ && (texture_ == nullptr || texture_->rows == nullptr || texture_->width <= 0 || texture_->height <= 0))
    return;  // as OpenGL draws with an incomplete texture: nothing worth keeping
  std::vector<Triangle> triangles;
  triangles.reserve(count / 3);
  const LMatrix<float>& m = matrix_;
  for (size_t first = 0; first + 3 <= count; first += 3) {
    ClipVertex corners[3];
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
      const size_t i = first + size_t(k);
      const double x = positions[3 * i], y = positions[3 * i + 1], z = positions[3 * i + 2];
      ClipVertex& v = corners[k];
      v.x = x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0);
      v.y = x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1);
      v.z = x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2);
      v.w = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + m(3, 3);
      v.s = texture ? texture[2 * i] : 0;
      v.t = texture ? texture[2 * i + 1] : 0;
      for (int c = 0; c < 4; ++c) v.rgba[c] = colours ? colours[4 * i + c] : current_[c];
      finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w) &&
               std::isfinite(v.s) && std::isfinite(v.t);
    }
    if (!finite) continue;
    ClipVertex a[16], b[16];
    for (int k = 0; k < 3; ++k) a[k] = corners[k];
    int n = 3;
    for (int plane = 0; plane < kClipPlanes && n >= 3; ++plane) {
      bool outside = false;
      for (int k = 0; k < n; ++k) outside = outside || ClipDistance(plane, a[k]) < 0;
      if (!outside) continue;
      n = ClipPolygon(a, n, b, [plane](const ClipVertex& v) { return ClipDistance(plane, v); });
      std::copy(b, b + n, a);
    }
    if (n < 3) continue;
    ScreenVertex screen[16];
    for (int k = 0; k < n; ++k) {
      const ClipVertex& v = a[k];
      ScreenVertex& s = screen[k];
      s.iw = 1 / v.w;
      s.x = Snap((v.x * s.iw + 1) * 0.5 * width_);
      s.y = Snap((v.y * s.iw + 1) * 0.5 * height_);
      s.z = std::clamp(v.z * s.iw * 0.5 + 0.5, 0.0, 1.0);
      s.s = v.s * s.iw;
      s.t = v.t * s.iw;
      for (int c = 0; c < 4; ++c) s.rgba[c] = v.rgba[c] * s.iw;
    }
    for (int k = 1; k + 1 < n; ++k) {
      const ScreenVertex fan[3] = {screen[0], screen[k], screen[k + 1]};
      Triangle tri;
      if (SetUp(fan, height_, tri)) triangles.push_back(tri);
    }
  }
  if (triangles.empty()) return;
  LWorkPool* pool = &LWorkPool::Shared();
  LWorkPool::Bands(pool, height_, LWorkPool::Unit(pool, 1, size_t(width_) * 8), [&](int, int from, int to) {
    ApplyPendingClears(from, to);
    DrawRows(triangles, from, to);
  });
  colourClearPending_ = depthClearPending_ = false;
}

void LSoftwareRaster::DrawRows(const std::vector<Triangle>& triangles, int fromRow, int toRow) {
  const bool texturing = texturing_, blending = blending_, depthTest = depthTest_;
  const Blend blend = blend_;
  const LSoftwareTexture* texture = texture_;
  const double textureWidth = texturing ? texture->width : 0, textureHeight = texturing ? texture->height : 0;
  for (const Triangle& tri : triangles) {
    const int top = std::max(tri.top, fromRow), bottom = std::min(tri.bottom, toRow - 1);
    // The texel position over w, 0 at the first texel's centre.
    const Plane u{tri.s.c * textureWidth - 0.5 * tri.iw.c, tri.s.dx * textureWidth - 0.5 * tri.iw.dx,
                  tri.s.dy * textureWidth - 0.5 * tri.iw.dy};
    const Plane v{tri.t.c * textureHeight - 0.5 * tri.iw.c, tri.t.dx * textureHeight - 0.5 * tri.iw.dx,
                  tri.t.dy * textureHeight - 0.5 * tri.iw.dy};
    // A plane parallel to the screen (or no perspective at all): texels step evenly along
    // a row.
    const bool affine = tri.iw.dx == 0 && tri.iw.dy == 0 && tri.flat;
    for (int row = top; row <= bottom; ++row) {
      const double yc = row + 0.5;
      int from = 0, to = 0;
      if (!Span(tri, yc, width_, from, to)) continue;
      uint32_t* colour = colour_.data() + size_t(row) * size_t(width_);
      float* depth = depth_.data() + size_t(row) * size_t(width_);
      const double zRow = tri.z.c + tri.z.dy * yc, iwRow = tri.iw.c + tri.iw.dy * yc;
      const double uRow = u.c + u.dy * yc, vRow = v.c + v.dy * yc;
      // Fixed point holds texels up to 2^30 either way.
      constexpr double kOne = 4294967296.0, kFar = 1 << 30;
      const double w = 1 / iwRow, u0 = (uRow + u.dx * (from + 0.5)) * w, v0 = (vRow + v.dx * (from + 0.5)) * w;
      const double u1 = (uRow + u.dx * (to + 0.5)) * w, v1 = (vRow + v.dx * (to + 0.5)) * w;
      if (texturing && affine && std::fabs(u0) < kFar && std::fabs(u1) < kFar && std::fabs(v0) < kFar &&
          std::fabs(v1) < kFar) {
        int64_t fu = std::llround(u0 * kOne), fv = std::llround(v0 * kOne);
        const int64_t du = std::llround(u.dx * w * kOne), dv = std::llround(v.dx * w * kOne);
        for (int x = from; x <= to; ++x, fu += du, fv += dv) {
          float z = 0;
          if (depthTest) {
            z = float(zRow + tri.z.dx * (x + 0.5));
            if (!(z <= depth[x])) continue;
            depth[x] = z;
          }
          uint32_t p = SampleFixed(*texture, fu, fv);
          if (!tri.white) p = Modulate(p, tri.factor);
          colour[x] = blending ? BlendPixel(p, colour[x], blend) : p;
        }
        continue;
      }
      for (int x = from; x <= to; ++x) {
        const double xc = x + 0.5;
        const float z = float(zRow + tri.z.dx * xc);
        if (depthTest && !(z <= depth[x])) continue;
        const float wx = float(1 / (iwRow + tri.iw.dx * xc));
        uint32_t factor[4];
        const uint32_t* f = tri.factor;
        if (!tri.flat) {
          double rgba[4];
          for (int c = 0; c < 4; ++c) rgba[c] = tri.rgba[c].At(xc, yc) * wx;
          Factors(rgba, factor);
          f = factor;
        }
        uint32_t p;
        if (texturing) {
          p = Sample(*texture, float(uRow + u.dx * xc) * wx, float(vRow + v.dx * xc) * wx);
          if (!tri.white) p = Modulate(p, f);
        } else {
          p = Modulate(0xFFFFFFFFu, f);
        }
        colour[x] = blending ? BlendPixel(p, colour[x], blend) : p;
        if (depthTest) depth[x] = z;
      }
    }
  }
}

bool LSoftwareRaster::ReadInto(LImageBuffer& destination) {
  if (width_ == 0 || !destination.IsValid() || destination.GetPixelFormat() != LPF_B8G8R8A8 ||
      destination.GetWidth() != width_ || destination.GetHeight() != height_)
    return false;
  ApplyPendingClears();
  colourClearPending_ = depthClearPending_ = false;
  for (int y = 0; y < height_; ++y)
    std::memcpy(destination.GetPictureRow(y), colour_.data() + size_t(y) * size_t(width_), size_t(width_) * 4);
  return true;
}

const uint8_t* LSoftwareRaster::GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  ApplyPendingClears();
  colourClearPending_ = depthClearPending_ = false;
  return reinterpret_cast<const uint8_t*>(colour_.data() + size_t(y) * size_t(width_) + size_t(x));
}
