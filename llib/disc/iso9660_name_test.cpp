/*
 * Runs LCopyToISO9660 over a table of inputs, lengths and flags, and compares the bytes written
 * and the byte just past the length.
 */
#include "llib/disc/iso9660_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Case {
  const char* input;
  size_t length;
  bool spaces;
  bool terminate;
  std::string expected;  // the bytes written, with the zero where one is written
};

TEST(LCopyToISO9660Test, ConvertsTableOfCases) {
  const Case cases[] = {
      {"My Movie-2", 10, true, true, std::string("MY MOVIE2\0", 10)},
      {"My Movie-2", 10, false, false, "MYMOVIE2  "},
      {"My Movie-2", 5, true, true, std::string("MY M\0", 5)},
      {"", 4, true, false, "    "},
      {"", 4, true, true, std::string("\0", 1)},
      {"abc", 1, true, true, std::string("\0", 1)},
      {"abc", 1, false, false, "A"},
      {"\xc3\xa9t\xc3\xa9 \xe6\x98\xa0\xe7\x94\xbb", 8, false, false, "T       "},
      {"a_b.c!", 8, false, true, std::string("A_BC\0", 5)},
  };
  for (const Case& c : cases) {
    char out[16];
    // The conversion never yields '#', so a write past the length would show. The longest case
    // uses 10 of the 16 bytes, which keeps out[c.length] inside the array.
    std::memset(out, '#', sizeof out);
    LCopyToISO9660(out, c.input, c.length, c.spaces, c.terminate);
    EXPECT_EQ(std::string(out, c.expected.size()), c.expected) << c.input << " " << c.length;
    // nothing is written past the length
    EXPECT_EQ(out[c.length], '#') << c.input;
  }
}

}  // namespace
