/*
 * Runs the secret store against a real keyring daemon on a private bus, and once against a bus
 * address with no service behind it. PrivateSecretService changes DBUS_SESSION_BUS_ADDRESS, which
 * the store reads for each connection, so the calls reach the test's own keyring. It must outlive
 * those calls, as its destructor stops the daemons and puts the variable back. secret-tool acts as
 * a second reader, so stored values are also checked outside the code that wrote them.
 */
#include "platform/sys/secret_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/sys/private_secret_service.h"
#include "testsupport/test_support.h"

namespace {

using secrettest::PrivateSecretService;

TEST(SecretStore, KeepsFindsReplacesAndDeletesItemsThatOtherToolsSee) {
  ASSERT_TRUE(qmtest::RequireTool("dbus-daemon"));
  ASSERT_TRUE(qmtest::RequireTool("gnome-keyring-daemon"));
  ASSERT_TRUE(qmtest::RequireTool("secret-tool"));
  PrivateSecretService service(qmtest::TestRoot() + "/run");
  ASSERT_TRUE(service.ready());
  EXPECT_TRUE(LSecretStoreAvailable());

  // 3014 bytes with one two-byte character: neither the length nor the non-ASCII bytes may change
  // on the way.
  const std::string token = "ya29.token-\xc3\xa9-" + std::string(3000, 'k');
  ASSERT_TRUE(LSecretStoreSet("YouTubeAuthCache", "access_token", "Qumara: YouTube", token));
  ASSERT_TRUE(LSecretStoreSet("YouTubeAuthCache", "refresh_token", "Qumara: YouTube", "r1"));
  std::string out;
  EXPECT_EQ(PrivateSecretService::Run({"secret-tool", "lookup", "service", kLSecretStoreService, "account",
                                       "YouTubeAuthCache", "key", "access_token"},
                                      &out),
            0);
  EXPECT_EQ(out, token);
  std::string secret;
  EXPECT_TRUE(LSecretStoreGet("YouTubeAuthCache", "access_token", secret));
  EXPECT_EQ(secret, token);

  // A second write replaces the item rather than adding one beside it.
  ASSERT_TRUE(LSecretStoreSet("YouTubeAuthCache", "access_token", "Qumara: YouTube", "second"));
  EXPECT_EQ(PrivateSecretService::Run({"secret-tool", "search", "--all", "service", kLSecretStoreService, "account",
                                       "YouTubeAuthCache", "key", "access_token"},
                                      &out),
            0);
  // secret-tool heads each item it lists with its path in brackets, so equal first and last
  // positions mean no second item. They would also be equal for no item at all, which the read
  // that follows rules out.
  EXPECT_EQ(out.find("[/"), out.rfind("[/")) << out;
  EXPECT_TRUE(LSecretStoreGet("YouTubeAuthCache", "access_token", secret));
  EXPECT_EQ(secret, "second");

  EXPECT_FALSE(LSecretStoreGet("YouTubeAuthCache", "no such key", secret));
  // Both keys written above must go with this one call, as a null key searches by service and
  // account alone.
  EXPECT_TRUE(LSecretStoreDelete("YouTubeAuthCache", nullptr));
  EXPECT_FALSE(LSecretStoreGet("YouTubeAuthCache", "access_token", secret));
  EXPECT_FALSE(LSecretStoreGet("YouTubeAuthCache", "refresh_token", secret));
  EXPECT_NE(PrivateSecretService::Run({"secret-tool", "lookup", "service", kLSecretStoreService, "account",
                                       "YouTubeAuthCache", "key", "refresh_token"}),
            0);
}

// After log-in the session bus starts the desktop's secret service for the first program
// that asks: that first write waits for it (a start slower than kLSecretStoreTimeoutMs fails it).
TEST(SecretStore, TheFirstWriteWaitsForAServiceThatStartsWhenAsked) {
  ASSERT_TRUE(qmtest::RequireTool("dbus-daemon"));
  ASSERT_TRUE(qmtest::RequireTool("gnome-keyring-daemon"));
  ASSERT_TRUE(qmtest::RequireTool("secret-tool"));
  // Here ready means only that the bus has given its address: no keyring runs until the first
  // store call names the service.
  PrivateSecretService service(qmtest::TestRoot() + "/run", PrivateSecretService::Start::kWhenAsked);
  ASSERT_TRUE(service.ready());
  ASSERT_TRUE(LSecretStoreSet("YouTubeAuthCache", "access_token", "Qumara: YouTube", "first"));
  std::string out;
  EXPECT_EQ(PrivateSecretService::Run({"secret-tool", "lookup", "service", kLSecretStoreService, "account",
                                       "YouTubeAuthCache", "key", "access_token"},
                                      &out),
            0);
  EXPECT_EQ(out, "first");
}

TEST(SecretStore, WithoutAServiceEveryCallFails) {
  const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because setenv may make the pointer from getenv invalid; afterwards old is only tested
  // for null.
  const std::string saved = old ? old : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + qmtest::TestRoot() + "/no-bus").c_str(), 1);
  // The old content shows that a failed read empties the string.
  std::string secret = "left";
  EXPECT_FALSE(LSecretStoreAvailable());
  EXPECT_FALSE(LSecretStoreSet("YouTubeAuthCache", "access_token", "x", "token"));
  EXPECT_FALSE(LSecretStoreGet("YouTubeAuthCache", "access_token", secret));
  EXPECT_EQ(secret, "");
  EXPECT_FALSE(LSecretStoreDelete("YouTubeAuthCache", nullptr));
  if (old) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
