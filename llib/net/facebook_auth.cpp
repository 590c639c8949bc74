/*
 * Runs the shared OAuth 2 sign-in with Facebook's settings, then reads the access token back from
 * the cache.
 */
#include "llib/net/facebook_auth.h"

#include "llib/net/account_tokens.h"
#include "llib/net/oauth2_sign_in.h"
#include "llib/net/web_service_settings.h"

LProcessResult LFacebookOpenAuthorizeDialog(LProcessInterface& process,
                                            LStringLongTemplate<char>& token) {
  // Cleared first so that a failed sign-in leaves no earlier token with the caller.
  token = "";
  LWebService service;
  LWebServiceGet(LWebServiceKind::kFacebook, service);
  const LProcessResult result = LOAuth2SignIn(process, service, kLFacebookAuthCache);
  if (result == kLProcessCompleted) LNetTokenGet(kLFacebookAuthCache, kLTokenAccessKey, token);
  return result;
}
