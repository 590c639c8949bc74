/*
 * Signs a user in to a web service through the browser and renews a stored sign-in; both end in a
 * token request whose answer goes to the token cache. LOAuth2SignIn opens the loopback listener,
 * sends the browser out with a random state and the hash of a random verifier, and posts the code
 * that comes back together with the verifier itself. LOAuth2Refresh posts the stored refresh token
 * instead. Both build their form with AddParameter and hand it to ExchangeForTokens, which empties
 * it.
 */
#include "llib/net/oauth2_sign_in.h"

#include <string.h>
#include <sys/random.h>

#include <vector>

#include "llib/gen/sha2.h"
#include "llib/gen/string_long.h"
#include "llib/gen/text_encoders.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/web_service_settings.h"

namespace {

constexpr size_t kTokenAnswerSize = 65536;
constexpr unsigned kTokenTimeoutMs = 30000;

std::string Encoded(const char* text) {
  LStringLongTemplate<char> out;
  LURIEncode(out, text);
  return out.GetString();
}

// Only the value is encoded; the name goes in as it is, so it must be one that needs no encoding.
void AddParameter(std::string& form, const char* name, const std::string& value) {
  if (!form.empty()) form += '&';
  form += name;
  form += '=';
  form += Encoded(value.c_str());
}

// The writes go through a volatile pointer because the compiler may drop plain stores to memory
// that is not read again. The clear comes last, since it resets the size the loop counts to.
void Wipe(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

// Posts the form to the token address; on success the tokens of the answer go to the
// cache (the refresh token only when the answer has one).
LProcessResult ExchangeForTokens(LProcessInterface& process, const LWebService& service,
                                 std::string& form, const char* cacheSection) {
  std::vector<char> answer(kTokenAnswerSize);
  LProcessResult result =
      ProcessHTTPSPost(process, service.tokenURL, "application/x-www-form-urlencoded", form.c_str(),
                       answer.data(), answer.size(), kTokenTimeoutMs);
  // The form carries the code or the refresh token, so it is emptied whatever the result; the
  // caller's string is empty afterwards.
  Wipe(form);
  if (result == kLProcessCompleted && LHTTPGetReturnCode(answer.data()) != 200) {
    process.SetErrorF("%s refused the sign-in (status %d).", service.name,
                      LHTTPGetReturnCode(answer.data()));
    result = kLProcessFailed;
  }
  LJSONDocument document;
  if (result == kLProcessCompleted) result = document.Read(process, LHTTPGetBody(answer.data()));
  // Done before the return below, so that the buffer is cleared on failure as well.
  memset(answer.data(), 0, answer.size());
  if (result != kLProcessCompleted) return result;
  const LJSONValue* access = document.GetChild("access_token");
  const LJSONValue* refresh = document.GetChild("refresh_token");
  if (!access || access->GetType() != LJSONValue::kString || !*access->GetText()) {
    process.SetErrorF("The answer of %s holds no access token.", service.name);
    return kLProcessFailed;
  }
  // An answer without a refresh token is no failure: nothing is then written under the refresh
  // key. An empty or non-text one is treated the same way.
  if (!LNetTokenSet(cacheSection, kLTokenAccessKey, access->GetText()) ||
      (refresh && refresh->GetType() == LJSONValue::kString && *refresh->GetText() &&
       !LNetTokenSet(cacheSection, kLTokenRefreshKey, refresh->GetText()))) {
    process.SetError("The sign-in could not be stored.");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

bool CheckSetUp(LProcessInterface& process, const LWebService& service) {
  if (LWebServiceIsSetUp(service)) return true;
  char message[128];
  LWebServiceNotSetUpMessage(service, message, sizeof(message));
  process.SetError(message);
  return false;
}

}  // namespace

std::string LBase64URLEncode(const void* data, size_t length) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const auto* p = static_cast<const unsigned char*>(data);
  std::string out;
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes become one 24-bit number, read off from the top as four 6-bit indexes. A rest of
    // one byte gives two characters and a rest of two gives three: "f" (0x66) gives the indexes 25
    // and 32, so "Zg".
    const unsigned v = unsigned(p[i]) << 16 | unsigned(p[i + 1]) << 8 | p[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  if (length - i == 1) {
    const unsigned v = unsigned(p[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (length - i == 2) {
    const unsigned v = unsigned(p[i]) << 16 | unsigned(p[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::string LOAuth2MakeVerifier() {
  unsigned char bytes[32];
  size_t got = 0;
  // getrandom may return fewer bytes than asked for, so the loop goes on behind those it has. The
  // 32 bytes encode to 43 characters: ten groups of three give 40, the last two bytes give 3.
  while (got < sizeof(bytes)) {
    const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
    if (n > 0) got += size_t(n);
  }
  return LBase64URLEncode(bytes, sizeof(bytes));
}

std::string LOAuth2Challenge(const std::string& verifier) {
  LSha256 hash;
  hash.Update(verifier.data(), verifier.size());
  uint32_t words[8];
  hash.GetDigest(words, sizeof(words));
  unsigned char digest[32];
  // Each word is written high byte first, whatever the machine's byte order, as SHA-256 defines
  // its digest: 0x01020304 gives 01 02 03 04.
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b)
      digest[i * 4 + b] = static_cast<unsigned char>(words[i] >> (24 - 8 * b));
  return LBase64URLEncode(digest, sizeof(digest));
}

LProcessResult LOAuth2SignIn(LProcessInterface& process, const LWebService& service,
                             const char* cacheSection, unsigned timeoutMs) {
  if (!CheckSetUp(process, service)) return kLProcessFailed;
  LLoopbackRedirect redirect;
  // The listener must be open before the query is built, because the redirect address holds the
  // port it was given.
  if (!redirect.Open()) {
    process.SetError("The sign-in could not listen for the web browser's return.");
    return kLProcessFailed;
  }
  // These must be two separate values: the state travels through the browser in plain form, while
  // only the hash of the verifier is sent until the code is exchanged.
  std::string verifier = LOAuth2MakeVerifier();
  const std::string state = LOAuth2MakeVerifier();
  std::string query;
  AddParameter(query, "response_type", "code");
  AddParameter(query, "client_id", service.clientId);
  AddParameter(query, "redirect_uri", redirect.GetRedirectURI());
  if (service.scope[0]) AddParameter(query, "scope", service.scope);
  AddParameter(query, "state", state);
  AddParameter(query, "code_challenge", LOAuth2Challenge(verifier));
  AddParameter(query, "code_challenge_method", "S256");
  // Google and Dropbox give a refresh token only when offline access is asked for, each under its
  // own parameter name. Without one LOAuth2Refresh would have nothing to post.
  if (service.kind == LWebServiceKind::kYouTube || service.kind == LWebServiceKind::kGoogleDrive)
    AddParameter(query, "access_type", "offline");
  if (service.kind == LWebServiceKind::kDropbox)
    AddParameter(query, "token_access_type", "offline");
  const std::string address =
      std::string(service.authorizeURL) + (strchr(service.authorizeURL, '?') ? "&" : "?") + query;
  process.SetStatusF(0, "Signing in to %s in the web browser...", service.name);
  const char* names[] = {"code", "error"};
  std::string values[2];
  LProcessResult result =
      redirect.OpenAndWait(process, service.name, address, "state", state, names, values, 2, timeoutMs);
  if (result != kLProcessCompleted) return result;
  // The state matched but no code came with it, as when the user declines on the service's page.
  if (values[0].empty()) {
    process.SetErrorF("The sign-in to %s was not allowed.", service.name);
    return kLProcessFailed;
  }
  std::string form;
  AddParameter(form, "grant_type", "authorization_code");
  AddParameter(form, "code", values[0]);
  // OAuth 2.0 wants the same redirect address here as in the first request.
  AddParameter(form, "redirect_uri", redirect.GetRedirectURI());
  AddParameter(form, "client_id", service.clientId);
  if (service.clientSecret[0]) AddParameter(form, "client_secret", service.clientSecret);
  AddParameter(form, "code_verifier", verifier);
  Wipe(verifier);
  Wipe(values[0]);
  return ExchangeForTokens(process, service, form, cacheSection);
}

LProcessResult LOAuth2Refresh(LProcessInterface& process, const LWebService& service,
                              const char* cacheSection) {
  if (!CheckSetUp(process, service)) return kLProcessFailed;
  LStringLongTemplate<char> refresh;
  if (!LNetTokenGet(cacheSection, kLTokenRefreshKey, refresh)) {
    process.SetErrorF("There is no stored sign-in to %s.", service.name);
    return kLProcessFailed;
  }
  std::string form;
  AddParameter(form, "grant_type", "refresh_token");
  AddParameter(form, "refresh_token", refresh.GetString());
  // The form has its own copy by now, which ExchangeForTokens empties after the post.
  memset(refresh.GetBuffer(), 0, refresh.GetLength());
  AddParameter(form, "client_id", service.clientId);
  if (service.clientSecret[0]) AddParameter(form, "client_secret", service.clientSecret);
  return ExchangeForTokens(process, service, form, cacheSection);
}
