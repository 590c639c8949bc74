/*
 * Builds addresses of the maker's web pages and finds the shipped help, which it opens as file
 * URLs. A help page goes from its name to a path in the help folder, then through FileURL, which
 * leaves the URL empty unless the file exists; that emptiness is what sends
 * LHelpGetHelpPageFilePath on to the guide. The opening functions pass a URL to LCFURL::GotoURL
 * only when it is not empty.
 */
#include "llib/sys/web_pages.h"

#include <cstring>
#include <string>

#include "llib/gen/utf8_text.h"
#include "llib/sys/cf_url.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"

namespace {

constexpr const char* kGuidePage = "index";
constexpr const char* kPartNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

// The file URL of a local file; empty when it is not a file.
void FileURL(LStringLongTemplate<char>& url, const char* path) {
  url = "";
  LCFURL file;
  if (path != nullptr && LFile::IsFile(path) && file.CreateFromFullPath(path)) url = file.GetURLString();
}

}  // namespace

void LGetOrvaneWebPageURL(LStringLongTemplate<char>& url, const char* page) {
  if (page && page[0] == '+') {
    // The '+' only chooses the site and is left out of the address: "+download" becomes
    // "download.html".
    url.sprintf("%s/%s.html", kLProductSite, page + 1);
  } else {
    url.sprintf("%s/%s.html", kLMakerSite, page ? page : "");
  }
}

void LGetOrvaneWebPageURL(char* url, const char* page) {
  LStringLongTemplate<char> address;
  LGetOrvaneWebPageURL(address, page);
  LUTF8CopyCut(url, address.GetString(), 259);
}

bool LHelpGetLocalHelpPageFilePath(LStringLongTemplate<char>& path, const char* page) {
  path = "";
  LFilePathBuffer folder, file;
  // A path returned here does not promise that the page exists; FileURL tests that.
  if (!LFile::GetHelpFolder(folder) || !LFile::_MakeFilePath(file, folder, page ? page : "", ".html")) return false;
  path = file;
  return true;
}

void LHelpGetHelpPageFilePath(LStringLongTemplate<char>& url, const char* page) {
  const std::string name = page ? page : "";
  const size_t mark = name.find('#');
  // The part keeps its '#': "transitions#x" gives "transitions" and "#x". Without a mark substr
  // takes the whole name.
  const std::string file = name.substr(0, mark), part = mark == std::string::npos ? "" : name.substr(mark);
  LStringLongTemplate<char> local;
  url = "";
  if (LHelpGetLocalHelpPageFilePath(local, file.c_str())) FileURL(url, local.GetString());
  // An explicit part wins. Otherwise a page that falls back to the guide lends its name: "export"
  // without a file of its own gives "#export", while "no such page" has spaces and gives none.
  std::string tail = part;
  if (url.GetLength() == 0 && LHelpGetLocalHelpPageFilePath(local, kGuidePage)) {
    FileURL(url, local.GetString());
    // A page the guide stands for names its part, where it has one.
    if (tail.empty() && !file.empty() && file.find_first_not_of(kPartNameCharacters) == std::string::npos)
      tail = "#" + file;
  }
  // Added only after the URL is made, since the file test in FileURL would take "#part" for a
  // piece of the file name.
  if (url.GetLength() > 0 && !tail.empty()) url = (std::string(url.GetString()) + tail).c_str();
}

void LHelpGetReadmeURL(LStringLongTemplate<char>& url) {
  LFilePathBuffer readme;
  url = "";
  if (LGuiGetReadmeFile(readme)) FileURL(url, readme);
}

bool LOpenHelpPage(const void*, const char* page) {
  // Counted before the page is looked up, so an opening that fails counts too.
  LUserSettingSet<int>("Software", "HelpOpens", LUserSettingGet<int>("Software", "HelpOpens", 0) + 1);
  LStringLongTemplate<char> url;
  LHelpGetHelpPageFilePath(url, page);
  return url.GetLength() > 0 && LCFURL::GotoURL(url.GetString());
}

// The article number is not used: every article leads to the same part of the guide.
bool LOpenKBWebPage(int) { return LOpenHelpPage(nullptr, "index#export"); }

bool LOpenReadmePage() {
  LStringLongTemplate<char> url;
  LHelpGetReadmeURL(url);
  // Only this way out adds to "HelpOpens"; opening the README itself does not.
  if (url.GetLength() == 0) return LOpenHelpPage(nullptr, kGuidePage);
  return LCFURL::GotoURL(url.GetString());
}
