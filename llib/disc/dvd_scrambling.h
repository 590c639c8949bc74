// The copy-protection test of DVD video files: a VOB file of a protected disc holds packs
// of 2048 bytes whose packetised streams are marked as scrambled; such a file cannot be
// decoded and is refused before it is imported.
#pragma once

// True when the file opens and none of its first 2000 packs has its scrambling bits set.
bool LDVDIsValid(const char* path);
