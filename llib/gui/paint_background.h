// LPaintBackground: paints the background of a whole window under its controls: a solid
// colour (mode 1), a brush (2), a picture stretched over the client area (3) or a
// horizontal (4) or vertical (5) gradient. Pictures and gradients are rendered once per
// client size into a cached picture, of which each paint copies the update rectangle.
// LPaintBackgroundCustom renders the fill straight into the context and lets the window
// draw over it. Main thread.
#pragma once

#include "llib/gui/gui_image.h"
#include "llib/gui/paint_surface.h"
#include "platform/ui/event_target.h"

class LWindow;

class LPaintBackground : public LPaintSurface {
public:
  enum Mode : int { kCachedPicture = 0, kSolidColor, kBrush, kStretchedPicture, kGradientHorizontal, kGradientVertical };

  LPaintBackground() = default;
  ~LPaintBackground() override;
  LPaintBackground(const LPaintBackground&) = delete;
  LPaintBackground& operator=(const LPaintBackground&) = delete;

  void PaintBackgroundInit(LWindow& window);
  void PaintBackgroundDestroy(LWindow& window);
  void SetBackgroundSolidColor(const LGuiColorRef& c);

  void Update();
  void UpdateBackgroundNow();
  void UpdateBackground(int x, int y, int width, int height);
  void UpdateIfResized();

  virtual void PaintBackgroundBitmap(int width, int height);
  virtual void PaintSubBackground(LPaintContext& ctx);

  int mode = kCachedPicture;
  LGuiColor solidColor;
  LGuiSolidBrush brush{LGuiColor(0, 0, 0)};
  const LGuiImage* sourcePicture = nullptr;  // not owned
  LGuiColor gradientFirst{0, 0, 0};
  LGuiColor gradientSecond{0, 0, 0};
  // How many times the cached picture was rendered.
  int cachedRenders = 0;

protected:
  // The mode's fill over (0, 0, width, height).
  void PaintFill(LPaintContext& ctx, int width, int height);
  LWindow* owner_ = nullptr;
  LGuiImage cached_;

private:
  platform::ui::EventStatus HandleRootEvent(platform::ui::Event& event);
  platform::ui::EventHandlerRef handler_ = 0;
};

class LPaintBackgroundCustom : public LPaintBackground {
public:
  void PaintBackgroundBitmap(int width, int height) override { (void)width, (void)height; }
  void PaintSubBackground(LPaintContext& ctx) override;
  virtual void PaintBackground(LPaintContext& ctx) = 0;
};
