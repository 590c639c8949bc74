// Small texts of project values: a timeline position as the time the views show, and the
// line break that ends a record line.
#pragma once

#include "llib/gen/string_long.h"

// The rounded time text of a position in ms into 260 bytes; returns the buffer.
char* QMPositionToText(int position, char* buffer);
// An empty text becomes "\n" (false); one that ends in "\n" stays (true); any other gets
// "\n" appended (false).
bool QMEnsureStringHasNewline(LStringLongTemplate<char>& text);
