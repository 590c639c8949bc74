/*
 * Puts together a web service's addresses, scope and credentials from the user settings, with a
 * built-in table behind them, and saves credentials the user enters. A service's entries share one
 * section named after it. Saving prefers the secret store and falls back on a password form in the
 * settings; reading tries these in the same order and then a plain key. LWebServiceGet fills the
 * structure from which the last two functions tell whether the service can be used and, if not,
 * which credential to ask for.
 */
#include "llib/net/web_service_settings.h"

#include <stdio.h>

#include <string>

#include "llib/gen/string_long.h"
#include "llib/sys/settings_password.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/sys/secret_store.h"

namespace {

// The name is shown to the user and is also part of the settings section, so changing one would
// cut a service off from its saved settings.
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

const Defaults& DefaultsOf(LWebServiceKind kind) {
  for (const Defaults& entry : kDefaults)
    if (entry.kind == kind) return entry;
  // A kind without a row gets the first one, YouTube's, so a new kind needs a row of its own and
  // the first row should stay in place.
  return kDefaults[0];
}

// These names are keys of saved settings and of the secret store; a changed one would no longer
// find what was saved under it.
const char* KeyOf(LWebServiceCredential credential) {
  switch (credential) {
    case LWebServiceCredential::kAPIKey: return "APIKey";
    case LWebServiceCredential::kClientId: return "ClientID";
    default: return "ClientSecret";
  }
}

// The password form keeps its own key: deleting or reading the plain key of older setups
// must not touch it.
std::string PasswordKeyOf(const char* key) { return std::string("Stored") + key; }

// The writes go through a volatile pointer because the compiler could otherwise drop them as
// having no effect before the clear.
void Wipe(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

// Takes the first source that has a value. For the client id these are "ClientID" in the secret
// store, then "StoredClientID" in password form, then the plain "ClientID" setting. An empty
// secret counts as none, and a value longer than out is cut to size - 1 characters.
void ReadCredential(const char* section, const char* key, char* out, size_t size) {
  std::string secret;
  if (LSecretStoreGet(section, key, secret) && !secret.empty()) {
    snprintf(out, size, "%s", secret.c_str());
    Wipe(secret);
    return;
  }
  LStringLongTemplate<char> kept;
  LUserSettingGetPassword(section, PasswordKeyOf(key).c_str(), "", kept);
  if (!kept.IsEmpty()) {
    snprintf(out, size, "%s", kept.GetString());
    return;
  }
  Read(section, key, "", out, size);
}

}  // namespace

// The longest result, "WebService_Google Drive", has 23 characters and fits the 64 byte buffers
// used here.
void LWebServiceSection(LWebServiceKind kind, char* section, size_t size) {
  snprintf(section, size, "WebService_%s", DefaultsOf(kind).name);
}

// Returns how many credentials were written, never more than size. YouTube has three, the others
// two; with a size of 1 only the first is given, which is the one LWebServiceIsSetUp looks at.
int LWebServiceGetCredentials(LWebServiceKind kind, LWebServiceCredential* out, int size) {
  using C = LWebServiceCredential;
  // Flickr signs with a key and its secret; YouTube reads its category list with an API key.
  C wanted[3] = {C::kClientId, C::kClientSecret, C::kAPIKey};
  int count = 3;
  if (kind == LWebServiceKind::kFlickr) {
    wanted[0] = C::kAPIKey;
    wanted[1] = C::kClientSecret;
    count = 2;
  } else if (kind != LWebServiceKind::kYouTube) {
    count = 2;
  }
  int n = 0;
  for (; n < count && n < size; ++n) out[n] = wanted[n];
  return n;
}

// The label follows each service's own wording: a client id is "App ID" for Facebook, "App Key"
// for Dropbox and "Client ID" for YouTube and Google Drive.
const char* LWebServiceCredentialName(LWebServiceKind kind, LWebServiceCredential credential) {
  const bool app = kind == LWebServiceKind::kFacebook || kind == LWebServiceKind::kDropbox;
  switch (credential) {
    case LWebServiceCredential::kAPIKey: return kind == LWebServiceKind::kFlickr ? "Key" : "API Key";
    case LWebServiceCredential::kClientId:
      return kind == LWebServiceKind::kFacebook ? "App ID" : app ? "App Key" : "Client ID";
    default:
      return kind == LWebServiceKind::kFlickr ? "Secret" : app ? "App Secret" : "Client Secret";
  }
}

bool LWebServiceSetCredential(LWebServiceKind kind, LWebServiceCredential credential, const char* value) {
  char section[64];
  LWebServiceSection(kind, section, sizeof section);
  const char* key = KeyOf(credential);
  const std::string passwordKey = PasswordKeyOf(key);
  // Null or empty means remove: both saved forms are deleted, and the result is true even if there
  // was nothing to delete.
  if (value == nullptr || value[0] == 0) {
    LSecretStoreDelete(section, key);
    LUserSettingDeleteItem(section, passwordKey.c_str());
    return true;
  }
  const std::string label = std::string("Qumara: ") + DefaultsOf(kind).name + " " +
                            LWebServiceCredentialName(kind, credential);
  if (LSecretStoreSet(section, key, label.c_str(), value)) {
    // The password form would now be out of date, and ReadCredential would return it whenever the
    // secret store gave no answer.
    LUserSettingDeleteItem(section, passwordKey.c_str());
    return true;
  }
  // Reached only when the secret store did not take the value; the result then tells whether it
  // was saved at all.
  return LUserSettingSetPassword(section, passwordKey.c_str(), value);
}

// Fills the whole structure. Addresses and scope fall back on the table when no setting exists, so
// a setting such as "TokenURL" can point a service at another server; credentials have no built-in
// value.
void LWebServiceGet(LWebServiceKind kind, LWebService& service) {
  const Defaults* d = &DefaultsOf(kind);
  service.kind = kind;
  snprintf(service.name, sizeof(service.name), "%s", d->name);
  char section[64];
  snprintf(section, sizeof(section), "WebService_%s", d->name);
  Read(section, "AuthorizeURL", d->authorize, service.authorizeURL, sizeof(service.authorizeURL));
  Read(section, "TokenURL", d->token, service.tokenURL, sizeof(service.tokenURL));
  Read(section, "APIURL", d->api, service.apiURL, sizeof(service.apiURL));
  Read(section, "UploadURL", d->upload, service.uploadURL, sizeof(service.uploadURL));
  ReadCredential(section, "APIKey", service.apiKey, sizeof(service.apiKey));
  ReadCredential(section, "ClientID", service.clientId, sizeof(service.clientId));
  ReadCredential(section, "ClientSecret", service.clientSecret, sizeof(service.clientSecret));
  Read(section, "Scope", d->scope, service.scope, sizeof(service.scope));
}

// Tests only the identifying credential, so a service whose secret is missing still counts as set
// up.
bool LWebServiceIsSetUp(const LWebService& service) {
  return service.kind == LWebServiceKind::kFlickr ? service.apiKey[0] != 0
                                                  : service.clientId[0] != 0;
}

void LWebServiceNotSetUpMessage(const LWebService& service, char* message, size_t size) {
  // The same choice as in LWebServiceIsSetUp, so the message names the credential that was found
  // empty. For Facebook it reads "Uploading to Facebook needs its App ID", followed by where to
  // enter it.
  const LWebServiceCredential needed =
      service.kind == LWebServiceKind::kFlickr ? LWebServiceCredential::kAPIKey : LWebServiceCredential::kClientId;
  snprintf(message, size, "Uploading to %s needs its %s: enter it under Preferences > Uploads.", service.name,
           LWebServiceCredentialName(service.kind, needed));
}
