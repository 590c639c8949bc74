/*
 * Binds the shared OAuth 2 functions to YouTube: each function reads the service's settings afresh
 * and works on the one token cache. Signing in fills that cache, and the channel check then takes
 * its access token from it, so the check must come after a sign-in.
 */
#include "llib/net/youtube_auth.h"

#include <string>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/oauth2_sign_in.h"
#include "llib/net/web_service_settings.h"

LProcessResult LYouTubeAuthRefresh(LProcessInterface& process) {
  LWebService service;
  LWebServiceGet(LWebServiceKind::kYouTube, service);
  return LOAuth2Refresh(process, service, kLYouTubeAuthCache);
}

// Makes one request with the stored access token and does not renew it. False also covers a
// missing token, a failed request, a status other than 200 and an unreadable answer.
bool LYouTubeCheckForChannel(LProcessInterface& process) {
  LWebService service;
  LWebServiceGet(LWebServiceKind::kYouTube, service);
  LStringLongTemplate<char> token;
  if (!LNetTokenGet(kLYouTubeAuthCache, kLTokenAccessKey, token)) return false;
  std::string headers = std::string("Authorization: Bearer ") + token.GetString() + "\r\n";
  std::vector<char> answer(65536);
  // "mine=true" limits the answer to the account that the token belongs to.
  const std::string url = std::string(service.apiURL) + "/youtube/v3/channels?part=id&mine=true";
  LProcessResult result = ProcessHTTPSRequest(process, "GET", url.c_str(), headers.c_str(), nullptr,
                                              nullptr, answer.data(), answer.size(), 60000);
  for (char& c : headers) c = 0;
  if (result != kLProcessCompleted || LHTTPGetReturnCode(answer.data()) != 200) return false;
  LJSONDocument document;
  if (document.Read(process, LHTTPGetBody(answer.data())) != kLProcessCompleted) return false;
  const LJSONValue* items = document.GetChild("items");
  // Status 200 alone proves no channel: an empty "items" array, or none at all, gives false.
  return items && items->GetType() == LJSONValue::kArray && items->GetCount() > 0;
}

LProcessResult LYouTubeAuthLogin(LProcessInterface& process) {
  LWebService service;
  LWebServiceGet(LWebServiceKind::kYouTube, service);
  LProcessResult result = LOAuth2SignIn(process, service, kLYouTubeAuthCache);
  if (result != kLProcessCompleted) return result;
  if (!LYouTubeCheckForChannel(process)) {
    process.SetError("This YouTube account has no channel to upload to.");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
