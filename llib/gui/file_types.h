// File-type filters, as the program's open and save panels take them: pairs of
// zero-terminated strings, a description and a pattern list ("*.mp4;*.mov"), ended by an
// empty string. Each pair is one choice of the panel's type list.
#pragma once

#include <vector>

#include "platform/ui/file_panel.h"

// One choice for each pair, named by its description without a closing pattern list in
// parentheses ("All Files (*.*)" is "All Files", which the panel shows with its own
// patterns), with the pair's extensions, each once; "*" (as in "*.*") and "" add none, so
// such a choice takes every file. A pair with an empty pattern list ends the filter.
std::vector<platform::ui::FileFilter> ParseFileFilters(const char* filter);
