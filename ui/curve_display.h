// QMCurveDisplay: the square graph in which one tone curve of the colour-curves effect is
// edited with the mouse over a histogram of the picture. A press away from every point adds
// one and drags it, a press on a point drags that one (never past its neighbours), a
// right-click or forward delete removes a point while more than two are left. The bars of
// the channel's histogram are drawn once into an image 255 pixels wide; a repaint scales it
// to the control and strokes the grid, the points and the curve's table on top.
#pragma once

#include <cstdint>

#include "llib/effects/curve_settings.h"
#include "llib/gen/arrays.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/paint_control.h"

enum QMCurveChannelType : int32_t {
  kQMCurveChannelComposite = 0,
  kQMCurveChannelRed = 1,
  kQMCurveChannelGreen = 2,
  kQMCurveChannelBlue = 3,
};

class QMCurveDisplayNotifyee {
public:
  virtual ~QMCurveDisplayNotifyee() = default;
  // After every change of the curve.
  virtual void EvCurveChanged() = 0;
  // When a drag ends.
  virtual void EvCurveFinishedChanging() = 0;
};

class QMCurveDisplay : public LPaintControlPrePaint, public LKeyHandler {
public:
  QMCurveDisplay(QMCurveDisplayNotifyee& notifyee, QMCurveChannelType channel);
  ~QMCurveDisplay() override;

  // Binds the graph to the pane and takes the window's keys (handled only while focused).
  bool Init(LWindow& window, int id);
  void Destroy();

  // Points out of order or out of range (an old project) are ordered and held to 0..255,
  // and the table recomputed from them. Clears the selection and any drag.
  void SetSettings(const LCurveSettings& settings);
  const LCurveSettings& GetSettings() const { return curve_; }
  // Nothing unless every array has exactly 256 counts.
  void SetHistogram(LSizedArrayRef<const int> composite, LSizedArrayRef<const int> red,
                    LSizedArrayRef<const int> green, LSizedArrayRef<const int> blue);
  // Redraws the histogram image for the channel and repaints.
  void UpdateHistogram();
  // Chooses the histogram drawn; the owner hands the channel's curve with SetSettings.
  void SetChannel(QMCurveChannelType channel);
  QMCurveChannelType GetChannel() const { return channel_; }
  // Empty until the first histogram is drawn; 255 x the control's height, BGRA.
  const LImageBuffer& GetHistogramImage() const { return histogramImage_; }

  // The point whose marker is nearest (the earlier on a tie), when under 10 pixels away.
  LCurvePoint* GetPointUnderCursor(int x, int y);
  void UpdateSelectedPointRange();
  const LCurvePoint* GetSelectedPoint() const { return selected_; }
  bool IsDragging() const { return dragging_; }
  int GetMinimumX() const { return minX_; }
  int GetMaximumX() const { return maxX_; }

  void Prepaint(LPaintContext& ctx) override;
  void EvSize() override;
  void EvLButtonUp(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  bool EvKeyDown(LKey key) override;

private:
  bool HasArea() const { return surfaceWidth > 0 && surfaceHeight > 0; }
  int LevelOfX(int x) const;
  int LevelOfY(int y) const;
  // Removes the point, which must be in the curve, and tells the change.
  void DeletePoint(LCurvePoint* point);
  void Changed();

  QMCurveDisplayNotifyee* notifyee_;
  QMCurveChannelType channel_;
  LCurveSettings curve_;
  LImageBuffer histogramImage_;
  // The histogram image at the control's size, kept between repaints.
  LImageBuffer canvas_;
  LCurvePoint* selected_ = nullptr;
  LCurvePoint* hovered_ = nullptr;
  bool dragging_ = false;
  int minX_ = 0;
  int maxX_ = 255;
  LSizedArray<int> histograms_[4];
};
