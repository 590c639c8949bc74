// The text of a video position or duration in ms: with milliseconds when precise
// ("1:02:03.500"), otherwise with truncated tenths ("1:02:03.5").
#pragma once

// buffer of 260 bytes; returns it.
char* LVideoPositionToText(int position, char* buffer, bool precise);
