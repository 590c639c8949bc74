// The length a text has once HTML-encoded, the form in which the video service counts the
// lengths of titles, descriptions and tags.
#pragma once

#include <cstddef>

// "&" counts 5 ("&amp;"), "<" and ">" 4, a double quote 6, every other byte 1.
size_t LYouTubeTagGetPreparedLength(const char* text);
