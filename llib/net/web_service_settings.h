// Where each web service lives and who the program is to it: its addresses, API key, client
// id and client secret are settings (section "WebService_" + name), the addresses defaulting
// to the service's public hosts and the keys to empty. A service whose client id (or, for
// Flickr, API key) is empty is not set up: the program does not offer it.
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

void LWebServiceGet(LWebServiceKind kind, LWebService& service);
bool LWebServiceIsSetUp(const LWebService& service);
// "Uploading to %s is not set up in this build." for the service, into message.
void LWebServiceNotSetUpMessage(const LWebService& service, char* message, size_t size);
