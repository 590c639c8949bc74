// The cloud storage clients' sign-in (Dropbox, Google Drive): linked means the service
// accepts the stored access token, refreshed once when it has run out. Each service keeps
// its sign-in in a token cache of its own.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/net/web_service_settings.h"

class LCloud {
public:
  // kDropbox or kGoogleDrive; the addresses and keys come from the settings.
  explicit LCloud(LWebServiceKind kind);
  virtual ~LCloud() = default;
  LCloud(const LCloud&) = delete;
  LCloud& operator=(const LCloud&) = delete;

  // 0 with *linked telling whether the account is linked; a service that refuses the
  // token (and its refresh) is not linked, and only a failed exchange is a failure.
  virtual LProcessResult TestAuthorizationStatus(LProcessInterface& process, bool* linked);
  // Signs in through the browser.
  virtual LProcessResult AuthorizeApplication(LProcessInterface& process);
  // Forgets the sign-in.
  void Unlink();

  const char* GetCacheSection() const { return cacheSection_; }
  const LWebService& GetService() const { return service_; }

protected:
  // 0 with the HTTP status of the service's account request into *status.
  virtual LProcessResult AskAccount(LProcessInterface& process, int* status);

private:
  LWebService service_;
  const char* cacheSection_;
};

// Whether the cloud folder already holds a file of that name (Dropbox: the application's
// folder; Google Drive: a file not in the bin); the wizard asks before replacing it.
struct LCloudCheckFileExistsProcessData {
  LWebServiceKind kind = LWebServiceKind::kDropbox;
  const char* fileName = "";
  bool exists = false;           // out
  bool authorisationFailed = false;  // out
};
LProcessResult Process(LProcessInterface& process, LCloudCheckFileExistsProcessData& data);
