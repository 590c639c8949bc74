// The RTF reader of formatted text on arbitrary input: it must never crash, hang or grow
// beyond the input, and a text it reads whole must write back and read to the same text
// (line breaks come back as LF, a CR LF pair as one).
#include <cstdint>
#include <cstring>
#include <string>

#include "llib/gen/formatted_text.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/rtf_reader.h"
#include "llib/gui/rtf_writer.h"

namespace {

std::string LineBreaksAsLF(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
      ++i;
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string rtf(reinterpret_cast<const char*>(data), size);
  LFormattedText text;
  bool whole = LRtfControlStreamParser(rtf.c_str(), text).Parse();
  // Every command and colour came from at least two bytes of input.
  if (text.GetFormats().GetCount() > size || text.GetColorCount() > size) __builtin_trap();
  if (!whole) return 0;

  LStringLongTemplate<char> written;
  LRtfControlStreamWriter(text, written).Write();
  LFormattedText again;
  if (!LRtfControlStreamParser(written.GetString(), again).Parse()) __builtin_trap();
  // Bytes that are not UTF-8 are written as U+FFFD.
  std::string first = text.GetText();
  if (LUTF8ValidPrefixLength(first.c_str()) == first.size() &&
      LineBreaksAsLF(first) != again.GetText())
    __builtin_trap();
  return 0;
}
