/*
 * Signs in to Flickr with OAuth 1.0a and uploads videos with the resulting token. Authorize opens
 * the loopback listener, has the first Process fetch a request token, waits for the browser to
 * bring back a verifier, and has the second Process exchange both for the account's token; the two
 * steps share SignedGet. Token and secret then reach Upload by way of the token cache, not through
 * the client, so an upload needs a stored sign-in but not the same client object.
 */
#include "llib/net/flickr_client.h"

#include <sys/random.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <vector>

#include "llib/net/account_tokens.h"
#include "llib/gen/string_long.h"
#include "llib/net/https_request.h"
#include "llib/net/oauth1_signature.h"
#include "llib/net/oauth2_sign_in.h"
#include "llib/net/web_service_settings.h"

namespace {

constexpr size_t kAnswerSize = 16384;
constexpr unsigned kAnswerTimeoutMs = 30000;

std::string Nonce() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof(bytes), 0) != ssize_t(sizeof(bytes)))
    return std::to_string(time(nullptr));
  std::string text = LBase64URLEncode(bytes, sizeof(bytes));
  for (char& c : text)
    if (c == '-' || c == '_') c = 'x';
  return text;
}

void Wipe(std::string& text) {
  // Writes through a volatile pointer are not optimised away although the text is cleared right
  // after; clear alone would leave the bytes in memory. Copies of the string need their own call.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace

LFlickrClient::LFlickrClient(const char* apiKey, const char* sharedSecret)
    : apiKey_(apiKey ? apiKey : ""), sharedSecret_(sharedSecret ? sharedSecret : "") {
  // The configured sign-in address serves as a base: /request_token, /authorize and /access_token
  // are appended to it later.
  LWebService service;
  LWebServiceGet(LWebServiceKind::kFlickr, service);
  oauthURL_ = service.authorizeURL;
}

// Works on its own copy of parameters and adds the OAuth fields to it, so callers pass only what
// is particular to their request. tokenSecret is empty while there is no token yet.
LProcessResult LFlickrClient::SignedGet(LProcessInterface& process, const std::string& url,
                                        std::vector<std::pair<std::string, std::string>> parameters,
                                        const std::string& tokenSecret, std::string& body) {
  body.clear();
  parameters.emplace_back("oauth_consumer_key", apiKey_);
  parameters.emplace_back("oauth_nonce", Nonce());
  parameters.emplace_back("oauth_signature_method", "HMAC-SHA1");
  parameters.emplace_back("oauth_timestamp", std::to_string(time(nullptr)));
  parameters.emplace_back("oauth_version", "1.0");
  // The signature covers the parameters gathered so far, so it is computed after the last of them
  // and added only afterwards. A parameter added between signing and sending would not be covered
  // by it.
  const std::string signature = LOAuthSignature("GET", url, parameters, sharedSecret_, tokenSecret);
  if (signature.empty()) {
    process.SetError("The request to Flickr could not be signed.");
    return kLProcessFailed;
  }
  parameters.emplace_back("oauth_signature", signature);
  std::string address = url;
  for (size_t i = 0; i < parameters.size(); ++i)
    address += (i == 0 ? "?" : "&") + LOAuthEncode(parameters[i].first) + "=" +
               LOAuthEncode(parameters[i].second);
  std::vector<char> answer(kAnswerSize);
  LProcessResult result =
      ProcessHTTPSGet(process, address.c_str(), answer.data(), answer.size(), kAnswerTimeoutMs);
  Wipe(address);
  // A completed transfer says nothing about the service's verdict, so a status other than 200
  // becomes a failure here and body stays empty.
  if (result == kLProcessCompleted && LHTTPGetReturnCode(answer.data()) != 200) {
    process.SetErrorF("Flickr refused the sign-in (status %d).", LHTTPGetReturnCode(answer.data()));
    result = kLProcessFailed;
  }
  if (result == kLProcessCompleted) body = LHTTPGetBody(answer.data());
  // The answer may hold a token secret, and freeing the vector would not clear it.
  std::fill(answer.begin(), answer.end(), 0);
  return result;
}

LProcessResult Process(LProcessInterface& process, LProcessDataGetFrobFlickr& data) {
  process.SetStatus("Connect to Flickr", 0);
  std::string body;
  LProcessResult result =
      data.client->SignedGet(process, data.client->GetOAuthURL() + "/request_token",
                             {{"oauth_callback", data.redirectURI}}, "", body);
  if (result != kLProcessCompleted) return result;
  std::string confirmed;
  // The values are read straight into data, so a partial answer may already have filled some
  // fields; they are cleared again before failing. An answer without oauth_callback_confirmed=true
  // is refused even if it holds a token.
  if (!LQueryGetParameter(body.c_str(), "oauth_token", data.frob) ||
      !LQueryGetParameter(body.c_str(), "oauth_token_secret", data.frobSecret) ||
      !LQueryGetParameter(body.c_str(), "oauth_callback_confirmed", confirmed) ||
      confirmed != "true" || data.frob.empty()) {
    Wipe(body);
    data.frob.clear();
    data.frobSecret.clear();
    process.SetError("Flickr's answer holds no request token.");
    return kLProcessFailed;
  }
  Wipe(body);
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, LProcessDataGetTokenFlickr& data) {
  process.SetStatus("Get a token from Flickr", 0);
  std::string body;
  // Signed with the request token's secret besides the shared one; the verifier from the browser
  // goes along as a parameter.
  LProcessResult result = data.client->SignedGet(
      process, data.client->GetOAuthURL() + "/access_token",
      {{"oauth_token", data.frob}, {"oauth_verifier", data.verifier}}, data.frobSecret, body);
  if (result != kLProcessCompleted) return result;
  if (!LQueryGetParameter(body.c_str(), "oauth_token", data.token) ||
      !LQueryGetParameter(body.c_str(), "oauth_token_secret", data.tokenSecret) ||
      data.token.empty()) {
    Wipe(body);
    data.token.clear();
    data.tokenSecret.clear();
    process.SetError("Flickr's answer holds no token.");
    return kLProcessFailed;
  }
  Wipe(body);
  return kLProcessCompleted;
}

LProcessResult LFlickrClient::Authorize(LProcessInterface& process, unsigned timeoutMs) {
  // Dropped first so that a failed repeat does not leave the earlier token in the client.
  token_.clear();
  if (apiKey_.empty()) {
    LWebService service;
    LWebServiceGet(LWebServiceKind::kFlickr, service);
    char message[160];
    LWebServiceNotSetUpMessage(service, message, sizeof message);
    process.SetError(message);
    return kLProcessFailed;
  }
  // The listener comes before the first request because its address is sent to Flickr as the
  // callback.
  LLoopbackRedirect redirect;
  if (!redirect.Open()) {
    process.SetError("The sign-in could not listen for the web browser's return.");
    return kLProcessFailed;
  }
  LProcessDataGetFrobFlickr frob{this, redirect.GetRedirectURI(), {}, {}};
  LProcessResult result = Process(process, frob);
  if (result != kLProcessCompleted) return result;
  const std::string page =
      oauthURL_ + "/authorize?oauth_token=" + LOAuthEncode(frob.frob) + "&perms=write";
  const char* names[] = {"oauth_verifier"};
  std::string verifier;
  // The request token is passed as the oauth_token expected back, so a browser return that belongs
  // to another sign-in is refused.
  result = redirect.OpenAndWait(process, "Flickr", page, "oauth_token", frob.frob, names, &verifier, 1, timeoutMs);
  if (result != kLProcessCompleted) return result;
  if (verifier.empty()) {
    process.SetError("The sign-in to Flickr was not allowed.");
    return kLProcessFailed;
  }
  LProcessDataGetTokenFlickr token{this, frob.frob, frob.frobSecret, verifier, {}, {}};
  // token holds its own copy of the secret by now, so this one can go.
  Wipe(frob.frobSecret);
  result = Process(process, token);
  Wipe(token.frobSecret);
  if (result != kLProcessCompleted) return result;
  if (!LNetTokenSet(kLFlickrAuthCache, kLTokenAccessKey, token.token.c_str()) ||
      !LNetTokenSet(kLFlickrAuthCache, kLFlickrTokenSecretKey, token.tokenSecret.c_str())) {
    process.SetError("The sign-in could not be stored.");
    return kLProcessFailed;
  }
  // Set last, so GetAuthToken gives a token only when both values were stored.
  token_ = token.token;
  Wipe(token.tokenSecret);
  return kLProcessCompleted;
}

LProcessResult LFlickrClient::Upload(LProcessInterface& process, const char* path,
                                     const LUploadMetadata& metadata, bool* authorisationFailed) {
  *authorisationFailed = false;
  LWebService service;
  LWebServiceGet(LWebServiceKind::kFlickr, service);
  LUploadFile file;
  LProcessResult result = file.Open(process, path);
  if (result != kLProcessCompleted) return result;
  LStringLongTemplate<char> stored, storedSecret;
  if (!LNetTokenGet(kLFlickrAuthCache, kLTokenAccessKey, stored) ||
      !LNetTokenGet(kLFlickrAuthCache, kLFlickrTokenSecretKey, storedSecret)) {
    *authorisationFailed = true;
    process.SetError("The account is not signed in.");
    return kLProcessFailed;
  }
  std::string tokenSecret = storedSecret.GetString();
  memset(storedSecret.GetBuffer(), 0, storedSecret.GetLength());
  // Flickr's tags are separated by spaces; a tag with a space in it is quoted.
  std::string tags;
  size_t start = 0;
  // Splits at commas, trims spaces and drops empty tags: " new york, sky,," gives "new york" in
  // quotes, then sky. A tag of spaces only is emptied by the first erase; in the second, npos + 1
  // wraps to 0, which is harmless on the empty text.
  while (start <= metadata.tags.size()) {
    size_t end = metadata.tags.find(',', start);
    if (end == std::string::npos) end = metadata.tags.size();
    std::string tag = metadata.tags.substr(start, end - start);
    tag.erase(0, tag.find_first_not_of(' '));
    tag.erase(tag.find_last_not_of(' ') + 1);
    if (!tag.empty()) tags += (tags.empty() ? "" : " ") + (tag.find(' ') != std::string::npos ? "\"" + tag + "\"" : tag);
    start = end + 1;
  }
  const std::string url = std::string(service.uploadURL) + "/upload/";
  // The text fields are signed along with the OAuth fields; the file is not among them and appears
  // only as the form's last part.
  LOAuthParameters parameters = {{"title", metadata.title},
                                 {"description", metadata.description},
                                 {"tags", tags},
                                 {"is_public", metadata.isPrivate ? "0" : "1"},
                                 {"content_type", "1"},
                                 {"oauth_consumer_key", apiKey_},
                                 {"oauth_nonce", Nonce()},
                                 {"oauth_signature_method", "HMAC-SHA1"},
                                 {"oauth_timestamp", std::to_string(time(nullptr))},
                                 {"oauth_token", stored.GetString()},
                                 {"oauth_version", "1.0"}};
  memset(stored.GetBuffer(), 0, stored.GetLength());
  const std::string signature = LOAuthSignature("POST", url, parameters, sharedSecret_, tokenSecret);
  Wipe(tokenSecret);
  if (signature.empty()) {
    process.SetError("The request to Flickr could not be signed.");
    return kLProcessFailed;
  }
  parameters.emplace_back("oauth_signature", signature);
  const std::string boundary = "QumaraUploadBoundary3Kd9wLq";
  std::string before;
  // The names and values that were signed are sent as they are, without escaping; changing one
  // after signing would break the signature.
  for (const auto& [name, value] : parameters)
    before += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  for (auto& parameter : parameters) Wipe(parameter.second);
  before += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"video\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n";
  const std::string after = "\r\n--" + boundary + "--\r\n";
  LHTTPSFileBody body = {file.fd(), 0, file.size(), 0, file.size()};
  body.before = before.c_str();
  body.after = after.c_str();
  std::vector<char> answer(kAnswerSize);
  const std::string contentType = "multipart/form-data; boundary=" + boundary;
  result = ProcessHTTPSSendFile(process, "POST", url.c_str(), nullptr, contentType.c_str(), body, answer.data(),
                                answer.size(), 60000);
  Wipe(before);
  if (result == kLProcessCompleted)
    result = LUploadCheckStatus(process, service, answer.data(), false, authorisationFailed);
  if (result != kLProcessCompleted) return result;
  const char* text = LHTTPGetBody(answer.data());
  // An accepted status may still carry a refusal in the body, so both the ok mark and a photo ID
  // element are required.
  if (text && strstr(text, "stat=\"ok\"") && strstr(text, "<photoid")) return kLProcessCompleted;
  const char* code = text ? strstr(text, "code=\"") : nullptr;
  // Skips the six characters up to and including the opening quote and reads the digits after it:
  // code="98" gives 98, which counts as a refused token. Without a code the number is 0.
  const int number = code ? atoi(code + 6) : 0;
  if (number >= 96 && number <= 99) {
    *authorisationFailed = true;
    process.SetError("Flickr refused the account's authorisation.");
  } else {
    process.SetErrorF("Flickr refused the upload (%d).", number);
  }
  return kLProcessFailed;
}
