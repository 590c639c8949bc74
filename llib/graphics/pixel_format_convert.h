// Conversion of whole images between pixel formats: typed pixel runs, the
// packed RGB image converters, and LConvertPixelFormat, which looks the pair
// up in the 11 x 11 converter table and goes through a B8G8R8A8 temporary
// where the table has no direct converter.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"

template <class D, class S>
void ConvertPixels(D* destination, const S* source, unsigned long count) {
#pragma GCC unroll 8
  for (unsigned long i = 0; i < count; ++i) destination[i].Set(source[i]);
}

void ConvertPixelsRGB_To_RGBA(LPFB8G8R8A8* destination, const LPFB8G8R8* source, unsigned long count);

// Packed RGB to packed RGB, rows paired in picture order. Nothing happens
// unless both images are valid, of D's and S's formats and of one size.
template <class D, class S>
void LConvertPixelFormatRGB(LImageBuffer& destination, const LImageBuffer& source) {
  if (!destination.IsValid() || !source.IsValid()) return;
  if (destination.GetPixelFormat() != D::kPixelFormat || source.GetPixelFormat() != S::kPixelFormat) return;
  if (destination.GetWidth() != source.GetWidth() || destination.GetHeight() != source.GetHeight()) return;
  LImageScanlineIterator d(destination);
  for (LImageScanlineConstIterator s(source); s.IsValid() && d.IsValid(); ++s, ++d) {
    if constexpr (std::is_same_v<D, LPFB8G8R8A8> && std::is_same_v<S, LPFB8G8R8>) {
      ConvertPixelsRGB_To_RGBA(reinterpret_cast<D*>(d.Get()), reinterpret_cast<const S*>(s.Get()),
                               unsigned(source.GetWidth()));
    } else {
      ConvertPixels(reinterpret_cast<D*>(d.Get()), reinterpret_cast<const S*>(s.Get()), unsigned(source.GetWidth()));
    }
  }
}

inline void LConvertPixelFormatRGBtoRGBA(LImageBuffer& destination, const LImageBuffer& source) {
  LConvertPixelFormatRGB<LPFB8G8R8A8, LPFB8G8R8>(destination, source);
}

using LPFConvertFunction = void (*)(LImageBuffer& destination, const LImageBuffer& source);
// [source pixel format][destination pixel format]; null where there is no
// direct converter.
extern const LPFConvertFunction (&LPFConvertFunc)[kLPixelFormatCount][kLPixelFormatCount];

// Converts the source into the destination's pixel format; the destination
// is allocated by the caller with the source's size. Nothing happens for
// formats outside the table, for sizes that differ, or from or into the
// palette-index formats.
void LConvertPixelFormat(LImageBuffer& destination, const LImageBuffer& source);
