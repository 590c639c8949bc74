#include "llib/net/web_service_settings.h"

#include <stdio.h>

#include "llib/sys/user_setting_values.h"

namespace {

struct Defaults {
  LWebServiceKind kind;
  const char* name;
  const char* authorize;
  const char* token;
  const char* api;
  const char* scope;
  const char* upload;
};

constexpr Defaults kDefaults[] = {
    {LWebServiceKind::kYouTube, "YouTube", "https://accounts.google.com/o/oauth2/v2/auth",
     "https://oauth2.googleapis.com/token", "https://www.googleapis.com",
     "https://www.googleapis.com/auth/youtube.upload "
     "https://www.googleapis.com/auth/youtube.readonly",
     "https://www.googleapis.com"},
    {LWebServiceKind::kFacebook, "Facebook", "https://www.facebook.com/dialog/oauth",
     "https://graph.facebook.com/oauth/access_token", "https://graph.facebook.com",
     "publish_video", "https://graph-video.facebook.com"},
    {LWebServiceKind::kFlickr, "Flickr", "https://www.flickr.com/services/oauth",
     "https://www.flickr.com/services/oauth", "https://api.flickr.com/services/rest", "write",
     "https://up.flickr.com/services"},
    {LWebServiceKind::kDropbox, "Dropbox", "https://www.dropbox.com/oauth2/authorize",
     "https://api.dropboxapi.com/oauth2/token", "https://api.dropboxapi.com", "",
     "https://content.dropboxapi.com"},
    {LWebServiceKind::kGoogleDrive, "Google Drive", "https://accounts.google.com/o/oauth2/v2/auth",
     "https://oauth2.googleapis.com/token", "https://www.googleapis.com",
     "https://www.googleapis.com/auth/drive.file", "https://www.googleapis.com"},
};

void Read(const char* section, const char* key, const char* fallback, char* out, size_t size) {
  LUserSettingGetText(section, key, fallback, out, size);
}

}  // namespace

void LWebServiceGet(LWebServiceKind kind, LWebService& service) {
  const Defaults* d = &kDefaults[0];
  for (const Defaults& entry : kDefaults)
    if (entry.kind == kind) d = &entry;
  service.kind = kind;
  snprintf(service.name, sizeof(service.name), "%s", d->name);
  char section[64];
  snprintf(section, sizeof(section), "WebService_%s", d->name);
  Read(section, "AuthorizeURL", d->authorize, service.authorizeURL, sizeof(service.authorizeURL));
  Read(section, "TokenURL", d->token, service.tokenURL, sizeof(service.tokenURL));
  Read(section, "APIURL", d->api, service.apiURL, sizeof(service.apiURL));
  Read(section, "UploadURL", d->upload, service.uploadURL, sizeof(service.uploadURL));
  Read(section, "APIKey", "", service.apiKey, sizeof(service.apiKey));
  Read(section, "ClientID", "", service.clientId, sizeof(service.clientId));
  Read(section, "ClientSecret", "", service.clientSecret, sizeof(service.clientSecret));
  Read(section, "Scope", d->scope, service.scope, sizeof(service.scope));
}

bool LWebServiceIsSetUp(const LWebService& service) {
  return service.kind == LWebServiceKind::kFlickr ? service.apiKey[0] != 0
                                                  : service.clientId[0] != 0;
}

void LWebServiceNotSetUpMessage(const LWebService& service, char* message, size_t size) {
  snprintf(message, size, "Uploading to %s is not set up in this build.", service.name);
}
