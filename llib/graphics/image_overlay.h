// LImgProOverlay: blends a small overlay image onto a larger image in place: placed by the
// alignment and margins of the settings section "OverlayEffect" or at a position the caller
// fixes, clipped to the image, mixed in with a global opacity and, for an overlay with an
// alpha channel, its own alpha. The screen capture stamps the mouse pointer with it.
// Only BGRA and BGR images and overlays are blended; any other pair is left as it is. The
// placement fields are rewritten by every blend: one object serves one thread at a time.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

class LImgProOverlay {
public:
  // Reads the settings; the overlay is the caller's and must outlive every blend.
  explicit LImgProOverlay(const LImageBuffer& overlay);

  // Destination and source are the same image in every use; the result is 0.
  LProcessResult ProcessImage(LImageBuffer& destination, const LImageBuffer& source, LProcessInterface& process);
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) {
    return ProcessImage(image, image, process);
  }

  // The blend of one pixel with the global alpha (and the overlay pixel's own alpha).
  void ApplyOverlay(const LPFB8G8R8A8& image, const LPFB8G8R8A8& overlay, LPFB8G8R8A8& destination) const;
  void ApplyOverlay(const LPFB8G8R8A8& image, const LPFB8G8R8& overlay, LPFB8G8R8A8& destination) const;
  void ApplyOverlay(const LPFB8G8R8& image, const LPFB8G8R8A8& overlay, LPFB8G8R8& destination) const;
  void ApplyOverlay(const LPFB8G8R8& image, const LPFB8G8R8& overlay, LPFB8G8R8& destination) const;

  // The placement from alignment and margins (0 at first; kept when an alignment is out of
  // range or the settings override it).
  int32_t x = 0, y = 0;
  // What the last blend drew: where in the image, and which part of the overlay.
  int32_t effectiveX = 0, effectiveY = 0;
  int32_t clipLeft = 0, visibleWidth = 0, clipTop = 0, visibleHeight = 0;
  // Set by the caller: the fixed coordinate replaces the computed one.
  bool useFixedX = false, useFixedY = false;
  int32_t fixedX = 0, fixedY = 0;
  // From the settings.
  int32_t marginXPercent = 0, marginYPercent = 0;
  bool overrideAlign = false;
  int32_t verticalAlign = 2, horizontalAlign = 2;
  // 0 invisible to 255 opaque.
  int32_t alpha = 255;

private:
  void Place(int32_t imageWidth, int32_t imageHeight);
  template <class IP, class OP>
  void Blend(LImageBuffer& image);

  const LImageBuffer& overlay_;
};

// The overlay's form of the dispatcher: pixel formats 0 to 4, silently; others unchanged.
void LApplyImageProcess(LImageBuffer& image, LImgProOverlay& overlay);
