// Paint surfaces over an LImageBuffer of 32-bit pixels (BGRA or RGBA), the top-left pixel
// (0, 0) with integer coordinates at pixel centres and antialiasing off.
// LImageBufferPainter draws into a working copy that Flush (and its end) copies into the
// target; LImageBufferPainterDirect draws straight into the target's pixels and serves
// BGRA buffers only. Either keeps the picture upright for bottom-up buffers.
#pragma once

#include <memory>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/paint_surface.h"

class LImageBufferPainter : public LPaintSurface {
public:
  explicit LImageBufferPainter(LImageBuffer& target);
  ~LImageBufferPainter() override;
  LImageBufferPainter(const LImageBufferPainter&) = delete;
  LImageBufferPainter& operator=(const LImageBufferPainter&) = delete;

  // The working copy into the target.
  void Flush();
  // The target into the working copy.
  void ReloadImageBuffer();
  LPaintContext& GetContext() { return context_; }

private:
  LImageBuffer& target_;
  LImageBuffer working_;
  std::unique_ptr<LPaintTarget> bitmap_;
  LPaintContext context_;
};

class LImageBufferPainterDirect : public LPaintSurface {
public:
  // Any format but BGRA leaves the painter without a target.
  explicit LImageBufferPainterDirect(LImageBuffer& target);
  ~LImageBufferPainterDirect() override;
  LImageBufferPainterDirect(const LImageBufferPainterDirect&) = delete;
  LImageBufferPainterDirect& operator=(const LImageBufferPainterDirect&) = delete;

  LPaintContext& GetContext() { return context_; }

private:
  std::unique_ptr<LPaintTarget> bitmap_;
  LPaintContext context_;
};
