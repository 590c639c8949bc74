#include "llib/gui/file_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Parse(const std::string& filter) {
  LStringListTemplate<char> types;
  ParseFileTypes(types, filter.c_str());
  std::vector<std::string> out;
  for (uint32_t i = 0; i < types.GetCount(); ++i) out.push_back(types[i]);
  return out;
}

using Types = std::vector<std::string>;
using namespace std::string_literals;

TEST(ParseFileTypes, ExtensionsOfEveryPairWithDuplicatesAndNoneForAStar) {
  struct Case {
    std::string filter;  // with its ending empty string
    Types types;
  };
  for (const Case& c : {
           Case{"Qumara Project (*.qmj)\0*.qmj\0\0"s, {"qmj"}},
           Case{"Video\0*.mp4;*.mov;*.MP4\0Audio\0*.wav;*.mp4\0\0"s, {"mp4", "mov", "MP4", "wav", "mp4"}},
           Case{"All Files (*.*)\0*.*\0\0"s, {}},
           Case{"Video\0*.mp4\0All Files\0*.*\0\0"s, {"mp4"}},
           Case{"Any\0*\0\0"s, {}},
           Case{"Stops here\0\0Never read\0*.avi\0\0"s, {}},
           Case{"Odd\0*.;*.tar.gz;x*.y\0\0"s, {"", "tar.gz", "y"}},
           Case{""s, {}},
       }) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(Parse(c.filter), c.types);
  }
  LStringListTemplate<char> types;
  ParseFileTypes(types, nullptr);
  EXPECT_EQ(types.GetCount(), 0u);
}

}  // namespace
