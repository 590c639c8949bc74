/*
 * Lookups go from the strictest match to the loosest: installed list, name tables, the name
 * without its foundry, and finally desktop substitutes. Each step writes id only on success, so a
 * caller's value survives a failed search. Reading names back goes the other way, decoding a
 * record's bytes according to its platform.
 */
#include "llib/gui/font_lookup.h"

#include <string>

#include "llib/gen/iconv_conversion.h"
#include "llib/gen/utf16_text.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/fonts_installed.h"
#include "platform/paint/font_faces.h"

namespace paint = platform::paint;

namespace {

// Puts the high byte first, as name tables store UTF-16: "A" becomes the bytes 00 41. At most 260
// units are kept.
std::string BigEndianUTF16(const char* text) {
  std::u16string units = LUTF16FromUTF8(text, 260);
  if (units.size() > 260) units.resize(260);
  std::string bytes;
  for (char16_t u : units) {
    bytes += char(u >> 8);
    bytes += char(u & 0xFF);
  }
  return bytes;
}

}  // namespace

bool LGetNamedFontID(uint32_t& id, const char* name, bool searchInstalled) {
  if (!name || !*name) return false;
  if (searchInstalled) {
    if (const LMacFontListable* record = LFindInstalledFont(name)) {
      id = record->fontId;
      return true;
    }
  }
  for (long platform : {-1L, 0L, 1L, 2L, 3L, 4L})
    if (GetFontIDFromName(id, name, platform)) return true;
  // A name kept while Qt named families after their foundry: "Nimbus Sans [urw]".
  std::string plain = paint::FontNameWithoutFoundry(name);
  // The recursion goes on only if stripping changed the name, so a name without a foundry ends
  // here.
  return plain != name && LGetNamedFontID(id, plain.c_str(), searchInstalled);
}

bool LGetMacFontID(uint32_t& id, const char* name, bool searchInstalled) {
  if (LGetNamedFontID(id, name, searchInstalled)) return true;
  if (!name || !*name) return false;
  if (uint32_t face = paint::FindFontFaceBySubstitute(name)) {
    id = face;
    return true;
  }
  return false;
}

bool GetFontIDFromName(uint32_t& id, const char* name, long platform) {
  if (!name || !*name) return false;
  int p = int(platform);
  // The name kinds are tried in this order, so a face with a matching full name wins over one that
  // matches by family alone.
  for (int code : {paint::kFontNameFull, paint::kFontNameFamily, paint::kFontNamePostScript}) {
    if (uint32_t face = paint::FindFontFaceByName(code, p, name)) {
      id = face;
      return true;
    }
  }
  if (uint32_t face = paint::FindFontFaceByName(paint::kFontNameFamily, p, BigEndianUTF16(name))) {
    id = face;
    return true;
  }
  return false;
}

bool LGetMacFontName(char* out, uint32_t fontId, uint32_t nameCode) {
  // Terminated before any early return, so a caller that ignores the result still reads an empty
  // string.
  out[0] = 0;
  if (fontId == 0) return false;
  std::vector<paint::FontNameRecord> names = paint::GetFontFaceNames(fontId, int(nameCode));
  if (names.empty()) return false;
  const paint::FontNameRecord& r = names.front();
  std::string utf8;
  if (r.platform == paint::kFontPlatformUnicode || r.platform == paint::kFontPlatformMicrosoft) {
    std::u16string units;
    // Joins byte pairs, high byte first; the bound i + 1 drops an odd last byte instead of reading
    // past the end.
    for (size_t i = 0; i + 1 < r.bytes.size(); i += 2)
      units += char16_t((uint8_t(r.bytes[i]) << 8) | uint8_t(r.bytes[i + 1]));
    LAppendUTF8FromUTF16(utf8, units.data(), units.size());
  } else if (r.platform == paint::kFontPlatformMacintosh) {
    char converted[1024];
    LCopyIconvFixedLength(converted, sizeof converted, r.bytes.c_str(), "UTF-8", "MACINTOSH");
    utf8 = converted;
  } else {
    return false;
  }
  // 259 bytes leave room for the terminator in the 260-byte buffer.
  LUTF8CopyCut(out, utf8.c_str(), 259);
  return true;
}
