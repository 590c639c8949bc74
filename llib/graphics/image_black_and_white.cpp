#include "llib/graphics/image_black_and_white.h"

#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Widened to 8-bit channels and narrowed back by the pixel conversions; through BGRA, so
// that a 5-5-5 pixel keeps its alpha bit.
template <class P>
void Grey16(const P& source, P& destination) {
  LPFB8G8R8A8 wide;
  wide.Set(source);
  const uint8_t grey = LImageProcessBlackAndWhite::Grey(wide.r, wide.g, wide.b);
  wide.r = wide.g = wide.b = grey;
  destination = source;
  destination.Set(wide);
}

template <class F>
LProcessResult ByFormat(int32_t pf, F&& run) {
  switch (pf) {
    case LPF_B8G8R8A8: return run(LPFB8G8R8A8());
    case LPF_B8G8R8: return run(LPFB8G8R8());
    case LPF_B5G6R5: return run(LPFB5G6R5());
    case LPF_B5G5R5A1: return run(LPFB5G5R5A1());
    case LPF_B5G5R5X1: return run(LPFB5G5R5X1());
    default: return kLProcessFailed;
  }
}

}  // namespace

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
  const uint8_t grey = Grey(source.r, source.g, source.b);
  destination.r = destination.g = destination.b = grey;
  destination.a = source.a;
}

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB8G8R8& source, LPFB8G8R8& destination) const {
  const uint8_t grey = Grey(source.r, source.g, source.b);
  destination.r = destination.g = destination.b = grey;
}

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G6R5& source, LPFB5G6R5& destination) const {
  Grey16(source, destination);
}
void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G5R5A1& source, LPFB5G5R5A1& destination) const {
  Grey16(source, destination);
}
void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G5R5X1& source, LPFB5G5R5X1& destination) const {
  Grey16(source, destination);
}

void LApplyImageProcess(LImageBuffer& image, const LImageProcessBlackAndWhite& operation) {
  LProcessInterfaceVoid process;
  ByFormat(image.GetPixelFormat(), [&](auto pixel) {
    return ProcessImagePixelEffect<decltype(pixel)>(operation, image, process);
  });
}

LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source,
                                  const LImageProcessBlackAndWhite& operation, LProcessInterface& process) {
  return ByFormat(source.GetPixelFormat(), [&](auto pixel) {
    return ProcessImagePixelEffect<decltype(pixel)>(operation, destination, source, process);
  });
}
