/*
 * Runs whole sign-ins through the YouTube, Facebook and OAuth 2.0 calls against the fixture's fake
 * service and browsers, and checks the proof helpers on their own. A test chooses how the browser
 * behaves or plants a file in data_, signs in, then looks at the result, the error text, the
 * requests recorded in data_ and the token cache. A result of 0 means done, 1 stopped and 2
 * failed.
 */
#include "llib/net/oauth2_sign_in.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/facebook_auth.h"
#include "llib/net/sign_in_test_fixture.h"
#include "llib/net/web_service_settings.h"
#include "llib/net/youtube_auth.h"
#include "platform/sys/private_secret_service.h"
#include "testsupport/test_support.h"

namespace {

using signintest::Recorder;
using signintest::SettingsFiles;

class OAuth2SignIn : public signintest::SignInTest {};

TEST(OAuth2Proof, VerifierAndChallengeFollowRfc7636) {
  // RFC 7636, appendix B.
  EXPECT_EQ(LOAuth2Challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // Lengths 0 to 3 cover every remainder of the three-byte groups. The last case reaches the
  // indexes 62 and 63, where '-' and '_' stand in place of the '+' and '/' of plain Base64.
  struct {
    std::string bytes;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff", "-_8"}};
  for (const auto& c : cases)
    EXPECT_EQ(LBase64URLEncode(c.bytes.data(), c.bytes.size()), c.encoded);
  const std::string a = LOAuth2MakeVerifier(), b = LOAuth2MakeVerifier();
  EXPECT_EQ(a.size(), 43u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
}

// The fake checks the verifier against the challenge and the redirect address; the tokens
// then go to the secret service when one answers, else to the password form.
TEST_F(OAuth2SignIn, TheCodeIsExchangedWithItsVerifierAndTheRefreshTokenIsUsed) {
  for (bool withSecretService : {false, true}) {
    std::unique_ptr<secrettest::PrivateSecretService> service;
    if (withSecretService) {
      service = std::make_unique<secrettest::PrivateSecretService>(qmtest::TestRoot() + "/run");
      ASSERT_TRUE(service->ready());
    }
    Recorder process;
    ASSERT_EQ(LYouTubeAuthLogin(process), 0) << process.error;
    const std::string authorize = qmtest::ReadFile(data_ + "/authorize");
    EXPECT_NE(authorize.find("code_challenge_method=S256"), std::string::npos) << authorize;
    EXPECT_NE(authorize.find("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), std::string::npos)
        << authorize;
    EXPECT_NE(qmtest::ReadFile(data_ + "/token").find("\"code_verifier\": \""), std::string::npos);

    LStringLongTemplate<char> token;
    LGoogleAuthCacheAccessTokenGet(kLYouTubeAuthCache, token);
    EXPECT_EQ(std::string(token.GetString()).rfind("access-", 0), 0u) << token.GetString();
    // With or without a secret service, the tokens must not be readable in the settings files.
    const std::string settings = SettingsFiles();
    EXPECT_EQ(settings.find("access-"), std::string::npos);
    EXPECT_EQ(settings.find("refresh-"), std::string::npos);
    if (withSecretService) {
      std::string out;
      EXPECT_EQ(secrettest::PrivateSecretService::Run(
                    {"secret-tool", "lookup", "account", "YouTubeAuthCache", "key", "access_token"},
                    &out),
                0);
      EXPECT_EQ(out, token.GetString());
      EXPECT_EQ(settings.find("YouTubeAuthCache"), std::string::npos)
          << "not even in the password form";
    }

    // The refresh relies on the refresh token kept by the login above. Its new access token does
    // not start with "access-", so the comparison below cannot pass on the old one.
    ASSERT_EQ(LYouTubeAuthRefresh(process), 0) << process.error;
    LGoogleAuthCacheAccessTokenGet(kLYouTubeAuthCache, token);
    EXPECT_STREQ(token.GetString(), "refreshed-access");
    EXPECT_TRUE(LYouTubeCheckForChannel(process));
    // The next pass must sign in anew: tokens or an authorize file left from this one could
    // satisfy its checks.
    LGoogleAuthCacheDelete(kLYouTubeAuthCache);
    std::filesystem::remove(data_ + "/authorize");
  }
}

TEST_F(OAuth2SignIn, AReturnWithAnotherStateIsRefusedAndNothingIsStored) {
  // With this file planted, the browser's return carries a state other than the one sent out.
  ASSERT_TRUE(qmtest::WriteFile(data_ + "/wrong_state", ""));
  Recorder process;
  LStringLongTemplate<char> token;
  EXPECT_EQ(LFacebookOpenAuthorizeDialog(process, token), 2);
  EXPECT_TRUE(token.IsEmpty());
  EXPECT_NE(process.error.find("does not belong to this sign-in"), std::string::npos)
      << process.error;
  EXPECT_FALSE(LNetTokenGet(kLFacebookAuthCache, kLTokenAccessKey, token));
  EXPECT_EQ(qmtest::ReadFile(data_ + "/token"), "") << "no code was exchanged";
}

// Browsers may open a connection before they have a request for it. Taking that one for the single
// expected request would fail the sign-in.
TEST_F(OAuth2SignIn, AConnectionOpenedAheadAndLeftUnusedIsPassedOver) {
  UseBrowser(signintest::kConnectingAheadBrowser);
  Recorder process;
  LStringLongTemplate<char> token;
  EXPECT_EQ(LFacebookOpenAuthorizeDialog(process, token), 0) << process.error;
  EXPECT_EQ(std::string(token.GetString()).rfind("access-", 0), 0u) << token.GetString();
}

TEST_F(OAuth2SignIn, FailuresBeforeAnyBrowserAnswer) {
  LWebService youtube;
  Recorder process;
  // Not set up: an empty client id.
  LUserSettingSetString("WebService_YouTube", "ClientID", "");
  LWebServiceGet(LWebServiceKind::kYouTube, youtube);
  EXPECT_FALSE(LWebServiceIsSetUp(youtube));
  EXPECT_EQ(LOAuth2SignIn(process, youtube, kLYouTubeAuthCache), 2);
  EXPECT_EQ(process.error, "Uploading to YouTube needs its Client ID: enter it under Preferences > Uploads.");
  // LOAuth2Refresh checks the set-up before it looks for a token, so a client ID must be there for
  // the next error to be about the missing sign-in.
  LUserSettingSetString("WebService_YouTube", "ClientID", "test-client");
  LWebServiceGet(LWebServiceKind::kYouTube, youtube);

  // Nothing to refresh.
  EXPECT_EQ(LYouTubeAuthRefresh(process), 2);
  EXPECT_NE(process.error.find("no stored sign-in"), std::string::npos) << process.error;

  // No browser to open the page: the wait ends (well before its long limit) saying so.
  UseBrowser(signintest::kNoBrowser);
  EXPECT_EQ(LOAuth2SignIn(process, youtube, kLYouTubeAuthCache), 2);
  EXPECT_EQ(process.error,
            "No web browser could be opened for the sign-in to YouTube. Set a default web browser for your "
            "desktop, then try again.");

  // A browser that never comes back: the wait ends at its time-out, or at once on a stop.
  UseBrowser(signintest::kIdleBrowser);
  // The limit of 300 ms replaces the default of two minutes, which the test would otherwise have
  // to sit out.
  EXPECT_EQ(LOAuth2SignIn(process, youtube, kLYouTubeAuthCache, 300), 2);
  EXPECT_NE(process.error.find("did not finish in time"), std::string::npos) << process.error;
  // Holds steady_clock milliseconds and is atomic because the stopper thread writes it. The time
  // is taken before stop is set, so the measured delay covers the whole reaction to the stop.
  std::atomic<long long> stoppedAt{0};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stoppedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
    process.stop = true;
  });
  // This call has the two-minute limit again, so an early end must come from the stop, and 1 tells
  // that from a failure.
  EXPECT_EQ(LOAuth2SignIn(process, youtube, kLYouTubeAuthCache), 1);
  const long long endedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
  // A std::thread destroyed while still joinable ends the program, and the stopper uses process
  // and stoppedAt by reference, so it must finish before they go.
  stopper.join();
  EXPECT_LT(endedAt - stoppedAt.load(), 100);
  LStringLongTemplate<char> token;
  // Covers all the attempts above: none of them may leave an access token behind.
  EXPECT_FALSE(LNetTokenGet(kLYouTubeAuthCache, kLTokenAccessKey, token));
}

}  // namespace
