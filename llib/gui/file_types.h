// File-type filters, as the program's open and save panels take them: pairs of
// zero-terminated strings, a description and a pattern list ("*.mp4;*.mov"), ended by an
// empty string. Only the extensions matter to the panels; the descriptions are not shown.
#pragma once

#include "llib/gen/string_list.h"

// Appends each extension of the filter, duplicates kept; "*" (as in "*.*") adds none, so a
// filter of only that leaves a panel unrestricted. A pair with an empty pattern list ends it.
void ParseFileTypes(LStringListTemplate<char>& types, const char* filter);
