// QMClipBlank: a generated clip (kind 1) of a full frame in one colour, or of a linear
// gradient through colour stops between two points of the frame. Its length is the
// user's choice.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gen/point.h"
#include "project/clip.h"

// One colour stop of a gradient; position 0.0 is the gradient's start, 1.0 its end.
struct QMClipBlankGradientStopColor : LListable {
  QMClipBlankGradientStopColor() = default;
  QMClipBlankGradientStopColor(const LGuiColorRef& c, float at) : colour(c), position(at) {}
  QMClipBlankGradientStopColor(const QMClipBlankGradientStopColor& other)
      : LListable(), colour(other.colour), position(other.position) {}

  LGuiColorRef colour;
  float position = 0;
};

class QMClipBlank : public QMClip {
public:
  QMClipBlank() : QMClip(kQMClipBlank) {}
  QMClipBlank(const QMClipBlank& other);

  QMClip* Clone() const override { return new QMClipBlank(*this); }
  // From another blank clip its colour, gradient and stops as well; another kind is ignored.
  void CopyFrom(const QMClip& other) override;
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override;
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  const LList<QMClipBlankGradientStopColor>& GetGradientColors() const { return stops_; }
  // Copies of the stops, in order.
  void SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops);

  bool gradient = false;
  LGuiColorRef colour;
  LPointTemplate<float> gradientFrom{0.0f, 0.0f};
  LPointTemplate<float> gradientTo{0.0f, 1.0f};

private:
  LList<QMClipBlankGradientStopColor> stops_;
};

// Frames of one opaque colour; the fourth argument is not used.
LVideoSource LOpenBlankFrameSource(QMClipSourceServices& engine, const LVideoFormat& format, const LGuiColorRef& colour,
                                   int length, int unused, bool still);
