/*
 * Blends an overlay picture onto an image in place, at a position set by alignment, percentage
 * margins or fixed coordinates. The constructor reads the defaults from the user settings.
 * ProcessImage then calls Place, which stores the clipped position and visible size in members,
 * and Blend, which loops over exactly that area; Place must therefore run first for each image
 * size. MixPixel does the arithmetic for every supported pair of pixel formats.
 */
#include "llib/graphics/image_overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr const char* kSection = "OverlayEffect";
// The weight is the product of two alphas of 0 to 255, so this is the value at which the overlay
// covers fully.
constexpr uint32_t kFullWeight = 255u * 255u;

// Margins and placements are worked out in 64 bits and brought back into 32 bits here:
// a percentage large enough to overflow once multiplied by the image size lands far
// outside the image instead of wrapping round into it.
int32_t ToInt32(double value) {
  // Only NaN differs from itself. It must go before the clamp, which would let it through to a
  // conversion with no defined result.
  if (!(value == value)) return 0;
  value = std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
  return int32_t(value);
}

int32_t ToInt32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// One coordinate of the placement for an alignment (0 start, 1 centre, 2 end); other values
// keep the previous one.
int32_t Align(int32_t align, int32_t previous, int32_t size, int32_t overlaySize, int32_t margin) {
  switch (align) {
    case 0:
      return margin;
    case 1:
      // Centring ignores the margin: an overlay of 30 in an image of 100 starts at 50 - 15 = 35.
      return size / 2 - overlaySize / 2;
    case 2:
      // The margin is kept from the far edge: size 100, overlay 30 and margin 10 give 60.
      return ToInt32(int64_t(size) - (int64_t(overlaySize) + margin));
    default:
      return previous;
  }
}

// Clips one axis: the part of the overlay [start, start + length) of the image [0, size).
void Clip(int32_t start, int32_t length, int32_t size, int32_t& position, int32_t& skipped, int32_t& visible) {
  // With start -5, length 20 and size 100 the result is position 0, skipped 5, visible 15. An
  // overlay wholly outside gives a visible length of zero or less, for example -10 for start -30.
  int64_t at = start, shown = length, skip = 0;
  if (at < 0) {
    skip = -at;
    shown += at;
    at = 0;
  }
  if (at > size) at = size;
  shown = std::min<int64_t>(shown, int64_t(size) - at);
  shown = std::min<int64_t>(shown, size);
  position = int32_t(at);
  skipped = ToInt32(skip);
  visible = ToInt32(shown);
}

// The weight must not exceed kFullWeight, or the subtraction wraps. The sum is then at most 65025
// x 255, well within 32 bits. With weight 128 x 255, 200 over 100 gives 150, rounded down.
uint8_t Mix(uint32_t weight, uint8_t over, uint8_t under) {
  return uint8_t((weight * over + (kFullWeight - weight) * under) / kFullWeight);
}

template <class IP, class OP>
void MixPixel(uint32_t alpha, const IP& image, const OP& overlay, IP& destination) {
  uint32_t weight = alpha * overlay.A8();  // a BGR overlay reads 255
  // Image and destination may be the same pixel, as they are in Blend: each channel is read before
  // it is overwritten.
  destination.b = Mix(weight, overlay.b, image.b);
  destination.g = Mix(weight, overlay.g, image.g);
  destination.r = Mix(weight, overlay.r, image.r);
  if constexpr (IP::kHasAlpha) destination.a = 255;
}

}  // namespace

LImgProOverlay::LImgProOverlay(const LImageBuffer& overlay) : overlay_(overlay) {
  // The clamp keeps MixPixel's weight within kFullWeight, which Mix depends on.
  alpha = std::clamp(LUserSettingGet<int>(kSection, "Alpha", 255), 0, 255);
  // Values above 2 count as 2, while negative ones pass through and make Align keep the previous
  // coordinate.
  horizontalAlign = std::min(LUserSettingGet<int>(kSection, "HorizontalAlign", 2), 2);
  verticalAlign = std::min(LUserSettingGet<int>(kSection, "VerticalAlign", 2), 2);
  marginXPercent = LUserSettingGet<int>(kSection, "MarginXPercent", 0);
  marginYPercent = LUserSettingGet<int>(kSection, "MarginYPercent", 0);
  overrideAlign = LUserSettingGet<bool>(kSection, "OverrideAlign", false);
}

void LImgProOverlay::ApplyOverlay(const LPFB8G8R8A8& image, const LPFB8G8R8A8& overlay, LPFB8G8R8A8& destination) const {
  MixPixel(uint32_t(alpha), image, overlay, destination);
}
void LImgProOverlay::ApplyOverlay(const LPFB8G8R8A8& image, const LPFB8G8R8& overlay, LPFB8G8R8A8& destination) const {
  MixPixel(uint32_t(alpha), image, overlay, destination);
}
void LImgProOverlay::ApplyOverlay(const LPFB8G8R8& image, const LPFB8G8R8A8& overlay, LPFB8G8R8& destination) const {
  MixPixel(uint32_t(alpha), image, overlay, destination);
}
void LImgProOverlay::ApplyOverlay(const LPFB8G8R8& image, const LPFB8G8R8& overlay, LPFB8G8R8& destination) const {
  MixPixel(uint32_t(alpha), image, overlay, destination);
}

void LImgProOverlay::Place(int32_t imageWidth, int32_t imageHeight) {
  const int32_t w = overlay_.GetWidth(), h = overlay_.GetHeight();
  if (!overrideAlign) {
    // The fraction is dropped: 3 percent of 50 is 1.5, so the margin is 1.
    int32_t marginX = ToInt32(std::trunc(imageWidth / 100.0 * marginXPercent));
    int32_t marginY = ToInt32(std::trunc(imageHeight / 100.0 * marginYPercent));
    y = Align(verticalAlign, y, imageHeight, h, marginY);
    x = Align(horizontalAlign, x, imageWidth, w, marginX);
  }
  // A fixed coordinate replaces the aligned one on its own axis only, and is clipped in the same
  // way.
  Clip(useFixedX ? fixedX : x, w, imageWidth, effectiveX, clipLeft, visibleWidth);
  Clip(useFixedY ? fixedY : y, h, imageHeight, effectiveY, clipTop, visibleHeight);
}

template <class IP, class OP>
void LImgProOverlay::Blend(LImageBuffer& image) {
  const uint32_t a = uint32_t(alpha);
  for (int32_t row = 0; row < visibleHeight; ++row) {
    // Rows are addressed in picture order on both sides, so the two images may differ in storage
    // direction.
    IP* to = image.GetPictureRowAs<IP>(effectiveY + row) + effectiveX;
    const OP* from = overlay_.GetPictureRowAs<OP>(clipTop + row) + clipLeft;
    for (int32_t column = 0; column < visibleWidth; ++column) MixPixel(a, to[column], from[column], to[column]);
  }
}

// Works on what destination already holds and ignores the source argument. A pair of formats
// without a Blend below leaves the image unchanged and still reports completion.
LProcessResult LImgProOverlay::ProcessImage(LImageBuffer& destination, const LImageBuffer&, LProcessInterface&) {
  if (!overlay_.IsValid() || !destination.IsValid()) return kLProcessCompleted;
  Place(destination.GetWidth(), destination.GetHeight());
  if (visibleWidth <= 0 || visibleHeight <= 0) return kLProcessCompleted;
  const int32_t image = destination.GetPixelFormat(), over = overlay_.GetPixelFormat();
  if (image == LPF_B8G8R8A8 && over == LPF_B8G8R8A8)
    Blend<LPFB8G8R8A8, LPFB8G8R8A8>(destination);
  else if (image == LPF_B8G8R8A8 && over == LPF_B8G8R8)
    Blend<LPFB8G8R8A8, LPFB8G8R8>(destination);
  else if (image == LPF_B8G8R8 && over == LPF_B8G8R8A8)
    Blend<LPFB8G8R8, LPFB8G8R8A8>(destination);
  else if (image == LPF_B8G8R8 && over == LPF_B8G8R8)
    Blend<LPFB8G8R8, LPFB8G8R8>(destination);
  return kLProcessCompleted;
}

void LApplyImageProcess(LImageBuffer& image, LImgProOverlay& overlay) {
  // Compares format codes by number. A format that passes here but has no Blend pairing comes back
  // unchanged.
  if (image.GetPixelFormat() < LPF_B8G8R8A8 || image.GetPixelFormat() > LPF_B5G5R5X1) return;
  LProcessInterfaceVoid process;
  overlay.ProcessImage(image, image, process);
}
