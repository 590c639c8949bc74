/*
 * Checks the printf-style formatter through its long-string, appender, fixed-buffer and
 * short-string entry points. The table tests fill an array with finished output beside the
 * expected text and pass it to one comparing loop; the others call the entry points directly,
 * because they look at capacity, returned length or arguments that overlap the target. Many rows
 * end in an extra %d of a known value, which prints wrongly if the conversion before it took too
 * many or too few arguments. The expected limits assume a 64-bit long and size_t and a 32-bit int.
 */
#include "llib/gen/formatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "llib/gen/string_short.h"

namespace {

using LString = LStringLongTemplate<char>;

// Formats through the long-string sprintf and checks the returned length.
std::string F(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LString s;
  uint32_t length = vsprintf(s, format, arguments);
  va_end(arguments);
  // strlen stops at the first zero byte, so this also fails when a zero lands inside the output;
  // %c of 0 therefore has to add nothing.
  EXPECT_EQ(length, std::strlen(s.GetString())) << format;
  EXPECT_GE(s.GetCapacity(), 260u);
  // Copied into a std::string because s, which owns the text, ends with this call.
  return s.GetString();
}

// Reaches tplprintf, which takes a va_list, from a plain call. The text stays unterminated, so the
// caller runs Terminate before reading it as a C string.
template <typename W> uint32_t FormatInto(W& writer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  uint32_t length = tplprintf(writer, format, arguments);
  va_end(arguments);
  return length;
}

struct Case {
  const char* name;
  std::string got;
  std::string expected;
};

void Check(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << cases[i].name;
}

TEST(Formatter, TextConversions) {
  // In "%5%" the 5 is skipped and no argument is taken, so the %d after it still reads 3.
  const Case cases[] = {
    {"plain", F("plain text"), "plain text"},
    {"null text prints nothing", F("%s|%s", nullptr, "x"), "|x"},
    {"width ignored for text", F("%5s", "ab"), "ab"},
    {"precision ignored for text", F("%.1s", "abc"), "abc"},
    {"URL", F("%U", "a b/\xC3\xBC"), "a%20b%2F%C3%BC"},
    {"JSON", F("%J", "\t\"\x1F"), "\\t\\\"\\u001F"},
    {"HTML", F("%H", "<a href=\"x\">&'\r\n"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;<br>"},
    {"null encoded texts", F("[%U%H%J]", nullptr, nullptr, nullptr), "[]"},
    {"invalid UTF-8 passes unchanged", F("\xFF\xC0%s\x80", "\xFE\xED\xC3"), "\xFF\xC0\xFE\xED\xC3\x80"},
    {"percent", F("%%|%5%|%d", 3), "%|%|3"},
    {"character", F("a%cb%cc", 'X', 0), "aXbc"},
    {"character width", F("%3c", 'y'), "  y"},
  };
  Check(cases, std::size(cases));
}

TEST(Formatter, NumberConversionsReadTheirArgumentsByMeaning) {
  char wide[300];
  // Floating output is left to the platform formatter, so the expected text comes from there too
  // instead of being spelled out.
  std::snprintf(wide, sizeof wide, "%.2f|%e|%g", 3.14159, 12345.678, 0.0001);
  const Case cases[] = {
    {"width", F("%5d", 42), "   42"},
    {"zero pad", F("%05d|%0d", -42, 7), "-0042|7"},
    {"floating as the platform gives", F("%.2f|%e|%g", 3.14159, 12345.678, 0.0001), wide},
    {"padded floating", F("%08.3f", -3.14159), "-003.142"},
    {"long long", F("%lld %d", 1LL << 40, 7), "1099511627776 7"},
    {"unsigned long long", F("%llu|%d", ULLONG_MAX, 1), "18446744073709551615|1"},
    {"long is 64-bit", F("%ld|%lu|%d", LONG_MIN, ULONG_MAX, 5),
     "-9223372036854775808|18446744073709551615|5"},
    {"size_t", F("%zu|%zd|%d", SIZE_MAX, ptrdiff_t(-2), 3), "18446744073709551615|-2|3"},
    {"ll after other modifiers", F("%5lld|%.3lld|%d", 1LL << 40, 5LL, 2), "1099511627776|005|2"},
    {"bases", F("%x %X %o %u %i", 255, 255u, 8, 4294967295u, -3), "ff FF 10 4294967295 -3"},
    {"extended precision", F("%.3Lf|%d", 1.5L, 9), "1.500|9"},
    {"lf is a double", F("%lf", 0.25), "0.250000"},
    {"llf is a double too", F("%llf|%.1zf|%d", 0.5, 2.25, 4), "0.500000|2.2|4"},
    {"pointer", F("%p|%d", reinterpret_cast<void*>(0x1234), 6), "0x1234|6"},
  };
  Check(cases, std::size(cases));
}

TEST(Formatter, CountConversionConsumesItsPointerAndWritesNothing) {
  // A value that no output length here equals, so a count stored through the pointer would show.
  int count = 77;
  EXPECT_EQ(F("a%nb%d", &count, 5), "ab5");
  EXPECT_EQ(count, 77);
}

TEST(Formatter, UnknownConversionsAppearAsWrittenAndTakeOneInteger) {
  // An unknown conversion ends at its first non-modifier character and the rest is plain text. For
  // "%-5d" the '-' is the conversion: it takes 42 and prints "%-", then "5d" is copied, and the
  // next %d reads 43.
  const Case cases[] = {
    {"flag", F("%-5d|%d", 42, 43), "%-5d|43"},
    {"upper-case floating", F("%.2E|%d", 1, 2), "%.2E|2"},
    {"positional", F("%1$d|%d", 1, 2), "%1$d|2"},
    {"UTF-8 after percent", F("100%\xC3\xA9|%d", 1, 5), "100%\xC3\xA9|5"},
    {"space", F("50% off %d", 0, 8), "50% off 8"},
  };
  Check(cases, std::size(cases));
}

TEST(Formatter, MalformedFormatsStayInBounds) {
  // Width and precision are cut to 259: the width case gives 258 spaces and one digit, the
  // precision case 258 zeros and the 7.
  std::string spaces(258, ' ');
  std::string zeros(258, '0');
  char huge[600];
  // 1e300 has 301 digits before the point, so this text is longer than the formatter's 260-byte
  // work buffer, and the test expects just its first 259 characters.
  std::snprintf(huge, sizeof huge, "%.259f", 1e300);
  const Case cases[] = {
    {"lone percent", F("%"), ""},
    {"percent at the end", F("abc%"), "abc"},
    {"width at the end", F("abc%5"), "abc"},
    {"modifiers at the end", F("abc%.l"), "abc"},
    {"long long at the end", F("x%ll"), "x"},
    {"many digits at the end", F(("x%" + std::string(400, '9')).c_str()), "x"},
    {"huge width is cut", F("%999999999999d", 1), spaces + "1"},
    {"huge precision is cut", F("[%.300d]", 7), "[" + zeros + "7]"},
    {"long floating output is cut", F("%.300f", 1e300), std::string(huge, 259)},
    {"second point", F("%5.3.2d", 7), "  007"},
    {"too many modifiers", F(("%" + std::string(300, '0') + "d").c_str(), 5), "5"},
    {"null format", F(nullptr), ""},
  };
  Check(cases, std::size(cases));
}

TEST(Formatter, LongStringsReplaceAppendAndGrowFourfold) {
  LString s("old text");
  EXPECT_EQ(s.sprintf("%d-%s", 12, "x"), 4u);
  EXPECT_STREQ(s.GetString(), "12-x");
  EXPECT_GE(s.GetCapacity(), 260u);

  LString ab("ab");
  EXPECT_EQ(ab.tsprintfappend("%d", 7), 3u);
  EXPECT_STREQ(ab.GetString(), "ab7");
  EXPECT_EQ(tsprintfappend(ab, "%s", "cd"), 5u);
  EXPECT_EQ(sprintf(ab, "%s", "new"), 3u);
  EXPECT_STREQ(ab.GetString(), "new");

  std::string text(1000, 'x');
  LString grown;
  grown.sprintf("%s", text.c_str());
  EXPECT_EQ(grown.GetCapacity(), 1040u);  // 260 x 4 holds 1000 characters
  // Reaches the limit in two steps: 259 characters first, then one more that forces the growth.
  LString stepwise;
  stepwise.sprintf("%s%c", std::string(259, 'y').c_str(), 'z');
  EXPECT_EQ(stepwise.GetCapacity(), 1040u);  // full at 260: four times
  EXPECT_EQ(stepwise.GetLength(), 260u);

  // The appender's result is the whole length, old text included.
  LString record("head;");
  {
    LStringLongTemplateAppender<char> appender(record);
    // 11 counts the 5 characters of "head;" and the 6 of "tail=1".
    EXPECT_EQ(FormatInto(appender, "%s=%d", "tail", 1), 11u);
    appender.Terminate();
  }
  EXPECT_STREQ(record.GetString(), "head;tail=1");
}

TEST(Formatter, ArgumentsMayBeTheTargetsOwnText) {
  LString s("abc");
  // Works because vsprintf formats into a separate string and replaces the text of s only at the
  // end.
  s.sprintf("%s-%s", s.GetString(), s.GetString());
  EXPECT_STREQ(s.GetString(), "abc-abc");

  // The appender's first growth replaces the buffer the arguments point into.
  LString small("abc");
  small.tsprintfappend("[%s|%U]", small.GetString(), small.GetString());
  EXPECT_STREQ(small.GetString(), "abc[abc|abc]");

  // Without growth the appender writes over the old terminator first.
  LString roomy(300u);
  // The 'x' already stands at index 2, where the terminator was, when %s is read. The result is
  // "abxab" only if the copy of the argument stops at the old length of 2.
  roomy.Append("ab");
  roomy.tsprintfappend("x%s", roomy.GetString());
  EXPECT_STREQ(roomy.GetString(), "abxab");

  std::string x(250, 'x');
  LString big(x.c_str());
  // When the second %s is read, the first has already added 250 characters; the pointer taken
  // before the call must still give the original 250.
  big.tsprintfappend("%s%s", big.GetString(), big.GetString());
  EXPECT_EQ(std::string(big.GetString()), x + x + x);

  // A fixed buffer whose terminator the formatter overwrote before reading it.
  char buffer[16];
  std::memset(buffer, 'y', sizeof buffer);
  buffer[3] = 0;
  // Six 'x' overwrite the zero at index 3, so the argument now reads as six 'x' followed by 'y' up
  // to the buffer's end. Nine characters still fit after the first six: six 'x' and three 'y', 15
  // in all.
  EXPECT_EQ(tplsnprintf(buffer, sizeof buffer, "xxxxxx%s", buffer), 15u);
  EXPECT_STREQ(buffer, "xxxxxxxxxxxxyyy");
}

TEST(Formatter, FixedBuffersCutSilently) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // Size 1 leaves room for the terminator alone, while size 0 below must not touch the buffer at
  // all.
  EXPECT_EQ(tplsnprintf(buffer, 1, "%s", "abc"), 0u);
  EXPECT_STREQ(buffer, "");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(tplsnprintf(buffer, 0, "%s", "abc"), 0u);
  EXPECT_EQ(buffer[0], '#');
  // The return value is the length after the cut, not the length the full text would have had as
  // with snprintf.
  EXPECT_EQ(tplsnprintf(buffer, sizeof buffer, "%s%d%s", "abcdef", 12345, "z"), 7u);
  EXPECT_STREQ(buffer, "abcdef1");
  EXPECT_EQ(tplsnprintf(nullptr, 5, "x"), 0u);

  char fixed[10];
  // The limit of 5 leaves out the terminator, so Terminate needs a sixth byte. The writer keeps
  // its position between calls: 3 characters, then the 2 of "12345" that fit.
  LFixedLengthStringWriterTemplate<char> writer(fixed, 5);
  EXPECT_EQ(tplwprintf(writer, "%s", "abc"), 3u);
  EXPECT_EQ(tplwprintf(writer, "%d", 12345), 5u);
  writer.Terminate();
  EXPECT_STREQ(fixed, "abc12");
}

TEST(Formatter, ShortStringsCutAt259) {
  std::string text(300, 'a');
  LStringShortTemplate<char> s(LStringPrintFormatTemplate<char>("%s|%d"), text.c_str(), 42);
  EXPECT_EQ(s.GetLength(), 259u);
  EXPECT_EQ(s.sprintf("%s%d%s", text.c_str(), 5, "z"), 259u);
  EXPECT_EQ(std::string(s.GetString()), text.substr(0, 259));
  // The argument is the string's own text, which has to be read intact although the same string
  // receives the result; '[' takes one place, so 258 characters follow and ']' is lost.
  EXPECT_EQ(s.sprintf("[%s]", s.GetString()), 259u);
  EXPECT_EQ(std::string(s.GetString()), "[" + text.substr(0, 258));

  LStringShortTemplate<char> a(LStringPrintFormatTemplate<char>("%d"), 1);
  EXPECT_EQ(a.CompareTo("1"), 0);
  LStringShortTemplate<char> b;
  EXPECT_STREQ(b.GetString(), "");
  EXPECT_LT(b.CompareTo(a), 0);
}

}  // namespace
