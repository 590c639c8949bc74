// Finding a font by name: through the list of installed families first (names compared
// without regard to case), then through the name tables of every face the text engine
// has (names compared byte for byte, per platform), and for drawing through the desktop's
// font substitutes; and reading a face's names back as UTF-8.
#pragma once

#include <cstdint>

// Name codes and platforms of font name tables.
inline constexpr uint32_t kLFontNameFamily = 1;
inline constexpr uint32_t kLFontNameStyle = 2;
inline constexpr uint32_t kLFontNameFull = 4;
inline constexpr uint32_t kLFontNamePostScript = 6;
inline constexpr long kLFontPlatformAny = -1;

// The face that a font of that name is drawn with: a face that has the name itself
// (LGetNamedFontID), else the family that the desktop's substitutes put in its place
// ("Arial" is drawn in Liberation Sans where no Arial is installed). False for an empty name.
bool LGetMacFontID(uint32_t& id, const char* name, bool searchInstalled);
// A face that has the name itself: through the installed list when asked, then through
// every face's name tables on every platform; a name that still carries a foundry ("Nimbus
// Sans [urw]") finds its family without it. The desktop's substitutes do not count, so that
// a name kept in a text or a setting stays as the user or the file gave it.
bool LGetNamedFontID(uint32_t& id, const char* name, bool searchInstalled);
// A face whose full name, family or PostScript name of that platform (-1 any) equals the
// name's bytes, or whose family equals its UTF-16 form.
bool GetFontIDFromName(uint32_t& id, const char* name, long platform);
// The face's name of that code as UTF-8 (at most 259 bytes) into a 260-byte buffer, from
// the first record of a Unicode, Macintosh or Microsoft platform; "" and false otherwise.
bool LGetMacFontName(char* out, uint32_t fontId, uint32_t nameCode);
