// QMToolButton: a small painted picture button that sends its command to its window when
// a press is let go over it (its right and bottom edges count as over it).
#pragma once

#include "llib/gui/gui_bitmap_enabled_disabled.h"
#include "llib/gui/paint_control.h"

class QMToolButton : public LPaintControlPrePaint {
public:
  enum : int { kNormal = 0, kHover = 1, kPressed = 2 };

  QMToolButton(int command, int picture, const char* tip);

  void Prepaint(LPaintContext& ctx) override;
  void EvMouseIn() override;
  void EvMouseOut() override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;

  int GetCommand() const { return command_; }
  const char* GetTip() const { return tip_; }
  int GetPressState() const { return state_; }
  bool IsInside() const { return inside_; }

protected:
  // To the window, as its command.
  virtual void SendCommand();

private:
  int command_;
  LGuiBitmapEnabledDisabled icon_;
  int state_ = kNormal;
  bool inside_ = false;
  char tip_[260] = {};
};
