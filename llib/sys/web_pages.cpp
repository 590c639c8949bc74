#include "llib/sys/web_pages.h"

#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/cf_url.h"
#include "llib/sys/tracking_parameters.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"

void LGetOrvaneWebPageURL(LStringLongTemplate<char>& url, const char* page) {
  if (page && page[0] == '+') {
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

void LGetKBWebPageURL(LStringLongTemplate<char>& url, int article) { url.sprintf("%s/kb/%d.html", kLMakerSite, article); }

bool LHelpGetLocalHelpPageFilePath(LStringLongTemplate<char>& path, const char* page) {
  path = "";
  LFilePathBuffer folder, file;
  if (!LFile::GetHelpFolder(folder) || !LFile::_MakeFilePath(file, folder, page ? page : "", ".html")) return false;
  path = file;
  return true;
}

void LHelpGetOnlineHelpPageURL(LStringLongTemplate<char>& url, const char* page, bool beta) {
  std::vector<char> buffer(kLHelpAddressMaximum + 1);
  LFixedLengthStringWriterTemplate<char> writer(buffer.data(), kLHelpAddressMaximum);
  tplwprintf(writer, "%s/help/en/%s/linux%s/%s.html", kLHelpSite, "qumara", beta ? "/beta" : "", page ? page : "");
  if (!beta) LTrackingParametersAppendCommon(writer);
  writer.Terminate();
  url = buffer.data();
}

void LHelpGetHelpPageFilePath(LStringLongTemplate<char>& url, const char* page) {
  LStringLongTemplate<char> local;
  LCFURL file;
  if (LHelpGetLocalHelpPageFilePath(local, page) && LFile::IsFile(local.GetString()) &&
      file.CreateFromFullPath(local.GetString())) {
    url = file.GetURLString();
    return;
  }
  LHelpGetOnlineHelpPageURL(url, page, false);
}

bool LOpenHelpPage(const void*, const char* page) {
  LUserSettingSet<int>("Software", "HelpOpens", LUserSettingGet<int>("Software", "HelpOpens", 0) + 1);
  LStringLongTemplate<char> url;
  LHelpGetHelpPageFilePath(url, page);
  return LCFURL::GotoURL(url.GetString());
}

bool LOpenOrvaneWebPage(const char* page) {
  LStringLongTemplate<char> url;
  LGetOrvaneWebPageURL(url, page);
  return LCFURL::GotoURL(url.GetString());
}

bool LOpenKBWebPage(int article) {
  LStringLongTemplate<char> url;
  LGetKBWebPageURL(url, article);
  return LCFURL::GotoURL(url.GetString());
}
