/*
 * Checks the JSON reader and its lookups: what a valid document gives, how GetBool and GetString
 * treat missing or unfit members, and which texts are refused. Each test reads into an
 * LJSONDocument with an Errors object as the process, which keeps the message of a failed read.
 * Valid documents must give 0; refused ones must give 2.
 */
#include "llib/net/json_value.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/unix/process_interface_void.h"

namespace {

class Errors : public LProcessInterfaceVoid {
public:
  // Keeps the message, so a test can show it or check that a failure gave one.
  void SetError(const char* text) override { error = text; }
  std::string error;
};

TEST(JSONValue, ReadsNestingOrderEscapesAndSurrogatePairs) {
  Errors process;
  LJSONDocument document;
  // One document holds every type, nested empty containers, white space at both ends and each kind
  // of escape, so the checks below all read from the same tree.
  ASSERT_EQ(
      document.Read(
          process,
          " {\"kind\":\"list\",\"items\":[{\"id\":\"a\"},{\"id\":\"b\",\"deep\":{\"x\":[[],{}]}},"
          "{\"id\":\"c\"}],\"n\":-1.5e2,\"esc\":\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u20ac\","
          "\"pair\":\"\\ud83c\\udfac\",\"raw\":\"\xc3\xa9\",\"ok\":true,\"no\":false,"
          "\"nil\":null}\r\n"),
      0)
      << process.error;
  ASSERT_EQ(document.GetType(), LJSONValue::kObject);
  const LJSONValue* items = document.GetChild("items");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->GetCount(), 3u);
  char text[kLJSONStringSize];
  const char* ids[] = {"a", "b", "c"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(items->GetItem(i)->GetString("id", text));
    EXPECT_STREQ(text, ids[i]);
  }
  const LJSONValue* deep = items->GetItem(1)->GetChild("deep")->GetChild("x");
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->GetItem(0)->GetType(), LJSONValue::kArray);
  EXPECT_EQ(deep->GetItem(1)->GetType(), LJSONValue::kObject);
  // -1.5e2 covers the sign, the fraction and the exponent in one number.
  EXPECT_DOUBLE_EQ(document.GetChild("n")->GetNumber(), -150.0);
  EXPECT_TRUE(document.GetString("esc", text));
  // The escape 00e9 becomes two bytes (c3 a9) and 20ac becomes three (e2 82 ac).
  EXPECT_STREQ(text, "q\"\\/\b\f\n\r\t\xc3\xa9\xe2\x82\xac");
  EXPECT_TRUE(document.GetString("pair", text));
  // The two escapes d83c and dfac make one character, 0x1F3AC, which takes four bytes in UTF-8.
  EXPECT_STREQ(text, "\xf0\x9f\x8e\xac");
  EXPECT_TRUE(document.GetString("raw", text));
  EXPECT_STREQ(text, "\xc3\xa9");
  EXPECT_EQ(document.GetChild("nil")->GetType(), LJSONValue::kNull);
  // A null member exists but is neither string nor number. The buffer still held the text of
  // "raw", so the empty text after it shows that a failed call clears it.
  EXPECT_FALSE(document.GetString("nil", text));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(document.GetString("absent", text));
  EXPECT_EQ(document.GetChild("absent"), nullptr);
}

TEST(JSONValue, GetBoolTakesTheDefaultForAnythingButTrueOrFalse) {
  Errors process;
  LJSONDocument document;
  ASSERT_EQ(document.Read(process, "{\"t\":true,\"f\":false,\"s\":\"true\",\"n\":1,\"z\":null}"),
            0);
  // The string "true" and the number 1 are not converted. Where the type does not fit, a case with
  // expected equal to fallback shows that the fallback came back.
  struct {
    const char* name;
    bool fallback;
    bool expected;
  } cases[] = {{"t", false, true},     {"f", true, false},      {"s", false, false},
               {"s", true, true},      {"n", false, false},     {"z", true, true},
               {"absent", true, true}, {"absent", false, false}};
  for (const auto& c : cases) EXPECT_EQ(document.GetBool(c.name, c.fallback), c.expected) << c.name;
}

TEST(JSONValue, GetStringCutsAt259BytesOnACharacterBoundary) {
  Errors process;
  LJSONDocument document;
  const std::string ascii(300, 'a');
  // 258 ASCII bytes and then a two-byte character that would straddle the cut.
  const std::string straddle = std::string(258, 'b') + "\xc3\xa9" + "tail";
  ASSERT_EQ(
      document.Read(process, ("{\"a\":\"" + ascii + "\",\"s\":\"" + straddle + "\"}").c_str()), 0);
  char text[kLJSONStringSize];
  EXPECT_TRUE(document.GetString("a", text));
  EXPECT_EQ(std::string(text), ascii.substr(0, 259));
  // The lead byte is at index 258 and its continuation at 259, the first byte left out. Keeping
  // 259 bytes would leave half a character, so only the 258 letters remain.
  EXPECT_TRUE(document.GetString("s", text));
  EXPECT_EQ(std::string(text), std::string(258, 'b'));
  EXPECT_EQ(std::string(document.GetChild("a")->GetText()), ascii)
      << "the value itself keeps all of it";
}

TEST(JSONValue, RefusesWhatIsNotJSON) {
  // The rows go from empty and unfinished texts over trailing content, commas, numbers and words
  // to escapes and raw bytes. Among the last, c0 af is an overlong slash, ed a0 80 a surrogate and
  // f4 90 80 80 stands for 0x110000, just above the highest code point.
  const char* bad[] = {"",
                       "   ",
                       "{\"items\": [{\"id\": \"1\"",
                       "{} trailing",
                       "{}{}",
                       "[1,]",
                       "{\"a\":1,}",
                       "{a:1}",
                       "[01]",
                       "[1.]",
                       "[.5]",
                       "[-]",
                       "[1e]",
                       "[tru]",
                       "[nul]",
                       "[\"\\x\"]",
                       "[\"\\u12\"]",
                       "[\"\\ud83c\"]",
                       "[\"\\udfac\"]",
                       "[\"\\ud83c\\u0041\"]",
                       "[\"\\u0000\"]",
                       "[\"tab\there\"]",
                       "[\"\xc3\"]",
                       "[\"\xc0\xaf\"]",
                       "[\"\xed\xa0\x80\"]",
                       "[\"\xf4\x90\x80\x80\"]",
                       "<html>not json</html>",
                       "'single'"};
  for (const char* text : bad) {
    Errors process;
    LJSONDocument document;
    EXPECT_EQ(document.Read(process, text), 2) << text;
    // Even where a good part of the text was read before the fault, nothing of it may remain in
    // the document.
    EXPECT_EQ(document.GetType(), LJSONValue::kNull) << text;
    EXPECT_FALSE(process.error.empty()) << text;
  }
}

TEST(JSONValue, NestingBeyond256IsRefusedWithoutRecursion) {
  Errors process;
  LJSONDocument document;
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 256 is the last depth allowed and 257 the first refused, which pins the limit from both sides.
  EXPECT_EQ(document.Read(process, nested(256).c_str()), 0) << process.error;
  EXPECT_EQ(document.Read(process, nested(257).c_str()), 2);
  EXPECT_EQ(document.Read(process, nested(10000).c_str()), 2);
  // Here no bracket is ever closed, so the refusal has to come on the way down.
  EXPECT_EQ(document.Read(process, std::string(10000, '[').c_str()), 2);
  std::string objects;
  // The same through objects, whose members take the other path in NextSlot, with a name and a
  // colon.
  for (int i = 0; i < 10000; ++i) objects += "{\"a\":";
  EXPECT_EQ(document.Read(process, objects.c_str()), 2);
}

}  // namespace
