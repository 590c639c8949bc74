// QMColorPickerControl: a swatch that shows a solid colour or a gradient and tells its
// notifyee when it is clicked; the owner then asks the user for a colour with
// QMOpenColorPicker. A gradient is drawn from its first 18 stops (a project may bring
// more), with the first and last colour carried out to the ends; one without stops is
// black.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/point.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/window.h"
#include "project/clip_blank.h"

class QMColorPickerControl;

class QMColorPickerControlNotifyee {
public:
  virtual ~QMColorPickerControlNotifyee() = default;
  // The owner tells its swatches apart by identity.
  virtual void EvColorPickerClicked(QMColorPickerControl& control) = 0;
};

class QMColorPickerControl : public LPaintControlPrePaint {
public:
  static constexpr int kMaxStopsShown = 18;
  static constexpr int kPointingHand = 10;

  explicit QMColorPickerControl(QMColorPickerControlNotifyee& notifyee);

  // The solid colour, shown from now on.
  void SetSolid(const LGuiColorRef& colour);
  // Copies of the stops, shown from now on as a gradient.
  void SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops);
  // A blank clip's stops and direction.
  void SetGradient(const QMClipBlank& blank);
  bool IsGradient() const { return gradient_; }
  const LGuiColor& GetColor() const { return colour_; }
  const LList<QMClipBlankGradientStopColor>& GetGradientColors() const { return stops_; }

  void Prepaint(LPaintContext& ctx) override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonUp(int x, int y) override;

  // Fractions of the swatch's width and height; the owner writes them.
  LPointTemplate<float> gradientStart{0, 0};
  LPointTemplate<float> gradientEnd{0, 1};

private:
  QMColorPickerControlNotifyee& notifyee_;
  bool gradient_ = false;
  LGuiColor colour_;
  LList<QMClipBlankGradientStopColor> stops_;
};

// The desktop's colour picker over the window, starting from the colour: true with the
// chosen colour in it, false (the colour untouched) on Cancel or without a window.
bool QMOpenColorPicker(WindowRef window, LGuiColor& colour);
