/*
 * Turns the characters of an XML text into names, attribute values and decoded entities, and
 * records the first error with its place. TagCharacters does the work for both tag names and
 * attribute values and calls XMLAmpChar at an '&'. The steps share one read offset, so each must
 * leave it exactly where the next one starts. Once the parse is stopped or abandoned, reading
 * gives the end of the text and errors are ignored.
 */
#include "llib/gen/xml_loader.h"

#include <cstdarg>
#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/gen/utf8_text.h"

namespace {

constexpr const char* kAmpersandError =
    "Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' with "
    "'&amp;' or add a ';' at the end of the control string.";

// CR is not listed because Get already turns it into LF.
bool IsSeparator(int c) { return c == '\t' || c == '\n' || c == ' ' || c == '/' || c == '=' || c == '>'; }

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The text is not copied, so it must outlive the loader. Reading it as unsigned bytes keeps values
// from 0x80 up from turning negative and being taken for kEnd.
LXMLLoader::LXMLLoader(const char* text, char* errorBuffer, LProcessInterface* progress)
  : text_(reinterpret_cast<const unsigned char*>(text ? text : "")), error_(errorBuffer), progress_(progress) {}

void LXMLLoader::AskToStop() {
  if (progress_->IsToStop()) stopRequested_ = true;
}

void LXMLLoader::TakePlainText(std::string& out) {
  // Needed here because the loop below reads the text directly and not through Peek.
  if (abandoned_ || stopRequested_) return;
  const unsigned char* start = text_ + offset_;
  const unsigned char* p = start;
  while (*p && *p != '<' && *p != '&' && *p != '\r' && *p != '\n') ++p;
  size_t n = size_t(p - start);
  out.append(reinterpret_cast<const char*>(start), n);
  offset_ += n;
  column_ += static_cast<uint32_t>(n);
  Counted(static_cast<uint32_t>(n));
}

void LXMLLoader::Error(const char* format, ...) {
  // After a stop or Abandon the text seems to end early, and the errors that follow from that
  // would be misleading.
  if (!error_ || error_[0] || abandoned_ || stopRequested_) return;
  char message[2 * kErrorSize];
  va_list arguments;
  va_start(arguments, format);
  LFixedLengthStringWriterTemplate<char> writer(message, sizeof(message) - 1);
  tplwprintf(writer, "Ln %u, Col %u: ", line_, column_);
  tplprintf(writer, format, arguments);
  writer.Terminate();
  va_end(arguments);
  // Names in the message may be long; never cut inside a character.
  LUTF8CopyCut(error_, message, kErrorSize - 1);
}

void LXMLLoader::XMLAmpChar(std::string& out) {
  char name[24];
  size_t n = 0;
  for (;;) {
    int c = Peek();
    if (c == ';') {
      Get();
      break;
    }
    // The character is only peeked at, so the caller still reads it. At 23 characters one byte of
    // name is left for the closing zero.
    if (c == kEnd || c == ' ' || c == '\t' || c == '\n' || n == 23) {
      Error("%s", kAmpersandError);
      out += '\0';
      return;
    }
    name[n++] = static_cast<char>(Get());
  }
  name[n] = 0;
  if (!std::strcmp(name, "amp")) {
    out += '&';
  } else if (!std::strcmp(name, "gt")) {
    out += '>';
  } else if (!std::strcmp(name, "lt")) {
    out += '<';
  } else if (!std::strcmp(name, "quot")) {
    out += '"';
  } else if (!std::strcmp(name, "apos")) {
    out += '\'';
  } else if (name[0] == '#') {
    const bool hex = name[1] == 'x';
    uint32_t value = 0;
    bool tooLarge = false;
    for (const char* p = name + (hex ? 2 : 1); *p; ++p) {
      int digit = hex ? HexValue(static_cast<unsigned char>(*p)) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
      if (digit < 0) continue;
      value = value * (hex ? 16 : 10) + uint32_t(digit);
      if (value > 0x10FFFF) {
        tooLarge = true;
        // Holding the value here keeps the next multiplication within 32 bits, however many digits
        // follow.
        value = 0x110000;
      }
    }
    // A reference names a code point, written as UTF-8; no surrogate and nothing
    // beyond the Unicode range is a character.
    if (tooLarge || (value >= 0xD800 && value <= 0xDFFF)) {
      Error("%s", kAmpersandError);
      out += '\0';
      return;
    }
    char bytes[4];
    out.append(bytes, LUTF8EncodeCharacter(value, bytes));
  } else {
    out += '&';
  }
}

int LXMLLoader::TagCharacters(std::string& out, size_t limit, bool specialNames) {
  int quote = 0;
  std::string entity;
  for (;;) {
    // Tested before the next character is read, so "<!--a-->" leaves "a-->" for the caller. On an
    // empty name out[0] is the string's closing zero.
    if (specialNames && out[0] == '!' &&
        (out == "!--" || out == "!DOCTYPE" || out == "![CDATA[")) {
      return 0;
    }
    int c = Get();
    if (c == kEnd) return kEnd;
    if (!quote && (c == '"' || c == '\'')) {
      quote = c;
      continue;
    }
    if (quote && c == quote) {
      quote = 0;
      continue;
    }
    if (!quote && IsSeparator(c)) return c;
    if (c == '&') {
      entity.clear();
      XMLAmpChar(entity);
      // A character that does not fit whole is dropped with the rest.
      if (out.size() + entity.size() <= limit) out += entity;
    } else if (out.size() < limit) {
      // Past the limit characters are still taken but dropped, so reading goes on to the real
      // separator.
      out += static_cast<char>(c);
    }
  }
}

int LXMLLoader::XMLLoadTag(std::string& name, bool specialNames) {
  name.clear();
  return TagCharacters(name, kMaxNameBytes, specialNames);
}

int LXMLLoader::XMLLoadAttribute(std::string& value) {
  value.clear();
  // Without this the space in "d = 'x'" would count as a separator and the value would be empty.
  if (Peek() == ' ') Get();
  return TagCharacters(value, std::string::npos, false);
}
