/*
 * Loads query text into LHashTable and reads it back, by typed getters or by walking the table
 * with its iterator. All and Loaded turn a table into a list of pairs, so one comparison checks
 * decoding, dropped fields and order together. The walk goes by name, byte-wise, with equal names
 * in the order they were added, while a lookup by name gives the last one added. A random test
 * holds the same parsing against Python's.
 */
#include "llib/gen/hash_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "llib/gen/text_encoders.h"
#include "testsupport/test_support.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields All(const LHashTable& table) {
  Fields fields;
  for (LHashTable::ConstIterator it(table); it.IsValid(); it.Next()) fields.emplace_back(it.GetParm(), it.GetData());
  return fields;
}

Fields Loaded(const char* text) {
  LHashTable table;
  table.LoadHTTPString(text);
  return All(table);
}

TEST(HashTable, PairsFromQueryText) {
  EXPECT_EQ(Loaded("a=1&b"), (Fields{{"a", "1"}, {"b", ""}}));
  EXPECT_EQ(Loaded("&&"), Fields{});
  // Splitting comes before decoding, so the escaped = and & stay in the value; + becomes a space,
  // and a pair without a name is dropped.
  EXPECT_EQ(Loaded("=orphan&x=%3D%26+y=z"), (Fields{{"x", "=& y=z"}}));
  // Names are decoded too, and capital B sorts ahead of the small letters.
  EXPECT_EQ(Loaded("na%6De=v&B=2&a=3"), (Fields{{"B", "2"}, {"a", "3"}, {"name", "v"}}));
  // %00 adds nothing, which leaves the first pair without a name; the cut-off escape %4 is
  // dropped.
  EXPECT_EQ(Loaded("%00=x&k=%00v%4"), (Fields{{"k", "v"}}));
  EXPECT_EQ(Loaded("x=1&x=2&x=3"), (Fields{{"x", "1"}, {"x", "2"}, {"x", "3"}}));
  EXPECT_EQ(Loaded(""), Fields{});
  EXPECT_EQ(Loaded(nullptr), Fields{});

  // Loading adds to what is there.
  LHashTable table;
  table.LoadHTTPStringUTF8("a=1");
  table.LoadHTTPString(LStringLongTemplate<char>("b=2"));
  EXPECT_EQ(All(table), (Fields{{"a", "1"}, {"b", "2"}}));
  table.Clear();
  EXPECT_TRUE(table.IsEmpty());
}

TEST(HashTable, TypedGettersFallBackToTheDefault) {
  LHashTable t;
  t.LoadHTTPString("n=12abc&neg=%2B-3&blank=&sp=%20%2042&big=99999999999999&small=-99999999999999&b1=1abc"
                   "&btrue=true&b0=0&word=abc&Case=x");
  EXPECT_EQ(t.GetInt("n", 7), 12);
  // The value decodes to +-3: two signs make no number, so the result is 0 and not the default,
  // which is kept for missing or blank fields.
  EXPECT_EQ(t.GetInt("neg", 7), 0);
  EXPECT_EQ(t.GetInt("blank", 7), 7);
  EXPECT_EQ(t.GetInt("sp", 7), 42);
  EXPECT_EQ(t.GetInt("big", 7), INT32_MAX);
  EXPECT_EQ(t.GetInt("small", 7), INT32_MIN);
  EXPECT_EQ(t.GetInt("word", 7), 0);
  EXPECT_EQ(t.GetInt("missing", 7), 7);
  EXPECT_TRUE(t.GetBool("b1", false));
  // A flag is read as a number, so the word true counts as 0.
  EXPECT_FALSE(t.GetBool("btrue", true));
  EXPECT_FALSE(t.GetBool("b0", true));
  EXPECT_TRUE(t.GetBool("blank", true));
  EXPECT_TRUE(t.GetBool("missing", true));

  EXPECT_TRUE(t.TestFieldExists("Case"));
  EXPECT_FALSE(t.TestExists("case"));
  const char* fallback = "fallback";
  EXPECT_EQ(t.GetParm("missing", fallback), fallback);
  EXPECT_EQ(t.GetParm("missing", nullptr), nullptr);
  EXPECT_STREQ(t.GetParm("word", fallback), "abc");

  LStringLongTemplate<char> s("old");
  t.GetString("word", "d", s);
  EXPECT_STREQ(s.GetString(), "abc");
  t.GetString("missing", "d", s);
  EXPECT_STREQ(s.GetString(), "d");
  t.GetString("missing", nullptr, s);
  EXPECT_STREQ(s.GetString(), "");
}

TEST(HashTable, BufferGetterCutsAtACharacterBoundary) {
  // The two-byte character would fill bytes 259 and 260, but the 260-byte buffer has room for 259
  // and a terminator, so the cut falls before it, at 258.
  std::string value = std::string(258, 'x') + "\xC3\xA9" + "tail";
  LHashTable t;
  LStringLongTemplate<char> record;
  record.sprintf("v=%U", value.c_str());
  t.LoadHTTPString(record);
  char buffer[260];
  t.GetString("v", "", buffer);
  EXPECT_EQ(std::string(buffer), std::string(258, 'x'));
  LStringLongTemplate<char> whole;
  t.GetString("v", "", whole);
  EXPECT_EQ(whole.GetString(), value);
  t.GetString("none", "default", buffer);
  EXPECT_STREQ(buffer, "default");
}

TEST(HashTable, DuplicatesAreHeldAndTheLastAddedIsSeen) {
  LHashTable t;
  t.LoadHTTPString("x=1&y=a&x=2");
  EXPECT_STREQ(t.GetParm("x", ""), "2");
  // Setting an existing name changes its last field in place; the earlier x=1 stays and no third
  // is added.
  t.SetString("x", "changed");
  EXPECT_EQ(All(t), (Fields{{"x", "1"}, {"x", "changed"}, {"y", "a"}}));
  t.SetParmBottom("z", "new");
  t.SetString("y", nullptr);
  EXPECT_EQ(All(t), (Fields{{"x", "1"}, {"x", "changed"}, {"y", ""}, {"z", "new"}}));

  // Many fields of one name in a larger table: still the last one, and in order.
  LHashTable many;
  for (int i = 0; i < 500; ++i) {
    LStringLongTemplate<char> pair;
    pair.sprintf("k%d=%d&dup=%d", i % 37, i, i);
    many.LoadHTTPString(pair);
  }
  EXPECT_EQ(many.GetInt("dup", -1), 499);
  // The last i below 500 with i % 37 == 5 is 13 * 37 + 5 = 486.
  EXPECT_EQ(many.GetInt("k5", -1), 486);
  int previous = -1, count = 0;
  for (LHashTable::ConstIterator it(many); it.IsValid(); it.Next()) {
    if (std::string(it.GetParm()) != "dup") continue;
    EXPECT_GT(std::atoi(it.GetData()), previous);
    previous = std::atoi(it.GetData());
    ++count;
  }
  EXPECT_EQ(count, 500);

  LHashTable::ConstIterator end(t);
  while (end.IsValid()) end.Next();
  EXPECT_STREQ(end.GetParm(), "");
  EXPECT_STREQ(end.GetData(), "");
}

TEST(HashTable, FieldsAgreeWithPythonsQueryStringParser) {
  // Records of random names and values, written the way our writers write
  // them and also with '+' and lower-case escapes; Python's parse_qsl gives
  // the pairs, put in our name order (stable, so duplicates keep theirs).
  std::mt19937 random(1104);
  std::vector<std::string> records;
  for (int r = 0; r < 200; ++r) {
    std::string record;
    int pairs = int(random() % 8);
    for (int i = 0; i < pairs; ++i) {
      std::string name, value;
      // Two name characters in three come from a to d, so that names repeat within a record; byte
      // 0 is left out because it would end the C string.
      for (size_t n = 1 + random() % 4; n; --n) name += char(random() % 3 ? 'a' + random() % 4 : 1 + random() % 255);
      for (size_t n = random() % 12; n; --n) value += char(1 + random() % 255);
      LStringLongTemplate<char> encodedName, encodedValue;
      LURIEncode(encodedName, name.c_str());
      LURIEncode(encodedValue, value.c_str());
      std::string v = encodedValue.GetString();
      if (random() % 2) {
        for (size_t k = 0; (k = v.find("%20", k)) != std::string::npos;) v.replace(k, 3, "+");
        // This lowers plain letters along with the escapes, which changes the value but not the
        // comparison: both parsers read the finished record.
        for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
      }
      record += std::string(i ? "&" : "") + encodedName.GetString();
      if (!v.empty() || random() % 2) record += "=" + v;
    }
    if (random() % 4 == 0) record += "&&";
    records.push_back(record);
  }
  std::string input;
  for (const std::string& r : records) input += r + "\n";
  // Latin-1 maps each byte to one character and back, so the hex shows the decoded bytes
  // themselves. Pairs without a name are left out, as the table does.
  std::vector<std::string> expected = qmtest::PythonLines(
    "import sys, urllib.parse\n"
    "for line in sys.stdin:\n"
    "    pairs = urllib.parse.parse_qsl(line.rstrip('\\n'), keep_blank_values=True, encoding='latin-1')\n"
    "    pairs = [(n.encode('latin-1'), v.encode('latin-1')) for n, v in pairs if n]\n"
    "    print(' '.join(n.hex() + ':' + v.hex() for n, v in sorted(pairs, key=lambda p: p[0])))\n",
    input);
  // An empty record still prints a line, so line i belongs to record i.
  ASSERT_EQ(expected.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    std::string ours;
    for (const auto& [name, value] : Loaded(records[i].c_str())) {
      ours += (ours.empty() ? "" : " ") + qmtest::Hex(name) + ":" + qmtest::Hex(value);
    }
    EXPECT_EQ(ours, expected[i]) << records[i];
  }
}

TEST(HashTable, NumbersReadTheSameUnderACommaLocale) {
  qmtest::CommaDecimalLocale comma;
  // Without the locale in force the checks below would pass and prove nothing.
  ASSERT_TRUE(comma.IsActive());
  LHashTable t;
  t.LoadHTTPString("a=-12&b=1%2C5&c=1.5&d=1.000");
  EXPECT_EQ(t.GetInt("a", 0), -12);
  EXPECT_EQ(t.GetInt("b", 0), 1);
  EXPECT_EQ(t.GetInt("c", 0), 1);
  EXPECT_EQ(t.GetInt("d", 0), 1);
}

}  // namespace
