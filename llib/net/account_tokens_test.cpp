/*
 * Tests the token functions with a private secret service, with a session bus that cannot be
 * reached, and with a token left as a plain setting. Besides reading tokens back, the tests search
 * the text of all settings files for the token's first characters, which shows a plain copy
 * wherever it was left. They share the settings store, so each deletes its section before it ends.
 */
#include "llib/net/account_tokens.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "llib/sys/settings_password.h"
#include "llib/sys/settings_store.h"
#include "platform/sys/private_secret_service.h"
#include "platform/sys/secret_store.h"
#include "testsupport/test_support.h"

namespace {

using secrettest::PrivateSecretService;

// Everything the settings store wrote, all files together.
std::string SettingsFiles() {
  // Synchronized first, so that the files searched hold what the test has just set.
  LSettingsSynchronize();
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("XDG_CONFIG_HOME")))
    if (entry.is_regular_file()) all += qmtest::ReadFile(entry.path().string());
  return all;
}

// The session bus points nowhere while it lives.
class NoSecretService {
public:
  NoSecretService() {
    const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
    // Whether the variable was set is kept apart from its value, so that an unset one is unset
    // again and not left as an empty string.
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + qmtest::TestRoot() + "/no-bus").c_str(), 1);
  }
  ~NoSecretService() {
    if (had_)
      setenv("DBUS_SESSION_BUS_ADDRESS", old_.c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

private:
  bool had_ = false;
  std::string old_;
};

// With 400 characters after the start that the searches look for, a store that cut long values
// would fail the comparisons of the whole token.
const std::string kToken = "ya29.a0-token-that-must-stay-secret-" + std::string(400, 't');

TEST(AccountTokens, LiveInTheSecretServiceAndNowhereInTheSettings) {
  ASSERT_TRUE(qmtest::RequireTool("gnome-keyring-daemon"));
  ASSERT_TRUE(qmtest::RequireTool("secret-tool"));
  PrivateSecretService service(qmtest::TestRoot() + "/run");
  ASSERT_TRUE(service.ready());
  ASSERT_TRUE(LNetTokenSet(kLYouTubeAuthCache, kLTokenAccessKey, kToken.c_str()));
  // Asked through secret-tool and not through our own reader, so the attributes account and key
  // are checked as another program sees them.
  std::string out;
  EXPECT_EQ(
      PrivateSecretService::Run(
          {"secret-tool", "lookup", "account", "YouTubeAuthCache", "key", "access_token"}, &out),
      0);
  EXPECT_EQ(out, kToken);
  const std::string settings = SettingsFiles();
  EXPECT_EQ(settings.find("ya29"), std::string::npos);
  EXPECT_EQ(settings.find("access_token"), std::string::npos) << "not even in the password form";

  LStringLongTemplate<char> token;
  LGoogleAuthCacheAccessTokenGet(kLYouTubeAuthCache, token);
  EXPECT_STREQ(token.GetString(), kToken.c_str());
  LGoogleAuthCacheDelete(kLYouTubeAuthCache);
  LGoogleAuthCacheAccessTokenGet(kLYouTubeAuthCache, token);
  EXPECT_TRUE(token.IsEmpty());
  // A nonzero status means that the lookup found nothing: the delete reached the service itself.
  EXPECT_NE(PrivateSecretService::Run(
                {"secret-tool", "lookup", "account", "YouTubeAuthCache", "key", "access_token"}),
            0);
}

TEST(AccountTokens, WithoutASecretServiceOnlyThePasswordFormHoldsThem) {
  NoSecretService none;
  ASSERT_TRUE(LNetTokenSet(kLYouTubeAuthCache, kLTokenRefreshKey, kToken.c_str()));
  EXPECT_EQ(SettingsFiles().find("ya29"), std::string::npos);
  LStringLongTemplate<char> token;
  // Read from the settings directly, to show which place holds the token before LNetTokenGet is
  // asked.
  LUserSettingGetPassword(kLYouTubeAuthCache, kLTokenRefreshKey, "", token);
  EXPECT_STREQ(token.GetString(), kToken.c_str());
  // Either a false return or an empty string counts as no plain setting.
  EXPECT_FALSE(LUserSettingGetString(kLYouTubeAuthCache, kLTokenRefreshKey, "", token) &&
               !token.IsEmpty());
  EXPECT_TRUE(LNetTokenGet(kLYouTubeAuthCache, kLTokenRefreshKey, token));
  EXPECT_STREQ(token.GetString(), kToken.c_str());
  LGoogleAuthCacheDelete(kLYouTubeAuthCache);
  EXPECT_FALSE(LNetTokenGet(kLYouTubeAuthCache, kLTokenRefreshKey, token));
}

// Older versions kept tokens as plain settings: read once, moved, the plain key gone.
TEST(AccountTokens, APlainLegacyTokenIsMovedOnItsFirstRead) {
  struct {
    bool secretService;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    // Both live for one pass only, so the bus address is put back before the next case starts its
    // service.
    std::unique_ptr<PrivateSecretService> service;
    std::unique_ptr<NoSecretService> none;
    if (c.secretService) {
      service = std::make_unique<PrivateSecretService>(qmtest::TestRoot() + "/run");
      ASSERT_TRUE(service->ready());
    } else {
      none = std::make_unique<NoSecretService>();
    }
    ASSERT_TRUE(LUserSettingSetString("Facebook", "Facebook_AccessToken", kToken.c_str()));
    // Shows that the plain token really reached the files; without this, finding nothing later
    // would prove nothing.
    ASSERT_NE(SettingsFiles().find("ya29"), std::string::npos);
    LStringLongTemplate<char> token;
    EXPECT_TRUE(LNetTokenGet("Facebook", "Facebook_AccessToken", token)) << c.secretService;
    EXPECT_STREQ(token.GetString(), kToken.c_str());
    EXPECT_EQ(SettingsFiles().find("ya29"), std::string::npos) << c.secretService;
    EXPECT_TRUE(LNetTokenGet("Facebook", "Facebook_AccessToken", token))
        << "the moved copy is found";
    EXPECT_STREQ(token.GetString(), kToken.c_str());
    std::string secret;
    // Here the two cases differ: with a service the token is in the secret store, without one the
    // lookup fails and the password form holds it.
    EXPECT_EQ(LSecretStoreGet("Facebook", "Facebook_AccessToken", secret), c.secretService);
    LNetTokenDeleteSection("Facebook");
  }
}

}  // namespace
