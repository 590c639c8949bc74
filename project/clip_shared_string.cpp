#include "project/clip_shared_string.h"

#include <cstring>

void QMClipSharedString::Set(const char* text) {
  const size_t length = text ? strlen(text) : 0;
  if (length == 0) {
    text_.reset();
    return;
  }
  // One allocation for the count and the text.
  std::shared_ptr<char[]> made = std::make_shared_for_overwrite<char[]>(length + 1);
  memcpy(made.get(), text, length + 1);
  text_ = std::move(made);
}
