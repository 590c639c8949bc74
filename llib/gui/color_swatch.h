// LColorSwatch: a painted sample of one colour inside a double frame, for dialogs where a
// colour is shown and may be clicked. Disabled it shows the control background instead of
// its colour; focused, a focus rectangle. The pointing hand shows over it, and a left-button
// press goes to its click receiver (nothing happens without one).
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_control.h"

// Told of a press on a swatch: the swatch's view and the point in it.
class LColorSwatchClickReceiver {
public:
  virtual ~LColorSwatchClickReceiver() = default;
  virtual void ColorSwatchClicked(platform::ui::View* view, int x, int y) = 0;
};

class LColorSwatch : public LPaintControl {
public:
  explicit LColorSwatch(const LGuiColor& colour) : colour_(colour) {}

  // Not owned; null for none.
  void SetClickReceiver(LColorSwatchClickReceiver* receiver) { receiver_ = receiver; }
  // The 8-bit value goes into the channel's high byte, and the swatch is repainted.
  void SetRed(unsigned char value);
  void SetGreen(unsigned char value);
  void SetBlue(unsigned char value);
  const LGuiColor& GetColor() const { return colour_; }

  void Paint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;

private:
  void SetChannel(uint16_t& channel, unsigned char value);

  LColorSwatchClickReceiver* receiver_ = nullptr;
  LGuiColor colour_;
};
