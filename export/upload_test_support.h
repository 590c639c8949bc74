// For tests only: the loopback HTTPS fake of the web services with a test CA, every
// service's addresses and client ids pointed at it, and the stand-in browser on PATH.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "llib/net/https_fake.h"
#include "llib/net/loopback_only.h"
#include "llib/net/sign_in_test_fixture.h"
#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace uploadtest {

class ServicesFake {
public:
  // False (with a failure) when openssl or the fake could not be started.
  bool Start() {
    LNetSetLoopbackOnly(true);
    if (!qmtest::RequireTool("openssl") || !lnettest::MakeCertificates(certificates_.path())) return false;
    data_ = dir_.file("fake");
    if (mkdir(data_.c_str(), 0700) != 0) return false;
    fake_ = std::make_unique<lnettest::HttpsFake>(certificates_.path(), "good", data_);
    if (fake_->port() == 0) return false;
    setenv("SSL_CERT_FILE", (certificates_.path() + "/ca.pem").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir_.file("no-bus")).c_str(), 1);
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    mkdir(dir_.file("bin").c_str(), 0700);
    UseBrowser(signintest::kFollowingBrowser);
    setenv("PATH", (dir_.file("bin") + ":" + oldPath_).c_str(), 1);
    for (const char* section : {"WebService_YouTube", "WebService_Facebook", "WebService_Dropbox",
                                "WebService_Google Drive"}) {
      LUserSettingSetString(section, "AuthorizeURL", fake_->Url("/authorize").c_str());
      LUserSettingSetString(section, "TokenURL", fake_->Url("/token").c_str());
      LUserSettingSetString(section, "APIURL", fake_->Url("").c_str());
      LUserSettingSetString(section, "UploadURL", fake_->Url("").c_str());
      LUserSettingSetString(section, "ClientID", "test-client");
    }
    LUserSettingSetString("WebService_YouTube", "APIKey", "google-api-key-123");
    LUserSettingSetString("WebService_Flickr", "AuthorizeURL", fake_->Url("/services/oauth").c_str());
    LUserSettingSetString("WebService_Flickr", "UploadURL", fake_->Url("/services").c_str());
    LUserSettingSetString("WebService_Flickr", "APIKey", "flickr-key");
    LUserSettingSetString("WebService_Flickr", "ClientSecret", "flickr-secret");
    return true;
  }
  ~ServicesFake() {
    fake_.reset();
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("SSL_CERT_FILE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    LNetSetLoopbackOnly(false);
  }

  // The stand-in browser: one that follows the sign-in (the default), or one that never
  // comes back (signintest::kIdleBrowser).
  void UseBrowser(const char* script) {
    const std::string opener = dir_.file("bin") + "/xdg-open";
    qmtest::WriteFile(opener, script);
    chmod(opener.c_str(), 0755);
  }
  // A switch file of the fake (fail_500, fail_401, keep_body...).
  void Switch(const std::string& name, bool on) {
    if (on)
      qmtest::WriteFile(data_ + "/" + name, "");
    else
      std::remove((data_ + "/" + name).c_str());
  }
  // What the fake noted under the name ("uploads", "categories"...).
  std::string Noted(const std::string& name) const { return qmtest::ReadFile(data_ + "/" + name); }
  const std::string& data() const { return data_; }
  const std::string& folder() const { return dir_.path(); }

private:
  qmtest::TempDir dir_;
  qmtest::TempDir certificates_;
  std::string data_;
  std::string oldPath_;
  std::unique_ptr<lnettest::HttpsFake> fake_;
};

}  // namespace uploadtest
