#include "llib/gen/text_parsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextParsers, ScanningFunctionsStopBeforeTheStopCharacter) {
  char buffer[260];
  LStringLongTemplate<char> s;
  EXPECT_EQ(LParseGetToCharacter("name=value", '=', buffer), 4u);
  EXPECT_STREQ(buffer, "name");
  EXPECT_EQ(LParseGetToCharacter("no stop", '=', s), 7u);
  EXPECT_STREQ(s.GetString(), "no stop");
  EXPECT_EQ(LParseGetToCharacter("abc", '\0', buffer), 3u);
  EXPECT_EQ(LParseGetToCharacters("a b;c", ";, ", buffer), 1u);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(LParseGetToCharacters("abc", "", buffer), 3u);
  EXPECT_EQ(LParseGetToEndOfLine("line one\r\nline two", buffer), 8u);
  EXPECT_STREQ(buffer, "line one");
  EXPECT_EQ(LParseGetToEndOfLine("\nx", s), 0u);
  EXPECT_STREQ(s.GetString(), "");
  EXPECT_EQ(LParseGetToEndOfLine(nullptr, buffer), 0u);
}

TEST(TextParsers, BufferFormsKeep259BytesAndCountTheRest) {
  char buffer[260];
  std::string longLine(300, 'x');
  EXPECT_EQ(LParseGetToEndOfLine((longLine + "\nnext").c_str(), buffer), 300u);
  EXPECT_EQ(std::string(buffer), std::string(259, 'x'));
  // Never inside a character: 258 bytes of 'x', then an 'é' that would straddle the cut.
  std::string accented = std::string(258, 'x') + "\xC3\xA9=";
  EXPECT_EQ(LParseGetToCharacter(accented.c_str(), '=', buffer), 260u);
  EXPECT_EQ(std::string(buffer), std::string(258, 'x'));

  LStringLongTemplate<char> s;
  std::string huge(100000, 'y');
  EXPECT_EQ(LParseGetToCharacter((huge + "|").c_str(), '|', s), 100000u);
  EXPECT_EQ(s.GetLength(), 100000u);
}

TEST(TextParsers, ParserWalksLinesAndPatterns) {
  LStringParserTemplate<char> parser("one\r\ntwo\n\rthree\r\rfour\nlast");
  LStringLongTemplate<char> line;
  std::vector<std::string> lines;
  while (parser.GetToEndOfLineAndSkip(line)) lines.push_back(line.GetString());
  // CR LF and LF CR are one line end each; CR CR are two.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "four", "last"}));
  EXPECT_TRUE(parser.IsEnd());
  EXPECT_FALSE(parser.GetToEndOfLineAndSkip(line));

  LStringParserTemplate<char> record("key: value; other: 2");
  LStringLongTemplate<char> s;
  EXPECT_TRUE(record.GetToCharacterAndSkip(':', s));
  EXPECT_STREQ(s.GetString(), "key");
  EXPECT_TRUE(record.SkipToCharacter("v"));
  char buffer[260];
  EXPECT_TRUE(record.GetToStringAndSkip("; ", buffer));
  EXPECT_STREQ(buffer, "value");
  EXPECT_TRUE(record.SkipToStringAndSkip(": "));
  EXPECT_STREQ(record.GetPosition(), "2");
  EXPECT_FALSE(record.GetToStringAndSkip("missing", s));
  EXPECT_STREQ(s.GetString(), "2");
  EXPECT_TRUE(record.IsEnd());

  LStringParserTemplate<char> rest("abc");
  EXPECT_FALSE(rest.SkipToStringAndSkip("zz"));
  EXPECT_TRUE(rest.IsEnd());
  rest.SetPosition("abc");
  EXPECT_FALSE(rest.GetToCharacterAndSkip('z', s));
  EXPECT_STREQ(s.GetString(), "abc");
  rest.SetPosition("abc");
  EXPECT_FALSE(rest.SkipToCharacter("xyz"));
  EXPECT_TRUE(rest.IsEnd());
  // An empty pattern is never found, so a loop over it ends.
  rest.SetPosition("abc");
  EXPECT_FALSE(rest.GetToStringAndSkip("", s));
  EXPECT_STREQ(s.GetString(), "abc");
}

}  // namespace

namespace {

TEST(TextParsersTest, SignedFloatTakesAMinusDigitsAndOneDecimalSymbolOnly) {
  for (const char* number : {"0", "4", "-1", "1.2345", "-0.5", ".5", "5.", "2,5"})
    EXPECT_TRUE(LParseIsSignedFloat(number)) << number;
  for (const char* other : {"", "-", ".", "abc", "1.2.3", "1,2.3", "--1", "+1", "1e3", " 1", "1 ", "4.001x"})
    EXPECT_FALSE(LParseIsSignedFloat(other)) << '"' << other << '"';
  EXPECT_FALSE(LParseIsSignedFloat(nullptr));
}

}  // namespace
