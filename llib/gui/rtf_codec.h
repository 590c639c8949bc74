// The RTF codec of formatted text (rtf_reader.h, rtf_writer.h) and the canonical font
// names of font tables, installed into the base library's seams at start-up.
#pragma once

#include "llib/gen/formatted_text.h"

class LRTFCodec : public LFormattedTextRTFCodec {
public:
  bool Read(const char* rtf, LFormattedText& target) const override;
  bool Write(const LFormattedText& text, LStringLongTemplate<char>& rtf) const override;
};

// The PostScript name of the installed face that the name names (a family, full or
// PostScript name ignoring case, or a name a face has, LGetNamedFontID). A name that the
// desktop only draws in another family ("Helvetica") has none: the table keeps it as given.
bool LCanonicalFontName(const char* name, char* canonical);

// Installs the codec and the canonical font names for the process.
void LInstallRTFCodec();
