// LTextTitleEffectSettings: the plain-text style of a title or subtitle: the text, its
// colour, size, weight, face and style, wrapping, background, border and alignment. Read
// from a settings section (the user's last style) or built from the defaults.
#pragma once

#include <string>

#include "llib/gen/gui_color.h"
#include "llib/gen/string_long.h"

class LTextTitleEffectSettings {
public:
  // Every field from the section's keys ("Text", "TextColor", ...) with the defaults for
  // what is missing; without a section only the defaults. An alignment beyond the known
  // ones reads as bottom (vertical) or centre (horizontal).
  explicit LTextTitleEffectSettings(const char* section = nullptr);
  LTextTitleEffectSettings(const LTextTitleEffectSettings& other) = default;
  LTextTitleEffectSettings& operator=(const LTextTitleEffectSettings& other) = default;

  bool operator==(const LTextTitleEffectSettings& other) const;

  // The face's name, cut at 259 bytes as every text field.
  void SetFace(const char* name);

  LStringLongTemplate<char> text;
  LGuiColorRef textColor{255, 255, 255};
  int heightPercent = 10;
  int marginPercent = 3;
  int weight = 400;
  int family = 32;
  bool underline = false;
  bool italic = false;
  // Held by value only as long as it is: a subtitle file of 200,000 cues has as many
  // settings, nearly all of them "Arial".
  std::string face;
  bool strikeOut = false;
  int charSet = 0;
  bool wrap = true;
  bool background = false;
  bool fullBackground = false;
  LGuiColorRef backColor;
  bool border = false;
  LGuiColorRef borderColor;
  int verticalAlign = 2;
  int horizontalAlign = 1;
};
