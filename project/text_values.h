// Small texts of project values: a timeline position as the time the views show, the
// line break that ends a record line, and the names of project objects.
#pragma once

#include "llib/gen/string_long.h"

class LHashTable;

// The rounded time text of a position in ms into 260 bytes; returns the buffer.
char* QMPositionToText(int position, char* buffer);
// An empty text becomes "\n" (false); one that ends in "\n" stays (true); any other gets
// "\n" appended (false).
bool QMEnsureStringHasNewline(LStringLongTemplate<char>& text);
// Names of clips, bins, tracks, bookmarks and captions: cut at 259 bytes at a character
// boundary; null is empty.
void QMSetName(LStringLongTemplate<char>& name, const char* text);
// A record's "name" field, so cut; empty when missing.
void QMReadName(const LHashTable& fields, LStringLongTemplate<char>& name);
