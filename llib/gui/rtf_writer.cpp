#include "llib/gui/rtf_writer.h"

#include <cstdio>

#include "llib/gen/utf16_text.h"
#include "llib/gen/utf8_text.h"

namespace {

const char* const kFormatWords[] = {"f", "fs", "cf", "b", "i", "ul"};

void AppendUnicodeWords(std::string& output, uint32_t codePoint) {
  char16_t units[2];
  int count = LUTF16EncodeCharacter(codePoint, units);
  for (int i = 0; i < count; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "\\u%u ", unsigned(units[i]));
    output += word;
  }
}

// Font names go between "\fN " and ";": braces and backslashes escaped, and no ';', which
// would end the entry early.
std::string FontTableName(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p) {
    if (*p == ';') continue;
    if (*p == '\\' || *p == '{' || *p == '}') out += '\\';
    out += *p;
  }
  return out;
}

}  // namespace

void RtfWriteChar(std::string& output, const char* bytes, bool isASCII, uint32_t length) {
  if (isASCII) {
    char c = bytes[0];
    if (c == '\\' || c == '{' || c == '}') output += '\\';
    output += c;
    return;
  }
  uint32_t codePoint = 0;
  int n = LUTF8DecodeCharacter(reinterpret_cast<const unsigned char*>(bytes), codePoint);
  if (n == 0 || uint32_t(n) != length) codePoint = kLReplacementCharacter;
  AppendUnicodeWords(output, codePoint);
}

LRtfControlStreamWriter::LRtfControlStreamWriter(const LFormattedText& source,
                                                 LStringLongTemplate<char>& output)
    : source_(source), output_(output) {}

// A control word ends at the next backslash by itself; before text it needs its space.
void LRtfControlStreamWriter::Emit(const char* text) {
  if (pendingSpace_ && text[0] != '\\') rtf_ += ' ';
  pendingSpace_ = false;
  rtf_ += text;
}

void LRtfControlStreamWriter::FlushLineBreak() {
  if (!heldBreak_) return;
  heldBreak_ = 0;
  heldPaired_ = false;
  Emit("\\par ");
}

bool LRtfControlStreamWriter::Write() {
  rtf_ = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1348\\cocoasubrtf170\\cocoascreenfonts1";
  char word[64];
  if (source_.GetFontCount() > 0) {
    rtf_ += "{\\fonttbl";
    for (uint32_t n = 0; n < source_.GetFontCount(); ++n) {
      std::snprintf(word, sizeof word, "{\\f%u ", n);
      rtf_ += word;
      rtf_ += FontTableName(source_.GetFontInTable(n));
      rtf_ += ";}";
    }
    rtf_ += "}";
  }
  if (source_.GetColorCount() > 0) {
    rtf_ += "{\\colortbl ";
    for (uint32_t n = 0; n < source_.GetColorCount(); ++n) {
      LGuiColorRef c = source_.GetColorInTable(n);
      std::snprintf(word, sizeof word, "\\red%d\\green%d\\blue%d;", c.GetRed(), c.GetGreen(),
                    c.GetBlue());
      rtf_ += word;
    }
    rtf_ += "}";
  }
  // Without tables the header's last word would take a digit that begins the text.
  pendingSpace_ = rtf_.back() != '}';
  bool unicodeSkipWritten = false;
  std::string character;
  for (LFormattedTextCharIterator it(source_); !it.IsEnd(); it.position += it.length, it.Update()) {
    char c = it.character[0];
    // The second character of a CR LF (or LF CR) pair joins the held break; commands due
    // there wait for the next character.
    if ((c == '\r' || c == '\n') && heldBreak_ && c != heldBreak_ && !heldPaired_) {
      heldPaired_ = true;
      continue;
    }
    // A break still held goes out before the commands of the next position, so that they
    // come back at the same place.
    bool flushed = false;
    while (const LTextFormatCommand* command = it.FetchNextFormat()) {
      if (command->type < 0 || command->type > 5) continue;
      if (!flushed) FlushLineBreak();
      flushed = true;
      std::snprintf(word, sizeof word, "\\%s%i", kFormatWords[command->type], command->value);
      Emit(word);
      pendingSpace_ = true;
    }
    if (c == '\r' || c == '\n') {
      FlushLineBreak();
      heldBreak_ = c;
      continue;
    }
    FlushLineBreak();
    if (!it.isASCII && !unicodeSkipWritten) {
      Emit("\\uc0");
      unicodeSkipWritten = true;
    }
    // A byte that begins no well-formed character stands alone, so the bytes after it stay.
    uint32_t codePoint = 0;
    if (!it.isASCII && LUTF8DecodeCharacter(reinterpret_cast<const unsigned char*>(it.character),
                                            codePoint) != int(it.length))
      it.length = 1;
    character.clear();
    RtfWriteChar(character, it.character, it.isASCII, it.length);
    Emit(character.c_str());
  }
  FlushLineBreak();
  pendingSpace_ = false;
  rtf_ += "}";
  output_.Append(rtf_.c_str());
  return true;
}
