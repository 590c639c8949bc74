#include "llib/gen/base64.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kGroupsPerLine = 19;

struct DecodeTable {
  signed char value[256];
  constexpr DecodeTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};
constexpr DecodeTable kDecode;

}  // namespace

void LBase64Encode(const void* data, size_t length, LStringLongTemplate<char>& string, unsigned flags) {
  string = "";
  if (!data || length == 0) return;
  const bool padding = !(flags & kLBase64NoPadding), breaks = !(flags & kLBase64NoLineBreaks);
  const size_t groups = length / 3, rest = length % 3;
  uint64_t characters = uint64_t(groups) * 4 + (rest ? (padding ? 4 : rest + 1) : 0);
  if (breaks) characters += uint64_t(groups / kGroupsPerLine) * 2;
  if (characters + 1 > UINT32_MAX) LStringLongTemplateTooLong();

  LStringLongTemplate<char> text(static_cast<uint32_t>(characters + 1));
  char* out = text.GetBuffer();
  const unsigned char* in = static_cast<const unsigned char*>(data);
  for (size_t g = 0; g < groups; ++g, in += 3) {
    uint32_t v = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = kAlphabet[(v >> 6) & 63];
    *out++ = kAlphabet[v & 63];
    if (breaks && (g + 1) % kGroupsPerLine == 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  if (rest) {
    uint32_t v = uint32_t(in[0]) << 16 | (rest == 2 ? uint32_t(in[1]) << 8 : 0);
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    if (rest == 2) *out++ = kAlphabet[(v >> 6) & 63];
    if (padding) {
      *out++ = '=';
      if (rest == 1) *out++ = '=';
    }
  }
  *out = 0;
  text.UpdateLength();
  string.Assign(text);
}

void LBase64Decode(const char* string, LVector<unsigned char>& bytes) {
  size_t n = string ? std::strlen(string) : 0;
  LVector<unsigned char> decoded((n + 3) / 4 * 3);
  size_t count = 0;
  uint32_t bits = 0;
  int held = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(string); n--; ++p) {
    int v = kDecode.value[*p];
    if (v < 0) continue;
    bits = bits << 6 | uint32_t(v);
    if (++held == 4) {
      decoded[count++] = static_cast<unsigned char>(bits >> 16);
      decoded[count++] = static_cast<unsigned char>(bits >> 8);
      decoded[count++] = static_cast<unsigned char>(bits);
      held = 0;
      bits = 0;
    }
  }
  if (held >= 2) {
    bits <<= 6 * (4 - held);
    decoded[count++] = static_cast<unsigned char>(bits >> 16);
    if (held == 3) decoded[count++] = static_cast<unsigned char>(bits >> 8);
  }
  decoded.SetSize(count);
  bytes.Assign(decoded);
}
