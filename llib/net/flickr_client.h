// The Flickr sign-in (OAuth 1.0a): a request token ("frob") is asked for, the user allows it
// in the browser, which returns to a loopback listener with a verifier, and the request
// token with its verifier becomes the account's token. The token and its secret are kept
// in the token cache "FlickrAuthCache".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/net/loopback_redirect.h"
#include "llib/net/upload_file.h"

inline constexpr const char* kLFlickrAuthCache = "FlickrAuthCache";
inline constexpr const char* kLFlickrTokenSecretKey = "token_secret";

class LFlickrClient {
public:
  // The application's key and secret; the service's addresses come from the settings.
  LFlickrClient(const char* apiKey, const char* sharedSecret);

  // Runs the whole sign-in under process (at most timeoutMs for the browser); the token is
  // left in the client and the cache, empty on failure.
  LProcessResult Authorize(LProcessInterface& process, unsigned timeoutMs = kLSignInTimeoutMs);
  const std::string& GetAuthToken() const { return token_; }

  // One signed GET of the sign-in addresses; the answer's body (a form) into body.
  LProcessResult SignedGet(LProcessInterface& process, const std::string& url,
                           std::vector<std::pair<std::string, std::string>> parameters,
                           const std::string& tokenSecret, std::string& body);
  const std::string& GetOAuthURL() const { return oauthURL_; }

  // Uploads the video with the cached token: a signed form whose last part is the file,
  // streamed. A refused token (Flickr's codes 96 to 99) sets *authorisationFailed.
  LProcessResult Upload(LProcessInterface& process, const char* path, const LUploadMetadata& metadata,
                        bool* authorisationFailed);

private:
  std::string apiKey_;
  std::string sharedSecret_;
  std::string oauthURL_;
  std::string token_;
};

// "Connect to Flickr": asks for a request token, to come back to redirectURI.
struct LProcessDataGetFrobFlickr {
  LFlickrClient* client;
  std::string redirectURI;
  std::string frob;        // out: the request token
  std::string frobSecret;  // out
};
LProcessResult Process(LProcessInterface& process, LProcessDataGetFrobFlickr& data);

// "Get a token from Flickr": the allowed request token becomes the account's token.
struct LProcessDataGetTokenFlickr {
  LFlickrClient* client;
  std::string frob;
  std::string frobSecret;
  std::string verifier;
  std::string token;        // out
  std::string tokenSecret;  // out
};
LProcessResult Process(LProcessInterface& process, LProcessDataGetTokenFlickr& data);
