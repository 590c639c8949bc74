// LCaptionEffectSettingPanel2Notify: what turns a caption's stored text into the text to
// draw (placeholders filled in, for instance) just before a text overlay draws it.
#pragma once

#include "llib/gen/string_long.h"

class LCaptionEffectSettingPanel2Notify {
public:
  virtual ~LCaptionEffectSettingPanel2Notify() = default;
  virtual void GetTextToDraw(const char* stored, LStringLongTemplate<char>& out) = 0;
};
