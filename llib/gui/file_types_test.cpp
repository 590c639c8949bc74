/*
 * Runs the parser over a table of filter strings and flattens each resulting choice to one line,
 * so that a whole result compares as a list of strings.
 */
#include "llib/gui/file_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "name: type type ..." for each choice.
std::vector<std::string> Parse(const std::string& filter) {
  std::vector<std::string> out;
  // c_str() exposes the entire buffer, embedded zeros included, and the parser stops by itself at
  // the empty string.
  for (const platform::ui::FileFilter& choice : ParseFileFilters(filter.c_str())) {
    std::string line = choice.name + ":";
    for (const std::string& type : choice.types) line += " " + type;
    out.push_back(line);
  }
  return out;
}

using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(ParseFileFilters, OneNamedChoicePerPairWithItsExtensionsOnceAndNoneForAStar) {
  struct Case {
    std::string filter;  // with its ending empty string
    Lines choices;
  };
  // The s suffix keeps the zeros inside each literal; built from a plain literal, the string would
  // end at the first one.
  for (const Case& c : {
           Case{"Qumara Project (*.qmj)\0*.qmj\0\0"s, {"Qumara Project: qmj"}},
           Case{"Video\0*.mp4;*.mov;*.MP4;*.mov\0Audio\0*.wav;*.mp4\0\0"s, {"Video: mp4 mov MP4", "Audio: wav mp4"}},
           Case{"All Files (*.*)\0*.*\0\0"s, {"All Files:"}},
           Case{"Video\0*.mp4\0All Files\0*.*\0\0"s, {"Video: mp4", "All Files:"}},
           Case{"Any\0*\0\0"s, {"Any:"}},
           Case{"Stops here\0\0Never read\0*.avi\0\0"s, {}},
           Case{"Odd (x\0*.;*.tar.gz;x*.y\0\0"s, {"Odd (x: tar.gz y"}},
           Case{""s, {}},
       }) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(Parse(c.filter), c.choices);
  }
  // Null needs its own check because a std::string in the table cannot hold it.
  EXPECT_TRUE(ParseFileFilters(nullptr).empty());
}

}  // namespace
