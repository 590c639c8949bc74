/*
 * Checks that a list of text items sorts by bytes, keeps duplicates and holds long paths whole.
 */
#include "llib/gen/string_listable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const LList<LStringListable>& list) {
  std::vector<std::string> out;
  for (const LStringListable& item : list) out.emplace_back(item.GetString());
  return out;
}

TEST(StringListableTest, SortsByteWiseAndKeepsLongPaths) {
  LList<LStringListable> files;
  // 415 bytes, so a text cut at 259 would lose the file name.
  const std::string deep = "/srv/" + std::string(400, 'd') + "/img10.png";
  for (const char* path : {"/img/img2.png", "/img/IMG1.png", "/img/img10.png", "/img/img2.png"})
    files.AddBottom(new LStringListable(path));
  files.AddBottom(new LStringListable(deep.c_str()));
  EXPECT_TRUE(files.Sort());
  // Upper case sorts before lower case, and "img10" before "img2" because '1' is less than '2'.
  EXPECT_EQ(Texts(files), (std::vector<std::string>{"/img/IMG1.png", "/img/img10.png", "/img/img2.png",
                                                     "/img/img2.png", deep}));

  LList<LStringListable> one;
  one.AddBottom(new LStringListable("only"));
  // Sort returns false for a single item.
  EXPECT_FALSE(one.Sort());
}

}  // namespace
