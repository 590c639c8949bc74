/*
 * Blends two video frames through a grey mask in which dark values turn to the second frame first.
 * On its first call Process gets a mask from a cached PNG, a shipped picture or the painter; it
 * then turns the progress into a band of two greys and hands both to ApplyGrey, which copies the
 * pixels outside the band and mixes those inside. mask_ and the packed grey_ stay with the
 * renderer, so later frames of another size or format are refused. LApplyVideoTransitionMaskRGB
 * runs the same blend with a mask and band given by its caller.
 */
#include "llib/effects/transition_mask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "llib/effects/transition_mask_picture.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"

namespace {

constexpr unsigned kMaskOpenWaitMs = 3000;

// The width of the blend band in greys at the start; GetBand widens it to twice that at the end.
// Types with 0 cut hard from one picture to the other.
int SoftnessOf(int type) {
  if ((type >= 8 && type <= 11) || type == 16 || type == 17 || type == 20 || type == 21 || type == 22 ||
      type == 24 || type == 26 || type == 30)
    return 10;
  if (type == 23 || type == 25) return 5;
  return 0;
}

int ShippedPictureOf(int type) {
  switch (type) {
    case 24: return 363;
    case 26: return 362;
    case 28: return 361;
    default: return 0;
  }
}

// The mask in the frame's format and row order, converted from a picture of its size.
bool TakeMask(LImageBuffer& mask, const LImageFormat& format, const LImageBuffer& from, int sx, int sy) {
  mask.AllocateNewBuffer(LImageFormat(format.pf, format.width, format.height, format.bottomUp));
  if (!mask.IsValid()) return false;
  LImage::Copy(from, mask, 0, 0, sx, sy, format.width, format.height);
  return true;
}

}  // namespace

namespace {

// Which side a mask value shows at one band: m >= high shows A, m <= lastB shows B
// (none when high is 0), anything between blends by its own weight.
struct Band {
  int high;
  int lastB;
  double weight[256];

  // With equal ends the last B value drops one below them, so the value itself shows A; at 0 and 0
  // it is -1 and no value shows B.
  Band(uint8_t from, uint8_t to) : high(to), lastB(from < to ? from : to - 1) {
    const double width = double(to) - double(from);
    // For a band from 113 to 128, grey 120 weighs A by 7 / 15. With equal ends no m passes the
    // test, so the zero width is never divided by.
    for (int m = 0; m < 256; ++m) weight[m] = m > from && m < to ? (double(m) - double(from)) / width : 0;
  }
};

// Where a run of values at or above `high` (or at or below `lastB`) ends, sixteen
// values at a time: the mask decides per pixel, but whole stretches show one side.
int RunEnd(const uint8_t* grey, int x, int width, bool fromA, const Band& band) {
#if defined(__SSE2__)
  // The caller must already have found a value on this side. That keeps a lastB of -1 out of here,
  // which as a byte would read 255 and match everything.
  const __m128i limit = _mm_set1_epi8(char(fromA ? band.high : band.lastB));
  for (; x + 16 <= width; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey + x));
    // SSE2 has no ordered comparison of unsigned bytes, but max(v, limit) equals v just where v >=
    // limit, and min does the same for <=.
    const __m128i in = _mm_cmpeq_epi8(fromA ? _mm_max_epu8(v, limit) : _mm_min_epu8(v, limit), v);
    const unsigned bits = unsigned(_mm_movemask_epi8(in));
    // A clear bit among the low 16 ends the run: bits of 0x0007 give x + 3. __builtin_ctz needs a
    // nonzero argument, which the test ensures.
    if (bits != 0xFFFF) return x + __builtin_ctz(~bits);
  }
#endif
  for (; x < width; ++x)
    if (fromA ? grey[x] < band.high : grey[x] > band.lastB) break;
  return x;
}

template <size_t kBytes>
void BlendRow(uint8_t* o, const uint8_t* pa, const uint8_t* pb, const uint8_t* grey, int width, const Band& band) {
  for (int x = 0; x < width;) {
    const int m = grey[x];
    if (m >= band.high || m <= band.lastB) {
      const bool fromA = m >= band.high;
      // The value at x is decided already, so the search starts one further on and end lies past
      // x, which keeps the loop moving.
      const int end = RunEnd(grey, x + 1, width, fromA, band);
      memcpy(o + size_t(x) * kBytes, (fromA ? pa : pb) + size_t(x) * kBytes, size_t(end - x) * kBytes);
      x = end;
      continue;
    }
    const double f = band.weight[m], g = 1 - f;
    const size_t at = size_t(x) * kBytes;
    // The fourth byte of BGRA blends like the colours. Adding 0.5 before the cut rounds to the
    // nearest: 10 and 200 at weight 7 / 15 give 111.83, stored as 111.
    for (size_t i = 0; i < kBytes; ++i) o[at + i] = uint8_t(int(pa[at + i] * f + pb[at + i] * g + 0.5));
    ++x;
  }
}

bool SameFrames(const LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b) {
  const LImageBuffer* all[] = {&destination, &a, &b};
  for (const LImageBuffer* image : all)
    if (!image->IsValid() || image->GetPixelFormat() != a.GetPixelFormat() || image->GetWidth() != a.GetWidth() ||
        image->GetHeight() != a.GetHeight())
      return false;
  return a.GetPixelFormat() == LPF_B8G8R8A8 || a.GetPixelFormat() == LPF_B8G8R8;
}

// The mask's third byte of each pixel, row by row in the iterators' order.
std::vector<uint8_t> GreyOf(const LImageBuffer& mask) {
  const size_t width = size_t(mask.GetWidth()), bytes = mask.GetPixelFormat() == LPF_B8G8R8 ? 3 : 4;
  std::vector<uint8_t> grey(width * size_t(mask.GetHeight()));
  uint8_t* to = grey.data();
  for (LImageScanlineConstIterator row(mask); row; ++row, to += width)
    for (size_t x = 0; x < width; ++x) to[x] = row.Get()[x * bytes + 2];
  return grey;
}

// grey holds width x height values without padding, in the order the iterators walk. Callers must
// have checked sizes and formats: anything but BGRA is taken as 3 bytes a pixel.
void ApplyGrey(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b, const uint8_t* grey,
               uint8_t low, uint8_t high) {
  const Band band(low, high);
  const int width = destination.GetWidth();
  LImageScanlineIterator out(destination);
  LImageScanlineConstIterator ra(a), rb(b);
  const bool bgra = a.GetPixelFormat() == LPF_B8G8R8A8;
  for (; out && ra && rb; ++out, ++ra, ++rb, grey += width) {
    if (bgra)
      BlendRow<4>(out.Get(), ra.Get(), rb.Get(), grey, width, band);
    else
      BlendRow<3>(out.Get(), ra.Get(), rb.Get(), grey, width, band);
  }
}

}  // namespace

template <class Pixel>
void LVideoTransitionMaskProcess<Pixel>::Process(LImageBuffer& destination, const LImageBuffer& a,
                                                 const LImageBuffer& b, const LImageBuffer& mask, uint8_t low,
                                                 uint8_t high) {
  const std::vector<uint8_t> grey = GreyOf(mask);
  ApplyGrey(destination, a, b, grey.data(), low, high);
}

// The template's body is in this source file, so other files can link only to the two pixel types
// instantiated here.
template class LVideoTransitionMaskProcess<LPFB8G8R8A8>;
template class LVideoTransitionMaskProcess<LPFB8G8R8>;

bool LApplyVideoTransitionMaskRGB(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                  const LImageBuffer& mask, uint8_t low, uint8_t high) {
  if (!SameFrames(destination, a, b) || !mask.IsValid() || mask.GetPixelFormat() != a.GetPixelFormat() ||
      mask.GetWidth() != a.GetWidth() || mask.GetHeight() != a.GetHeight())
    return false;
  // The temporary vector lives to the end of the statement, so its data outlasts the call.
  ApplyGrey(destination, a, b, GreyOf(mask).data(), low, high);
  return true;
}

LVideoTransitionMask::LVideoTransitionMask(int type) : type_(type), softness_(type > 30 ? 0 : SoftnessOf(type)) {}

bool LVideoTransitionMask::IsPixelFormatSupported(int pixelFormat) const {
  return pixelFormat >= LPF_B8G8R8A8 && pixelFormat <= LPF_R8G8B8A8;
}

bool LVideoTransitionMask::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  // The blend takes BGRA and BGR alone: no mask is made (or cached) for other formats.
  if (a.GetPixelFormat() != LPF_B8G8R8A8 && a.GetPixelFormat() != LPF_B8G8R8) return false;
  if (!mask_.IsValid() && !GenerateMask(a.GetFormat())) return false;
  int low = 0, high = 0;
  GetBand(progress, softness_, low, high);
  if (!SameFrames(destination, a, b) || mask_.GetPixelFormat() != a.GetPixelFormat() ||
      mask_.GetWidth() != a.GetWidth() || mask_.GetHeight() != a.GetHeight())
    return false;
  // One byte a pixel read per frame instead of the whole mask picture.
  if (grey_.empty()) grey_ = GreyOf(mask_);
  ApplyGrey(destination, a, b, grey_.data(), uint8_t(low), uint8_t(high));
  return true;
}

void LVideoTransitionMask::GetBand(double progress, int softness, int& low, int& high) {
  // NaN fails the comparison and counts as 0. With softness 10, progress 0.5 gives high 128 and
  // low 128 - 10 - 5 = 113; progress 0.02 gives high 5 and a low of -5, raised to 0.
  const double p = progress >= 0 ? std::min(progress, 1.0) : 0.0;
  high = int(p * 255 + 0.5);
  low = std::max(0, high - softness - int(softness * p + 0.5));
}

bool LVideoTransitionMask::GetMaskFilePath(const LImageFormat& format, LFilePathBuffer& path) const {
  LFilePathBuffer folder;
  if (!LFile::GetUserDataFolderAppSubFolder("TransitionMasks", folder)) return false;
  char name[48];
  // The name carries no pixel format or row order, so BGR and BGRA frames share a file and
  // GenerateMask converts what it loads.
  snprintf(name, sizeof name, "%d_%d_%d", type_, int(format.width), int(format.height));
  return LFile::MakeFilePath(path, folder, name, ".png");
}

bool LVideoTransitionMask::LoadShippedMask(const LImageFormat& format) {
  LImageBuffer shipped, square;
  if (!LImage::LoadResource(shipped, ShippedPictureOf(type_), LImage::kEncodingJPEG)) return false;
  // The picture is scaled to a square on the longer side and the frame takes its middle: 1280 x
  // 720 starts at row 280 of a 1280 square.
  const int w = format.width, h = format.height, l = std::max(w, h);
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, shipped.GetWidth(), shipped.GetHeight()));
  if (!bgra.IsValid()) return false;
  LImage::Copy(shipped, bgra, 0, 0, 0, 0, shipped.GetWidth(), shipped.GetHeight());
  LImage::Resize(bgra, square, l, l, true, LImage::kResizeBilinear);
  if (!square.IsValid()) return false;
  const int sx = w < l ? (l - w) / 2 : 0;
  const int sy = w < l ? 0 : h < l ? (l - h) / 2 : 0;
  return TakeMask(mask_, format, square, sx, sy);
}

bool LVideoTransitionMask::GenerateMask(const LImageFormat& format) {
  // Process refills the greys only when they are empty, so those of an earlier mask must go first.
  grey_.clear();
  if (format.width < 1 || format.height < 1) return false;
  LFilePathBuffer path = "";
  // A mask drawn sooner than its file loads goes without one.
  const bool cached = !LIsVideoTransitionMaskQuickToDraw(type_) && GetMaskFilePath(format, path);
  // A file that fails to load or has another size is passed over; a drawn type is then drawn again
  // and saved over it.
  if (cached) {
    LImageBuffer loaded;
    if (LImage::Load(loaded, path, kMaskOpenWaitMs) != 0 && loaded.IsValid() && loaded.GetWidth() == format.width &&
        loaded.GetHeight() == format.height)
      return TakeMask(mask_, format, loaded, 0, 0);
  }
  // Returns before the save below, so a shipped mask leaves no cache file and does not count as
  // drawn.
  if (ShippedPictureOf(type_)) return LoadShippedMask(format);
  // The grey is opaque, so the painter's premultiplied BGRA holds it unchanged.
  LImageBuffer work(LImageFormat(LPF_B8G8R8A8, format.width, format.height, format.bottomUp));
  if (!work.IsValid() || !LDrawVideoTransitionMask(type_, work)) return false;
  drawn_ = true;
  // The drawing already has the frame's size and row order, so for BGRA it becomes the mask
  // without a copy.
  if (format.pf == LPF_B8G8R8A8)
    mask_ = std::move(work);
  else if (!TakeMask(mask_, format, work, 0, 0))
    return false;
  // A save that fails leaves the mask in use; the next renderer draws it again.
  if (cached) LImage::Save(mask_, path);
  return true;
}
