// LFontRestoreScope: a font set on a paint context for the length of one piece of drawing;
// the context's font from before is set back when the scope ends.
#pragma once

#include "llib/gui/gui_font.h"
#include "llib/gui/paint_context.h"

class LFontRestoreScope {
public:
  explicit LFontRestoreScope(LPaintContext& ctx) : ctx_(ctx), saved_(ctx.font) {}
  LFontRestoreScope(LPaintContext& ctx, const LGuiFont& font) : LFontRestoreScope(ctx) { ctx.SetFont(font); }
  ~LFontRestoreScope() { ctx_.SetFont(saved_); }
  LFontRestoreScope(const LFontRestoreScope&) = delete;
  LFontRestoreScope& operator=(const LFontRestoreScope&) = delete;

private:
  LPaintContext& ctx_;
  LGuiFont saved_;
};
