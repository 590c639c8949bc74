/*
 * Connects formatted text to the RTF parser and writer, each made anew for a single call, and
 * finds the PostScript names of installed fonts.
 */
#include "llib/gui/rtf_codec.h"

#include "llib/gen/utf8_text.h"
#include "llib/gui/font_lookup.h"
#include "llib/gui/fonts_installed.h"
#include "llib/gui/rtf_reader.h"
#include "llib/gui/rtf_writer.h"

bool LRTFCodec::Read(const char* rtf, LFormattedText& target) const {
  return LRtfControlStreamParser(rtf, target).Parse();
}

bool LRTFCodec::Write(const LFormattedText& text, LStringLongTemplate<char>& rtf) const {
  return LRtfControlStreamWriter(text, rtf).Write();
}

bool LCanonicalFontName(const char* name, char* canonical) {
  canonical[0] = 0;
  if (const LMacFontListable* record = LFindInstalledFont(name)) {
    // A listed face without a PostScript name ends the search; the lookup by id is not tried.
    if (!record->postScriptName[0]) return false;
    LUTF8CopyCut(canonical, record->postScriptName, 259);
    return true;
  }
  uint32_t id = 0;
  return LGetNamedFontID(id, name, false) && LGetMacFontName(canonical, id, kLFontNamePostScript);
}

void LInstallRTFCodec() {
  // Static, because its address stays in use after this function returns.
  static const LRTFCodec codec;
  LSetFormattedTextRTFCodec(&codec);
  LSetFormattedTextFontNameHook(LCanonicalFontName);
}
