// A file name in a folder that no file has yet, numbered from 2 ("Pasted Image - 2.png",
// "Pasted Image - 3.png", ...).
#pragma once

#include "llib/unix/file.h"

// Creates the folder tree, then joins the folder with the pattern (260 bytes, one "%i"
// for the number) filled with 2, 3, 4 ... until the path names no file. False when the
// folder path is too long or the pattern gives one name for every number.
bool QMGetUniqueFileName(const char* folder, const char* pattern, LFilePathBuffer& path);
