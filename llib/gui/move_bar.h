// Divider bars: an 8-pixel strip between two panes that the user drags to share the window
// between them. The bar keeps its place as a proportion of the window's extent, within
// 0.15 to 0.85, so the panes keep their shares when the window is resized; each move while
// dragged asks the window to lay itself out again around the bar.
#pragma once

#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"

class LBaseMoveBar : public LPaintControl {
public:
  static constexpr int kThickness = 8;
  static constexpr double kMinimumProportion = 0.15;
  static constexpr double kMaximumProportion = 0.85;
  static constexpr int kGripPicture = 369;

  explicit LBaseMoveBar(bool vertical);
  ~LBaseMoveBar() override;

  bool Init(LWindow& window, int id, int lineStart, int lineLength);
  void SetRange(double minimum, double maximum);
  void SetProportion(double proportion);
  void SetLineBounds(int start, int length);
  int GetControlPosition() const { return position_; }
  double GetProportion() const { return proportion_; }
  double GetMinimumProportion() const { return minimum_; }
  double GetMaximumProportion() const { return maximum_; }

  using LPaintControl::EvSize;
  // The window's extent along the moving axis, at every layout of the window.
  void EvSize(int extent);
  virtual void SetControlPosition(int position);
  virtual void SetControlPosition(int x, int y) = 0;
  virtual int GetMaxControlPosition() = 0;

  void Paint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;

protected:
  int WindowWidth() const;
  int WindowHeight() const;

private:
  void TakeProportion();

  int extent_ = 0;
  double proportion_ = 0;
  bool vertical_;
  int position_ = 0x7FFFFFFF;
  int lineStart_ = 0;
  int lineLength_ = 0;
  double minimum_ = kMinimumProportion;
  double maximum_ = kMaximumProportion;
  LGuiJPG grip_;
  bool cursorSet_ = false;
};

// Moved up and down.
class LHMoveBar : public LBaseMoveBar {
public:
  LHMoveBar() : LBaseMoveBar(false) {}
  using LBaseMoveBar::SetControlPosition;
  void SetControlPosition(int x, int y) override;
  // The window's content height less the status bar.
  int GetMaxControlPosition() override;
};

// Moved left and right.
class LVMoveBar : public LBaseMoveBar {
public:
  LVMoveBar() : LBaseMoveBar(true) {}
  using LBaseMoveBar::SetControlPosition;
  void SetControlPosition(int x, int y) override;
  int GetMaxControlPosition() override;
};
