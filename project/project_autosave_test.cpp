#include "project/project_autosave.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

// Autosaves that earlier runs left are moved aside in turn, never over one another, the
// last moved the newest; only the autosave's own copies can be deleted through it.
TEST(ProjectAutoSave, LeftoversAreSetAsideInTurnAndOnlyTheirOwnCopiesGo) {
  QMProjectAutoSave autosave(".qmj");
  ASSERT_NE(autosave.GetPath()[0], 0);
  EXPECT_EQ(autosave.SetAsideAsRecovered(), "");
  EXPECT_EQ(autosave.GetNewestRecovered(), "");
  const std::string path = autosave.GetPath();
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  std::vector<std::string> copies;
  for (const char* text : {"first crash", "second crash"}) {
    ASSERT_TRUE(qmtest::WriteFile(path, text));
    copies.push_back(autosave.SetAsideAsRecovered());
    EXPECT_FALSE(autosave.Exists());
    EXPECT_EQ(qmtest::ReadFile(copies.back()), text);
    EXPECT_EQ(autosave.GetNewestRecovered(), copies.back());
  }
  EXPECT_EQ(copies[0], folder + "autosave-recovered-1.qmj");
  EXPECT_EQ(copies[1], folder + "autosave-recovered-2.qmj");

  // Not ours: another extension, a name of the pattern elsewhere, the autosave itself.
  qmtest::TempDir elsewhere;
  const std::string others[] = {folder + "autosave-recovered-3.qmb", folder + "autosave-recovered-x.qmj",
                                elsewhere.file("autosave-recovered-1.qmj"), path};
  for (const std::string& other : others) {
    ASSERT_TRUE(qmtest::WriteFile(other, "kept"));
    EXPECT_FALSE(autosave.DeleteRecovered(other)) << other;
    EXPECT_EQ(qmtest::ReadFile(other), "kept") << other;
  }
  EXPECT_EQ(autosave.GetNewestRecovered(), copies[1]);
  EXPECT_TRUE(autosave.DeleteRecovered(copies[1]));
  EXPECT_EQ(autosave.GetNewestRecovered(), copies[0]);
}

}  // namespace
