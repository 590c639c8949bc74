// The library's common start-up of the program, the first thing its entry does: it
// registers the main thread for diagnostics as "MAIN", keeps the command-line arguments,
// sets the process locale from the user's, raises the limit of open files and seeds the
// random generator (randomize) for the samplings of the usage statistics. The
// user's file-creation mask is kept, so that files and folders get the modes their
// creators ask for under it (0644 and 0755, 0600 and 0700 for private ones).
#pragma once

// The arguments as received, ending with a null entry; gargc counts them.
extern char** gargv;
extern int gargc;

// Always true.
bool LUnixAppInitCommon(int argc, char** argv);

// Keeps argv's texts (not copies): all of them in order, except a second one whose first
// four characters are "-psn" (the process serial number a desktop launcher may add).
void LUnixAppCopyCommandLineArguments(int argc, char** argv);

// Raises the soft limit of open files to 4096 (to the hard limit when that is lower); a
// higher soft limit is kept, and a refusal is ignored.
void LSetMaximumNumberOfOpenFiles();

// On the first call only: the process locale for all categories becomes the user's (the
// environment's, else the "AppleLocale" preference); the name that the system then
// reports for category is kept and returned by every call.
const char* LGetLocale(int category);
