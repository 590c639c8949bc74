/*
 * Checks the encoders in two ways: against tables of literal results, and against Python's own
 * encoders over generated texts. The table tests mostly go through small helpers that encode into
 * a fresh string, while the Python tests reach the encoders through the string's sprintf with %U,
 * %J or %H. Texts travel to Python as hex, one line for each text, and the answers are matched to
 * the texts by index, so a Python body must print exactly one line per input line.
 */
#include "llib/gen/text_encoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "llib/gen/formatter.h"
#include "testsupport/test_support.h"

namespace {

using LString = LStringLongTemplate<char>;

// The encoders are templates on the writer, so a caller passes a generic lambda that picks the
// instantiation. The writer lives in an inner block that ends, after Terminate, before the string
// is read.
template <typename Encode> std::string Encoded(Encode encode, const char* text) {
  LString s;
  {
    LStringLongTemplateWriter<char> writer(s);
    encode(writer, text);
    writer.Terminate();
  }
  return s.GetString();
}

std::string Html(const char* text) {
  return Encoded([](auto& w, const char* t) { LHTMLEncodeToWriter(w, t); }, text);
}
std::string HtmlSimple(const char* text) {
  return Encoded([](auto& w, const char* t) { LHTMLEncodeToWriterSimple(w, t); }, text);
}
std::string Json(const char* text) {
  return Encoded([](auto& w, const char* t) { LJSONEscapeStringToWriter(w, t); }, text);
}
std::string Uri(const char* text) {
  // Starts with old text, so an encoder that appended, or returned early on null or "" without
  // replacing it, would fail the comparison.
  LString s("previous");
  LURIEncode(s, text);
  return s.GetString();
}

struct Case {
  const char* in;
  const char* out;
};

TEST(TextEncoders, UrlEncodingKeepsOnlyUnreservedCharacters) {
  // The two bytes of a UTF-8 character are escaped one at a time, giving %C3%A9. The marks + * ' (
  // ) are escaped as well, unlike in JavaScript's encodeURIComponent, which keeps the last four.
  const Case cases[] = {
    {"a b&c=d/\xC3\xA9", "a%20b%26c%3Dd%2F%C3%A9"},
    {"AZaz09-_.!~", "AZaz09-_.!~"},
    {"+*'()%", "%2B%2A%27%28%29%25"},
    {"\x01\x7F\x80\xFF", "%01%7F%80%FF"},
    {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Uri(c.in), c.out) << c.in;
  EXPECT_EQ(Uri(nullptr), "");

  // The buffer overload takes no size and counts on 260 bytes, however short the text is.
  char buffer[260];
  EXPECT_EQ(LURIEncode(buffer, "a b"), 5u);
  EXPECT_STREQ(buffer, "a%20b");
}

TEST(TextEncoders, FixedBuffersCutInsideAnEscape) {
  char buffer[260];
  std::string spaces(100, ' ');
  // 86 escapes take 258 characters; the 87th keeps only its '%'.
  EXPECT_EQ(LURIEncode(buffer, spaces.c_str()), 259u);
  // 258 characters fill indexes 0 to 257, so index 255 starts the last whole escape and index 258
  // holds the lone '%'.
  EXPECT_EQ(std::string(buffer + 255), "%20%");

  char small[4];
  // Four bytes leave room for three characters. The result is the 3 that were stored, where the
  // standard snprintf would report the 4 that "x%20" needs.
  EXPECT_EQ(tplsnprintf(small, sizeof small, "x%U", " "), 3u);
  EXPECT_STREQ(small, "x%2");

  // Encoding a buffer into itself reads the text as it was.
  std::strcpy(buffer, "a b/c");
  // Without the overload's copy, the escape for the space would overwrite 'b' and '/' before they
  // were read.
  LURIEncode(buffer, buffer);
  EXPECT_STREQ(buffer, "a%20b%2Fc");
}

TEST(TextEncoders, HtmlLineBreakRuns) {
  // Only bytes equal to the run's first byte add a line: CR LF CR LF counts its two CRs and gives
  // "<p>", while LF CR counts one line. "x\n" needs the flush after the loop, because no later
  // character triggers it.
  const Case cases[] = {
    {"a\r\nb", "a<br>b"},
    {"a\nb", "a<br>b"},
    {"a\rb", "a<br>b"},
    {"a\r\n\r\nb", "a<p>b"},
    {"a\n\nb", "a<p>b"},
    {"a\n\n\nb", "a<br><p>b"},
    {"a\n\n\n\nb", "a<br><br><p>b"},
    {"a\n\rb", "a<br>b"},
    {"x\n", "x<br>"},
    {"\n\nx", "<p>x"},
    {"1\n2\r\n3", "1<br>2<br>3"},
    {"<b>\"Tom's\" & co</b>", "&lt;b&gt;&quot;Tom&#39;s&quot; &amp; co&lt;/b&gt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.in), c.out) << c.in;
  EXPECT_EQ(Html(nullptr), "");
}

TEST(TextEncoders, HtmlSimpleLeavesLineBreaksAndApostrophes) {
  EXPECT_EQ(HtmlSimple("<a href=\"x\">Tom's &\r\n</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom's &amp;\r\n&lt;/a&gt;");
  EXPECT_EQ(HtmlSimple(nullptr), "");
}

TEST(TextEncoders, JsonEscapes) {
  const Case cases[] = {
    {"a/b", "a\\/b"},
    {"\"\\", "\\\"\\\\"},
    {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
    {"\x01\x1F\x0B", "\\u0001\\u001F\\u000B"},
    {"\x7F\xC3\xA9\xFF", "\x7F\xC3\xA9\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Json(c.in), c.out) << c.in;
  EXPECT_EQ(Json(nullptr), "");
}

// Byte strings for the comparisons with Python: every byte 0x01-0xFF in order,
// then random texts biased towards the characters the encoders treat specially.
std::vector<std::string> GeneratedTexts() {
  std::vector<std::string> texts;
  std::string all;
  // Zero is left out because it would end the text.
  for (int b = 1; b < 256; ++b) all += char(b);
  texts.push_back(all);
  // A fixed seed gives the same texts in each run, so a failing index can be looked up again.
  std::mt19937 random(20240611);
  const char special[] = "\"\\/&<>'% \t\r\n\x01\x1f\x7f\x80\xc3\xa9\xff";
  for (int i = 0; i < 60; ++i) {
    std::string text;
    size_t length = 1 + random() % 120;
    for (size_t k = 0; k < length; ++k) {
      // The - 1 keeps the array's terminating zero from being picked, and 1 + random() % 255 gives
      // 1 to 255, so no text is cut short by a zero.
      text += random() % 2 ? special[random() % (sizeof special - 1)] : char(1 + random() % 255);
    }
    texts.push_back(text);
  }
  return texts;
}

using qmtest::Hex;

// Runs a Python loop over lines of hex byte strings and returns its output lines.
std::vector<std::string> Python(const std::string& body, const std::string& input) {
  // The body is indented by four spaces because it continues the for loop. An empty text would
  // leave no field after split(), so the texts must not be empty.
  return qmtest::PythonLines(
    "import sys, json, html, re, urllib.parse\n"
    "for line in sys.stdin:\n"
    "    fields = [bytes.fromhex(f) for f in line.split()]\n" +
      body,
    input);
}

TEST(TextEncoders, UrlEncodingMatchesPythonQuote) {
  std::vector<std::string> texts = GeneratedTexts();
  std::string input;
  for (const std::string& t : texts) input += Hex(t) + "\n";
  // The safe argument replaces quote's default of '/', so a slash is escaped here too.
  std::vector<std::string> expected =
    Python("    print(urllib.parse.quote(fields[0], safe='-_.!~'))\n", input);
  // Stops the test before the loop could index past a shorter answer.
  ASSERT_EQ(expected.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    LString s;
    s.sprintf("%U", texts[i].c_str());
    EXPECT_EQ(s.GetString(), expected[i]) << "text " << i;
  }
}

TEST(TextEncoders, JsonEscapingMatchesPythonJson) {
  // Python's json writes '/' bare and \u00xx in lower case; with those two
  // differences put right its output must equal ours, and strict json.loads
  // must give the bytes back (read as Latin-1, so every byte is a character).
  std::vector<std::string> texts = GeneratedTexts();
  std::string input;
  for (const std::string& t : texts) {
    LString s;
    s.sprintf("%J", t.c_str());
    // Our output may contain spaces, so it is sent as hex too; the blank then separates just the
    // two fields.
    input += Hex(t) + " " + Hex(s.GetString()) + "\n";
  }
  std::vector<std::string> verdicts = Python(
    "    text, ours = fields[0].decode('latin-1'), fields[1].decode('latin-1')\n"
    "    theirs = json.dumps(text, ensure_ascii=False)[1:-1].replace('/', '\\\\/')\n"
    "    theirs = re.sub(r'\\\\u00([0-9a-f]{2})', lambda m: '\\\\u00' + m.group(1).upper(), theirs)\n"
    "    back = json.loads('\"' + ours + '\"', strict=True)\n"
    "    print('ok' if theirs == ours and back == text else 'differs: ' + repr(theirs))\n",
    input);
  ASSERT_EQ(verdicts.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(verdicts[i], "ok") << "text " << i;
}

TEST(TextEncoders, HtmlEscapingMatchesPythonHtml) {
  // Without line breaks: Python's html.escape (apostrophe as &#39;) equals
  // ours, and html.unescape gives the text back.
  std::vector<std::string> texts = GeneratedTexts();
  std::string input;
  for (std::string& t : texts) {
    // Line breaks would become <br> or <p>, for which html.escape has no counterpart.
    std::erase_if(t, [](char c) { return c == '\r' || c == '\n'; });
    // A text made only of line breaks is now empty and would leave Python without its first field.
    if (t.empty()) t = "x";
    LString s;
    s.sprintf("%H", t.c_str());
    input += Hex(t) + " " + Hex(s.GetString()) + "\n";
  }
  std::vector<std::string> verdicts = Python(
    "    text, ours = fields[0].decode('latin-1'), fields[1].decode('latin-1')\n"
    "    theirs = html.escape(text, quote=True).replace('&#x27;', '&#39;')\n"
    "    print('ok' if theirs == ours and html.unescape(ours) == text else 'differs')\n",
    input);
  ASSERT_EQ(verdicts.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(verdicts[i], "ok") << "text " << i;
}

}  // namespace
