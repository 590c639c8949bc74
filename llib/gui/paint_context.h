// LPaintContext: the state of one painting pass: the drawing target, the view being
// painted (if any), the update rectangle, the current font (and the one before it) with the
// text colours, the antialiasing flag that the
// drawing operations keep in step with the target, an opacity and the base transform that
// NativeTransformReset returns to. The target is never owned.
#pragma once

#include "llib/gen/bounding_box.h"
#include "llib/gen/gui_color.h"
#include "llib/gui/font_attributes.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/text_format.h"
#include "platform/paint/context.h"

namespace platform::ui {
class View;
}

using LPaintTarget = platform::paint::Context;

class LPaintContext {
public:
  // No target; the update rectangle all 0; the 14-point system font on white.
  LPaintContext();
  // Over a target whose user space has its origin at the top left; translates the
  // target by half a pixel so that integer coordinates name pixel centres.
  LPaintContext(LPaintTarget* target, const platform::paint::RectF& rect);
  LPaintContext(LPaintTarget* target, const platform::paint::RectF& rect, const LGuiFont& font);
  virtual ~LPaintContext() = default;
  LPaintContext(const LPaintContext&) = delete;
  LPaintContext& operator=(const LPaintContext&) = delete;

  // With a view its bounds, without one the update rectangle's size (truncated).
  virtual void GetClientAreaDimensions(int& width, int& height);

  // The current font becomes the previous one and a copy of font the current one, in the
  // context's text colour and outline colour and width (its outlined flag as given).
  void SetFont(const LGuiFont& font);
  void SetFont(const LFontAttributes& attributes);
  // Back to the previous font in the context's text colour; the argument is not used.
  void RestoreDefaultFont(const LGuiFont& font);
  // Also given to the current font.
  void SetTextColor(const LGuiColorRef& c);
  void SetTextOutlineColor(const LGuiColorRef& c);
  void Clear(const LGuiColorRef& c);
  // MeasureText of the first length bytes of the text.
  void MeasureTextGenericTypographic(float& width, float& height, const char* text,
                                     unsigned long length, const LBoundingBox2T<float>& box,
                                     const LDrawTextFormat& format);

  LPaintTarget* target = nullptr;
  platform::ui::View* view = nullptr;
  float updateX = 0;
  float updateY = 0;
  float updateWidth = 0;
  float updateHeight = 0;
  LGuiFont font;
  LGuiColorAlpha textColor{0, 0, 0, 255};
  LGuiColorAlpha textOutlineColor{255, 255, 255, 255};
  float textOutlineWidth = 1.5f;
  bool antialias = true;
  // 0.5 while a disabled control paints.
  float opacity = 1.0f;
  // a, b, c, d, tx, ty.
  float baseTransform[6] = {1, 0, 0, 1, 0, 0};
  LGuiFont previousFont;
};

// A context over the target of another, for drawing ahead of the pass: never a view, so
// nothing is marked for redrawing from it.
class LPaintContextPrepaint : public LPaintContext {
public:
  explicit LPaintContextPrepaint(const LPaintContext& source);
  const LPaintContext& source;
};
