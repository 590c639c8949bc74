#include "llib/gen/formatter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "llib/gen/text_encoders.h"

namespace {

constexpr uint32_t kMaxModifiers = 257;  // '%', 257 modifiers, conversion, zero: 260
constexpr uint32_t kMaxField = 259;      // more width or precision than the work buffer holds is cut
constexpr size_t kWorkSize = 260;

bool IsModifier(char c) {
  return c == '.' || (c >= '0' && c <= '9') || c == 'l' || c == 'L' || c == 'z';
}

enum class ArgumentSize { kInt, kLong, kLongLong, kSize };

// What the modifiers of one number conversion mean. The specification handed
// to the platform formatter is rebuilt from this, so it always names exactly
// the value that was read, whatever letters and digits the format held.
struct NumberModifiers {
  bool zeroPad = false;
  uint32_t width = 0;
  bool hasPrecision = false;
  uint32_t precision = 0;
  ArgumentSize size = ArgumentSize::kInt;
  bool lastIsL = false;  // an extended-precision floating value
};

uint32_t AddDigit(uint32_t value, char digit) {
  value = value * 10 + uint32_t(digit - '0');
  return value > kMaxField ? kMaxField : value;
}

NumberModifiers ReadModifiers(const char* modifiers, uint32_t count) {
  NumberModifiers m;
  bool widthStarted = false, precisionDone = false;
  bool longSeen = false, longLongSeen = false, sizeSeen = false;
  for (uint32_t i = 0; i < count; ++i) {
    char c = modifiers[i];
    if (c >= '0' && c <= '9') {
      if (m.hasPrecision) {
        if (!precisionDone) m.precision = AddDigit(m.precision, c);
      } else if (c == '0' && !widthStarted) {
        m.zeroPad = true;
      } else {
        widthStarted = true;
        m.width = AddDigit(m.width, c);
      }
    } else if (c == '.') {
      if (m.hasPrecision) precisionDone = true;  // a second '.' ends the digits
      m.hasPrecision = true;
    } else if (c == 'l') {
      if (i > 0 && modifiers[i - 1] == 'l') longLongSeen = true;
      longSeen = true;
    } else if (c == 'z') {
      sizeSeen = true;
    }
  }
  if (longLongSeen) {
    m.size = ArgumentSize::kLongLong;
  } else if (longSeen) {
    m.size = ArgumentSize::kLong;
  } else if (sizeSeen) {
    m.size = ArgumentSize::kSize;
  }
  m.lastIsL = count > 0 && modifiers[count - 1] == 'L';
  return m;
}

char* PutDecimal(char* out, uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) *out++ = digits[--n];
  return out;
}

// length is "", "l", "ll", "z" or "L"; flags say whether '0' and a precision
// are defined for the conversion.
void BuildSpecification(char* spec, const NumberModifiers& m, const char* length, char conversion,
                        bool zeroAndPrecision) {
  char* p = spec;
  *p++ = '%';
  if (zeroAndPrecision && m.zeroPad) *p++ = '0';
  if (m.width) p = PutDecimal(p, m.width);
  if (zeroAndPrecision && m.hasPrecision) {
    *p++ = '.';
    p = PutDecimal(p, m.precision);
  }
  while (*length) *p++ = *length++;
  *p++ = conversion;
  *p = 0;
}

template <typename W, typename V>
void AddNumber(W& writer, const char* spec, V value) {
  char work[kWorkSize];
  work[0] = 0;
  if (std::snprintf(work, sizeof work, spec, value) < 0) work[0] = 0;
  // Up to the first zero: "%c" of 0 adds nothing.
  writer.AddCharacters(work, static_cast<uint32_t>(std::strlen(work)));
}

// The argument list travels by pointer so every helper reads from one list.
template <typename W>
void AddFloating(W& writer, const NumberModifiers& m, char conversion, va_list* arguments) {
  char spec[32];
  if (m.lastIsL) {
    BuildSpecification(spec, m, "L", conversion, true);
    AddNumber(writer, spec, va_arg(*arguments, long double));
  } else {
    BuildSpecification(spec, m, "", conversion, true);
    AddNumber(writer, spec, va_arg(*arguments, double));
  }
}

// A plain %d, %i or %u, the most common conversion by far, without the platform
// formatter; the same digits.
template <typename W>
void AddPlainDecimal(W& writer, int64_t value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  do {
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--p = '-';
  const uint32_t n = uint32_t(end - p);
  if constexpr (requires { writer.WriteArea(1u); }) {
    char* at = writer.WriteArea(n);
    for (uint32_t i = 0; i < n; ++i) at[i] = p[i];
    writer.Wrote(n);
  } else {
    writer.AddCharacters(p, n);
  }
}

template <typename W>
void AddInteger(W& writer, const NumberModifiers& m, char conversion, va_list* arguments) {
  char spec[32];
  bool isSigned = conversion == 'd' || conversion == 'i';
  switch (m.size) {
    case ArgumentSize::kLongLong:
      BuildSpecification(spec, m, "ll", conversion, true);
      if (isSigned) {
        AddNumber(writer, spec, va_arg(*arguments, long long));
      } else {
        AddNumber(writer, spec, va_arg(*arguments, unsigned long long));
      }
      break;
    case ArgumentSize::kLong:
      BuildSpecification(spec, m, "l", conversion, true);
      if (isSigned) {
        AddNumber(writer, spec, va_arg(*arguments, long));
      } else {
        AddNumber(writer, spec, va_arg(*arguments, unsigned long));
      }
      break;
    case ArgumentSize::kSize:
      BuildSpecification(spec, m, "z", conversion, true);
      if (isSigned) {
        AddNumber(writer, spec, va_arg(*arguments, ptrdiff_t));
      } else {
        AddNumber(writer, spec, va_arg(*arguments, size_t));
      }
      break;
    case ArgumentSize::kInt:
      BuildSpecification(spec, m, "", conversion, true);
      if (isSigned) {
        AddNumber(writer, spec, va_arg(*arguments, int));
      } else {
        AddNumber(writer, spec, va_arg(*arguments, unsigned int));
      }
      break;
  }
}

template <typename W>
void AddText(W& writer, char conversion, va_list* arguments) {
  const char* text = va_arg(*arguments, const char*);
  if (!text) return;
  // The writer's own buffer may change under a text read from it: copy it,
  // reading no further than that buffer's end.
  std::string copy;
  if (const char* end = writer.OriginalBufferEnd(text)) {
    copy.assign(text, strnlen(text, size_t(end - text)));
    text = copy.c_str();
  }
  switch (conversion) {
    case 's': {
      size_t n = std::strlen(text);
      writer.AddCharacters(text, n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n));
      break;
    }
    case 'H': LHTMLEncodeToWriter(writer, text); break;
    case 'J': LJSONEscapeStringToWriter(writer, text); break;
    case 'U': LURIEncodeToWriter(writer, text); break;
    default: break;
  }
}

// '%c' and '%p' take a width only.
template <typename W>
void AddCharacterOrPointer(W& writer, const NumberModifiers& m, char conversion, va_list* arguments) {
  char spec[32];
  BuildSpecification(spec, m, "", conversion, false);
  if (conversion == 'c') {
    AddNumber(writer, spec, va_arg(*arguments, int));
  } else {
    AddNumber(writer, spec, va_arg(*arguments, void*));
  }
}

template <typename W>
void Format(W& writer, const char* format, va_list* arguments) {
  const char* p = format;
  for (;;) {
    const char* run = p;
    p = strchrnul(p, '%');
    if (p != run) writer.AddCharacters(run, static_cast<uint32_t>(p - run));
    if (!*p) break;

    const char* spec = p++;
    const char* modifiers = p;
    while (IsModifier(*p)) ++p;
    uint32_t count = static_cast<uint32_t>(p - modifiers);
    if (count > kMaxModifiers) count = kMaxModifiers;
    char conversion = *p;
    if (!conversion) break;  // the format ends inside a conversion: it is dropped
    ++p;

    switch (conversion) {
      case '%':
        writer.AddCharacter('%');
        break;
      case 's':
      case 'H':
      case 'J':
      case 'U':
        AddText(writer, conversion, arguments);
        break;
      case 'e':
      case 'f':
      case 'g':
        AddFloating(writer, ReadModifiers(modifiers, count), conversion, arguments);
        break;
      case 'd':
      case 'i':
      case 'u':
        if (count == 0) {
          if (conversion == 'u') {
            AddPlainDecimal(writer, int64_t(va_arg(*arguments, unsigned int)));
          } else {
            AddPlainDecimal(writer, int64_t(va_arg(*arguments, int)));
          }
          break;
        }
        [[fallthrough]];
      case 'x':
      case 'X':
      case 'o':
        AddInteger(writer, ReadModifiers(modifiers, count), conversion, arguments);
        break;
      case 'c':
      case 'p':
        AddCharacterOrPointer(writer, ReadModifiers(modifiers, count), conversion, arguments);
        break;
      case 'n':
        // Writing a count through a pointer that a format names is never done.
        (void)va_arg(*arguments, void*);
        break;
      default:
        // Not a conversion of this formatter: it still takes one integer, as
        // every other character does, and appears as written.
        (void)va_arg(*arguments, int);
        writer.AddCharacters(spec, static_cast<uint32_t>(p - spec));
        break;
    }
  }
}

}  // namespace

template <typename W>
uint32_t tplprintf(W& writer, const char* format, va_list arguments) {
  if (!format) return 0;
  va_list list;
  va_copy(list, arguments);
  Format(writer, format, &list);
  va_end(list);
  return writer.GetLength();
}

template uint32_t tplprintf(LStringLongTemplateWriter<char>&, const char*, va_list);
template uint32_t tplprintf(LStringLongTemplateAppender<char>&, const char*, va_list);
template uint32_t tplprintf(LFixedLengthStringWriterTemplate<char>&, const char*, va_list);

uint32_t tplsnprintf(char* buffer, size_t size, const char* format, ...) {
  if (!buffer || size == 0) return 0;
  size_t maximum = size - 1;
  if (maximum > UINT32_MAX - 1) maximum = UINT32_MAX - 1;
  LFixedLengthStringWriterTemplate<char> writer(buffer, static_cast<uint32_t>(maximum));
  va_list arguments;
  va_start(arguments, format);
  tplprintf(writer, format, arguments);
  va_end(arguments);
  writer.Terminate();
  return writer.GetLength();
}

uint32_t tplwprintf(LFixedLengthStringWriterTemplate<char>& writer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = tplprintf(writer, format, arguments);
  va_end(arguments);
  return length;
}

uint32_t vsprintf(LStringLongTemplate<char>& string, const char* format, va_list arguments) {
  // A new buffer: the arguments may read the old text, which stays as it is
  // until the result replaces it. Up to 64 KiB it gets the old room, so a
  // string formatted again and again does not grow again each time.
  uint32_t capacity = string.GetCapacity();
  if (capacity < 260) capacity = 260;
  if (capacity > 65536) capacity = 65536;
  LStringLongTemplate<char> result(capacity);
  {
    LStringLongTemplateWriter<char> writer(result);
    tplprintf(writer, format, arguments);
    writer.Terminate();
  }
  string.Assign(result);
  return string.GetLength();
}

uint32_t vtsprintfappend(LStringLongTemplate<char>& string, const char* format, va_list arguments) {
  LStringLongTemplateAppender<char> appender(string);
  tplprintf(appender, format, arguments);
  appender.Terminate();
  return appender.GetLength();
}

uint32_t sprintf(LStringLongTemplate<char>& string, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = vsprintf(string, format, arguments);
  va_end(arguments);
  return length;
}

uint32_t tsprintfappend(LStringLongTemplate<char>& string, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = vtsprintfappend(string, format, arguments);
  va_end(arguments);
  return length;
}

template <typename T>
uint32_t LStringLongTemplate<T>::sprintf(const char* format, ...) requires std::same_as<T, char> {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = vsprintf(*this, format, arguments);
  va_end(arguments);
  return length;
}

template <typename T>
uint32_t LStringLongTemplate<T>::tsprintfappend(const char* format, ...) requires std::same_as<T, char> {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = vtsprintfappend(*this, format, arguments);
  va_end(arguments);
  return length;
}

template uint32_t LStringLongTemplate<char>::sprintf(const char*, ...);
template uint32_t LStringLongTemplate<char>::tsprintfappend(const char*, ...);
