// QMPaintButton: a painted two-state picture button of the track headers. A press and a
// release inside it toggle it and tell the notifyee; a release outside leaves it as it was.
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"

class QMPaintButtonNotifyee {
public:
  virtual ~QMPaintButtonNotifyee() = default;
  virtual void EvPaintButtonPressed(int controlId, bool on) = 0;
};

class QMPaintButton : public LPaintControlPrePaint {
public:
  bool Init(LWindow& window, int id) {
    controlId_ = id;
    return LPaintControl::Init(window, id);
  }
  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvDoubleClick(int x, int y) override { EvLButtonDown(x, y); }
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;

  bool hover = false;
  bool pressed = false;
  bool on = false;
  LGuiColor border{0, 0, 0};
  LGuiColor normalBackground{0, 0, 0};
  LGuiColor hoverBackground{0, 0, 0};
  LGuiColor pressedBackground{0, 0, 0};
  LGuiImage onPicture;
  LGuiImage offPicture;
  QMPaintButtonNotifyee* notifyee = nullptr;

private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < surfaceWidth && y < surfaceHeight; }
  int controlId_ = 0;
};
