/*
 * Checks LFlickrClient at two levels: the two Process steps called directly with right and wrong
 * inputs, then the whole of Authorize with the fixture's browser. Both run against the fake
 * service, where 0 is the expected result of a success and 2 that of a failure. In the second test
 * the order matters, since the marker file, the chosen browser and the cached tokens carry over
 * from one step to the next.
 */
#include "llib/net/flickr_client.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/sign_in_test_fixture.h"
#include "llib/net/web_service_settings.h"
#include "testsupport/test_support.h"

namespace {

using signintest::Recorder;

class FlickrSignIn : public signintest::SignInTest {};

// The fake checks every signature with the shared secret (and the request token's secret).
TEST_F(FlickrSignIn, FrobAndTokenProcessesAgainstTheService) {
  LFlickrClient client("flickr-key", "flickr-secret");
  Recorder process;
  // This address is only passed on as the callback; no step of the test opens it.
  LProcessDataGetFrobFlickr frob{&client, "http://127.0.0.1:9/", {}, {}};
  ASSERT_EQ(Process(process, frob), 0) << process.error;
  EXPECT_EQ(frob.frob, "rt-1");
  EXPECT_EQ(frob.frobSecret, "rts-1");

  // One good pair, then a wrong verifier and a wrong request token secret, each of which must be
  // refused by itself.
  struct {
    const char* verifier;
    const char* secret;
    LProcessResult result;
  } cases[] = {{"v-1", "rts-1", 0}, {"v-2", "rts-1", 2}, {"v-1", "wrong", 2}};
  for (const auto& c : cases) {
    LProcessDataGetTokenFlickr token{&client, frob.frob, c.secret, c.verifier, {}, {}};
    EXPECT_EQ(Process(process, token), c.result) << c.verifier << " " << c.secret;
    EXPECT_EQ(token.token, c.result == 0 ? "at-1" : "");
    EXPECT_EQ(token.tokenSecret, c.result == 0 ? "ats-1" : "");
  }

  // A client with another secret is refused at the first step.
  LFlickrClient stranger("flickr-key", "not-the-secret");
  LProcessDataGetFrobFlickr refused{&stranger, "http://127.0.0.1:9/", {}, {}};
  EXPECT_EQ(Process(process, refused), 2);
  EXPECT_TRUE(refused.frob.empty());
}

TEST_F(FlickrSignIn, AuthorizeRunsTheSignInThroughTheBrowser) {
  Recorder process;
  LFlickrClient client("flickr-key", "flickr-secret");
  ASSERT_EQ(client.Authorize(process), 0) << process.error;
  EXPECT_EQ(client.GetAuthToken(), "at-1");
  LStringLongTemplate<char> kept;
  EXPECT_TRUE(LNetTokenGet(kLFlickrAuthCache, kLTokenAccessKey, kept));
  EXPECT_STREQ(kept.GetString(), "at-1");
  EXPECT_TRUE(LNetTokenGet(kLFlickrAuthCache, kLFlickrTokenSecretKey, kept));
  EXPECT_STREQ(kept.GetString(), "ats-1");
  // The secret was stored, yet must not appear as plain text in the settings files.
  EXPECT_EQ(signintest::SettingsFiles().find("ats-1"), std::string::npos);
  // Removes the good sign-in, so that the token found missing below tells about the failed one.
  LNetTokenDeleteSection(kLFlickrAuthCache);

  // The browser comes back with another request token: refused, nothing kept.
  ASSERT_TRUE(qmtest::WriteFile(data_ + "/wrong_state", ""));
  LFlickrClient second("flickr-key", "flickr-secret");
  EXPECT_EQ(second.Authorize(process), 2);
  EXPECT_EQ(second.GetAuthToken(), "");
  EXPECT_FALSE(LNetTokenGet(kLFlickrAuthCache, kLTokenAccessKey, kept));

  // No browser to open the page: said at once.
  std::remove((data_ + "/wrong_state").c_str());
  // The marker is gone by now, so this failure must come from the browser.
  UseBrowser(signintest::kNoBrowser);
  EXPECT_EQ(second.Authorize(process), 2);
  EXPECT_EQ(process.error,
            "No web browser could be opened for the sign-in to Flickr. Set a default web browser for your "
            "desktop, then try again.");

  // The browser is still missing here, so the message about the key also shows that the key is
  // checked first.
  LFlickrClient unset("", "");
  EXPECT_EQ(unset.Authorize(process), 2);
  EXPECT_EQ(process.error, "Uploading to Flickr needs its Key: enter it under Preferences > Uploads.");
}

}  // namespace
