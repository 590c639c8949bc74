// Text from outside through every reader of UTF-8, URL-encoded records, comma-separated,
// line-based and command-line text, and the byte-order-mark decoder. Each gets
// a copy of the input of exactly its size, so a read past the end is caught.
#include <cstdint>
#include <cstring>
#include <vector>

#include "llib/gen/byte_order_mark.h"
#include "llib/gen/cf_string.h"
#include "llib/sys/cf_url.h"
#include "llib/gen/command_line_splitter.h"
#include "llib/gen/csv_iterator.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/iconv_conversion.h"
#include "llib/gen/text_decoders.h"
#include "llib/gen/text_parsers.h"
#include "llib/gen/unicode_conversion.h"
#include "llib/gen/utf8_text.h"

// Hands arbitrary bytes to one text reader after another and drops their results, so a run fails
// only by a crash, a hang or a checking tool's report. The byte-order-mark decoder takes the raw
// bytes with their length; the readers after it start from a zero-terminated copy and so see the
// input only up to its first zero byte. Conversions feed each other: the UTF-8 text becomes wide
// and 16-bit text, which is then turned back into UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LStringLongTemplate<char> decoded;
  LDecodeTextWithByteOrderMark(data, size, decoded);

  std::vector<char> copy(data, data + size);
  copy.push_back(0);
  const char* text = copy.data();
  // May be less than size, as it stops at the first zero byte. Buffers of length + 1 units fit the
  // whole text: valid UTF-8 never has more UTF-16 units than bytes, since even four bytes give
  // only two.
  size_t length = std::strlen(text);
  // The first byte picks the small destination sizes.
  size_t count = size ? data[0] % 16 : 0;

  utf8strlen(text);
  LCharsetsUTF8CharIndexToByteIndex(text, count);
  // One element more than the count passed on, so there is storage even for a count of 0. A first
  // byte of 35 gives count 3 and four elements.
  std::vector<char> small(count + 1);
  utf8strlcpy(small.data(), text, count);
  LUTF8CutLength(text, length, count);

  std::vector<wchar_t> wide(count + 1);
  LCopyUTF32FromUTF8(wide.data(), text, count);
  std::vector<wchar_t> allWide(length + 1);
  LCopyUTF32FromUTF8(allWide.data(), text, length + 1);
  LCopyUTF8FromUTF32(small.data(), allWide.data(), count);
  std::vector<unsigned short> units(length + 1);
  LCopyUnicodeFromUTF8(units.data(), text, length + 1);
  LCopyUTF8FromUnicode(small.data(), units.data(), count);
  LCopyFromUnicode(decoded, units.data());
  std::vector<unsigned short> bigEndian(count + 1);
  LCopyToBigEndianUnicode(bigEndian.data(), units.data(), count, data[size ? size - 1 : 0] & 1);

  char buffer[260];
  LCopyFromISO88591(buffer, text);
  LCFString string(text);
  string.GetString(buffer, count);
  LStringLongTemplate<wchar_t> wideString;
  string.GetString(wideString);
  LUnicodeString unicode(text);
  LCFURL url;
  if (url.CreateFromFullPath(text)) url.GetString(buffer, count + 1);
  if (url.CreateFromWebURL(text)) url.GetString(buffer, sizeof buffer);

  LURIDecode(buffer, text);
  {
    // The block ends the writer's life before decoded is filled again further down.
    LStringLongTemplateWriter<char> writer(decoded);
    LURIDecodeToWriterDirect(writer, text, "&=");
    writer.Terminate();
  }

  LHashTable table;
  table.LoadHTTPString(text);
  for (LHashTable::ConstIterator it(table); it.IsValid(); it.Next()) {
    table.GetString(it.GetParm(), "", buffer);
    table.GetInt(it.GetParm(), 0);
  }

  for (LCommaSeparatedListIteratorTemplate<char> it(text); it.IsValid(); it.Next()) {
  }
  LCommandLineArgumentStringExpander arguments(text);
  while (arguments.NextArgument()) {
  }
  LParseGetToCharacters(text, ",;", buffer);
  LParseGetToEndOfLine(text, buffer);
  LStringParserTemplate<char> parser(text);
  while (parser.GetToEndOfLineAndSkip(decoded)) {
    parser.GetToStringAndSkip("\t", buffer);
  }
  return 0;
}
