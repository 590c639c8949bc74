// Where each web service lives and who the program is to it: its addresses are settings
// (section "WebService_" + name) defaulting to the service's public hosts. Its API key,
// client id and client secret are the user's own (none is shipped): they live in the
// desktop's secret service (account "WebService_" + name), or where none answers in the
// settings store's password form, never as plain settings; a plain setting of the same key,
// as older setups wrote them, is still read when neither holds one. A service whose client
// id (or, for Flickr, API key) is empty is not set up.
#pragma once

#include <cstddef>

enum class LWebServiceKind { kYouTube, kFacebook, kFlickr, kDropbox, kGoogleDrive };

struct LWebService {
  LWebServiceKind kind;
  char name[32];           // as the user sees it: "YouTube"
  char authorizeURL[512];  // the sign-in page
  char tokenURL[512];      // where codes become tokens
  char apiURL[512];        // the base of the service's requests
  char uploadURL[512];     // the base of its uploads
  char apiKey[260];
  char clientId[260];
  char clientSecret[260];
  char scope[512];
};

// The credentials a user enters for a service.
enum class LWebServiceCredential { kAPIKey, kClientId, kClientSecret };

void LWebServiceGet(LWebServiceKind kind, LWebService& service);
// The credentials that the service needs, in the order they are asked for.
int LWebServiceGetCredentials(LWebServiceKind kind, LWebServiceCredential* out, int size);
// The name of the credential as the service's developer pages call it ("Client ID").
const char* LWebServiceCredentialName(LWebServiceKind kind, LWebServiceCredential credential);
// An empty value deletes it. False when neither the secret service nor the password form
// took it.
bool LWebServiceSetCredential(LWebServiceKind kind, LWebServiceCredential credential, const char* value);
// The settings section of the service ("WebService_YouTube").
void LWebServiceSection(LWebServiceKind kind, char* section, size_t size);
bool LWebServiceIsSetUp(const LWebService& service);
// "Uploading to %s needs ..." for the service, naming what is missing and where it is
// entered, into message.
void LWebServiceNotSetUpMessage(const LWebService& service, char* message, size_t size);
