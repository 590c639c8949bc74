#include "llib/gen/cf_string.h"

#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"

namespace {

bool IsScalarValue(uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Calls f with each code point before the first invalid sequence.
template <typename F> void ForEachCodePoint(const char* text, F f) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  uint32_t c;
  while (*p) {
    int n = LUTF8DecodeCharacter(p, c);
    if (n == 0) break;
    f(c);
    p += n;
  }
}

}  // namespace

LCFString::LCFString(const wchar_t* text) {
  if (!text) return;
  LStringLongTemplate<char> utf8(260u);
  {
    LStringLongTemplateWriter<char> writer(utf8);
    for (const wchar_t* p = text; *p; ++p) {
      uint32_t c = static_cast<uint32_t>(*p);
      char bytes[4];
      writer.AddCharacters(bytes, uint32_t(LUTF8EncodeCharacter(IsScalarValue(c) ? c : 0xFFFD, bytes)));
    }
    writer.Terminate();
  }
  text_.Assign(utf8);
  valid_ = true;
}

void LCFString::SetString(const char* utf8) {
  Release();
  if (!utf8) return;
  text_.AssignSubString(utf8, 0, LUTF8ValidPrefixLength(utf8));
  valid_ = true;
}

void LCFString::CreateCopyFrom(const LCFString& other) {
  if (&other == this) return;
  text_ = other.text_;
  valid_ = other.valid_;
}

void LCFString::Release() {
  text_ = LStringLongTemplate<char>();
  valid_ = false;
}

void LCFString::GetString(LStringLongTemplate<char>& string) const { string = text_.GetString(); }

void LCFString::GetString(char* buffer, size_t size) const { utf8strlcpy(buffer, text_.GetString(), size); }

void LCFString::GetString(LStringLongTemplate<wchar_t>& string) const {
  LStringLongTemplate<wchar_t> wide(text_.GetLength() + 1);
  wchar_t* out = wide.GetBuffer();
  ForEachCodePoint(text_.GetString(), [&out](uint32_t c) { *out++ = static_cast<wchar_t>(c); });
  *out = 0;
  wide.UpdateLength();
  string.Assign(wide);
}

void LCFString::GetString(wchar_t* buffer, size_t size) const {
  if (size == 0) return;
  size_t n = 0;
  ForEachCodePoint(text_.GetString(), [&](uint32_t c) {
    if (n < size - 1) buffer[n++] = static_cast<wchar_t>(c);
  });
  buffer[n] = 0;
}

LUnicodeString::LUnicodeString(const char* utf8) {
  const char* text = utf8 ? utf8 : "";
  size_t valid = LUTF8ValidPrefixLength(text);
  // A unit per byte is enough: four bytes give at most two units.
  units_ = new unsigned short[valid + 1];
  ForEachCodePoint(text, [this](uint32_t c) {
    if (c >= 0x10000) {
      c -= 0x10000;
      units_[length_++] = static_cast<unsigned short>(0xD800 + (c >> 10));
      units_[length_++] = static_cast<unsigned short>(0xDC00 + (c & 0x3FF));
    } else {
      units_[length_++] = static_cast<unsigned short>(c);
    }
  });
  units_[length_] = 0;
}
