// For the sign-in tests: the loopback HTTPS fake of the services with a test CA, a
// stand-in browser on PATH and the services' addresses pointed at the fake.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "llib/gen/process_interface.h"
#include "llib/net/https_fake.h"
#include "llib/net/loopback_only.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace signintest {

class Recorder : public LProcessInterface {
public:
  bool IsToStop() override { return stop.load(); }
  int ProcessWait(unsigned) override { return stop.load() ? 1 : 0; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return 2; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
  void SetError(const char* text) override { error = text; }
  std::atomic<bool> stop{false};
  std::string error;
};

// A browser that follows the address as a browser would (redirects included) and does
// nothing else; or, as "idle", one that never comes back.
inline constexpr const char* kFollowingBrowser =
    "#!/usr/bin/python3\n"
    "import sys, urllib.request\n"
    "try:\n"
    "    urllib.request.urlopen(sys.argv[1], timeout=30).read()\n"
    "except Exception:\n"
    "    pass\n";
// One that first opens a connection to the return address and closes it unused, as
// browsers that connect ahead do.
inline constexpr const char* kConnectingAheadBrowser =
    "#!/usr/bin/python3\n"
    "import socket, sys, urllib.parse, urllib.request\n"
    "back = "
    "urllib.parse.urlsplit(dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(sys.argv[1]).query))"
    "['redirect_uri'])\n"
    "socket.create_connection((back.hostname, back.port)).close()\n"
    "try:\n"
    "    urllib.request.urlopen(sys.argv[1], timeout=30).read()\n"
    "except Exception:\n"
    "    pass\n";
inline constexpr const char* kIdleBrowser = "#!/bin/sh\nexit 0\n";
// xdg-open on a desktop with no browser: "no tool found to open the address".
inline constexpr const char* kNoBrowser = "#!/bin/sh\nexit 3\n";

inline std::string SettingsFiles() {
  LSettingsSynchronize();
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("XDG_CONFIG_HOME")))
    if (entry.is_regular_file()) all += qmtest::ReadFile(entry.path().string());
  return all;
}

class SignInTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    LNetSetLoopbackOnly(true);
    certificates_ = new qmtest::TempDir;
    ASSERT_TRUE(qmtest::RequireTool("openssl"));
    ASSERT_TRUE(lnettest::MakeCertificates(certificates_->path()));
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
  }
  static void TearDownTestSuite() {
    delete certificates_;
    certificates_ = nullptr;
  }

  void SetUp() override {
    data_ = qmtest::TestRoot() + "/fake";
    std::filesystem::create_directories(data_);
    fake_ = std::make_unique<lnettest::HttpsFake>(certificates_->path(), "good", data_);
    ASSERT_NE(fake_->port(), 0u);
    setenv("SSL_CERT_FILE", (certificates_->path() + "/ca.pem").c_str(), 1);
    // No secret service unless a test starts one.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + qmtest::TestRoot() + "/no-bus").c_str(), 1);
    UseBrowser(kFollowingBrowser);
    LUserSettingSetString("WebService_Flickr", "AuthorizeURL",
                          fake_->Url("/services/oauth").c_str());
    for (const char* section : {"WebService_YouTube", "WebService_Facebook"}) {
      LUserSettingSetString(section, "AuthorizeURL", fake_->Url("/authorize").c_str());
      LUserSettingSetString(section, "TokenURL", fake_->Url("/token").c_str());
      LUserSettingSetString(section, "APIURL", fake_->Url("").c_str());
      LUserSettingSetString(section, "ClientID", "test-client");
    }
  }
  void TearDown() override {
    fake_.reset();
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("SSL_CERT_FILE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  void UseBrowser(const char* script) {
    const std::string bin = qmtest::TestRoot() + "/bin";
    std::filesystem::create_directories(bin);
    ASSERT_TRUE(qmtest::WriteFile(bin + "/xdg-open", script));
    chmod((bin + "/xdg-open").c_str(), 0755);
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
  }

  static inline qmtest::TempDir* certificates_ = nullptr;
  static inline std::string oldPath_;
  std::string data_;
  std::unique_ptr<lnettest::HttpsFake> fake_;
};

}  // namespace signintest
