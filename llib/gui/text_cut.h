// Copying a text into a fixed buffer of the window layer: as much as fits before the
// terminator, cut before a UTF-8 character that does not fit whole.
#pragma once

#include <algorithm>
#include <string>

inline void LCopyTextCut(char* buffer, int size, const std::string& text) {
  if (buffer == nullptr || size <= 0)
    return;
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
    --n;
  text.copy(buffer, n);
  buffer[n] = 0;
}
