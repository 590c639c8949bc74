/*
 * Joins two views into one stereo frame and splits such a frame back into views. Both directions
 * first settle the output buffers, allocating the invalid ones and checking those the caller
 * supplied, and then branch on the layout. Side-by-side and over/under frames are stacked or cut
 * as they are, while anaglyphs pass through BGRA, using scratch images when a buffer has another
 * format. Flat input takes its own path, which stretches the picture slightly and crops each eye
 * from a different place. Results are reported as a bool, but the two channel functions return
 * silently when sizes or formats differ.
 */
#include "llib/graphics/stereo_frames.h"

#include <algorithm>
#include <cstring>

#include "llib/graphics/image.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_stack.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/pixel_format.h"
#include "llib/graphics/pixel_format_convert.h"

const char* LGetStereoscopicFormatDescription(stereoformat_t format) {
  switch (format) {
    case kStereoSideBySideRightFirst: return "Side by Side, Right Image First";
    case kStereoSideBySideLeftFirst: return "Side by Side, Left Image First";
    case kStereoOverUnderRightTop: return "Over / Under, Right Image Top";
    case kStereoOverUnderLeftTop: return "Over / Under, Left Image Top";
    case kStereoAnaglyphCyanRed: return "Anaglyph Image, Cyan-Red";
    case kStereoAnaglyphRedCyan: return "Anaglyph Image, Red-Cyan";
    default: return "";
  }
}

namespace {

bool SameBGRASize(const LImageBuffer& a, const LImageBuffer& b) {
  return a.IsValid() && b.IsValid() && a.GetPixelFormat() == LPF_B8G8R8A8 && b.GetPixelFormat() == LPF_B8G8R8A8 &&
         a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// Compares neither stride nor row order, and does not test validity, so callers check IsValid
// first.
bool SameLayout(const LImageBuffer& a, const LImageBuffer& b) {
  return a.GetPixelFormat() == b.GetPixelFormat() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// Side-by-side and over/under views are cut by whole bytes.
bool IsBytePacked(int32_t pf) {
  // Zero bits must be refused separately, since 0 % 8 is 0 too. A 24-bit format passes as three
  // bytes a pixel; a 12-bit one fails, as a pixel there has no byte boundary of its own.
  const uint32_t bits = LPixelFormatBitsPerPixel(pf);
  return bits != 0 && bits % 8 == 0;
}

// The image itself when it is BGRA, else a BGRA copy in the scratch buffer; null when that
// cannot be made.
const LImageBuffer* AsBGRA(const LImageBuffer& image, LImageBuffer& scratch) {
  // The result points at either argument, so both must outlive its use.
  if (image.GetPixelFormat() == LPF_B8G8R8A8) return &image;
  scratch.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, image.GetWidth(), image.GetHeight()));
  if (!scratch.IsValid()) return nullptr;
  LConvertPixelFormat(scratch, image);
  return &scratch;
}

// Where an anaglyph result goes: the output itself when BGRA, else a BGRA scratch that is
// converted into the output afterwards.
LImageBuffer* BGRATarget(LImageBuffer& out, LImageBuffer& scratch) {
  // Nothing is copied in: a scratch target holds no picture until the channel functions have
  // written every pixel.
  if (out.GetPixelFormat() == LPF_B8G8R8A8) return &out;
  scratch.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, out.GetWidth(), out.GetHeight()));
  return scratch.IsValid() ? &scratch : nullptr;
}

// Comparing addresses tells whether a scratch was used; when the output was BGRA, the result is
// already in place.
void ConvertBack(LImageBuffer& out, const LImageBuffer* built) {
  if (built != &out) LConvertPixelFormat(out, *built);
}

}  // namespace

void LImageBufferExtractChannels(LImageBuffer& out, const LImageBuffer& in, int mask) {
  if (!SameBGRASize(out, in)) return;
  for (int32_t y = 0; y < in.GetHeight(); ++y) {
    const LPFB8G8R8A8* from = in.GetPictureRowAs<LPFB8G8R8A8>(y);
    LPFB8G8R8A8* to = out.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int32_t x = 0; x < in.GetWidth(); ++x) {
      // The & binds tighter than the ?:, so each test is (mask & channel). With the cyan mask 3, a
      // pixel of blue 10, green 20, red 30 becomes 10, 20, 0.
      to[x].SetBGR(mask & kStereoChannelBlue ? from[x].b : 0, mask & kStereoChannelGreen ? from[x].g : 0,
                   mask & kStereoChannelRed ? from[x].r : 0);
    }
  }
}

void LImageBufferMergeChannels(LImageBuffer& out, const LImageBuffer& first, const LImageBuffer& second, int mask) {
  // Two comparisons cover all three images, since first takes part in both.
  if (!SameBGRASize(out, first) || !SameBGRASize(first, second)) return;
  for (int32_t y = 0; y < first.GetHeight(); ++y) {
    const LPFB8G8R8A8* a = first.GetPictureRowAs<LPFB8G8R8A8>(y);
    const LPFB8G8R8A8* b = second.GetPictureRowAs<LPFB8G8R8A8>(y);
    LPFB8G8R8A8* to = out.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int32_t x = 0; x < first.GetWidth(); ++x) {
      to[x].SetBGR(mask & kStereoChannelBlue ? b[x].b : a[x].b, mask & kStereoChannelGreen ? b[x].g : a[x].g,
                   mask & kStereoChannelRed ? b[x].r : a[x].r);
    }
  }
}

bool LIPStereoAllocateOrAssert(LImageBuffer& buffer, const LImageFormat& format, const char* /*caller*/) {
  // A valid buffer of any size or format passes, so callers that need a certain layout must
  // compare it afterwards.
  if (!buffer.IsValid()) buffer.AllocateNewBuffer(format);
  return buffer.IsValid();
}

LImageFormat LIPStereoMuxer::GetMultiplexedFormat(const LImageFormat& view) const {
  LImageFormat frame = view;
  frame.planesByReference = 0;
  if (LStereoIsSideBySide(outputFormat)) {
    frame.width *= 2;
    // Strides double with the width, so a row has room for two view rows with their padding: 641
    // BGR pixels in a stride of 1924 become 1282 pixels, 3846 bytes, in 3848.
    frame.stride *= 2;
    frame.strideU *= 2;
    frame.strideV *= 2;
  } else if (LStereoIsOverUnder(outputFormat)) {
    frame.height *= 2;
  }
  return frame;
}

bool LIPStereoMuxer::MultiplexBuffers(LImageBuffer& frame, const LImageBuffer& left, const LImageBuffer& right) const {
  if (outputFormat < 0 || outputFormat > 7) return false;
  if (!left.IsValid() || !right.IsValid() || !SameLayout(left, right)) return false;
  if (!LIPStereoAllocateOrAssert(frame, GetMultiplexedFormat(left.GetFormat()), "MultiplexBuffers")) return false;
  const LImageFormat wanted = GetMultiplexedFormat(left.GetFormat());
  // Matters for a frame the caller supplied, which the allocation step leaves as it was.
  if (frame.GetPixelFormat() != wanted.pf || frame.GetWidth() != wanted.width || frame.GetHeight() != wanted.height)
    return false;
  switch (outputFormat) {
    case kStereoFlatRight: LImageBufferCopy(frame, right); return true;
    case kStereoFlatLeft: LImageBufferCopy(frame, left); return true;
    case kStereoSideBySideRightFirst: return LImageBufferStackHorizontal(frame, right, left);
    case kStereoSideBySideLeftFirst: return LImageBufferStackHorizontal(frame, left, right);
    case kStereoOverUnderRightTop: return LImageBufferStackVertical(frame, right, left);
    case kStereoOverUnderLeftTop: return LImageBufferStackVertical(frame, left, right);
    default: break;
  }
  LImageBuffer leftScratch, rightScratch, outScratch;
  const LImageBuffer* l = AsBGRA(left, leftScratch);
  const LImageBuffer* r = AsBGRA(right, rightScratch);
  LImageBuffer* target = BGRATarget(frame, outScratch);
  if (!l || !r || !target) return false;
  // Only the anaglyph layouts get here. Cyan-red takes blue and green from the left view and red
  // from the right; red-cyan swaps the views. ReadLeftRight makes the same choice through
  // redIsRight, so the two must change together.
  if (outputFormat == kStereoAnaglyphCyanRed)
    LImageBufferMergeChannels(*target, *r, *l, kStereoChannelCyan);
  else
    LImageBufferMergeChannels(*target, *l, *r, kStereoChannelCyan);
  ConvertBack(frame, target);
  return true;
}

bool LIPStereo::ReadLeftRight(const LImageBuffer& frame, LImageBuffer& left, LImageBuffer& right) const {
  if (!frame.IsValid()) return false;
  // One frame serves as both moments, so the eyes differ only by the sideways shift.
  if (LStereoIsFlat(inputFormat)) return ReadLeftRight(frame, frame, left, right);
  if (LStereoIsAnaglyph(inputFormat)) {
    if (!LIPStereoAllocateOrAssert(left, frame.GetFormat(), "ReadLeftRight") ||
        !LIPStereoAllocateOrAssert(right, frame.GetFormat(), "ReadLeftRight") || !SameLayout(left, frame) ||
        !SameLayout(right, frame))
      return false;
    LImageBuffer inScratch, leftScratch, rightScratch;
    const LImageBuffer* in = AsBGRA(frame, inScratch);
    LImageBuffer* l = BGRATarget(left, leftScratch);
    LImageBuffer* r = BGRATarget(right, rightScratch);
    if (!in || !l || !r) return false;
    const bool redIsRight = inputFormat == kStereoAnaglyphCyanRed;
    // For a BGRA frame, in is the frame itself and is read again for the left view, so right must
    // not share its pixels.
    LImageBufferExtractChannels(*r, *in, redIsRight ? kStereoChannelRed : kStereoChannelCyan);
    LImageBufferExtractChannels(*l, *in, redIsRight ? kStereoChannelCyan : kStereoChannelRed);
    ConvertBack(left, l);
    ConvertBack(right, r);
    return true;
  }
  const bool sideBySide = LStereoIsSideBySide(inputFormat);
  if (!sideBySide && !LStereoIsOverUnder(inputFormat)) return false;
  if (!IsBytePacked(frame.GetPixelFormat())) return false;
  LImageFormat eye = frame.GetFormat();
  eye.planesByReference = 0;
  if (sideBySide) {
    // An odd size loses its last column or row: 641 pixels give two views of 320.
    eye.width /= 2;
    eye.stride /= 2;
  } else {
    eye.height /= 2;
  }
  if (!LIPStereoAllocateOrAssert(left, eye, "ReadLeftRight") || !LIPStereoAllocateOrAssert(right, eye, "ReadLeftRight"))
    return false;
  if (left.GetPixelFormat() != frame.GetPixelFormat() || right.GetPixelFormat() != frame.GetPixelFormat()) return false;
  const bool rightFirst = inputFormat == kStereoSideBySideRightFirst || inputFormat == kStereoOverUnderRightTop;
  LImageBuffer& first = rightFirst ? right : left;
  LImageBuffer& second = rightFirst ? left : right;
  const size_t pixel = LPixelFormatBitsPerPixel(frame.GetPixelFormat()) / 8;
  const size_t half = size_t(frame.GetWidth() / (sideBySide ? 2 : 1));
  // Supplied views may be smaller or larger than half the frame, so the narrowest width counts for
  // both. A 1920 pixel BGRA frame gives 960 * 4 = 3840 bytes a row, or 3200 if one view is only
  // 800 wide.
  const size_t bytes = std::min({half, size_t(first.GetWidth()), size_t(second.GetWidth())}) * pixel;
  const int32_t rows = std::min(first.GetHeight(), second.GetHeight());
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t firstRow = y, secondRow = sideBySide ? y : y + eye.height;
    // Guards against views taller than half the frame: with 1080 rows, y = 540 would read row
    // 1080, so copying stops and the remaining view rows keep their contents.
    if (secondRow >= frame.GetHeight()) break;
    const unsigned char* a = frame.GetPictureRow(firstRow);
    const unsigned char* b = frame.GetPictureRow(secondRow) + (sideBySide ? half * pixel : 0);
    std::memcpy(first.GetPictureRow(y), a, bytes);
    std::memcpy(second.GetPictureRow(y), b, bytes);
  }
  return true;
}

bool LIPStereo::ReadLeftRight(const LImageBuffer& current, const LImageBuffer& previous, LImageBuffer& left,
                              LImageBuffer& right) const {
  if (!LStereoIsFlat(inputFormat) || !current.IsValid() || !previous.IsValid()) return false;
  if (!LIPStereoAllocateOrAssert(left, current.GetFormat(), "ReadLeftRight") ||
      !LIPStereoAllocateOrAssert(right, current.GetFormat(), "ReadLeftRight"))
    return false;
  const int w = current.GetWidth(), h = current.GetHeight();
  // A width of 1920 becomes 1939, and the left eye is cropped from column (1939 - 1920) / 2 = 9,
  // the right from column 0. Below a width of 200 the offset rounds to 0 and only the time between
  // the frames separates the eyes.
  const int wider = int(w + w / 100.0);
  const LImgProScaleBi scaler;
  LImageBuffer scaled(LImageFormat(current.GetPixelFormat(), wider, h));
  if (!scaled.IsValid()) return false;
  LApplyImageProcess(scaled, current, scaler);
  LImage::Copy(scaled, left, 0, 0, (wider - w) / 2, 0, w, h);
  // Reuses the same buffer, so the left view has to be copied out before this overwrites it.
  LApplyImageProcess(scaled, previous, scaler);
  LImage::Copy(scaled, right, 0, 0, 0, 0, w, h);
  return true;
}
