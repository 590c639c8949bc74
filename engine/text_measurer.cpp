#include "engine/text_measurer.h"

#include "platform/paint/text_layout.h"

void QMPaintTextMeasurer::SetFont(const LFontAttributes& font) {
  context_.SetFont(font);
  // The face the context resolved, with its style, rather than a second look-up by name.
  double up = 0, down = 0;
  const platform::paint::FontStyle* style = context_.font.GetStyle();
  ascent_ = style && platform::paint::GetFontAscentDescent(*style, up, down) ? float(up) : 0;
}

void QMPaintTextMeasurer::Measure(const char* text, unsigned long length, float& width,
                                  float& height) {
  LDrawTextFormat format;
  format.wrapping = kLTextWrap;
  context_.MeasureTextGenericTypographic(width, height, text, length,
                                         LBoundingBox2T<float>(0, 0, 9999, 9999), format);
}
