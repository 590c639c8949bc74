/*
 * Builds query text for web pages from compile-time constants and three "Software" settings. The
 * common part begins with '?', so it has to be the first thing after the page's address in the
 * caller's writer.
 */
#include "llib/sys/tracking_parameters.h"

#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/string_long.h"
#include "llib/sys/settings_store.h"

#ifndef QM_VERSION_TEXT
#define QM_VERSION_TEXT "0"
#endif

const char* LTrackingProductQuery() {
  // Built on the first call and kept, so the returned pointer stays valid after the function
  // returns.
  static const std::string query = std::string("software=Qumara&version=") + QM_VERSION_TEXT + kLTrackingEdition;
  return query.c_str();
}

void LTrackingParametersAppendCommon(LFixedLengthStringWriterTemplate<char>& writer) {
  // The application name is already encoded and goes in by %s; the stored texts below need %U.
  tplwprintf(writer,
             "?software=Qumara&appname=%s&version=%s%s&base=qumara&domain=orvanelabs&appstoreid=%s"
             "&store=download&plus=%s&pclass=free",
             "Qumara%20Video%20Editor", QM_VERSION_TEXT, kLTrackingEdition, kLTrackingStoreId, "Professional");
  LStringLongTemplate<char> text;
  if (_LUserSettingGetString("Software", "Ref", "", text) && !text.IsEmpty()) tplwprintf(writer, "&ref=%U", text.GetString());
  if (_LUserSettingGetString("Software", "SVar", "", text) && !text.IsEmpty())
    tplwprintf(writer, "&svar=%U", text.GetString());
  // Written without a condition: "dl" stands in for an unset value, so "instby" is there in either
  // case.
  _LUserSettingGetString("Software", "InstalledBy", "dl", text);
  tplwprintf(writer, "&instby=%U", text.GetString());
}

void LTrackingParametersAppendUsage(LFixedLengthStringWriterTemplate<char>&) {}
