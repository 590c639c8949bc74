// LPaintAntialiasScope: antialiasing switched for the length of one drawing operation, on
// the target and in the context's flag, both put back as they were when it ends.
#pragma once

#include "llib/gui/paint_context.h"

class LPaintAntialiasScope {
public:
  LPaintAntialiasScope(LPaintContext& ctx, bool on) : ctx_(ctx), saved_(ctx.antialias) { Set(on); }
  ~LPaintAntialiasScope() { Set(saved_); }
  LPaintAntialiasScope(const LPaintAntialiasScope&) = delete;
  LPaintAntialiasScope& operator=(const LPaintAntialiasScope&) = delete;

private:
  void Set(bool on) {
    ctx_.antialias = on;
    if (ctx_.target) ctx_.target->SetShouldAntialias(on);
  }

  LPaintContext& ctx_;
  bool saved_;
};
