// Finding a font by name: through the list of installed families first (names compared
// without regard to case), then through the name tables of every face the text engine
// has (names compared byte for byte, per platform) and the desktop's font substitutes; and
// reading a face's names back as UTF-8.
#pragma once

#include <cstdint>

// Name codes and platforms of font name tables.
inline constexpr uint32_t kLFontNameFamily = 1;
inline constexpr uint32_t kLFontNameStyle = 2;
inline constexpr uint32_t kLFontNameFull = 4;
inline constexpr uint32_t kLFontNamePostScript = 6;
inline constexpr long kLFontPlatformAny = -1;

// False for an empty name.
bool LGetMacFontID(uint32_t& id, const char* name, bool searchInstalled);
// A face whose full name, family or PostScript name of that platform (-1 any) equals the
// name's bytes, or whose family equals its UTF-16 form; then a family the desktop puts in
// place of the name.
bool GetFontIDFromName(uint32_t& id, const char* name, long platform);
// The face's name of that code as UTF-8 (at most 259 bytes) into a 260-byte buffer, from
// the first record of a Unicode, Macintosh or Microsoft platform; "" and false otherwise.
bool LGetMacFontName(char* out, uint32_t fontId, uint32_t nameCode);
