/*
 * Exercises LCloud's sign-in state against the fixture's fake service: not linked before
 * authorisation, linked after it, still linked when a stale access token can be replaced through
 * the refresh token, and not linked when neither token is taken. The first test writes bad tokens
 * straight into the cloud's cache section, so its steps build on the state left by the ones
 * before.
 */
#include "llib/net/cloud.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/sign_in_test_fixture.h"
#include "llib/sys/settings_store.h"

namespace {

using signintest::Recorder;

class CloudSignIn : public signintest::SignInTest {
protected:
  // Sends the section's addresses to the fake and gives it a client ID, without which the status
  // check ends with 2, as the last test shows.
  void PointAtFake(const char* section) {
    LUserSettingSetString(section, "AuthorizeURL", fake_->Url("/authorize").c_str());
    LUserSettingSetString(section, "TokenURL", fake_->Url("/token").c_str());
    LUserSettingSetString(section, "APIURL", fake_->Url("").c_str());
    LUserSettingSetString(section, "ClientID", "test-client");
  }
};

TEST_F(CloudSignIn, LinkedOnlyWhileTheServiceTakesTheTokenRefreshedOnce) {
  struct {
    LWebServiceKind kind;
    const char* section;
  } services[] = {{LWebServiceKind::kDropbox, "WebService_Dropbox"},
                  {LWebServiceKind::kGoogleDrive, "WebService_Google Drive"}};
  for (const auto& s : services) {
    PointAtFake(s.section);
    LCloud cloud(s.kind);
    Recorder process;
    // Starts as true so that the false expected below must have been written by the call.
    bool linked = true;
    ASSERT_EQ(cloud.TestAuthorizationStatus(process, &linked), 0) << process.error;
    EXPECT_FALSE(linked) << s.section;

    ASSERT_EQ(cloud.AuthorizeApplication(process), 0) << process.error;
    ASSERT_EQ(cloud.TestAuthorizationStatus(process, &linked), 0) << process.error;
    EXPECT_TRUE(linked) << s.section;

    // An access token the service no longer takes: the refresh token gives a new one.
    ASSERT_TRUE(LNetTokenSet(cloud.GetCacheSection(), kLTokenAccessKey, "run-out"));
    ASSERT_EQ(cloud.TestAuthorizationStatus(process, &linked), 0) << process.error;
    EXPECT_TRUE(linked) << s.section;
    LStringLongTemplate<char> token;
    EXPECT_TRUE(LNetTokenGet(cloud.GetCacheSection(), kLTokenAccessKey, token));
    EXPECT_STREQ(token.GetString(), "refreshed-access");

    // Neither token taken: not linked, and no failure.
    ASSERT_TRUE(LNetTokenSet(cloud.GetCacheSection(), kLTokenAccessKey, "run-out"));
    // The refresh token is spoiled too, so the renewal that succeeded above must now fail.
    ASSERT_TRUE(LNetTokenSet(cloud.GetCacheSection(), kLTokenRefreshKey, "revoked"));
    ASSERT_EQ(cloud.TestAuthorizationStatus(process, &linked), 0) << process.error;
    EXPECT_FALSE(linked) << s.section;
    cloud.Unlink();
  }
}

TEST_F(CloudSignIn, AServiceWithoutClientIdIsNotSetUp) {
  // PointAtFake is not called, so this test sets no client ID.
  LCloud cloud(LWebServiceKind::kDropbox);
  Recorder process;
  bool linked = true;
  EXPECT_EQ(cloud.TestAuthorizationStatus(process, &linked), 2);
  EXPECT_FALSE(linked);
  EXPECT_EQ(process.error, "Uploading to Dropbox needs its App Key: enter it under Preferences > Uploads.");
}

}  // namespace
