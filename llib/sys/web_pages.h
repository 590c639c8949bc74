// Addresses of the maker's web pages, knowledge-base articles and help pages, and their
// opening in the user's web browser. Every address of the maker's sites is https. The
// online help carries the product's identity (tracking_parameters.h); the usage counters
// stay on this computer.
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"

inline constexpr const char* kLMakerSite = "https://www.orvanelabs.com";
inline constexpr const char* kLProductSite = "https://qumara.orvanelabs.com";
inline constexpr const char* kLHelpSite = "https://help.orvanelabs.com";
// Longer help addresses are cut here.
constexpr size_t kLHelpAddressMaximum = 2082;

// A page name beginning with '+' is a page of the product site ("+download" is
// ".../download.html"), any other one of the main site. The 260-byte form cuts at 259.
void LGetOrvaneWebPageURL(LStringLongTemplate<char>& url, const char* page);
void LGetOrvaneWebPageURL(char* url, const char* page);
// The main site's "/kb/<n>.html".
void LGetKBWebPageURL(LStringLongTemplate<char>& url, int article);

// The help folder's "<page>.html"; false when there is no help folder.
bool LHelpGetLocalHelpPageFilePath(LStringLongTemplate<char>& path, const char* page);
// The help site's page of the product: beta help plainly, the ordinary help with the
// product's identity as query parameters; cut at kLHelpAddressMaximum.
void LHelpGetOnlineHelpPageURL(LStringLongTemplate<char>& url, const char* page, bool beta);
// The local page as a file URL when it exists, otherwise the online one.
void LHelpGetHelpPageFilePath(LStringLongTemplate<char>& url, const char* page);

// Counts the opening ("Software"/"HelpOpens") and opens the help page in the browser;
// window is not used. False when no browser could be started.
bool LOpenHelpPage(const void* window, const char* page);
bool LOpenOrvaneWebPage(const char* page);
bool LOpenKBWebPage(int article);

// Where the share commands send the product page, and the product page that the shared
// setting "Distributor"/"URL" holds when unset.
inline constexpr const char* kLShareFacebook = "https://www.facebook.com/";
inline constexpr const char* kLShareLinkedIn = "https://www.linkedin.com/";
inline constexpr const char* kLShareStumbleUpon = "https://www.stumbleupon.com/";
inline constexpr const char* kLShareGooglePlus = "https://plus.google.com/";
inline constexpr const char* kLShareTwitter = "https://twitter.com/";
inline constexpr const char* kLDistributorPage = "+qumara/index";
