/*
 * Applies an effect to the inside of a polygon. For a frame, ReadFrame reads the input, lends the
 * result to the proxy while the effect reads its copy, brings the mask up to date through
 * UpdateMask and merges both images in Combine. Corners gives pixel positions, PaintMask paints
 * them into a one-byte plane, and Feather blurs that into a second plane. Boxes and row spans
 * record where a plane may hold bytes other than 0, so that clearing, blurring and blending can
 * skip the rest.
 */
#include "llib/effects/mask_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "llib/effects/effect_video_source.h"
#include "llib/graphics/bgra_rows.h"
#include "llib/graphics/pixel_classes.h"
#include "platform/paint/context.h"

LMaskEffectProxySource::LMaskEffectProxySource(const LVideoFormat& videoFormat, int lengthMs,
                                               LWorkPool* pool)
    : pool_(pool) {
  format = videoFormat;
  length = lengthMs;
}

bool LMaskEffectProxySource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (!lent_ || !lent_->IsValid()) return false;
  const LImageBuffer& from = lent_->image;
  if (!pool_ || from.GetPixelFormat() != LPF_B8G8R8A8) {
    frame.CopyFrom(*lent_);
  } else {
    // A frame's copy is as much work as its blend: bands of rows on the pool.
    LImageFormat format = from.GetFormat();
    format.planesByReference = 0;
    format.SetDefaultAlignment();
    frame.image.AllocateNewBuffer(format);
    if (!frame.image.IsValid()) return false;
    const size_t bytes = size_t(from.GetWidth()) * 4;
    LWorkPool::Bands(pool_, from.GetHeight(), LWorkPool::Unit(pool_, 1, bytes),
                     [&](int, int y0, int y1) {
                       for (int y = y0; y < y1; ++y)
                         std::memcpy(frame.image.GetPictureRow(y), from.GetPictureRow(y), bytes);
                     });
    frame.position = lent_->position;
    frame.flags = lent_->flags;
  }
  position = frame.position;
  return true;
}

// Members are initialised in the order they are declared, so proxy_ has to stay ahead of
// proxyHandle_, which is made from it. The effect source is still unset here and must be given
// before the first read.
LMaskSource::LMaskSource(const LVideoSource& input, const LEffectMask& mask,
                         LMaskSourceBlendMode mode)
    : input_(input),
      proxy_(
          new LMaskEffectProxySource(input.GetFormat(), input.GetLength(), &LWorkPool::Shared())),
      proxyHandle_(proxy_),
      mask_(mask),
      mode_(mode),
      pool_(&LWorkPool::Shared()) {
  feather_.SetPool(pool_);
  format = input.GetFormat();
  length = input.GetLength();
  if (input.Error()) SetError(2);
}

std::vector<float> LMaskSource::Corners(int width, int height, double r) const {
  std::vector<float> corners;
  const uint32_t n = mask_.GetPointCount();
  corners.reserve(2 * size_t(n));
  auto x = mask_.pointsX.begin();
  auto y = mask_.pointsY.begin();
  // NaN is not bounded by std::clamp, and as it does not even equal itself, it would make
  // UpdateMask repaint the mask for each frame; it becomes 0 instead. A value of 0.25 at width 640
  // gives 160.
  const auto at = [r](const LEffectMask::Coordinate& c) {
    const double v = c.GetValue(r);
    return std::isfinite(v) ? std::clamp(v, c.GetMinimum(), c.GetMaximum()) : 0.0;
  };
  for (uint32_t i = 0; i < n; ++i, ++x, ++y) {
    corners.push_back(float(at(*x) * width));
    corners.push_back(float(at(*y) * height));
  }
  return corners;
}

namespace {

// The caller makes sure that eight bytes can be read. Results are tested for all zeros or all
// ones, so byte order plays no part.
uint64_t Word(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

// Corners from 10.3 to 20.6 in a frame 100 wide give floor 10 and ceil 21, then one pixel more on
// each side: columns 9 up to, not including, 22.
LMaskSource::Box LMaskSource::PolygonBox(const std::vector<float>& corners, int width, int height) {
  if (corners.size() < 2) return {};
  float x0 = corners[0], x1 = corners[0], y0 = corners[1], y1 = corners[1];
  for (size_t i = 2; i + 1 < corners.size(); i += 2) {
    x0 = std::min(x0, corners[i]), x1 = std::max(x1, corners[i]);
    y0 = std::min(y0, corners[i + 1]), y1 = std::max(y1, corners[i + 1]);
  }
  // A pixel beyond the corners on each side, for the antialiased edges.
  const auto inside = [](float v, int end) {
    // Bounded while still a double, since converting a value beyond the range of int is undefined.
    // The limits lie one past the frame, so a polygon wholly outside it ends as an empty box.
    return int(std::clamp(double(v), -1.0, double(end) + 1));
  };
  Box box{std::max(0, inside(std::floor(x0), width) - 1),
          std::max(0, inside(std::floor(y0), height) - 1),
          std::min(width, inside(std::ceil(x1), width) + 1),
          std::min(height, inside(std::ceil(y1), height) + 1)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return {};
  return box;
}

// Bytes in both boxes are left as they are, so the caller has to write all of kept afterwards.
// With old columns 10 to 50 and kept 20 to 40, a row in both loses 10 to 20 and 40 to 50.
void LMaskSource::ClearOutside(LImageBuffer& plane, const Box& old, const Box& kept) {
  for (int y = old.y0; y < old.y1; ++y) {
    uint8_t* row = plane.GetPictureRow(y);
    if (y < kept.y0 || y >= kept.y1 || kept.x0 >= kept.x1) {
      std::memset(row + old.x0, 0, size_t(old.x1 - old.x0));
      continue;
    }
    if (const int end = std::min(old.x1, kept.x0); old.x0 < end)
      std::memset(row + old.x0, 0, size_t(end - old.x0));
    if (const int from = std::max(old.x0, kept.x1); from < old.x1)
      std::memset(row + from, 0, size_t(old.x1 - from));
  }
}

bool LMaskSource::PaintCoverage(LWorkPool* pool, LImageBuffer& image, LImageBuffer& plane,
                                const Box& box, const std::vector<float>& corners, Spans& spans) {
  // Sized for the whole plane before the bands start, so rows outside the box read as empty and
  // each band writes elements of its own without a lock.
  spans.assign(size_t(plane.GetHeight()), {0, 0});
  // A mask without corners has an empty box and ends here, before corners[0] is read.
  if (box.x0 >= box.x1) return true;
  // Bands of rows, each painted whole with the frame's rows a whole number of pixels off:
  // the painter's coverage of a row does not depend on the rows around it.
  std::atomic<bool> failed{false};
  LWorkPool::Bands(pool, box.y1 - box.y0, LWorkPool::Unit(pool, 1, 4 * size_t(box.x1 - box.x0)),
                   [&](int, int from, int to) {
                     namespace paint = platform::paint;
                     const int top = box.y0 + from, rows = to - from;
                     auto context = paint::Context::CreateOverPixels(
                         image.GetPictureRow(top) + 4 * box.x0, box.x1 - box.x0, rows,
                         int(image.GetRowStride()), paint::PixelLayout::kBGRAPremultiplied);
                     if (!context) {
                       failed = true;
                       return;
                     }
                     // The polygon in white with antialiased edges over the opaque black; points
                     // are fractions of the frame from its top left corner, the band's corner taken
                     // off in whole pixels.
                     context->SetShouldAntialias(true);
                     // These three calls turn y downwards, and the last one acts on a point first.
                     // For box.x0 9, top 40 and 16 rows, the corner (30, 44) becomes (21, 4), then
                     // (21, -4) and at last (21, 12), which is 4 rows below the band's top edge.
                     context->TranslateCTM(0, rows);
                     context->ScaleCTM(1, -1);
                     context->TranslateCTM(-box.x0, -top);
                     context->SetFillColor({1, 1, 1, 1});
                     context->BeginPath();
                     context->MoveToPoint(corners[0], corners[1]);
                     for (size_t i = 2; i + 1 < corners.size(); i += 2)
                       context->AddLineToPoint(corners[i], corners[i + 1]);
                     context->ClosePath();
                     context->FillPath();
                     // The painted pixels have to be in the image's memory before the loop below
                     // reads them, so the context is flushed and released first.
                     context->Flush();
                     context.reset();
                     for (int y = top; y < top + rows; ++y) {
                       RedOf(image.GetPictureRow(y) + 4 * box.x0, plane.GetPictureRow(y) + box.x0,
                             box.x1 - box.x0);
                       const auto span = RowSpan(plane.GetPictureRow(y), box.x0, box.x1);
                       spans[size_t(y)] = span;
                       // White over opaque black leaves red 0 only where the pixel stayed black:
                       // the span made black again leaves the whole image black for the next
                       // polygon.
                       Blacken(image.GetPictureRowAs<uint32_t>(y) + span.first,
                               span.second - span.first);
                     }
                   });
  return !failed;
}

void LMaskSource::Blacken(uint32_t* pixels, int count) {
  std::fill_n(pixels, std::max(0, count), kOpaqueBlack);
}

bool LMaskSource::PaintMask(int width, int height, const std::vector<float>& corners) {
  const LImageFormat format(LPF_B8G8R8A8, width, height), plane(LPF_I8, width, height);
  if (!maskImage_.IsValid() || !maskPlane_.IsValid() || maskImage_.GetWidth() != width ||
      maskImage_.GetHeight() != height) {
    maskImage_.AllocateNewBuffer(format);
    maskPlane_.AllocateNewBuffer(plane);
    if (!maskImage_.IsValid() || !maskPlane_.IsValid()) return false;
    // New buffers have unknown contents. A box of the whole frame makes ClearOutside zero all that
    // the polygon's box does not cover, and the false flag has the image blackened first.
    maskBox_ = {0, 0, width, height};
    maskImageBlack_ = false;
  }
  if (!maskImageBlack_)
    for (int y = 0; y < height; ++y) Blacken(maskImage_.GetPictureRowAs<uint32_t>(y), width);
  // Only the polygon's box is painted, all of it; the plane is 0 outside it.
  const Box box = PolygonBox(corners, width, height);
  ClearOutside(maskPlane_, maskBox_, box);
  maskBox_ = box;
  maskImageBlack_ = PaintCoverage(pool_, maskImage_, maskPlane_, box, corners, maskSpans_);
  return maskImageBlack_;
}

// In a BGRA pixel read as a little-endian word, red is bits 16 to 23: 0xFF804020 gives 0x80.
// Values up to 255 pass both saturating packs unchanged and in order. The last count % 16 pixels
// go one by one.
void LMaskSource::RedOf(const uint8_t* bgra, uint8_t* grey, int count) {
  int x = 0;
  const __m128i low = _mm_set1_epi32(0xFF);
  for (; x + 16 <= count; x += 16) {
    __m128i four[4];
    for (int i = 0; i < 4; ++i)
      four[i] = _mm_and_si128(
          _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra + 4 * (x + 4 * i))),
                         16),
          low);
    const __m128i words = _mm_packs_epi32(four[0], four[1]),
                  more = _mm_packs_epi32(four[2], four[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(grey + x), _mm_packus_epi16(words, more));
  }
  for (; x < count; ++x) grey[x] = bgra[4 * x + 2];
}

// Skips zeros from both ends, eight bytes at a time and then singly. A row of 0 0 5 0 7 0 gives
// {2, 5}: the zero in the middle stays inside, so users of a span still have to look at the mask
// bytes.
std::pair<int, int> LMaskSource::RowSpan(const uint8_t* row, int first, int end) {
  while (first + 8 <= end && Word(row + first) == 0) first += 8;
  while (first < end && row[first] == 0) ++first;
  while (end - 8 >= first && Word(row + end - 8) == 0) end -= 8;
  while (end > first && row[end - 1] == 0) --end;
  return first < end ? std::pair{first, end} : std::pair{0, 0};
}

void LMaskSource::FindSpans(LWorkPool* pool, const LImageBuffer& plane, const Box& box,
                            Spans& spans) {
  spans.assign(size_t(plane.GetHeight()), {0, 0});
  LWorkPool::Bands(pool, box.y1 - box.y0, LWorkPool::Unit(pool, 1, size_t(box.x1 - box.x0)),
                   [&](int, int from, int to) {
                     for (int y = box.y0 + from; y < box.y0 + to; ++y)
                       spans[size_t(y)] = RowSpan(plane.GetPictureRow(y), box.x0, box.x1);
                   });
}

bool LMaskSource::Feather(LProcessInterface& process) {
  const int w = maskPlane_.GetWidth(), h = maskPlane_.GetHeight();
  int x0 = w, x1 = 0, y0 = h, y1 = 0;
  for (int y = 0; y < h; ++y)
    if (const auto [from, to] = maskSpans_[size_t(y)]; from < to) {
      x0 = std::min(x0, from), x1 = std::max(x1, to);
      y0 = std::min(y0, y), y1 = y + 1;
    }
  if (x0 >= x1) {
    ClearOutside(featherPlane_, featherBox_, {});
    featherBox_ = {};
    return true;
  }
  // Only the mask's box widened by twice the widest window is blurred: every pixel the
  // blur can reach lies a window inside it, so its windows are the whole frame's, and
  // what the box's own edges cut lies where the frame's blur is 0 too.
  const int boxes = feather_.GetBoxCount();
  // With a widest radius of 7 the margin is 14, so a mask in columns 100 to 200 is blurred in 86
  // to 214, cut at the frame.
  const int margin = boxes > 0 ? 2 * feather_.GetBoxRadius(boxes - 1) : 0;
  x0 = std::max(0, x0 - margin), x1 = std::min(w, x1 + margin);
  y0 = std::max(0, y0 - margin), y1 = std::min(h, y1 + margin);
  // What this box holds, also after a stop, the next mask clears or writes again.
  const Box box{x0, y0, x1, y1};
  ClearOutside(featherPlane_, featherBox_, box);
  featherBox_ = box;
  return feather_.ProcessPlane(process, featherPlane_.GetPictureRow(y0) + x0,
                               featherPlane_.GetPictureStride(), maskPlane_.GetPictureRow(y0) + x0,
                               maskPlane_.GetPictureStride(), x1 - x0,
                               y1 - y0) == kLProcessCompleted;
}

// Works in two stages: new corners or a new size repaint the mask and blur it again, while a
// changed radius alone reuses the plane that is already painted.
bool LMaskSource::UpdateMask(LProcessInterface& process, int w, int h, double r) {
  double f = mask_.feathering.GetConstant();
  if (!std::isfinite(f)) f = 0;
  f = std::clamp(f, 0.0, 1.0);
  // Full feathering is 5 percent of the shorter side: a 1920 by 1080 frame at 0.5 gives a radius
  // of 1080 * 0.05 * 0.5 = 27.
  const double radius = mask_.feathering.IsEnabled() && f > 0 ? std::min(w, h) * 0.05 * f : 0;
  std::vector<float> corners = Corners(w, h, r);
  const bool repaint = !maskValid_ || corners != corners_ || maskImage_.GetWidth() != w ||
                       maskImage_.GetHeight() != h;
  if (!repaint && radius == featherRadius_) return true;
  // Stays false on each early return below, so a failed or stopped attempt makes the next call
  // repaint instead of reusing half-made planes.
  maskValid_ = false;
  if (repaint && !PaintMask(w, h, corners)) return false;
  if (radius > 0) {
    if (!featherPlane_.IsValid() || featherPlane_.GetWidth() != w ||
        featherPlane_.GetHeight() != h) {
      featherPlane_.AllocateNewBuffer(LImageFormat(LPF_I8, w, h));
      if (!featherPlane_.IsValid()) return false;
      featherBox_ = {0, 0, w, h};
    }
    feather_.SetRadius(-radius, true);
    LProcessInterfaceVideoEffect quiet(process);
    if (!Feather(quiet)) return false;
    FindSpans(pool_, featherPlane_, featherBox_, featherSpans_);
    // Takes in the mask's own span, since blurring can bring a thin shape's bytes down to 0.
    // Combine's replace mode copies each covered pixel of the unblurred mask, and its alpha must
    // have gone through the feathered plane by then. {12, 40} and {10, 38} give {10, 40}.
    for (size_t y = 0; y < featherSpans_.size(); ++y) {
      auto& wide = featherSpans_[y];
      const auto& own = maskSpans_[y];
      if (own.first == own.second) continue;
      // An empty {0, 0} is replaced, not merged: with {10, 38} the minimum would stretch the span
      // to column 0.
      wide = wide.first == wide.second
                 ? own
                 : std::pair{std::min(wide.first, own.first), std::max(wide.second, own.second)};
    }
  }
  corners_ = std::move(corners);
  featherRadius_ = radius;
  maskValid_ = true;
  return true;
}

// With feathering a mask byte of 128 turns alpha 200 into 100 (128 / 255 * 200 = 100.4); without
// it any byte but 0 keeps the 200. Both paths divide, multiply and truncate in the same order, so
// that a pixel's result does not depend on the step that handled it.
void LMaskSource::MaskAlpha(const uint8_t* mask, LPFB8G8R8A8* pixels, int count, bool feathered) {
  // The share of 255 a mask byte is, times the alpha, truncated: 0 takes all, 255 none.
  if (count == 4) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t four;
    std::memcpy(&four, mask, sizeof four);
    const __m128i m =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero), zero);
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i a = _mm_srli_epi32(p, 24);
    __m128i masked;
    if (feathered) {
      const __m128 share = _mm_div_ps(_mm_cvtepi32_ps(m), _mm_set1_ps(255.0f));
      masked = _mm_cvttps_epi32(_mm_mul_ps(share, _mm_cvtepi32_ps(a)));
    } else {
      masked = _mm_andnot_si128(_mm_cmpeq_epi32(m, zero), a);
    }
    p = _mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(masked, 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), p);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (mask[i] == 0)
      pixels[i].a = 0;
    else if (feathered)
      pixels[i].a = uint8_t(int(float(mask[i]) / 255.0f * float(pixels[i].a)));
  }
}

void LMaskSource::Combine(LVideoFrame& frame, LVideoFrame& processed) const {
  const bool feathered = featherRadius_ > 0;
  const LImageBuffer& alpha = feathered ? featherPlane_ : maskPlane_;
  const Spans& spans = feathered ? featherSpans_ : maskSpans_;
  // Rows apart are apart bytes: bands of them on the pool's threads, as many as the spans'
  // pixels are worth.
  const int h = frame.image.GetHeight();
  size_t covered = 0;
  for (const auto& [from, to] : spans) covered += size_t(to - from);
  const LBgraRowKernels& rows = LBgraRowKernelsBest();
  // A row's cost is the average of covered bytes: 540000 pixels in 1080 rows give 4 * 540000 /
  // 1080 + 1 = 2001. The added 1 keeps it above zero for an empty mask.
  LWorkPool::Bands(pool_, h, LWorkPool::Unit(pool_, 1, 4 * covered / size_t(std::max(1, h)) + 1),
                   [&](int, int y0, int y1) {
                     // Outside the spans the processed copy is wholly transparent: the frame stays
                     // as it is.
                     for (int y = y0; y < y1; ++y) {
                       const auto [from, to] = spans[size_t(y)];
                       const uint8_t* m = alpha.GetPictureRow(y);
                       if (mode_ == kLMaskBlendOver) {
                         // The alpha through the mask and the blend in one pass.
                         if (from < to)
                           rows.blendMasked(frame.image.GetPictureRow(y) + 4 * size_t(from),
                                            processed.image.GetPictureRow(y) + 4 * size_t(from), m + from,
                                            size_t(to - from), feathered);
                         continue;
                       }
                       LPFB8G8R8A8* e = processed.image.GetPictureRowAs<LPFB8G8R8A8>(y);
                       // Eight pixels a step where the mask is all inside or all outside, else
                       // four.
                       for (int x = from; x < to;) {
                         // With fewer than eight columns left the value is 1, which matches
                         // neither test and leads to the steps of four or one.
                         const uint64_t eight = x + 8 <= to ? Word(m + x) : 1;
                         if (eight == ~uint64_t(0)) {
                           x += 8;
                         } else if (eight == 0) {
                           for (int i = 0; i < 8; ++i) e[x + i].a = 0;
                           x += 8;
                         } else if (x + 4 <= to) {
                           MaskAlpha(m + x, &e[x], 4, feathered);
                           x += 4;
                         } else {
                           MaskAlpha(m + x, &e[x], 1, feathered);
                           ++x;
                         }
                       }
                       // Copies by the unblurred mask, so blur that spills outside the polygon
                       // changes nothing in the frame; inside, the pixel is replaced together with
                       // its faded alpha.
                       const auto [inFrom, inTo] = maskSpans_[size_t(y)];
                       const uint8_t* inside = maskPlane_.GetPictureRow(y);
                       LPFB8G8R8A8* out = frame.image.GetPictureRowAs<LPFB8G8R8A8>(y);
                       for (int x = inFrom; x < inTo; ++x)
                         if (inside[x] != 0) out[x] = e[x];
                     }
                   });
}

bool LMaskSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error()) return false;
  if (!input_.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  const double r = LEffectRelativePosition(frame.position, length, format.frameRate);
  // The loan ends before the result is checked, so that a failed effect read leaves no pointer to
  // the caller's frame behind.
  proxy_->Lend(&frame);
  LVideoFrame processed;
  const bool read = effect_.ReadFrame(process, processed, timeout);
  proxy_->Lend(nullptr);
  if (!read) return false;
  const LImageFormat& f = frame.image.GetFormat();
  const LImageFormat& e = processed.image.GetFormat();
  // Combine uses the same row and column in both images with four bytes a pixel, so both must be
  // BGRA and of one size.
  if (f.pf != LPF_B8G8R8A8 || e.pf != LPF_B8G8R8A8 || e.width != f.width || e.height != f.height)
    return false;
  processed.MakeWritable();
  frame.MakeWritable();
  if (!UpdateMask(process, f.width, f.height, r)) return false;
  Combine(frame, processed);
  return true;
}
