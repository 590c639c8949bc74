// The formatter on arbitrary formats. Every argument slot holds a pointer to
// one terminated copy of the input, so text conversions read valid text and
// number conversions read some value; a format may use at most 24 conversions.
#include <cstdint>
#include <cstring>
#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/string_short.h"
#include "llib/gen/text_encoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string format(reinterpret_cast<const char*>(data), size);
  format = format.substr(0, strnlen(format.c_str(), format.size()));
  size_t percents = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    // Extended floats would read 16 bytes of pointers as one value: keep to doubles.
    if (format[i] == 'L') format[i] = 'l';
    if (format[i] == '%' && ++percents > 24) {
      format.resize(i);
      break;
    }
  }
  const char* f = format.c_str();
  const char* t = format.c_str();
#define QM_ARGS8 t, t, t, t, t, t, t, t
#define QM_ARGS QM_ARGS8, QM_ARGS8, QM_ARGS8, QM_ARGS8, QM_ARGS8, QM_ARGS8

  LStringLongTemplate<char> s(size > 0 ? "seed" : "");
  s.sprintf(f, QM_ARGS);
  s.tsprintfappend(f, QM_ARGS);
  s.tsprintfappend(f, s.GetString(), s.GetString(), s.GetString(), QM_ARGS);

  LStringShortTemplate<char> shortText(LStringPrintFormatTemplate<char>(f), QM_ARGS);
  char small[17];
  tplsnprintf(small, size % sizeof small, f, QM_ARGS);

  char encoded[260];
  LURIEncode(encoded, t);
  return 0;
}
