/*
 * Checks the addresses of web pages, the choice of help file and what reaches the browser.
 * ShippedPages builds a small program folder on the disk and points the resources folder at it,
 * while the last test goes back to the default folder and reads the real guide with a Python
 * script. RecordingOpener stands in for the browser, so the addresses can be compared as text.
 */
#include "llib/sys/web_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/resources_folder.h"
#include "testsupport/recording_opener.h"
#include "testsupport/test_support.h"

namespace {

TEST(WebPages, MakerAddresses) {
  LStringLongTemplate<char> url;
  LGetOrvaneWebPageURL(url, "+download");
  EXPECT_STREQ(url.GetString(), "https://qumara.orvanelabs.com/download.html");
  LGetOrvaneWebPageURL(url, "support");
  EXPECT_STREQ(url.GetString(), "https://www.orvanelabs.com/support.html");
  char cut[260];
  // 400 characters do not fit the 260-byte form, which has to keep 259 and the closing null.
  LGetOrvaneWebPageURL(cut, std::string(400, 'p').c_str());
  EXPECT_EQ(strlen(cut), 259u);
}

// A program's folders of its own: "<root>/resources/help" with the guide and one page, and
// the README beside the resources folder.
class ShippedPages : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.file("resources/help"));
    ASSERT_TRUE(qmtest::WriteFile(root_.file("resources/help/index.html"), "<html></html>"));
    ASSERT_TRUE(qmtest::WriteFile(root_.file("resources/help/a page.html"), "<html></html>"));
    ASSERT_TRUE(qmtest::WriteFile(root_.file("README.md"), "# Qumara\n"));
    LGuiSetResourcesFolder(root_.file("resources").c_str());
    // The expected URLs are built on the path with its symbolic links resolved. canonical needs an
    // existing path, so it comes after the folders are made.
    root = std::filesystem::canonical(root_.path()).string();
  }
  // null takes back the folder set in SetUp, which would otherwise point later tests at a
  // temporary folder.
  void TearDown() override { LGuiSetResourcesFolder(nullptr); }
  qmtest::TempDir root_;
  std::string root;
};

TEST_F(ShippedPages, HelpPagesAreTheGuideFromTheDiskAndNeverAWebSite) {
  const std::string help = "file://" + root + "/resources/help/";
  // In turn: a page with a file of its own, its space encoded; the guide; the guide with a part; a
  // name that cannot be a part; a name that becomes one; and an explicit part that wins over the
  // page's name.
  struct Case {
    const char* page;
    std::string url;
  } cases[] = {
      {"a page", help + "a%20page.html"},
      {"index", help + "index.html"},
      {"index#first-film", help + "index.html#first-film"},
      {"no such page", help + "index.html"},
      {"export", help + "index.html#export"},
      {"transitions#x", help + "index.html#x"},
  };
  // Shared by all cases, so each call also has to replace the address left by the one before.
  LStringLongTemplate<char> url;
  for (const Case& c : cases) {
    LHelpGetHelpPageFilePath(url, c.page);
    EXPECT_EQ(std::string(url.GetString()), c.url) << c.page;
  }
  LHelpGetReadmeURL(url);
  EXPECT_EQ(std::string(url.GetString()), "file://" + root + "/README.md");

  // What the browser is handed: the shipped pages only, each opening counted.
  ASSERT_TRUE(LUserSettingSet<int>("Software", "HelpOpens", 12));
  qmtest::RecordingOpener opener;
  EXPECT_TRUE(LOpenHelpPage(nullptr, "export"));
  EXPECT_EQ(opener.Opened(), help + "index.html#export");
  // The number has no influence on the address; any article gives the export part.
  EXPECT_TRUE(LOpenKBWebPage(10080));
  EXPECT_EQ(opener.Opened(), help + "index.html#export");
  EXPECT_TRUE(LOpenReadmePage());
  EXPECT_EQ(opener.Opened(), "file://" + root + "/README.md");
  // 12 and two more: the help page and the article count, the README does not.
  EXPECT_EQ(LUserSettingGet<int>("Software", "HelpOpens", 0), 14);

  // Without the guide nothing opens; without the README the guide stands for it.
  std::filesystem::remove(root_.file("README.md"));
  // The guide is still there at this point, so it is opened in place of the README.
  EXPECT_TRUE(LOpenReadmePage());
  EXPECT_EQ(opener.Opened(), help + "index.html");
  std::filesystem::remove_all(root_.file("resources/help"));
  LHelpGetHelpPageFilePath(url, "index");
  EXPECT_EQ(url.GetLength(), 0u);
  EXPECT_FALSE(LOpenHelpPage(nullptr, "index"));
}

// The guide the program ships has the parts its Help items and dialogs point to.
TEST(WebPages, TheShippedGuideHasThePartsThatThePagesNameAndLinksTheReadme) {
  // null selects the default resources folder, where the program's own guide is expected.
  LGuiSetResourcesFolder(nullptr);
  LStringLongTemplate<char> path;
  ASSERT_TRUE(LHelpGetLocalHelpPageFilePath(path, "index"));
  ASSERT_TRUE(std::filesystem::is_regular_file(path.GetString())) << path.GetString();
  // The script gets the guide's path on standard input and collects the element ids and the links
  // that do not begin with '#'. It prints a line for each of the four parts, then one for each
  // link, telling whether its target is a file as seen from the guide's folder.
  std::vector<std::string> found = qmtest::PythonLines(R"(
import html.parser, os, sys
path = sys.stdin.read()
class Parts(html.parser.HTMLParser):
    ids, links = set(), []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if 'id' in attrs: self.ids.add(attrs['id'])
        if tag == 'a' and not attrs.get('href', '#').startswith('#'): self.links.append(attrs['href'])
p = Parts()
p.feed(open(path, encoding='utf-8').read())
for part in ('getting-started', 'first-film', 'export', 'help'): print(part, part in p.ids)
for link in p.links: print(link, os.path.isfile(os.path.join(os.path.dirname(path), link)))
)",
                                                       path.GetString());
  // The whole list is compared, so a further link out of the guide fails the test even when its
  // target exists. "../../README.md" leads from "resources/help" to the folder that holds
  // "resources".
  EXPECT_EQ(found, (std::vector<std::string>{"getting-started True", "first-film True", "export True", "help True",
                                             "../../README.md True"}));
}

}  // namespace
