#include "llib/sys/web_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "llib/sys/settings_store.h"
#include "llib/sys/tracking_parameters.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

TEST(WebPages, MakerAndKnowledgeBaseAddresses) {
  LStringLongTemplate<char> url;
  LGetOrvaneWebPageURL(url, "+download");
  EXPECT_STREQ(url.GetString(), "https://qumara.orvanelabs.com/download.html");
  LGetOrvaneWebPageURL(url, "support");
  EXPECT_STREQ(url.GetString(), "https://www.orvanelabs.com/support.html");
  char cut[260];
  LGetOrvaneWebPageURL(cut, std::string(400, 'p').c_str());
  EXPECT_EQ(strlen(cut), 259u);
  LGetKBWebPageURL(url, 1234);
  EXPECT_STREQ(url.GetString(), "https://www.orvanelabs.com/kb/1234.html");
}

// python's urllib takes the address apart: scheme, host, path and every parameter.
std::vector<std::string> Parsed(const std::string& url) {
  return qmtest::PythonLines(
      "import sys,urllib.parse as u\n"
      "s=u.urlsplit(sys.stdin.read())\n"
      "print(s.scheme);print(s.netloc);print(s.path)\n"
      "for k,v in u.parse_qsl(s.query,keep_blank_values=True,strict_parsing=bool(s.query)): print(k+'='+v)\n",
      url);
}

TEST(WebPages, OnlineHelpCarriesTheProductsIdentityButNoUsageCounter) {
  ASSERT_TRUE(LUserSettingSetString("Software", "Ref", "news & more"));
  ASSERT_TRUE(LUserSettingSetString("Software", "SVar", "QUMARAHighrespreviewon"));
  ASSERT_TRUE(LUserSettingSet<int>("UsageStats", "fx3", 9));
  ASSERT_TRUE(LUserSettingSet<int>("UsageStatsChoice", "xrz", 5));
  ASSERT_TRUE(LUserSettingSet<int>("Software", "HelpOpens", 12));
  LStringLongTemplate<char> url;
  LHelpGetOnlineHelpPageURL(url, "export", false);
  std::vector<std::string> expected = {
      "https",
      "help.orvanelabs.com",
      "/help/en/qumara/linux/export.html",
      "software=Qumara",
      "appname=Qumara Video Editor",
      "version=",
      "base=qumara",
      "domain=orvanelabs",
      std::string("appstoreid=") + kLTrackingStoreId,
      "store=download",
      "plus=Professional",
      "pclass=free",
      "ref=news & more",
      "svar=QUMARAHighrespreviewon",
      "instby=dl",
  };
  std::vector<std::string> parsed = Parsed(url.GetString());
  // The version number, whatever it is now, followed by the edition.
  ASSERT_EQ(parsed.size(), expected.size()) << url.GetString();
  EXPECT_EQ(parsed[5].rfind("version=", 0), 0u);
  EXPECT_GT(parsed[5].size(), std::string("version=LINUX").size());
  EXPECT_EQ(parsed[5].substr(parsed[5].size() - 5), "LINUX");
  parsed[5] = "version=";
  EXPECT_EQ(parsed, expected) << url.GetString();

  LHelpGetOnlineHelpPageURL(url, "export", true);
  EXPECT_STREQ(url.GetString(), "https://help.orvanelabs.com/help/en/qumara/linux/beta/export.html");
  LHelpGetOnlineHelpPageURL(url, std::string(3000, 'x').c_str(), false);
  EXPECT_EQ(url.GetLength(), kLHelpAddressMaximum);

  // Opening counts the page even when no browser can be started.
  const char* path = getenv("PATH");
  std::string oldPath = path ? path : "";
  qmtest::TempDir empty;
  setenv("PATH", empty.path().c_str(), 1);
  EXPECT_FALSE(LOpenHelpPage(nullptr, "export"));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(LUserSettingGet<int>("Software", "HelpOpens", 0), 13);
}

TEST(WebPages, ALocalHelpPageWinsOverTheOnlineOne) {
  // The help folder of the program that runs: <its folder>/../share/qumara/help.
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::filesystem::path share = std::filesystem::path(exe).parent_path().parent_path() / "share";
  bool madeShare = !std::filesystem::exists(share);
  std::filesystem::path help = share / "qumara" / "help";
  std::filesystem::create_directories(help);
  std::string page = "page " + std::to_string(getpid());
  ASSERT_TRUE(qmtest::WriteFile((help / (page + ".html")).string(), "<html></html>"));

  LStringLongTemplate<char> url;
  LHelpGetHelpPageFilePath(url, page.c_str());
  std::string real = std::filesystem::canonical(help).string();
  EXPECT_EQ(std::string(url.GetString()), "file://" + real + "/page%20" + std::to_string(getpid()) + ".html");
  LHelpGetHelpPageFilePath(url, "no such page");
  EXPECT_EQ(std::string(url.GetString()).rfind("https://help.orvanelabs.com/", 0), 0u);

  std::filesystem::remove(help / (page + ".html"));
  // Only folders nobody else put anything into: another test may use them meanwhile.
  std::error_code ignored;
  if (madeShare) {
    for (auto folder : {help, share / "qumara", share}) std::filesystem::remove(folder, ignored);
  }
}

}  // namespace
