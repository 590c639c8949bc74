// LVideoPositionControl: a time shown as text ("00:00:01.480"), clickable when it has a
// listener: the pointing hand over it, the highlight colour while hovered, and a click
// reported with its id. Without a listener it is a plain display.
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/paint_control.h"

class LVideoPositionControlNotify {
public:
  virtual ~LVideoPositionControlNotify() = default;
  virtual void pcnControlClicked(int id) { (void)id; }
};

class LVideoPositionControl : public LPaintControlPrePaint {
public:
  LVideoPositionControl() : background(LGuiColor::GetSysControlBackgroundColor()) {}
  ~LVideoPositionControl() override;

  bool Init(LWindow& window, int id, LVideoPositionControlNotify* listener);
  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseIn() override;
  void EvMouseOut() override;

  void SetPosition(int position) {
    position_ = position;
    Update();
  }
  int GetPosition() const { return position_; }
  bool IsHovered() const { return hover_; }
  // The text as the control draws it (260 bytes).
  void GetText(char* text) const;

  bool rounded = true;
  bool withBackground = true;
  LGuiColorRef background;

private:
  LVideoPositionControlNotify* listener_ = nullptr;
  int id_ = 0;
  int position_ = 0;
  bool hover_ = false;
  LGuiFont font_{14};
};
