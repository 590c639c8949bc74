// File names of exports: the default export folder, the unique name found before writing
// a file that exists already, and a stored path given a new file name.
#pragma once

#include "llib/unix/file.h"

// "Qumara Video Editor Free/Video" in the user's videos folder (not made here).
bool LVideoExportGetDefaultFolder(LFilePathBuffer& folder);

// With no file at path: makes the path's folder tree and answers whether that folder can
// be written. With one: the path becomes the first free "<name> <n><extension>" (n from 1)
// in its folder, the name without its trailing digits and a space before them ("movie
// 3.mp4" and "movie.mp4" both lead to "movie 1.mp4"), and the answer is true.
bool LVideoExportCheckFileExists(LFilePathBuffer& path);

// The path's folder when it can be written, else the default folder, joined with name and
// extension (which may be empty). False, with path unchanged, when that does not fit.
bool ApplyNewFileNameAndExtension(LFilePathBuffer& path, const char* name, const char* extension);
