/*
 * Resolves a face name to an id and measures ascent and descent together, returning the one asked
 * for.
 */
#include "llib/gui/font_attributes.h"

#include "llib/gui/font_lookup.h"
#include "llib/gui/gui_font.h"
#include "platform/paint/text_layout.h"

float LFontAttributes::GetAscent() const { return GetATSUIAscentDescent(true, faceName, size); }

float GetATSUIAscentDescent(bool ascent, const char* fontName, float size) {
  platform::paint::FontStyle style;
  uint32_t face = 0;
  style.face = LGetMacFontID(face, fontName, true) ? face : LGuiFont::GetSystemFontID();
  style.size = size;
  double up = 0, down = 0;
  // Written as !(size > 0) so that NaN is refused along with zero and negative sizes.
  if (!(size > 0) || !platform::paint::GetFontAscentDescent(style, up, down)) return 0;
  return float(ascent ? up : down);
}
