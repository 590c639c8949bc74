// Clip paths of project files older than version 7: a sound file, a solid colour or an
// image file was named by a prefix before its path ("SoundFile", "SolidBlack",
// "SolidWhite", "SolidRGB" with the three colour numbers, "ImageFile"); any other path was
// a video file.
#pragma once

#include <cstddef>

// 0 SolidBlack, 1 SolidWhite, 2 SolidRGB, 3 ImageFile, -1 none (prefixes, case-sensitive).
int QMGetLegacyStillFrameTypeFromPath(const char* path);
// The clip kind of the path, which it rewrites in place into the buffer of at least 260
// bytes that holds it: the prefix goes, a white or black frame becomes its colour numbers
// ("255 255 255", "0 0 0").
int QMGetClipTypeFromLegacyPath(char* path);
// Shifts the text left by count bytes; with count not below its length it becomes empty.
void LStringRemoveLeadingCharacters(char* text, unsigned long count);
