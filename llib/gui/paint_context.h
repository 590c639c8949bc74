// LPaintContext: the state of one painting pass: the drawing target, the view being
// painted (if any), the update rectangle, the text colours, the antialiasing flag that the
// drawing operations keep in step with the target, an opacity and the base transform that
// NativeTransformReset returns to. The target is never owned.
#pragma once

#include "llib/gen/gui_color.h"
#include "platform/paint/context.h"

namespace platform::ui {
class View;
}

using LPaintTarget = platform::paint::Context;

class LPaintContext {
public:
  // No target; the update rectangle all 0.
  LPaintContext();
  // Over a target whose user space has its origin at the top left; translates the
  // target by half a pixel so that integer coordinates name pixel centres.
  LPaintContext(LPaintTarget* target, const platform::paint::RectF& rect);
  virtual ~LPaintContext() = default;
  LPaintContext(const LPaintContext&) = delete;
  LPaintContext& operator=(const LPaintContext&) = delete;

  // With a view its bounds, without one the update rectangle's size (truncated).
  virtual void GetClientAreaDimensions(int& width, int& height);

  void SetTextColor(const LGuiColorRef& c);
  void SetTextOutlineColor(const LGuiColorRef& c);
  void Clear(const LGuiColorRef& c);

  LPaintTarget* target = nullptr;
  platform::ui::View* view = nullptr;
  float updateX = 0;
  float updateY = 0;
  float updateWidth = 0;
  float updateHeight = 0;
  LGuiColorAlpha textColor{0, 0, 0, 255};
  LGuiColorAlpha textOutlineColor{255, 255, 255, 255};
  float textOutlineWidth = 1.5f;
  bool antialias = true;
  // 0.5 while a disabled control paints.
  float opacity = 1.0f;
  // a, b, c, d, tx, ty.
  float baseTransform[6] = {1, 0, 0, 1, 0, 0};
};

// A context over the target of another, for drawing ahead of the pass: never a view, so
// nothing is marked for redrawing from it.
class LPaintContextPrepaint : public LPaintContext {
public:
  explicit LPaintContextPrepaint(const LPaintContext& source);
  const LPaintContext& source;
};
