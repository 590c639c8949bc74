// Addresses of the maker's web pages, and the program's own help: the user guide that it
// ships ("help/index.html" of its resources folder) and its README, opened from the disk in
// the user's browser. Every help page and knowledge-base article opens the guide, so that
// nothing of the program goes to a web site unless the user opens a page that names one.
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"

inline constexpr const char* kLMakerSite = "https://www.orvanelabs.com";
inline constexpr const char* kLProductSite = "https://qumara.orvanelabs.com";

// A page name beginning with '+' is a page of the product site ("+download" is
// ".../download.html"), any other one of the main site. The 260-byte form cuts at 259.
void LGetOrvaneWebPageURL(LStringLongTemplate<char>& url, const char* page);
void LGetOrvaneWebPageURL(char* url, const char* page);

// The help folder's "<page>.html"; false when there is no help folder.
bool LHelpGetLocalHelpPageFilePath(LStringLongTemplate<char>& path, const char* page);
// A help page as a file URL: "<page>.html" of the help folder when it exists, else the
// guide ("index.html") at the part of the page's name ("#transitions"; a name of other
// characters than letters, digits, '_' and '-' none); a "#part" after the name goes on the
// URL instead. Empty without either.
void LHelpGetHelpPageFilePath(LStringLongTemplate<char>& url, const char* page);
// The README as a file URL; empty when it is not there.
void LHelpGetReadmeURL(LStringLongTemplate<char>& url);

// Counts the opening ("Software"/"HelpOpens") and opens the help page in the browser;
// window is not used. False when there is no such page or no browser could be started.
bool LOpenHelpPage(const void* window, const char* page);
// The guide's part on exports, which the articles of the maker's knowledge base were
// about; they are not shipped.
bool LOpenKBWebPage(int article);
// The README, or the guide without one.
bool LOpenReadmePage();

// Where the share commands send the product page, and the product page that the shared
// setting "Distributor"/"URL" holds when unset.
inline constexpr const char* kLShareFacebook = "https://www.facebook.com/";
inline constexpr const char* kLShareLinkedIn = "https://www.linkedin.com/";
inline constexpr const char* kLShareStumbleUpon = "https://www.stumbleupon.com/";
inline constexpr const char* kLShareGooglePlus = "https://plus.google.com/";
inline constexpr const char* kLShareTwitter = "https://twitter.com/";
inline constexpr const char* kLDistributorPage = "+qumara/index";
