/*
 * Builds a new title clip from one settings section, each value with a default for a missing
 * entry. The character formats go into the cleared text first, then the layout goes into the
 * clip's settings. The caller owns the clip returned.
 */
#include "project/text_clip_defaults.h"

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr const char* kSection = "TextClipSettings";
// Bold from this weight on, as font weights count.
constexpr int kBoldWeight = 700;

}  // namespace

std::unique_ptr<QMClipText> QMNewTextClipFromSettings() {
  auto clip = std::make_unique<QMClipText>();
  LFormattedText& text = clip->formattedText;
  text.Clear();
  char face[260];
  LUserSettingGetText(kSection, "TextFace", "Arial", face, sizeof face);
  // The default above covers a missing entry; this covers one stored as an empty string, which is
  // replaced in the settings and read again.
  if (face[0] == '\0') {
    LUserSettingSetString(kSection, "TextFace", "Arial");
    LUserSettingGetText(kSection, "TextFace", "Arial", face, sizeof face);
  }
  // Falls back once more in case the second read is still empty.
  text.SetFont(0, face[0] ? face : "Arial");
  // The format refers to the face by the number 0 it was just set under; the colour below works
  // the same way.
  text.InsertFormat(0, kLTextFormatFont, 0);
  LGuiColorRef colour;
  LSettingGetColor(kSection, "TextColor", LGuiColorRef(0, 0, 0), colour);
  text.SetColor(0, colour);
  text.InsertFormat(0, kLTextFormatColor, 0);
  // The size goes in as twice the percentage: the default 10 becomes 20.
  text.InsertFormat(0, kLTextFormatSize, 2 * LUserSettingGet<int>(kSection, "TextHeightPercent", 10));
  // The default weight 400 adds no bold format; 700 and above does.
  if (LUserSettingGet<int>(kSection, "TextWeight", 400) >= kBoldWeight) text.InsertFormat(0, kLTextFormatBold, 1);
  if (LUserSettingGet<bool>(kSection, "TextUnderline", false)) text.InsertFormat(0, kLTextFormatUnderline, 1);
  if (LUserSettingGet<bool>(kSection, "TextItalic", false)) text.InsertFormat(0, kLTextFormatItalic, 1);

  QMRichTextSourceSettings& s = clip->settings;
  const bool background = LUserSettingGet<bool>(kSection, "TextBackground", false);
  const bool full = LUserSettingGet<bool>(kSection, "TextFullBackground", false);
  // TextFullBackground counts only when TextBackground is on.
  s.backgroundMode = !background ? QMRichTextSourceSettings::kNoBackground
                     : full      ? QMRichTextSourceSettings::kBackgroundFullFrame
                                 : QMRichTextSourceSettings::kBackgroundBehindText;
  const LGuiColorRef white(255, 255, 255);
  LSettingGetColor(kSection, "TextBackColor", white, s.backgroundColor);
  s.useBorder = LUserSettingGet<bool>(kSection, "TextBorder", false);
  LSettingGetColor(kSection, "TextBorderColor", white, s.borderColor);
  // Stored as a percentage, used as a fraction: 5 becomes 0.05.
  s.outlineScale = float(LUserSettingGet<double>(kSection, "OutlineScale", 5) / 100.0);
  s.alignV = LUserSettingGet<int>(kSection, "TextVerticalAlign", 0);
  s.alignH = LUserSettingGet<int>(kSection, "TextHorizontalAlign", 0);
  s.scrollingMode = LUserSettingGet<int>(kSection, "ScrollingDirection", 0);
  clip->SetChanged(true);
  return clip;
}
