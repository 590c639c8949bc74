// Sign-in with OAuth 2.0 in the user's browser: an authorisation code with a PKCE proof
// (RFC 7636, S256) returned to a loopback listener (RFC 8252), exchanged for tokens that go
// to the token cache (account_tokens.h); and the refresh of a stored sign-in. Nothing is
// stored unless the whole exchange succeeded.
#pragma once

#include <string>

#include "llib/gen/process_interface.h"
#include "llib/net/loopback_redirect.h"

struct LWebService;

// A verifier of 43 characters of [A-Za-z0-9-_] from the system's random source, and its
// challenge: the unpadded base64url of its SHA-256.
std::string LOAuth2MakeVerifier();
std::string LOAuth2Challenge(const std::string& verifier);
// Unpadded base64url of the bytes.
std::string LBase64URLEncode(const void* data, size_t length);

// Opens the service's sign-in page in the browser and waits for its return (at most
// timeoutMs, or until process is stopped); the tokens go to the cache section. Fails
// (2, told to process) when the service is not set up, the browser cannot be started, the
// return is not this sign-in's or the service refuses the code.
LProcessResult LOAuth2SignIn(LProcessInterface& process, const LWebService& service,
                             const char* cacheSection, unsigned timeoutMs = kLSignInTimeoutMs);
// A new access token for the cache's refresh token.
LProcessResult LOAuth2Refresh(LProcessInterface& process, const LWebService& service,
                              const char* cacheSection);
