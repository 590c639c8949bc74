/*
 * Signs cloud accounts in and out, tells whether one is linked, and looks for a file by name on
 * Dropbox or Google Drive. The constructor picks the token section and the service settings that
 * the other steps use. AskAccount gives the HTTP status apart from the process result, so
 * TestAuthorizationStatus can tell a refused token, which it tries to refresh, from an exchange
 * that failed. The file check makes an LCloud just for its section and settings, and sends its own
 * request with the upload helpers.
 */
#include "llib/net/cloud.h"

#include <string.h>

#include <string>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/oauth1_signature.h"
#include "llib/net/oauth2_sign_in.h"
#include "llib/net/upload_file.h"

// Any kind other than kDropbox gets the Google Drive section. The section is a string literal, so
// keeping the bare pointer is enough.
LCloud::LCloud(LWebServiceKind kind)
    : cacheSection_(kind == LWebServiceKind::kDropbox ? "DropboxAuthCache"
                                                      : "GoogleDriveAuthCache") {
  LWebServiceGet(kind, service_);
}

LProcessResult LCloud::AskAccount(LProcessInterface& process, int* status) {
  *status = 0;
  LStringLongTemplate<char> token;
  // A missing access token is reported like a refused one, without a request, so the caller goes
  // on to the refresh token.
  if (!LNetTokenGet(cacheSection_, kLTokenAccessKey, token)) {
    *status = 401;
    return kLProcessCompleted;
  }
  std::string headers = std::string("Authorization: Bearer ") + token.GetString() + "\r\n";
  // The header has its own copy by now, so this one is cleared before the request; the header is
  // cleared after it, whatever the result.
  memset(token.GetBuffer(), 0, token.GetLength());
  std::vector<char> answer(16384);
  LProcessResult result;
  if (service_.kind == LWebServiceKind::kDropbox) {
    const std::string url = std::string(service_.apiURL) + "/2/users/get_current_account";
    result = ProcessHTTPSRequest(process, "POST", url.c_str(), headers.c_str(), "application/json",
                                 "null", answer.data(), answer.size(), 30000);
  } else {
    const std::string url = std::string(service_.apiURL) + "/drive/v3/about?fields=user";
    result = ProcessHTTPSRequest(process, "GET", url.c_str(), headers.c_str(), nullptr, nullptr,
                                 answer.data(), answer.size(), 30000);
  }
  for (char& c : headers) c = 0;
  // After a failed exchange the status stays 0 and the answer is not looked at.
  if (result == kLProcessCompleted) *status = LHTTPGetReturnCode(answer.data());
  return result;
}

LProcessResult LCloud::TestAuthorizationStatus(LProcessInterface& process, bool* linked) {
  *linked = false;
  // A service that is not set up is a failure with a message, not an unlinked account, and no
  // request is made.
  if (!LWebServiceIsSetUp(service_)) {
    char message[128];
    LWebServiceNotSetUpMessage(service_, message, sizeof(message));
    process.SetError(message);
    return kLProcessFailed;
  }
  int status = 0;
  LProcessResult result = AskAccount(process, &status);
  if (result != kLProcessCompleted) return result;
  if (status == 401) {
    LStringLongTemplate<char> refresh;
    // Read only to learn whether there is a refresh token; LOAuth2Refresh is given the section,
    // not the token.
    if (!LNetTokenGet(cacheSection_, kLTokenRefreshKey, refresh)) return kLProcessCompleted;
    memset(refresh.GetBuffer(), 0, refresh.GetLength());
    // A refused refresh only means the account is no longer linked.
    if (LOAuth2Refresh(process, service_, cacheSection_) != kLProcessCompleted)
      return kLProcessCompleted;
    // Asked once more, not in a loop: a second 401 leaves the account not linked.
    result = AskAccount(process, &status);
    if (result != kLProcessCompleted) return result;
  }
  *linked = status == 200;
  return kLProcessCompleted;
}

LProcessResult LCloud::AuthorizeApplication(LProcessInterface& process) {
  return LOAuth2SignIn(process, service_, cacheSection_);
}

// Deletes the stored tokens only; no request goes to the service.
void LCloud::Unlink() { LNetTokenDeleteSection(cacheSection_); }

LProcessResult Process(LProcessInterface& process, LCloudCheckFileExistsProcessData& data) {
  data.exists = false;
  data.authorisationFailed = false;
  const LCloud cloud(data.kind);
  const LWebService& service = cloud.GetService();
  std::string headers;
  LProcessResult result =
      LUploadBearerHeader(process, cloud.GetCacheSection(), headers, &data.authorisationFailed);
  if (result != kLProcessCompleted) return result;
  std::vector<char> answer(65536);
  const std::string name = data.fileName ? data.fileName : "";
  if (data.kind == LWebServiceKind::kDropbox) {
    const std::string url = std::string(service.apiURL) + "/2/files/get_metadata";
    // The slash makes the name a path: song.mp3 is asked for as /song.mp3.
    const std::string body = "{\"path\":" + LUploadJSONString("/" + name) + "}";
    result = ProcessHTTPSRequest(process, "POST", url.c_str(), headers.c_str(), "application/json",
                                 body.c_str(), answer.data(), answer.size(), 30000);
  } else {
    std::string quoted;
    // A quote or backslash in the name would break the quoted text of the query, so it gets a
    // backslash: it's.mp3 becomes it\'s.mp3. This comes before LOAuthEncode, which encodes the
    // query as a whole.
    for (char c : name) quoted += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    std::string url = std::string(service.apiURL) + "/drive/v3/files?fields=files(id)&q=" +
                      LOAuthEncode("name = '" + quoted + "' and trashed = false");
    if (service.apiKey[0]) url += "&key=" + LOAuthEncode(service.apiKey);
    result = ProcessHTTPSRequest(process, "GET", url.c_str(), headers.c_str(), nullptr, nullptr,
                                 answer.data(), answer.size(), 30000);
  }
  // Wiped before the result is looked at, so the early return below leaves no token in the header
  // either.
  LUploadWipe(headers);
  if (result != kLProcessCompleted) return result;
  const int code = LHTTPGetReturnCode(answer.data());
  // Dropbox answers a missing path with 409 and "path/not_found".
  if (data.kind == LWebServiceKind::kDropbox && code == 409 &&
      strstr(LHTTPGetBody(answer.data()) ? LHTTPGetBody(answer.data()) : "", "not_found"))
    return kLProcessCompleted;
  // The missing path has to be handled before this general check, as it is an answer (exists stays
  // false) and not an error.
  result = LUploadCheckStatus(process, service, answer.data(), false, &data.authorisationFailed);
  if (result != kLProcessCompleted) return result;
  LJSONDocument document;
  if (document.Read(process, LHTTPGetBody(answer.data())) != kLProcessCompleted) {
    process.SetErrorF("The answer of %s could not be read.", service.name);
    return kLProcessFailed;
  }
  if (data.kind == LWebServiceKind::kDropbox) {
    // For Dropbox a readable answer is enough, since a missing path has returned above. Drive also
    // answers a search without matches with success, so there the list must hold an entry.
    data.exists = true;
  } else {
    const LJSONValue* files = document.GetChild("files");
    data.exists = files && files->GetType() == LJSONValue::kArray && files->GetCount() > 0;
  }
  return kLProcessCompleted;
}
