// LDrawMultiLinesTemplate: many one-pixel lines of one colour queued and stroked at once
// (rulers, level meters, waveforms); the batch draws itself when it is full.
#pragma once

#include <cstddef>

#include "llib/gui/paint_surface.h"

template <size_t Capacity>
class LDrawMultiLinesTemplate {
public:
  LDrawMultiLinesTemplate(LPaintSurface& surface, LPaintContext& ctx, const LGuiColorRef& c)
      : pen_(c, 1), surface_(surface), ctx_(ctx) {}
  ~LDrawMultiLinesTemplate() = default;
  LDrawMultiLinesTemplate(const LDrawMultiLinesTemplate&) = delete;
  LDrawMultiLinesTemplate& operator=(const LDrawMultiLinesTemplate&) = delete;

  void Add(int x1, int y1, int x2, int y2) {
    segments_[count_++] = {x1, y1, x2, y2};
    if (count_ == Capacity) DrawAndClear();
  }

  // Each end is moved half a pixel back towards its start along an axis where they differ.
  void DrawAndClear() {
    if (count_ == 0) return;
    LPaintSurface::SetPen(ctx_, pen_);
    if (LPaintTarget* t = ctx_.target) {
      t->BeginPath();
      for (size_t i = 0; i < count_; ++i) {
        const Segment& s = segments_[i];
        double x2 = s.x2, y2 = s.y2;
        if (s.x2 != s.x1) x2 += s.x2 < s.x1 ? 0.5 : -0.5;
        if (s.y2 != s.y1) y2 += s.y2 < s.y1 ? 0.5 : -0.5;
        t->MoveToPoint(s.x1, s.y1);
        t->AddLineToPoint(x2, y2);
      }
      t->StrokePath();
    }
    count_ = 0;
  }

  size_t GetCount() const { return count_; }
  LPaintSurface& GetSurface() { return surface_; }

private:
  struct Segment {
    int x1, y1, x2, y2;
  };

  LGuiSolidPen pen_;
  size_t count_ = 0;
  LPaintSurface& surface_;
  LPaintContext& ctx_;
  Segment segments_[Capacity];
};

using LDrawMultiLines = LDrawMultiLinesTemplate<1000>;
