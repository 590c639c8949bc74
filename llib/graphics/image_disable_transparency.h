// LImgProDisableTransparency: makes a picture opaque, as a picture file without alpha
// would show it: a 32-bit BGRA image gets alpha 255 with its colours kept; images of
// the other formats, which carry no alpha that shows, are copied as they are.
#pragma once

#include "llib/graphics/image_pixel_effect.h"

class LImgProDisableTransparency {
public:
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    destination.SetBGR(source.b, source.g, source.r);
  }
  template <class PF>
  void LPixApplyEffect(const PF& source, PF& destination) const {
    destination = source;
  }

  // PF is the class of the source's format; the destination has the source's size and
  // format (else 2).
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                              const LImageBuffer& source) const {
    if (source.GetPixelFormat() == LPF_B8G8R8A8)
      return ProcessImagePixelEffect<LPFB8G8R8A8>(*this, destination, source, process);
    if (&destination == &source) return kLProcessCompleted;
    if (!(destination.GetFormat().pf == source.GetFormat().pf &&
          destination.GetWidth() == source.GetWidth() &&
          destination.GetHeight() == source.GetHeight()))
      return kLProcessFailed;
    LImageBufferCopy(destination, source);
    return kLProcessCompleted;
  }
};
