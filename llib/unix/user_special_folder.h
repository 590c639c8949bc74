// The user's standard folders as the desktop names them: the XDG base folders from the
// environment and the user folders (documents, videos, ...) from user-dirs.dirs. The one
// place that asks the desktop, so a platform layer can answer instead.
#pragma once

#include "llib/unix/file.h"

// The kinds, numbered as the library has always numbered them.
enum LUserSpecialFolderKind : unsigned {
  kLFolderDocuments = 9,
  kLFolderDesktop = 12,
  kLFolderCaches = 13,
  kLFolderApplicationSupport = 14,
  kLFolderDownloads = 15,
  kLFolderMovies = 17,
  kLFolderMusic = 18,
  kLFolderPictures = 19,
};

// The home folder: $HOME, else the password entry's. False when there is none.
bool LGetUserHomeFolder(LFilePathBuffer& out);

// The folder of that kind: the desktop's answer when it gives one, else the home folder
// joined with the usual name (".cache", ".local/share", "Documents", "Videos", ...).
// Not created here.
bool LGetUserSpecialFolder(unsigned kind, LFilePathBuffer& out);
// The same, home joined with fallbackName for a kind the desktop has no name for, and the
// folder made when missing: 0755, or 0700 for caches and
// application data, under the user's umask. False when it is no folder or cannot be made.
bool LGetUserSpecialFolder(LFilePathBuffer& out, unsigned kind, const char* fallbackName);
