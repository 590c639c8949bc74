// Which files the media input tries at all, by extension (with its dot, compared
// without regard to case): the 61 video extensions the decoder is known to read, and
// the 7 extensions of files that are never media and are refused unread.
#pragma once

bool LVidSourceIsSupported(const char* extension);
// ".com", ".dll", ".exe", ".pdf", ".wnj", ".txt", ".qmj".
bool LVidSourceIsIgnored(const char* extension);
