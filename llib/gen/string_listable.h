// LStringListable: a list item holding one owned text, for the lists of
// names and file paths (files to import, to convert, images of a slide
// show). Lists of them sort ascending by byte-wise comparison of the texts.
#pragma once

#include "llib/gen/map_string_key.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/text_functions.h"

class LStringListable : public LListable {
public:
  // The text is kept as a map's text key keeps it: whole up to any path's length.
  explicit LStringListable(const char* text) : text_(text) {}

  const char* GetString() const { return text_.GetString(); }
  bool operator<(const LStringListable& other) const { return tstrcmp(GetString(), other.GetString()) < 0; }

private:
  LMapStringKeyTemplate<char> text_;
};
