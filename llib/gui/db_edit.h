// LDBEdit: a level slider in whole decibels over a user pane (LWindow::AddDBEdit): a bar,
// green below 0 dB and red above, a knob and the level as text. The value and its range
// live in the pane itself; a drag sends the pane's 'DBdg' command (its id unless
// HandleDBEditChange replaced it) at every step, the wheel sends none.
#pragma once

#include "llib/gui/paint_control.h"
#include "llib/media/decibel.h"

class LDBEdit : public LPaintControl {
public:
  // Binds a new editor to the pane id with the range -36 to 12 dB; the pane's disposal
  // deletes it. Null when there is no such pane.
  static LDBEdit* DBEditInit(LWindow& window, int id);

  void SetRange(const LdB<signed char>& minimum, const LdB<signed char>& maximum);
  // Clamped to the range.
  void SetLevel(const LdB<signed char>& level);
  LdB<signed char> GetLevel() const;
  void GetValues(int& value, int& minimum, int& maximum) const;

  static LDBEdit* GetThisProperty(platform::ui::View* control);
  static const LDBEdit* GetThisPropertyConst(platform::ui::View* control) { return GetThisProperty(control); }

  void Paint(LPaintContext& ctx) override;
  void EvMouseOut() override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseWheel(int x, int y, int delta) override;
  void EvMouseHWheel(int x, int y, int delta) override { EvMouseWheel(x, y, delta); }

  bool IsDragging() const { return dragging_; }

private:
  void StopDragging();

  bool dragging_ = false;
};
