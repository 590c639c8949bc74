#include "llib/gen/command_line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(const char* commandLine) {
  std::vector<std::string> arguments;
  LCommandLineArgumentStringExpander splitter(commandLine);
  if (*splitter.GetArgument()) {
    do arguments.push_back(splitter.GetArgument());
    while (splitter.NextArgument());
  }
  return arguments;
}

TEST(CommandLineSplitter, QuotesAndEscapedSpaces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Arguments("one \"two three\" four\\ five"), (V{"one", "two three", "four five"}));
  EXPECT_EQ(Arguments("  \t lead  trail  "), (V{"lead", "trail"}));
  // The closing quote ends the argument; what follows starts the next one.
  EXPECT_EQ(Arguments("pre\"quoted part\"post"), (V{"prequoted part", "post"}));
  // A lone backslash is kept, and tabs belong to an argument.
  EXPECT_EQ(Arguments("C:\\dir a\tb"), (V{"C:\\dir", "a\tb"}));
  EXPECT_EQ(Arguments("\"unterminated quote"), (V{"unterminated quote"}));
  EXPECT_EQ(Arguments("x\\"), (V{"x\\"}));
  EXPECT_EQ(Arguments(""), V{});
  EXPECT_EQ(Arguments(nullptr), V{});
  // An empty quoted argument reads as the end.
  EXPECT_EQ(Arguments("a \"\" b"), (V{"a"}));
}

}  // namespace
