// The RTF writer of formatted text: the subset that the reader (rtf_reader.h) reads, in the
// header of the text editor that text clips came from. Characters outside ASCII are \u
// words (two for a character beyond the Basic Multilingual Plane), each ended by a space so
// that a following digit, space or "?" stays text; line breaks (CR, LF, or a CR LF pair)
// are \par. The writer always succeeds.
#pragma once

#include <cstdint>
#include <string>

#include "llib/gen/formatted_text.h"

// One character of the text: \, { and } escaped, other ASCII as it is, the rest as \u
// words (a character that is not well-formed UTF-8 as U+FFFD).
void RtfWriteChar(std::string& output, const char* bytes, bool isASCII, uint32_t length);

class LRtfControlStreamWriter {
public:
  LRtfControlStreamWriter(const LFormattedText& source, LStringLongTemplate<char>& output);
  // Appends the RTF form of the text to the output.
  bool Write();

private:
  void Emit(const char* text);
  void FlushLineBreak();

  const LFormattedText& source_;
  LStringLongTemplate<char>& output_;
  std::string rtf_;
  bool pendingSpace_ = false;
  char heldBreak_ = 0;
  // The held break has taken the other break character as its pair (CR LF or LF CR).
  bool heldPaired_ = false;
};
