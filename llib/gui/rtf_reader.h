// The RTF reader of formatted text: the small subset that text clips are stored in (font
// and colour tables, \f \fs \cf \b \i \ul \ulnone, paragraphs and line breaks, \' and \u
// escapes with their \uc replacement count, surrogate pairs), every other control word
// ignored. RTF is outside input: a stray "}", a backslash at the very end, a control word of
// 30 letters, a number of 20 digits, a bad hex digit, groups nested deeper than 512 or a font
// numbered above 4095 end the parse with false, what was read up to there kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "llib/gen/formatted_text.h"

// The code page of an RTF character set; 0 for a set it does not know.
int LMapCharsetToCodePage(int charset);

struct LRichEditRtfState {
  // 0 a skipped group, 1 text, 2 the font table, 3 the colour table.
  int destination = 1;
  // Font, size, colour, bold, italic, underline.
  int values[6] = {0, 10, 0, 0, 0, 0};
  // How many characters stand in for a character given by \u.
  int unicodeSkip = 1;
};

class LRtfControlStreamParser {
public:
  static constexpr size_t kMaxDepth = 512;
  static constexpr uint32_t kMaxFontIndex = 4095;

  // Appends to the target what it reads of the RTF text.
  LRtfControlStreamParser(const char* rtf, LFormattedText& target);
  bool Parse();

  struct Symbol;

private:
  bool ParseKeyword();
  bool PushState();
  bool PopState();
  void ApplyWord(const Symbol& symbol, bool hasNumber, int64_t number);
  // A character from an escape or a control word, as a code point.
  void ApplyCode(uint32_t code);
  // A byte of the RTF text itself, passed on as it is.
  void ApplyByte(unsigned char byte);
  void ApplyText(uint32_t code, bool raw);
  void AppendFormat(int type, int value);
  void EndFontEntry();
  void FlushSurrogate();
  void Finish();

  const char* rtf_;
  size_t pos_ = 0;
  LFormattedText& target_;
  std::string text_;
  std::vector<LRichEditRtfState> stack_;
  LRichEditRtfState state_;
  int hexMode_ = 0;
  // Replacement characters still to be skipped after a \u.
  int pendingSkip_ = 0;
  uint32_t highSurrogate_ = 0;
  char fontName_[260] = {};
  size_t fontNameLength_ = 0;
  uint32_t fontIndex_ = 0;
  std::vector<int> codePages_;
  uint8_t red_ = 0;
  uint8_t green_ = 0;
  uint8_t blue_ = 0;
  uint32_t colorCount_ = 0;
};
