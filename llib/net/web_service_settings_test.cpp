/*
 * Runs each credential check twice, once against a private secret service and once with no
 * reachable bus, so both places of storage meet the same expectations. Each round goes through one
 * life of the YouTube credentials: an older plain setting, entered values, then emptied ones. The
 * rounds share the settings store and the environment, so each must delete what it entered and put
 * the bus address back before the next begins.
 */
#include "llib/net/web_service_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "llib/sys/settings_store.h"
#include "platform/sys/private_secret_service.h"
#include "platform/sys/secret_store.h"
#include "testsupport/test_support.h"

namespace {

// Synchronizing comes first, so that values still held in memory reach the files and the search
// can find them. The files are joined into one text whatever their names, so a leak into another
// settings file shows too. XDG_CONFIG_HOME must be set, as no path can be built from null.
std::string SettingsFiles() {
  LSettingsSynchronize();
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("XDG_CONFIG_HOME")))
    if (entry.is_regular_file()) all += qmtest::ReadFile(entry.path().string());
  return all;
}

using C = LWebServiceCredential;

// What the user enters lives in the secret service, or without one in the password form:
// never as text in the settings. An older plain setting still serves until one is entered.
TEST(WebServiceCredentials, AreKeptSecretAndAnOlderPlainSettingStillServes) {
  struct Case {
    bool secretService;
  } cases[] = {{true}, {false}};
  const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because the setenv calls below may invalidate the text that bus points to; afterwards
  // bus serves just to tell whether the variable was set.
  const std::string oldBus = bus ? bus : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secretService);
    // Declared outside the branch, so that the service lives until the reset at the end of the
    // round.
    std::unique_ptr<secrettest::PrivateSecretService> service;
    if (c.secretService) {
      ASSERT_TRUE(qmtest::RequireTool("gnome-keyring-daemon"));
      service = std::make_unique<secrettest::PrivateSecretService>(qmtest::TestRoot() + "/run");
      ASSERT_TRUE(service->ready());
    } else {
      // The address names a socket in the test's own folder, so this round cannot reach the
      // desktop's real secret service.
      setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + qmtest::TestRoot() + "/no-bus").c_str(), 1);
    }
    LUserSettingSetString("WebService_YouTube", "ClientID", "older-plain-id");
    LWebService youtube;
    LWebServiceGet(LWebServiceKind::kYouTube, youtube);
    EXPECT_STREQ(youtube.clientId, "older-plain-id");
    // Removed so that the values read below can come just from what is entered, and so that
    // emptying the credential leaves no plain one to fall back on.
    LUserSettingDeleteItem("WebService_YouTube", "ClientID");

    ASSERT_TRUE(LWebServiceSetCredential(LWebServiceKind::kYouTube, C::kClientId, "entered-id-123.apps"));
    ASSERT_TRUE(LWebServiceSetCredential(LWebServiceKind::kYouTube, C::kAPIKey, "entered-api-key-456"));
    LWebServiceGet(LWebServiceKind::kYouTube, youtube);
    EXPECT_STREQ(youtube.clientId, "entered-id-123.apps");
    EXPECT_STREQ(youtube.apiKey, "entered-api-key-456");
    EXPECT_TRUE(LWebServiceIsSetUp(youtube));
    const std::string settings = SettingsFiles();
    // Searching for the start of each value also finds one that was stored cut short.
    EXPECT_EQ(settings.find("entered-id"), std::string::npos);
    EXPECT_EQ(settings.find("entered-api"), std::string::npos);
    std::string secret;
    // True in the first round and false in the second, which shows that the password form took the
    // value there.
    EXPECT_EQ(LSecretStoreGet("WebService_YouTube", "ClientID", secret), c.secretService);

    // Emptied, it is gone everywhere and the service is not set up.
    for (C credential : {C::kClientId, C::kAPIKey})
      ASSERT_TRUE(LWebServiceSetCredential(LWebServiceKind::kYouTube, credential, ""));
    LWebServiceGet(LWebServiceKind::kYouTube, youtube);
    EXPECT_STREQ(youtube.clientId, "");
    EXPECT_FALSE(LWebServiceIsSetUp(youtube));
    char message[160];
    LWebServiceNotSetUpMessage(youtube, message, sizeof message);
    EXPECT_STREQ(message, "Uploading to YouTube needs its Client ID: enter it under Preferences > Uploads.");
    service.reset();
    if (bus)
      setenv("DBUS_SESSION_BUS_ADDRESS", oldBus.c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
