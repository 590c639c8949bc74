/*
 * Checks records without a store: the text form out and in, number reading, and the two levels of
 * changed flags. Text and Get turn results into std::string, so the expectations compare contents
 * and not pointers.
 */
#include "llib/gen/record.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Text(const LRecord& record) {
  LStringLongTemplate<char> text;
  record.BuildText(text);
  return text.GetString();
}

std::string Get(const LRecord& record, const char* name) {
  char buffer[260];
  // The marker tells a missing field from one that is present but empty.
  record.GetString(name, "<none>", buffer);
  return buffer;
}

TEST(Record, TextFormEncodesNamesAndValues) {
  LRecord record;
  record.SetString("a", "x y");
  record.SetString("b", "p&q");
  record.SetString("name with=", "\xC3\xA9~!._-");
  // The '=' inside a name becomes %3D, so it cannot be taken for the separator.
  EXPECT_EQ(Text(record), "a=x%20y&b=p%26q&name%20with%3D=%C3%A9~!._-");
  // An independent parser has to read the same pairs back, which a matching error in the encoder
  // and decoder here could not fake.
  auto python = qmtest::RunTool({"python3", "-c",
                                 "import sys,urllib.parse as u;print(u.parse_qsl(sys.argv[1],keep_blank_values=True))",
                                 Text(record)});
  EXPECT_EQ(python.out, "[('a', 'x y'), ('b', 'p&q'), ('name with=', '\xC3\xA9~!._-')]\n") << python.err;
  LRecord empty;
  EXPECT_EQ(Text(empty), "");
}

TEST(Record, LoadingSkipsEmptyNamesAndCutsLongOnes) {
  LRecord record;
  record.LoadText("a=1&&b");
  EXPECT_EQ(Get(record, "a"), "1");
  EXPECT_EQ(Get(record, "b"), "");
  EXPECT_EQ(Get(record, "c"), "<none>");
  EXPECT_FALSE(record.IsChanged());

  const std::string name70(70, 'n');
  // Decoding also takes '+' as a space, though encoding writes %20. This load replaces the first
  // one, so b is gone afterwards.
  record.LoadText(("x+y=%41+b&" + name70 + "=long&a=again").c_str());
  EXPECT_EQ(Get(record, "x y"), "A b");
  EXPECT_EQ(Get(record, "a"), "again");
  ASSERT_NE(record.FindField(name70.c_str()), nullptr);
  EXPECT_EQ(std::string(record.FindField(name70.c_str())->GetName()), std::string(63, 'n'));
  EXPECT_EQ(Get(record, "b"), "<none>");
}

TEST(Record, TypedFieldsAndChangeFlags) {
  LRecord record;
  record.LoadText("zero=0&text=abc&two=2&neg=-17x&big=99999999999");
  EXPECT_FALSE(record.GetBool("zero", true));
  // Text without digits counts as 0, not as missing, so the fallback true is not used.
  EXPECT_FALSE(record.GetBool("text", true));
  EXPECT_TRUE(record.GetBool("two", false));
  EXPECT_TRUE(record.GetBool("missing", true));
  EXPECT_EQ(record.GetInt("neg", 5), -17);
  EXPECT_EQ(record.GetInt("big", 5), 2147483647);
  EXPECT_EQ(record.GetInt("missing", 5), 5);

  record.SetString("two", "2");
  EXPECT_FALSE(record.IsChanged());
  EXPECT_FALSE(record.FindField("two")->IsChanged());
  record.SetInt("two", 3);
  EXPECT_TRUE(record.IsChanged());
  EXPECT_TRUE(record.FindField("two")->IsChanged());
  EXPECT_FALSE(record.FindField("zero")->IsChanged());

  // A merge keeps what this record changed and takes the rest.
  record.MergeText("two=9&zero=7&new=n");
  // Field two was set to 3 above and keeps it against the 9; zero was only loaded, so it takes the
  // 7.
  EXPECT_EQ(record.GetInt("two", 0), 3);
  EXPECT_EQ(record.GetInt("zero", 0), 7);
  EXPECT_EQ(Get(record, "new"), "n");
  record.ClearFieldChanges();
  // Only the field flags were cleared; the record's flag lasts until Invalidate.
  EXPECT_TRUE(record.IsChanged());
  record.Invalidate();
  EXPECT_FALSE(record.IsChanged());
  EXPECT_EQ(Get(record, "two"), "<none>");
}

}  // namespace
