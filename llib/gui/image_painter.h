// LImagePainter: a paint surface over a new picture of w x h pixels; Flush (and the end of
// the painter) makes the target image show what was drawn. The top-left pixel is (0, 0),
// integer coordinates are pixel centres, antialiasing starts off.
#pragma once

#include <memory>

#include "llib/gen/arrays.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_surface.h"

class LImagePainter : public LPaintSurface {
public:
  // The pixels start transparent. Without memory for them nothing is drawn.
  LImagePainter(LGuiImage& target, int width, int height);
  ~LImagePainter() override;
  LImagePainter(const LImagePainter&) = delete;
  LImagePainter& operator=(const LImagePainter&) = delete;

  void Flush();
  LPaintContext& GetContext() { return context_; }

private:
  LGuiImage& target_;
  LArray<uint8_t> pixels_;
  std::unique_ptr<LPaintTarget> bitmap_;
  LPaintContext context_;
};
