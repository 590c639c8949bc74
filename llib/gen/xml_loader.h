// LXMLLoader: the reading state of the XML parser (the text, the read offset, the
// line and column, the caller's error buffer and an optional progress interface)
// and its lexical steps: characters, entities, tag names and attribute values. The
// element structure is built by LXMLElement on top of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "llib/gen/process_interface.h"

class LXMLLoader {
public:
  static constexpr size_t kErrorSize = 260;
  static constexpr size_t kMaxNameBytes = 259;
  // Nesting beyond this ends the parse with an error, so a hostile file cannot
  // exhaust the stack.
  static constexpr int kMaxDepth = 512;
  static constexpr int kEnd = -1;

  // text: zero-terminated (null reads as ""). errorBuffer: 260 bytes, or null to
  // keep no message. progress: asked every 512 characters whether to stop.
  LXMLLoader(const char* text, char* errorBuffer, LProcessInterface* progress = nullptr);
  LXMLLoader(const LXMLLoader&) = delete;
  LXMLLoader& operator=(const LXMLLoader&) = delete;

  // The next character without taking it: a CR or LF as LF; kEnd at the end of the
  // text or once the parse was stopped or abandoned.
  int Peek() const {
    if (abandoned_ || stopRequested_) return kEnd;
    unsigned char c = text_[offset_];
    if (!c) return kEnd;
    return c == '\r' ? '\n' : c;
  }
  // Takes the next character: CR LF and LF CR count as one LF, which starts a new
  // line; every other character moves one column on.
  int Get() {
    int c = Peek();
    if (c == kEnd) return kEnd;
    unsigned char raw = text_[offset_++];
    if (raw == '\r' || raw == '\n') {
      unsigned char other = raw == '\r' ? '\n' : '\r';
      if (text_[offset_] == other) ++offset_;
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    Counted(1);
    return c;
  }
  // Takes a run of characters that need no decoding (no '<', '&' or line end) at
  // once and appends it.
  void TakePlainText(std::string& out);

  // After '&': the decoded entity's bytes are appended. A character reference gives
  // its code point in UTF-8; a failed entity records the ampersand error and gives
  // one zero byte. An unknown name gives '&'.
  void XMLAmpChar(std::string& out);
  // After '<' (or within a tag): a name of at most 259 bytes up to the separator
  // returned (tab, LF, space, '/', '=', '>' or kEnd); quotes group characters and
  // are dropped, entities are decoded. When the name becomes "!--", "!DOCTYPE" or
  // "![CDATA[" it is complete at once and 0 is returned.
  int XMLLoadTag(std::string& name, bool specialNames = true);
  // After '=': one space is skipped, then a value like a tag name without a length
  // limit. Returns the separator that ended it.
  int XMLLoadAttribute(std::string& value);

  // Records "Ln %d, Col %d: " and the message, only while the buffer is empty.
  void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Ends the parse at once: everything after reads as the end of the text and no
  // further error is recorded.
  void Abandon() { abandoned_ = true; }
  bool IsStopRequested() const { return stopRequested_; }

  uint32_t GetLine() const { return line_; }
  uint32_t GetColumn() const { return column_; }

  int depth = 0;

private:
  // Every 512 characters the progress interface is asked whether to stop.
  void Counted(uint32_t n) {
    uint32_t before = count_;
    count_ += n;
    if (progress_ && before / 512 != count_ / 512) AskToStop();
  }
  void AskToStop();
  int TagCharacters(std::string& out, size_t limit, bool specialNames);

  const unsigned char* text_;
  size_t offset_ = 0;
  char* error_;
  LProcessInterface* progress_;
  uint32_t line_ = 1;
  uint32_t column_ = 1;
  uint32_t count_ = 0;
  bool stopRequested_ = false;
  bool abandoned_ = false;
};
