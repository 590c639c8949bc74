// The font faces of the text engine: every face this process can draw with (the desktop's
// installed fonts and those added with AddFontFile), numbered from 1 in the order a family
// lists its most regular face first; 0 is no face. A number keeps naming its face for the
// life of the process. A face that fontconfig has twice (an OpenType and a Type 1 copy from
// two foundries) is one face. Each face has the records of its name table (family 1, style
// 2, full name 4, PostScript name 6); a face without one has names made from fontconfig's
// family and style. Without an application object there are no faces.
// Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::paint {

inline constexpr int kFontNameFamily = 1;
inline constexpr int kFontNameStyle = 2;
inline constexpr int kFontNameFull = 4;
inline constexpr int kFontNamePostScript = 6;

// Platforms of name records: 0 Unicode and 3 Microsoft hold UTF-16 big-endian bytes, 1
// Macintosh holds Mac Roman.
inline constexpr int kFontPlatformAny = -1;
inline constexpr int kFontPlatformUnicode = 0;
inline constexpr int kFontPlatformMacintosh = 1;
inline constexpr int kFontPlatformMicrosoft = 3;

struct FontNameRecord {
  int platform = 0;
  int encoding = 0;
  int language = 0;
  int code = 0;
  std::string bytes;  // as the table stores them
};

// All faces, in number order; the list is read once and grows with AddFontFile.
std::vector<uint32_t> ListFontFaces();
// The face's name records of that code in table order; none for an unknown face.
std::vector<FontNameRecord> GetFontFaceNames(uint32_t face, int code);
// The number of the face's family (its QuickDraw-like family number), 0 for none.
uint32_t GetFontFaceFamilyNumber(uint32_t face);
// The first face with a name record of that code and platform whose bytes equal these; 0
// when none does.
uint32_t FindFontFaceByName(int code, int platform, const std::string& bytes);
// The name without the foundry that Qt adds to a family it has from several foundries:
// "Nimbus Sans [urw]" is "Nimbus Sans", and "NimbusSans[urw]-Regular", a PostScript name once
// made from it, "NimbusSans-Regular". Faces are named without it.
std::string FontNameWithoutFoundry(const std::string& name);
// The most regular face of the installed family that the desktop's font substitutes put in
// place of the family name (fontconfig's metric-compatible aliases: "Arial" is drawn in
// Liberation Sans); 0 when the desktop would only fall back to its general font.
uint32_t FindFontFaceBySubstitute(const std::string& family);
// Makes the faces of a font file drawable by this process only; false when the file holds
// none.
bool AddFontFile(const std::string& path);
// The desktop's general font: its family and its size in pixels; false without one.
bool GetDesktopFont(std::string& family, double& pixelSize);

}  // namespace platform::paint
