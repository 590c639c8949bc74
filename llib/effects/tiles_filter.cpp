/*
 * Turns an image into a wall of bevelled rectangles or hexagons, each coloured by the mean of the
 * input pixels beneath it. DrawTiles drives it: GetLayout sizes the tile, CreateTile paints one
 * grey tile, PlanTile packs it for quick drawing, then one banded pass averages the input under
 * each placed tile and a second draws ground and tiles into output_. The tile and its plan are
 * kept between calls and rebuilt when size, edge or shape changes. The const methods write to
 * these kept members, so two calls on one object must not overlap.
 */
#include "llib/effects/tiles_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <emmintrin.h>

#include "llib/graphics/pixel_classes.h"
#include "llib/unix/work_pool.h"
#include "platform/paint/context.h"

namespace {

double Round(double x) { return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

void ClearRows(LImageBuffer& image) {
  for (int y = 0; y < image.GetHeight(); ++y) std::memset(image.GetPictureRow(y), 0, size_t(image.GetWidth()) * 4);
}

// Draws into a cleared BGRA image in pixel coordinates, y downwards, a point at a
// pixel's centre.
template <class F>
bool Paint(LImageBuffer& image, F&& draw) {
  namespace paint = platform::paint;
  auto context = paint::Context::CreateOverPixels(image.GetData(), image.GetWidth(), image.GetHeight(),
                                                  int(image.GetRowStride()), paint::PixelLayout::kBGRAPremultiplied,
                                                  image.IsBottomUp());
  if (!context) return false;
  context->SetShouldAntialias(true);
  // Together these map y to height - y, so y = 0 is the top edge. The translation has to come
  // first; after the flip it would move the drawing out of the image.
  context->TranslateCTM(0, image.GetHeight());
  context->ScaleCTM(1, -1);
  draw(*context);
  context->Flush();
  return true;
}

void AddPolygon(platform::paint::Context& context, const LImgProTiles::Point* points, int count) {
  context.BeginPath();
  for (int i = 0; i < count; ++i) {
    if (i == 0)
      context.MoveToPoint(points[i].x + 0.5, points[i].y + 0.5);
    else
      context.AddLineToPoint(points[i].x + 0.5, points[i].y + 0.5);
  }
  context.ClosePath();
}

}  // namespace

// Example with count_ 20 and an image 600 high: base is 30. Rectangles become 60 by 30; hexagons
// are 60 high and Round(51.96) = 52 wide. count_ has to be positive, which DrawTiles checks first.
LImgProTiles::Layout LImgProTiles::GetLayout(int imageHeight) const {
  // A tile no taller than a few images: larger ones look the same and would only cost.
  const double base = std::min(Round(imageHeight / double(count_)), 4.0 * imageHeight + 4);
  Layout l;
  if (shape_ == 1) {
    l.height = int(2 * base);
    l.width = int(Round(base * 1.7320508075688772));
  } else {
    l.height = int(base);
    l.width = 2 * l.height;
  }
  // The minimum sizes keep width and rowStep above zero, without which the placing loops in
  // DrawTiles would not end.
  l.width = std::max(l.width, 6);
  l.height = std::max(l.height, 3);
  l.edge = int(std::clamp(Round(l.height * double(edge_)), 0.0, double(l.height)));
  l.rowStep = l.height;
  // Rows of hexagons interlock, so they overlap by half the inner polygon's radius: height 60 and
  // edge 6 give 60 - Round((30 - 6) * 0.5) = 48.
  if (shape_ == 1) l.rowStep = l.height - int(Round((l.height * 0.5 - l.edge) * 0.5));
  return l;
}

bool LImgProTiles::DrawEdges(LImageBuffer& image, const Point* points, int count) const {
  return Paint(image, [&](platform::paint::Context& c) {
    c.SetStrokeColor({1, 1, 1, 1});
    c.SetLineWidth(1);
    AddPolygon(c, points, count);
    c.StrokePath();
  });
}

bool LImgProTiles::DrawPolygon(LImageBuffer& image, const Point* points, int count) const {
  return Paint(image, [&](platform::paint::Context& c) {
    c.SetFillColor({1, 1, 1, 1});
    AddPolygon(c, points, count);
    c.FillPath();
  });
}

// Stamps the brush centred on x, y and keeps the brighter of old and new, so the order of stamps
// doesn't matter and a run of them merges into one ring. Alpha 1 marks the pixel as ring for
// PlanTile; brush values of 0 never pass the test and leave it clear.
void LImgProTiles::DrawBrush(LImageBuffer& image, const uint8_t* brush, int side, int x, int y) const {
  const int half = side / 2, w = image.GetWidth(), h = image.GetHeight();
  // The brush's columns inside the image, found once.
  const int bx0 = std::max(0, half - x), bx1 = std::min(side, w - x + half);
  for (int by = 0; by < side; ++by) {
    const int ty = y + by - half;
    if (ty < 0 || ty >= h) continue;
    LPFB8G8R8A8* row = image.GetPictureRowAs<LPFB8G8R8A8>(ty);
    const uint8_t* values = brush + by * side;
    for (int bx = bx0; bx < bx1; ++bx) {
      const int tx = x + bx - half;
      const uint8_t v = values[bx];
      if (row[tx].r < v) {
        row[tx].b = row[tx].g = row[tx].r = v;
        row[tx].a = 1;
      }
    }
  }
}

// Turns the greys into a relief lit along the diagonal and stretches it over 0 to 255. The sums go
// to a separate array first, because each one reads neighbours that must still hold their old
// grey. Alpha is left alone, since PlanTile tells the tile's parts by it. Without memory for the
// array the greys stay as they are.
void LImgProTiles::ShadeTile(LImageBuffer& image) const {
  const int w = image.GetWidth(), h = image.GetHeight();
  std::vector<int> stored;
  try {
    stored.resize(size_t(w) * h);
  } catch (const std::bad_alloc&) {
    return;
  }
  // The weights add up to 0, so an even grey gives 0 at whatever brightness and only changes show;
  // beyond the border the border pixel is repeated.
  static constexpr double kKernel[3][3] = {{-2, -1, 0.5}, {-1, 0, 1}, {-0.5, 1, 2}};
  double smallest = 1000, largest = -1000;
  for (int y = 0; y < h; ++y) {
    const LPFB8G8R8A8* rows[3];
    for (int ky = 0; ky < 3; ++ky) rows[ky] = image.GetPictureRowAs<LPFB8G8R8A8>(std::clamp(y + ky - 1, 0, h - 1));
    for (int x = 0; x < w; ++x) {
      const int columns[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
      double d = 0;
      for (int ky = 0; ky < 3; ++ky)
        for (int kx = 0; kx < 3; ++kx) d += kKernel[ky][kx] * rows[ky][columns[kx]].r;
      smallest = std::min(smallest, d);
      largest = std::max(largest, d);
      stored[size_t(y) * w + x] = int(Round(d));
    }
  }
  const double range = largest - smallest;
  for (int y = 0; y < h; ++y) {
    LPFB8G8R8A8* row = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < w; ++x) {
      double e = stored[size_t(y) * w + x] - smallest;
      // A flat tile has range 0; skipping the division avoids 0 / 0.
      if (range > 1) e /= range;
      // The stored sums are rounded but smallest is not: a smallest of -10.5 is stored as -11, e
      // is -0.5 before scaling, and the clamp lifts it to 0.
      row[x].b = row[x].g = row[x].r = uint8_t(std::clamp(e * 255, 0.0, 255.0));
    }
  }
}

// Paints a single tile in steps that build on each other: the outline into work, a brush stamped
// along it into tile, the filled polygon blended on top, then the relief over both. Alpha tells
// PlanTile what a pixel is: 0 outside, 1 ring, more for the inside. A failure or stop leaves the
// tile half made, so DrawTiles must not keep it.
LProcessResult LImgProTiles::CreateTile(LProcessInterface& process, LImageBuffer& tile, int edge) const {
  const int W = tile.GetWidth(), H = tile.GetHeight();
  LImageBuffer work(LImageFormat(LPF_B8G8R8A8, W, H));
  if (!work.IsValid() || !tile.IsValid()) return kLProcessFailed;
  ClearRows(work);
  ClearRows(tile);
  const int e = std::max(0, edge), side = 2 * e + 1;
  // 255 at the centre falling to 0 at e; an edge of 0 has no ring, so its brush is 0.
  std::vector<uint8_t> brush(size_t(side) * side, 0);
  if (e > 0)
    for (int y = -e; y <= e; ++y)
      for (int x = -e; x <= e; ++x) {
        const double r = std::sqrt(double(x * x + y * y));
        if (r >= e + 1) continue;
        // A quarter circle rather than a straight slope: for e = 10 and r = 5, v is -127.5 and the
        // value 34, where a line would give 127.
        const double v = r * 255 / e - 255;
        brush[size_t(y + e) * side + (x + e)] = uint8_t(std::clamp(255 - std::sqrt(std::max(0.0, 65025 - v * v)), 0.0, 255.0));
      }
  Point points[7];
  int count = 0;
  if (shape_ == 0) {
    // Inset by e, so the brush on the outline reaches just to the tile's border: from W - e - 1
    // another e pixels end at W - 1.
    points[0] = {double(e), double(e)};
    points[1] = {double(W - e - 1), double(e)};
    points[2] = {double(W - e - 1), double(H - e - 1)};
    points[3] = {double(e), double(H - e - 1)};
    points[4] = points[0];
    count = 4;
  } else if (shape_ == 1) {
    const double q = Round(H / 2.0 - e);
    for (int i = 0; i < 7; ++i) {
      const double a = (i * 60 + 30) * 3.141592653589793 / 180;
      points[i] = {q * std::cos(a) + W / 2.0, H / 2.0 + q * std::sin(a)};
    }
    count = 6;
  }
  if (count > 0) {
    if (!DrawEdges(work, points, count)) return kLProcessFailed;
    for (int y = 0; y < H; ++y) {
      if (process.IsToStop()) return kLProcessStopped;
      const LPFB8G8R8A8* row = work.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < W; ++x)
        if (row[x].r > 99) DrawBrush(tile, brush.data(), side, x, y);
    }
    // The polygon in white over the ring, its anti-aliased coverage blended by hand: the
    // ring's grey over alpha 1 is no premultiplied colour the painter could take.
    ClearRows(work);
    if (!DrawPolygon(work, points, count)) return kLProcessFailed;
    for (int y = 0; y < H; ++y) {
      const LPFB8G8R8A8* cover = work.GetPictureRowAs<LPFB8G8R8A8>(y);
      LPFB8G8R8A8* row = tile.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < W; ++x) {
        const int c = cover[x].a;
        if (c == 0) continue;
        const uint8_t grey = uint8_t((255 * c + row[x].r * (255 - c) + 127) / 255);
        row[x].b = row[x].g = row[x].r = grey;
        // Even a cover of 1 over ring alpha 1 gives (255 + 254 + 127) / 255 = 2, so PlanTile takes
        // every ring pixel the polygon touches as inside.
        row[x].a = uint8_t((255 * c + row[x].a * (255 - c) + 127) / 255);
      }
    }
  }
  ShadeTile(tile);
  return kLProcessCompleted;
}

namespace {

// The bevel ring's shade of a tile grey.
uint8_t Ring(int t) { return uint8_t((t * 127 + 382) >> 7); }

// A tile grey t shaded by a tile's mean L of one channel.
uint8_t Inner(int L, int t) { return uint8_t(L >= 128 ? 255 - (((255 - L) * (255 - t)) >> 7) : (L * t) >> 7); }

}  // namespace

// Packs the tile into one word per pixel with no padding between rows: the top byte is 0 outside,
// 1 ring, 2 inside, the rest blue, green and red. Ring greys get their final shade here, as they
// don't depend on the image; inside greys wait for the tile's mean. The resize may throw when
// memory runs out, so DrawTiles calls this inside its try block.
void LImgProTiles::PlanTile() const {
  const int W = kept_.GetWidth(), H = kept_.GetHeight();
  plan_.resize(size_t(W) * H);
  for (int y = 0; y < H; ++y) {
    const LPFB8G8R8A8* t = kept_.GetPictureRowAs<LPFB8G8R8A8>(y);
    uint32_t* plan = plan_.data() + size_t(y) * W;
    for (int x = 0; x < W; ++x) {
      const LPFB8G8R8A8& q = t[x];
      if (q.a == 0)
        plan[x] = 0;
      else if (q.a == 1)
        plan[x] =
            1u << 24 | uint32_t(Ring(q.b)) | uint32_t(Ring(q.g)) << 8 | uint32_t(Ring(q.r)) << 16;
      else
        plan[x] = 2u << 24 | uint32_t(q.b) | uint32_t(q.g) << 8 | uint32_t(q.r) << 16;
    }
  }
}

// Until the swap at the end only output_ is written, so a stop or failure leaves image unchanged.
LProcessResult LImgProTiles::DrawTiles(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  if (!std::isfinite(count_) || count_ <= 0) return kLProcessFailed;
  const int iw = image.GetWidth(), ih = image.GetHeight();
  output_.AllocateNewBuffer(image.GetFormat());
  if (!output_.IsValid()) {
    process.SetError("Out of memory");
    return kLProcessFailed;
  }
  const Layout l = GetLayout(ih);
  const bool same = keptLayout_.width == l.width && keptLayout_.height == l.height &&
                    keptLayout_.edge == l.edge && keptShape_ == shape_ && kept_.IsValid();
  try {
    if (!same) {
      // A real layout is at least 6 wide, so -1 never matches: if the build below stops, fails or
      // throws, the next call starts it afresh.
      keptLayout_.width = -1;
      kept_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, l.width, l.height));
      if (!kept_.IsValid()) {
        process.SetError("Out of memory");
        return kLProcessFailed;
      }
      // Continues only on kLProcessCompleted, which has to be 0 for this test.
      if (LProcessResult r = CreateTile(process, kept_, l.edge)) return r;
      PlanTile();
      keptLayout_ = l;
      keptShape_ = shape_;
    }
    // The tiles in drawing order, a row's after the row before: where hexagons overlap the
    // later one wins, whichever band of rows draws it.
    placed_.clear();
    rowStarts_.clear();
    bool shifted = true;
    // Starts one row above the image, shifted by half a tile, then alternates. With rowStep 48 and
    // height 60 the row at -48 still covers image rows 0 to 11, and its tiles, 52 wide, start at
    // -26.
    for (int ty = -l.rowStep; ty < l.height + ih; ty += l.rowStep, shifted = !shifted) {
      const int y0 = std::max(0, ty), y1 = std::min(ih, ty + l.height);
      rowStarts_.push_back(placed_.size());
      for (int tx = shifted ? -(l.width / 2) : 0; tx < l.width + iw; tx += l.width) {
        const int x0 = std::max(0, tx), x1 = std::min(iw, tx + l.width);
        // Tiles wholly outside are dropped, so no mean is taken over zero pixels; a row may stay
        // empty but still gets its entry in rowStarts_.
        if (x0 >= x1 || y0 >= y1) continue;
        placed_.push_back({tx, ty, x0, x1, y0, y1});
      }
    }
    rowStarts_.push_back(placed_.size());
    means_.resize(placed_.size() * 3);
  } catch (const std::bad_alloc&) {
    keptLayout_.width = -1;
    process.SetError("Out of memory");
    return kLProcessFailed;
  }
  const std::vector<Placed>& placed = placed_;
  const std::vector<size_t>& rowStarts = rowStarts_;
  const int tw = kept_.GetWidth();
  // Averages the tile's whole rectangle inside the image, a hexagon's corners included. All means
  // are needed before drawing, since a tile can cross several bands of rows.
  LWorkPool::Bands(pool_, int(placed.size()), 1, [&](int, int from, int to) {
    for (int i = from; i < to; ++i) {
      const Placed& p = placed[size_t(i)];
      uint64_t sum[3] = {0, 0, 0};
      const __m128i zero = _mm_setzero_si128(), blue = _mm_set1_epi32(0xff);
      for (int y = p.y0; y < p.y1; ++y) {
        const uint8_t* in = image.GetPictureRow(y);
        int x = p.x0;
        // Each channel masked out of four pixels and summed by the byte-difference sum.
        __m128i b = zero, g = zero, r = zero;
        for (; x + 4 <= p.x1; x += 4) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
          b = _mm_add_epi64(b, _mm_sad_epu8(_mm_and_si128(v, blue), zero));
          g = _mm_add_epi64(g, _mm_sad_epu8(_mm_and_si128(_mm_srli_epi32(v, 8), blue), zero));
          r = _mm_add_epi64(r, _mm_sad_epu8(_mm_and_si128(_mm_srli_epi32(v, 16), blue), zero));
        }
        auto total = [](__m128i v) {
          return uint64_t(_mm_cvtsi128_si64(v)) +
                 uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
        };
        sum[0] += total(b);
        sum[1] += total(g);
        sum[2] += total(r);
        for (; x < p.x1; ++x) {
          sum[0] += in[4 * x];
          sum[1] += in[4 * x + 1];
          sum[2] += in[4 * x + 2];
        }
      }
      const uint64_t n = uint64_t(p.x1 - p.x0) * uint64_t(p.y1 - p.y0);
      for (int k = 0; k < 3; ++k) means_[size_t(i) * 3 + size_t(k)] = int(sum[k] / n);
    }
  });
  // The grey ground, the tiles over it, and the input's alpha throughout, band by band of
  // output rows, a band a few rows at a time so that the tiles draw over a ground still in
  // the cache (each pixel is written in the same order either way).
  LWorkPool::Bands(
      pool_, ih, LWorkPool::Unit(pool_, 1, size_t(iw) * 4), [&](int, int bandFrom, int bandTo) {
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
        const __m128i alpha = _mm_set1_epi32(int(0xff000000u)), colour = _mm_set1_epi32(0x00ffffff);
        const __m128i ground = _mm_set1_epi32(0x808080);
        constexpr int kRows = 16;
        for (int from = bandFrom; from < bandTo; from += kRows) {
          const int to = std::min(bandTo, from + kRows);
          for (int y = from; y < to; ++y) {
            const uint32_t* in = reinterpret_cast<const uint32_t*>(image.GetPictureRow(y));
            uint32_t* out = reinterpret_cast<uint32_t*>(output_.GetPictureRow(y));
            int x = 0;
            for (; x + 4 <= iw; x += 4) {
              const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
              _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                               _mm_or_si128(_mm_and_si128(v, alpha), ground));
            }
            for (; x < iw; ++x) out[x] = (in[x] & 0xff000000u) | 0x808080u;
          }
          const __m128i ringKind = _mm_set1_epi32(1 << 24), innerKind = _mm_set1_epi32(2 << 24);
          for (size_t row = 0; row + 1 < rowStarts.size(); ++row) {
            for (size_t i = rowStarts[row]; i < rowStarts[row + 1]; ++i) {
              const Placed& p = placed[i];
              const int y0 = std::max(p.y0, from), y1 = std::min(p.y1, to);
              // Tiles of a row share their top and height, so if one misses these output rows the
              // others do too.
              if (y0 >= y1) break;
              const int* L = &means_[i * 3];
              // Each channel's shade in 16-bit lanes, blue, green, red (and an unused fourth) of
              // two pixels: the products stay below 2^16, the shifts are logical.
              const __m128i mean = _mm_set_epi16(0, short(L[2]), short(L[1]), short(L[0]), 0,
                                                 short(L[2]), short(L[1]), short(L[0]));
              const __m128i rest = _mm_sub_epi16(full, mean);
              const __m128i bright =
                  _mm_set_epi16(0, short(L[2] >= 128 ? -1 : 0), short(L[1] >= 128 ? -1 : 0),
                                short(L[0] >= 128 ? -1 : 0), 0, short(L[2] >= 128 ? -1 : 0),
                                short(L[1] >= 128 ? -1 : 0), short(L[0] >= 128 ? -1 : 0));
              // Must agree with Inner to the bit, or the right-hand columns left to the scalar
              // loop would differ in shade. A mean of 200 with grey 128 gives 255 - (55 * 127 >>
              // 7) = 201; a mean of 100 stays 100.
              auto shade = [&](__m128i t) {
                const __m128i dark = _mm_srli_epi16(_mm_mullo_epi16(mean, t), 7);
                const __m128i light = _mm_sub_epi16(
                    full, _mm_srli_epi16(_mm_mullo_epi16(rest, _mm_sub_epi16(full, t)), 7));
                return _mm_or_si128(_mm_and_si128(bright, light), _mm_andnot_si128(bright, dark));
              };
              for (int y = y0; y < y1; ++y) {
                // Offset by the tile's left edge so that the image's x indexes the plan: for tx
                // -26, x 0 reads column 26.
                const uint32_t* plan = plan_.data() + size_t(y - p.ty) * size_t(tw) - p.tx;
                uint32_t* out = reinterpret_cast<uint32_t*>(output_.GetPictureRow(y));
                int x = p.x0;
                for (; x + 4 <= p.x1; x += 4) {
                  const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan + x));
                  const __m128i kind = _mm_and_si128(q, alpha);
                  // The kind byte lands in the unused lane, whose mean is 0, and the colour mask
                  // drops it.
                  const __m128i inner = _mm_packus_epi16(shade(_mm_unpacklo_epi8(q, zero)),
                                                         shade(_mm_unpackhi_epi8(q, zero)));
                  // Outside keeps the pixel; ring and inside keep its alpha only.
                  const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(kind, zero), alpha);
                  const __m128i ring =
                      _mm_and_si128(_mm_cmpeq_epi32(kind, ringKind), _mm_and_si128(q, colour));
                  const __m128i shaded =
                      _mm_and_si128(_mm_cmpeq_epi32(kind, innerKind), _mm_and_si128(inner, colour));
                  __m128i* o = reinterpret_cast<__m128i*>(out + x);
                  _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(o), keep),
                                                   _mm_or_si128(ring, shaded)));
                }
                for (; x < p.x1; ++x) {
                  const uint32_t q = plan[x], kind = q >> 24;
                  if (kind == 0) continue;
                  const uint32_t bgr = kind == 1
                                           ? (q & 0xffffffu)
                                           : uint32_t(Inner(L[0], int(q & 255))) |
                                                 uint32_t(Inner(L[1], int(q >> 8 & 255))) << 8 |
                                                 uint32_t(Inner(L[2], int(q >> 16 & 255))) << 16;
                  out[x] = (out[x] & 0xff000000u) | bgr;
                }
              }
            }
          }
        }
      });
  // The bands don't check for a stop, so one asked for while they run is seen here, before image
  // is touched.
  if (process.IsToStop()) return kLProcessStopped;
  // The input's heap store becomes the next call's output; a store of another kind is not
  // ours to keep.
  const LImageBufferStore* store = image.GetStore();
  if (store && store->GetStoreID() == kLImageStoreHeap)
    image.Swap(output_);
  else
    image.Assign(output_);
  process.SetProgress(1.0);
  return kLProcessCompleted;
}
