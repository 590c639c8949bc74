// QMMouseEvents: the mouse events a preview's picture hands on, in picture pixels. A true
// answer means the event was used and goes no further.
#pragma once

class QMMouseEvents {
public:
  virtual ~QMMouseEvents() = default;
  virtual bool EvLButtonDown(int, int) { return false; }
  virtual bool EvLButtonUp(int, int) { return false; }
  virtual bool EvDoubleClick(int, int) { return false; }
  virtual bool EvMouseMove(int, int) { return false; }
  virtual void EvMouseIn() {}
  virtual void EvMouseOut() {}
  virtual bool EvRButtonDown(int, int) { return false; }
  virtual bool EvRButtonUp(int, int) { return false; }
  virtual bool EvMButtonDown(int, int) { return false; }
  virtual bool EvMButtonUp(int, int) { return false; }
};
