/*
 * Runs the TLS check against the process-wide library and against a separate one whose TLS half
 * fails to load at first.
 */
#include "llib/net/ssl_component.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/unix/hmac_sha.h"
#include "llib/unix/ssl_library.h"

TEST(SSLComponent, TheSystemLibraryIsThereAndNothingIsDownloaded) {
  // Filled beforehand, so that the empty string below shows that success clears the buffer.
  char message[128] = "untouched";
  EXPECT_TRUE(LSSLDownloadComponent(message, sizeof(message)));
  EXPECT_STREQ(message, "");
}

// A loader that cannot find libssl: the check says so, and the digests of libcrypto go on.
TEST(SSLComponent, WithoutTheTlsLibraryOnlyTheCheckFails) {
  LSslLibrary library;
  ASSERT_TRUE(library.Load());
  EXPECT_FALSE(library.LoadTls("libqumara-no-such-ssl.so.3"));
  EXPECT_FALSE(library.IsTlsReady());
  EXPECT_EQ(library.SSL_connect, nullptr);
  char message[128];
  EXPECT_FALSE(LSSLDownloadComponent(library, message, sizeof(message)));
  EXPECT_STREQ(message, "The TLS library (libssl3) is not installed.");
  unsigned char digest[21];
  ASSERT_TRUE(LHMACSHA(library, "Hi There", 8, std::string(20, '\x0b').data(), 20, digest));
  EXPECT_EQ(digest[0], 0xb6);
  // A failed load is not final: the same object loads under the default name, and the check
  // follows it.
  EXPECT_TRUE(library.LoadTls());
  EXPECT_TRUE(LSSLDownloadComponent(library, message, sizeof(message)));
}
