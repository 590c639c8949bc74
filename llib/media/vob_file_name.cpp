/*
 * Builds the name by walking the mask once, copying plain characters and giving each conversion to
 * snprintf on its own, rebuilt from checked pieces. The finished string reaches the caller's
 * buffer only after the last checks, so every refusal leaves that buffer empty.
 */
#include "llib/media/vob_file_name.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kLargestField = 32;

// The digits at text (moved past them) as a number; more than kLargestField when larger.
int ReadField(const char*& text) {
  int value = 0;
  while (*text >= '0' && *text <= '9') {
    // Growth stops once the value passes 32, so a long run of digits cannot overflow: "12345" goes
    // 1, 12, 123 and stays there.
    if (value <= kLargestField) value = value * 10 + (*text - '0');
    ++text;
  }
  return value;
}

}  // namespace

bool LFormatVOBFileName(LFilePathBuffer& out, const char* mask,
                        std::initializer_list<int> numbers) {
  out[0] = 0;
  if (!mask) return false;
  std::string name;
  const int* next = numbers.begin();
  for (const char* at = mask; *at;) {
    if (*at != '%') {
      name += *at++;
      continue;
    }
    ++at;
    if (*at == '%') {
      name += *at++;
      continue;
    }
    // The conversion is rebuilt from what was read, with an int as its argument.
    std::string spec = "%";
    while (*at && strchr("-+ 0#", *at)) spec += *at++;
    int width = ReadField(at);
    if (width > kLargestField) return false;
    if (width > 0) spec += std::to_string(width);
    if (*at == '.') {
      ++at;
      int precision = ReadField(at);
      if (precision > kLargestField) return false;
      spec += "." + std::to_string(precision);
    }
    while (*at == 'h' || *at == 'l') ++at;
    if (!*at || !strchr("diuxX", *at) || next == numbers.end()) return false;
    spec += *at++;
    // With precision capped at 32, a number needs at most 34 characters, prefix or sign included,
    // so 72 hold it.
    char field[2 * kLargestField + 8];
    snprintf(field, sizeof field, spec.c_str(), *next++);
    name += field;
  }
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos || name.size() >= sizeof out)
    return false;
  memcpy(out, name.c_str(), name.size() + 1);
  return true;
}
