/*
 * Loads a title's style from a section of the user settings and compares two such styles. The
 * constructor hands the colours, numbers and flags their own present value as the fallback, so
 * their defaults stand only in the class. The face goes through a byte buffer and SetFace, because
 * it is held as a std::string. Equality covers every field, so a new one has to be added to both
 * the constructor and operator==.
 */
#include "llib/effects/text_title_settings.h"

#include <cstring>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

// Compares the whole stored channel, not the 8-bit colour: 255 is held as 0xFF00, so 0xFF00 and
// 0xFF01 differ.
bool SameColour(const LGuiColorRef& a, const LGuiColorRef& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

LTextTitleEffectSettings::LTextTitleEffectSettings(const char* section) {
  if (!section) return;
  const char* s = section;
  _LUserSettingGetString(s, "Text", "", text);
  LSettingGetColor(s, "TextColor", textColor, textColor);
  heightPercent = LUserSettingGet<int>(s, "TextHeightPercent", heightPercent);
  marginPercent = LUserSettingGet<int>(s, "TextMarginPercent", marginPercent);
  weight = LUserSettingGet<int>(s, "TextWeight", weight);
  family = LUserSettingGet<int>(s, "TextFamily", family);
  underline = LUserSettingGet<bool>(s, "TextUnderline", underline);
  italic = LUserSettingGet<bool>(s, "TextItalic", italic);
  char name[260] = {};
  _LUserSettingGetString(s, "TextFace", "", name);
  SetFace(name);
  strikeOut = LUserSettingGet<bool>(s, "TextStrikeOut", strikeOut);
  charSet = LUserSettingGet<int>(s, "TextCharSet", charSet);
  wrap = LUserSettingGet<bool>(s, "TextWrap", wrap);
  background = LUserSettingGet<bool>(s, "TextBackground", background);
  fullBackground = LUserSettingGet<bool>(s, "TextFullBackground", fullBackground);
  LSettingGetColor(s, "TextBackColor", backColor, backColor);
  border = LUserSettingGet<bool>(s, "TextBorder", border);
  LSettingGetColor(s, "TextBorderColor", borderColor, borderColor);
  verticalAlign = LUserSettingGet<int>(s, "TextVerticalAlign", verticalAlign);
  if (verticalAlign > 2) verticalAlign = 2;
  horizontalAlign = LUserSettingGet<int>(s, "TextHorizontalAlign", horizontalAlign);
  // Unlike the vertical case the fallback is not the largest value: 3 becomes 1, while 2 stays.
  if (horizontalAlign > 2) horizontalAlign = 1;
}

// Null gives an empty face, and strnlen stops at 259 bytes, so a longer name is not scanned to its
// end.
void LTextTitleEffectSettings::SetFace(const char* name) { face.assign(name ? name : "", name ? strnlen(name, 259) : 0); }

bool LTextTitleEffectSettings::operator==(const LTextTitleEffectSettings& o) const {
  return std::strcmp(text.GetString(), o.text.GetString()) == 0 && SameColour(textColor, o.textColor) &&
         heightPercent == o.heightPercent && marginPercent == o.marginPercent && weight == o.weight &&
         family == o.family && underline == o.underline && italic == o.italic &&
         face == o.face && strikeOut == o.strikeOut && charSet == o.charSet && wrap == o.wrap &&
         background == o.background && fullBackground == o.fullBackground && SameColour(backColor, o.backColor) &&
         border == o.border && SameColour(borderColor, o.borderColor) && verticalAlign == o.verticalAlign &&
         horizontalAlign == o.horizontalAlign;
}
