// QMTextMeasurer: what the title layout asks of a text engine: set a font, read its
// ascent, measure a text laid out in a large box with wrapping on. QMPaintTextMeasurer
// answers through a paint context; tests answer with fixed metrics.
#pragma once

#include "llib/gui/font_attributes.h"
#include "llib/gui/paint_context.h"

class QMTextMeasurer {
public:
  virtual ~QMTextMeasurer() = default;
  virtual void SetFont(const LFontAttributes& font) = 0;
  // Of the font last set.
  virtual float GetAscent() = 0;
  virtual void Measure(const char* text, unsigned long length, float& width, float& height) = 0;
};

class QMPaintTextMeasurer : public QMTextMeasurer {
public:
  explicit QMPaintTextMeasurer(LPaintContext& context) : context_(context) {}
  void SetFont(const LFontAttributes& font) override;
  float GetAscent() override { return ascent_; }
  void Measure(const char* text, unsigned long length, float& width, float& height) override;

private:
  LPaintContext& context_;
  float ascent_ = 0;
};
