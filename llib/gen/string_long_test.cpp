/*
 * Exercises the heap string on real buffers, checking the text together with the stored length and
 * the capacity, since a wrong count can hide behind a right text. The first tests fix the state
 * without a buffer and the exact sizes of copies. Later ones cover moves, substrings, growth,
 * comparison and the in-place edits. Several pass a string its own text, where the source could be
 * freed or overwritten during the call.
 */
#include "llib/gen/string_long.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

using LString = LStringLongTemplate<char>;

TEST(StringLong, WithoutBufferEveryReadSeesEmptyText) {
  LString s;
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_STREQ(s.GetString(), "");
  EXPECT_EQ(s.CompareTo(""), 0);
  EXPECT_LT(s.CompareTo("a"), 0);
  EXPECT_EQ(s.UpdateLength(), 0u);

  LString copy(s);
  EXPECT_EQ(copy.GetBuffer(), nullptr);
  LString other("x");
  other = s;
  EXPECT_EQ(other.GetBuffer(), nullptr);
  // Assigning from a string without a buffer gives up the old one, so the capacity falls from 2 to
  // 0.
  EXPECT_EQ(other.GetCapacity(), 0u);

  LString target("ab");
  target.Append(s);
  EXPECT_STREQ(target.GetString(), "ab");
  // Appending nothing must not reallocate: two characters and the terminator remain 3.
  EXPECT_EQ(target.GetCapacity(), 3u);

  // The edits leave a string without buffer alone.
  s.Trim();
  s.CondenseWhiteSpace();
  s.RemoveChar('a');
  s.ReplaceText("a", "b");
  EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(StringLong, ConstructionAndAssignmentAllocateExactly) {
  LString text("hello");
  EXPECT_EQ(text.GetLength(), 5u);
  EXPECT_EQ(text.GetCapacity(), 6u);

  LString room(100u);
  EXPECT_STREQ(room.GetString(), "");
  EXPECT_EQ(room.GetCapacity(), 100u);

  LString copy(text);
  EXPECT_STREQ(copy.GetString(), "hello");
  EXPECT_NE(copy.GetBuffer(), text.GetBuffer());

  LString assigned;
  assigned = "a longer text";
  // 13 characters plus the terminator.
  EXPECT_EQ(assigned.GetCapacity(), 14u);
  // Assignment does not keep the larger buffer: the capacity drops from 14 to the 6 that "hello"
  // needs.
  assigned = copy;
  EXPECT_STREQ(assigned.GetString(), "hello");
  EXPECT_EQ(assigned.GetCapacity(), 6u);

  // Assigning a pointer into the string's own text copies before it frees.
  LString self("prefix-rest");
  // Offset 7 skips "prefix-".
  self = self.GetString() + 7;
  EXPECT_STREQ(self.GetString(), "rest");
  EXPECT_EQ(self.GetLength(), 4u);

  LString null(static_cast<const char*>(nullptr));
  EXPECT_STREQ(null.GetString(), "");
}

TEST(StringLong, AssignMovesTheBuffer) {
  LString from("moved");
  // Kept to prove by address that the characters were handed over, not copied.
  char* buffer = from.GetBuffer();
  LString to("old");
  to.Assign(from);
  EXPECT_EQ(to.GetBuffer(), buffer);
  EXPECT_STREQ(to.GetString(), "moved");
  EXPECT_EQ(from.GetBuffer(), nullptr);
  EXPECT_EQ(from.GetLength(), 0u);
  EXPECT_EQ(from.GetCapacity(), 0u);

  LString moved(std::move(to));
  EXPECT_EQ(moved.GetBuffer(), buffer);
}

TEST(StringLong, AssignSubString) {
  struct Case {
    const char* text;
    size_t offset, count;
    const char* expected;  // null: no buffer
  } cases[] = {
    {"abc", 3, 5, nullptr},
    {"abc", 0, 0, nullptr},
    {"abcdef", 2, 10, "cdef"},
    {"abcdef", 1, 2, "bc"},
    {"abc", 99, 1, nullptr},
    {nullptr, 0, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " at " + std::to_string(c.offset));
    // Starts with a text so that a result of nothing must also clear the old buffer, length and
    // capacity. A count past the end is cut: offset 2 and count 10 in "abcdef" leave 4 characters
    // and a capacity of 5.
    LString s("previous");
    s.AssignSubString(c.text, c.offset, c.count);
    if (c.expected) {
      EXPECT_STREQ(s.GetString(), c.expected);
      EXPECT_EQ(s.GetLength(), std::strlen(c.expected));
      EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);
    } else {
      EXPECT_EQ(s.GetBuffer(), nullptr);
      EXPECT_EQ(s.GetLength(), 0u);
      EXPECT_EQ(s.GetCapacity(), 0u);
    }
  }
  LString own("0123456789");
  own.AssignSubString(own.GetString(), 5, 3);
  EXPECT_STREQ(own.GetString(), "567");
}

TEST(StringLong, AppendGrowsExactlyAndAcceptsItsOwnText) {
  LString s;
  // Appending an empty text to a string without a buffer still creates one, holding just the
  // terminator.
  s.Append("");
  ASSERT_NE(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.GetCapacity(), 1u);
  s.Append("abc");
  EXPECT_EQ(s.GetCapacity(), 4u);
  s.Append(LString("de"));
  EXPECT_STREQ(s.GetString(), "abcde");
  EXPECT_EQ(s.GetCapacity(), 6u);

  // The source lies in the buffer that the growth replaces.
  s.Append(s.GetString() + 1);
  // The 4 characters from offset 1 follow the original 5.
  EXPECT_STREQ(s.GetString(), "abcdebcde");
  s.Append(s);
  EXPECT_STREQ(s.GetString(), "abcdebcdeabcdebcde");

  LString roomy(64u);
  roomy.Append("xy");
  // Here nothing is reallocated, so source and destination share one buffer. The first character
  // copied overwrites the terminator that ends the source, so the count to copy must be fixed
  // beforehand.
  roomy.Append(roomy.GetString());
  EXPECT_STREQ(roomy.GetString(), "xyxy");
  EXPECT_EQ(roomy.GetCapacity(), 64u);
}

// Built piece by piece, a long text reallocates a handful of times, not once per piece,
// and every piece lands in order.
TEST(StringLong, AppendToALongTextGrowsGeometrically) {
  LString s;
  std::string expected;
  std::set<uint32_t> capacities;
  for (int i = 0; i < 10000; ++i) {
    const std::string piece = "piece " + std::to_string(i) + ";";
    s.Append(piece.c_str());
    expected += piece;
    // Strictly greater, because the capacity includes the terminator and the length does not.
    ASSERT_GT(s.GetCapacity(), s.GetLength());
    capacities.insert(s.GetCapacity());
  }
  EXPECT_EQ(s.GetString(), expected);
  EXPECT_EQ(s.GetLength(), expected.size());
  // Each growth shows up as a new capacity, so the size of the set counts the reallocations. The
  // bound leaves room for the exact steps taken while the text is short.
  EXPECT_LT(capacities.size(), 100u) << "appends reallocate each time";
  // Its own text, appended when it has to grow, still comes out whole.
  LString twice(s);
  // The copy has no spare room, so this append must grow while reading from the buffer being
  // replaced.
  twice.Append(twice);
  EXPECT_EQ(twice.GetString(), expected + expected);
}

TEST(StringLong, GrowToSizeKeepsTextAndNeverShrinks) {
  LString s("keep");
  s.GrowToSize(100);
  EXPECT_EQ(s.GetCapacity(), 100u);
  EXPECT_STREQ(s.GetString(), "keep");
  s.GrowToSize(10);
  EXPECT_EQ(s.GetCapacity(), 100u);

  // Writing through GetBuffer leaves the stored length at 4 until UpdateLength finds the new
  // terminator at 18.
  std::strcpy(s.GetBuffer(), "rewritten in place");
  EXPECT_EQ(s.UpdateLength(), 18u);
  EXPECT_EQ(s.GetLength(), 18u);

  LString none;
  none.GrowToSize(8);
  // Growth from no buffer has to write a terminator, as GetString now returns the new memory.
  EXPECT_STREQ(none.GetString(), "");
  EXPECT_EQ(none.GetCapacity(), 8u);
}

TEST(StringLong, CompareAndEquals) {
  LString a("abc"), b("abc"), c("abd"), empty;
  EXPECT_EQ(a.CompareTo(b), 0);
  EXPECT_LT(a.CompareTo(c), 0);
  EXPECT_GT(a.CompareTo(empty), 0);
  // Bytes compare as unsigned: 0xC3 is above 'z' (0x7A), though as a signed char it would be
  // negative.
  EXPECT_GT(LString("\xC3\xA9").CompareTo("z"), 0);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(c));
  // A missing buffer and a buffer holding "" count as equal.
  EXPECT_TRUE(empty.Equals(LString("")));
}

TEST(StringLong, InPlaceEdits) {
  using Edit = void (*)(LString&);
  // The space edits touch only ' ', so a tab stops them, while the white space edits also take
  // tabs, line ends and the control byte \x01. ReplaceChar does not recount the length, so writing
  // a zero would leave the length longer than the text; that call changes nothing.
  struct Case {
    const char* name;
    const char* in;
    Edit edit;
    const char* out;
  } cases[] = {
    {"RemoveChar", "a-b--c-", [](LString& s) { s.RemoveChar('-'); }, "abc"},
    {"ReplaceChar", "a-b-c", [](LString& s) { s.ReplaceChar('-', '+'); }, "a+b+c"},
    {"ReplaceChar to zero is refused", "a-b", [](LString& s) { s.ReplaceChar('-', '\0'); }, "a-b"},
    {"ReplaceText grows", "aXa", [](LString& s) { s.ReplaceText("a", "aa"); }, "aaXaa"},
    {"ReplaceText shrinks", "one, two, three", [](LString& s) { s.ReplaceText(", ", ","); },
     "one,two,three"},
    {"ReplaceText with nothing", "a<b>c<b>", [](LString& s) { s.ReplaceText("<b>", ""); }, "ac"},
    {"ReplaceText with null", "xAx", [](LString& s) { s.ReplaceText("A", nullptr); }, "xx"},
    {"ReplaceText empty pattern", "abc", [](LString& s) { s.ReplaceText("", "z"); }, "abc"},
    {"ReplaceText no match", "abc", [](LString& s) { s.ReplaceText("zz", "y"); }, "abc"},
    {"ReplaceText whole", "ab", [](LString& s) { s.ReplaceText("ab", "cd"); }, "cd"},
    {"CondenseWhiteSpace", " a \t\r\n b ", [](LString& s) { s.CondenseWhiteSpace(); }, " a b "},
    {"RemoveLeadingSpaces", "  \tx ", [](LString& s) { s.RemoveLeadingSpaces(); }, "\tx "},
    {"RemoveTrailingSpaces", " x\t  ", [](LString& s) { s.RemoveTrailingSpaces(); }, " x\t"},
    {"Trim", "\tx ", [](LString& s) { s.Trim(); }, "\tx"},
    {"RemoveLeadingWhiteSpace", "\r\n x", [](LString& s) { s.RemoveLeadingWhiteSpace(); }, "x"},
    {"RemoveTrailingWhiteSpace", "x\t \r\n", [](LString& s) { s.RemoveTrailingWhiteSpace(); }, "x"},
    {"TrimWhiteSpace", " \x01x\xC3\xA9\n", [](LString& s) { s.TrimWhiteSpace(); }, "x\xC3\xA9"},
    {"TrimWhiteSpace of blanks", " \t ", [](LString& s) { s.TrimWhiteSpace(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LString s(c.in);
    c.edit(s);
    EXPECT_STREQ(s.GetString(), c.out);
    // Catches an edit that moves the terminator but leaves the old length behind.
    EXPECT_EQ(s.GetLength(), std::strlen(c.out));
  }
}

TEST(StringLong, ReplaceTextDoesNotSearchWhatItBroughtIn) {
  LString s("abab");
  // Two matches grow from 2 to 4 characters each, giving 8 and a capacity of 9. Searching the
  // inserted text again would find "ab" without end.
  s.ReplaceText("ab", "abab");
  EXPECT_STREQ(s.GetString(), "abababab");
  EXPECT_EQ(s.GetCapacity(), 9u);

  LString overlap("aaaa");
  // Matches do not overlap: they are taken at 0 and 2, not at 1.
  overlap.ReplaceText("aa", "b");
  EXPECT_STREQ(overlap.GetString(), "bb");
}

TEST(StringLong, WideStringsGrowAndCount) {
  LStringLongTemplate<wchar_t> w;
  EXPECT_STREQ(w.GetString(), L"");
  w.GrowToSize(8);
  EXPECT_EQ(w.GetCapacity(), 8u);
  wchar_t* buffer = w.GetBuffer();
  buffer[0] = L'a';
  // One element holds this whole character, so the length below is 2.
  buffer[1] = 0x1F600;
  buffer[2] = 0;
  EXPECT_EQ(w.UpdateLength(), 2u);
  // The buffer may move here, so the checks that follow read through the string, not the earlier
  // pointer. Growth must also copy whole 32-bit elements, not just as many bytes.
  w.GrowToSize(32);
  EXPECT_EQ(w.GetString()[1], wchar_t(0x1F600));
  EXPECT_EQ(w.GetLength(), 2u);
  LStringLongTemplate<wchar_t> copy(w);
  EXPECT_TRUE(copy.Equals(w));
}

}  // namespace
