#include "llib/gen/byte_order_mark.h"

#include <cstdint>

#include "llib/gen/text_parsers.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"

namespace {

bool DecodeUTF16(const unsigned char* bytes, size_t size, bool bigEndian, LStringLongTemplate<char>& text) {
  size_t units = (size + 1) / 2;
  // Three bytes per unit at most (a pair gives four for two).
  if (uint64_t(units) * 3 >= UINT32_MAX) return false;
  auto unitAt = [&](size_t i) -> uint32_t {
    uint32_t first = bytes[2 * i];
    uint32_t second = 2 * i + 1 < size ? bytes[2 * i + 1] : 0;
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  LStringLongTemplate<char> result(static_cast<uint32_t>(units * 3 + 1));
  {
    LStringLongTemplateWriter<char> writer(result);
    for (size_t i = 0; i < units; ++i) {
      uint32_t c = unitAt(i);
      if (c == 0) break;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
        uint32_t low = unitAt(i + 1);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
      char encoded[4];
      writer.AddCharacters(encoded, uint32_t(LUTF8EncodeCharacter(c, encoded)));
    }
    writer.Terminate();
  }
  text.Assign(result);
  return true;
}

}  // namespace

bool LDecodeTextWithByteOrderMark(const unsigned char* bytes, size_t size, LStringLongTemplate<char>& text) {
  text = "";
  if (!bytes) size = 0;
  if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    return DecodeUTF16(bytes + 2, size - 2, bytes[0] == 0xFE, text);
  }
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    size -= 3;
  }
  if (size >= UINT32_MAX) return false;
  LStringAssignBytes(text, reinterpret_cast<const char*>(bytes), size);
  return true;
}
