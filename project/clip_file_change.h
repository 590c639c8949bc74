// What replacing a media clip's file does to the model: the name the clip takes from the
// new file, and the new full length given to the clip, its linked clip and every track
// clip made from either, their regions held to it.
#pragma once

#include <string>

#include "project/clip.h"
#include "project/project.h"

// The name after the file at oldPath was replaced by the one at newPath: the new file's
// name when the clip was named after the old file; "<new stem> (N)<new ext>" when the text
// between the name's first "(" and the next ")" is a number N >= 1 that fits an int (cut at
// a character boundary in the stem to 259 bytes); else the name as it is.
std::string QMClipNameAfterFileChange(const char* name, const char* oldPath, const char* newPath);

// The clip, its linked clip and their track clips take newLength (source time) as their
// full length, the track clips the name the rule gives; an in point is held below it, an out point that
// stood on the old full length moves to the new one, any other is held to it (and above
// the in point). Each track clip then wins over what it overlaps on its track, and every
// sequence's length follows.
void QMApplyClipFileLength(QMProject& project, QMClip& clip, int oldLength, int newLength, const char* oldPath,
                           const char* newPath);
