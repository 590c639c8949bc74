// Text encoders over any writer of llib/gen/text_writers.h: URL encoding of
// bytes, HTML escaping (with or without line breaks) and the body of a JSON
// string. Bytes from 0x80 are never interpreted, so invalid UTF-8 passes as it
// came (URL-encoded, or unchanged in HTML and JSON). A null text writes nothing.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/string_long.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/uri_encode_block.h"

namespace llib_text_encoders {

inline constexpr char kUpperHex[] = "0123456789ABCDEF";

// Bytes that URL encoding keeps: ASCII letters, digits and - _ . ! ~
struct UriKeptBytes {
  bool kept[256] = {};
  constexpr UriKeptBytes() {
    for (int c = 0; c < 256; ++c) {
      kept[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.' || c == '!' || c == '~';
    }
  }
};
inline constexpr UriKeptBytes kUriKept;

template <typename W> void AddLiteral(W& writer, const char* text, uint32_t n) {
  writer.AddCharacters(text, n);
}

}  // namespace llib_text_encoders

// ASCII letters, digits and - _ . ! ~ stay; every other byte becomes %XX
// (upper-case hex). A fixed writer stores the three characters one by one.
template <typename W>
void LURIEncodeToWriterDirect(W& writer, unsigned char byte) {
  if (llib_text_encoders::kUriKept.kept[byte]) {
    writer.AddCharacter(static_cast<char>(byte));
  } else {
    const char escape[3] = {'%', llib_text_encoders::kUpperHex[byte >> 4],
                            llib_text_encoders::kUpperHex[byte & 15]};
    writer.AddCharacters(escape, 3);
  }
}

// Every byte of text as LURIEncodeToWriterDirect writes it, a block at a time: straight
// into a string writer's buffer, else through a piece of a few hundred characters.
template <typename W>
void LURIEncodeToWriter(W& writer, const char* text) {
  if (!text) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t left = std::strlen(text);
  while (left > 0) {
    if constexpr (requires { writer.WriteArea(1u); }) {
      const size_t take = left < 65536 ? left : 65536;
      writer.Wrote(uint32_t(LURIEncodeBlock(writer.WriteArea(uint32_t(3 * take + 16)), p, take)));
      p += take;
      left -= take;
    } else {
      char piece[3 * 160 + 16];
      const size_t take = left < 160 ? left : 160;
      writer.AddCharacters(piece, uint32_t(LURIEncodeBlock(piece, p, take)));
      p += take;
      left -= take;
    }
  }
}

// The whole text into a 260-byte buffer (cut at 259), terminated; returns the length.
inline uint32_t LURIEncode(char* buffer, const char* text) {
  char copy[260];
  if (text && LTextWriterInside(text, buffer, 260)) {
    // Encoding in place would read what it has just written.
    size_t n = strnlen(text, size_t(buffer + 260 - text));
    if (n > 259) n = 259;
    std::memcpy(copy, text, n);
    copy[n] = 0;
    text = copy;
  }
  LFixedLengthStringWriterTemplate<char> writer(buffer, 259);
  LURIEncodeToWriter(writer, text);
  writer.Terminate();
  return writer.GetLength();
}

// Replaces the string's text with the encoded text; returns the length.
// Encodes into a new buffer first, so text may be the string's own.
inline uint32_t LURIEncode(LStringLongTemplate<char>& string, const char* text) {
  LStringLongTemplate<char> encoded(260u);
  {
    LStringLongTemplateWriter<char> writer(encoded);
    LURIEncodeToWriter(writer, text);
    writer.Terminate();
  }
  string.Assign(encoded);
  return string.GetLength();
}

// The ampersand, both quotes and the angle brackets become entities; each run
// of CR and LF becomes "<br>" (one line), "<p>" (two lines) or, beyond two,
// one "<br>" per further line before the "<p>". A line is counted for the
// run's first byte and for every later byte equal to it, so CR LF is one line.
template <typename W>
void LHTMLEncodeToWriter(W& writer, const char* text) {
  if (!text) return;
  using llib_text_encoders::AddLiteral;
  char runFirst = 0;
  uint32_t lines = 0;
  auto flushRun = [&]() {
    if (lines == 0) return;
    if (lines == 1) {
      AddLiteral(writer, "<br>", 4);
    } else {
      for (uint32_t i = 2; i < lines; ++i) AddLiteral(writer, "<br>", 4);
      AddLiteral(writer, "<p>", 3);
    }
    lines = 0;
    runFirst = 0;
  };
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c == '\r' || c == '\n') {
      if (lines == 0) {
        runFirst = c;
        lines = 1;
      } else if (c == runFirst) {
        ++lines;
      }
      continue;
    }
    flushRun();
    switch (c) {
      case '&': AddLiteral(writer, "&amp;", 5); break;
      case '"': AddLiteral(writer, "&quot;", 6); break;
      case '\'': AddLiteral(writer, "&#39;", 5); break;
      case '<': AddLiteral(writer, "&lt;", 4); break;
      case '>': AddLiteral(writer, "&gt;", 4); break;
      default: writer.AddCharacter(c); break;
    }
  }
  flushRun();
}

// Only the ampersand, the double quote and the angle brackets; line breaks
// and the apostrophe stay.
template <typename W>
void LHTMLEncodeToWriterSimple(W& writer, const char* text) {
  if (!text) return;
  using llib_text_encoders::AddLiteral;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '&': AddLiteral(writer, "&amp;", 5); break;
      case '"': AddLiteral(writer, "&quot;", 6); break;
      case '<': AddLiteral(writer, "&lt;", 4); break;
      case '>': AddLiteral(writer, "&gt;", 4); break;
      default: writer.AddCharacter(*p); break;
    }
  }
}

// The body of a JSON string, without the quotes around it: " \ and / get a
// backslash, \b \t \n \f \r their short escapes, other bytes below 0x20 \u00XX.
template <typename W>
void LJSONEscapeStringToWriter(W& writer, const char* text) {
  if (!text) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char c = *p;
    char shortEscape = 0;
    switch (c) {
      case '"': shortEscape = '"'; break;
      case '\\': shortEscape = '\\'; break;
      case '/': shortEscape = '/'; break;
      case 0x08: shortEscape = 'b'; break;
      case 0x09: shortEscape = 't'; break;
      case 0x0A: shortEscape = 'n'; break;
      case 0x0C: shortEscape = 'f'; break;
      case 0x0D: shortEscape = 'r'; break;
      default: break;
    }
    if (shortEscape) {
      writer.AddCharacter('\\');
      writer.AddCharacter(shortEscape);
    } else if (c < 0x20) {
      const char escape[6] = {'\\', 'u', '0', '0', llib_text_encoders::kUpperHex[c >> 4],
                              llib_text_encoders::kUpperHex[c & 15]};
      writer.AddCharacters(escape, 6);
    } else {
      writer.AddCharacter(static_cast<char>(c));
    }
  }
}
