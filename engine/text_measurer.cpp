#include "engine/text_measurer.h"

#include <cstring>
#include <string>

#include "platform/paint/text_layout.h"

void QMPaintTextMeasurer::SetFont(const LFontAttributes& font) {
  context_.SetFont(font);
  // The face the context resolved, with its style, rather than a second look-up by name.
  double up = 0, down = 0;
  const platform::paint::FontStyle* style = context_.font.GetStyle();
  ascent_ = style && platform::paint::GetFontAscentDescent(*style, up, down) ? float(up) : 0;
}

namespace {

bool EndsInSpace(const std::string& text) {
  auto endsWith = [&](const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
  };
  return endsWith(" ") || endsWith("\t") || endsWith("\xC2\xA0") || endsWith("\xE3\x80\x80");
}

}  // namespace

void QMPaintTextMeasurer::Measure(const char* text, unsigned long length, float& width,
                                  float& height) {
  LDrawTextFormat format;
  format.wrapping = kLTextWrap;
  const LBoundingBox2T<float> box(0, 0, 9999, 9999);
  const std::string run(text, length);
  if (!EndsInSpace(run)) {
    context_.MeasureTextGenericTypographic(width, height, text, length, box, format);
    return;
  }
  // The text engine leaves trailing spaces out of a line's width; a run that ends in one
  // must still move the next run on by it, so it is measured with a mark after it.
  const std::string marked = run + "|";
  float mark = 0, unused = 0;
  context_.MeasureTextGenericTypographic(width, height, marked.c_str(), marked.size(), box, format);
  context_.MeasureTextGenericTypographic(mark, unused, "|", 1, box, format);
  width -= mark;
}
