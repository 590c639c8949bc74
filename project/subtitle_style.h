// QMSubtitleStyle: a named text style of an SSA or ASS script, with the margins its style
// line carries. It lives only while such a file is read or written.
#pragma once

#include <cstdint>

#include "llib/effects/text_title_settings.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/text_parsers.h"

class QMSubtitleStyle : public LListable {
public:
  // "Default", with the built-in text style (no part of the program writes the section).
  QMSubtitleStyle() : settings("DefaultSettings") { SetName("Default"); }
  // The other style's settings and margins under a new name.
  QMSubtitleStyle(const char* name, const QMSubtitleStyle& other)
      : settings(other.settings), horizontalMargin(other.horizontalMargin), verticalMargin(other.verticalMargin) {
    SetName(name);
  }
  QMSubtitleStyle(const char* name, const LTextTitleEffectSettings& value) : settings(value) { SetName(name); }

  // Cut at 259 bytes, at a character boundary.
  void SetName(const char* value) { LParseGetToCharacter(value, 0, name); }

  LTextTitleEffectSettings settings;
  char name[260] = {};
  int32_t horizontalMargin = 5;
  int32_t verticalMargin = 5;
};
