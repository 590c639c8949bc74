/*
 * Holds the running format of a title's layout and resolves it on demand. Apply stores each
 * command's value unchecked; GetFontAttributes and GetColour compare the stored index with the
 * text's tables when a font or colour is asked for, so an index outside a table leads to a
 * fallback, not a failure.
 */
#include "engine/rich_text_format.h"

#include <algorithm>

#include "llib/gen/utf8_text.h"

bool QMRichTextFormat::Apply(const LTextFormatCommand& command) {
  switch (command.type) {
    case kLTextFormatFont: font = command.value; return true;
    case kLTextFormatSize: size = command.value; return true;
    case kLTextFormatColor: colour = command.value; break;
    case kLTextFormatBold: bold = command.value != 0; break;
    case kLTextFormatItalic: italic = command.value != 0; break;
    case kLTextFormatUnderline: underline = command.value != 0; break;
    default: break;
  }
  return false;
}

float QMRichTextFormat::GetScaledSize(float scale, float largest) const {
  const float scaled = float(size) * scale;
  // The negated test also catches NaN, so a zero, negative or NaN product gives 1. Size 20 at
  // scale 2.7 gives 54, or 40 when largest is 40.
  if (!(scaled >= 1)) return 1;
  return std::min(scaled, std::max(largest, 1.0f));
}

LFontAttributes QMRichTextFormat::GetFontAttributes(const LFormattedText& text, float scale,
                                                    float largest) const {
  LFontAttributes attributes;
  const char* face = font >= 0 && uint32_t(font) < text.GetFontCount()
                         ? text.GetFontInTable(uint32_t(font)) : "";
  LUTF8CopyCut(attributes.faceName, face[0] ? face : "Arial", 259);
  attributes.size = GetScaledSize(scale, largest);
  attributes.flags = (bold ? LFontAttributes::kBold : 0) | (italic ? LFontAttributes::kItalic : 0) |
                     (underline ? LFontAttributes::kUnderline : 0);
  return attributes;
}

LGuiColorRef QMRichTextFormat::GetColour(const LFormattedText& text) const {
  return colour >= 0 && uint32_t(colour) < text.GetColorCount()
             ? text.GetColorInTable(uint32_t(colour)) : LGuiColorRef();
}
