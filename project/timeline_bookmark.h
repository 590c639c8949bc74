// LTimeLineBookmark: a named, coloured mark at a position of a sequence's timeline. Its
// line in the project file is "name=%s&position=%i&color=%i" (the colour as 0xRRGGBB),
// to which the file adds the sequence.
#pragma once

#include <cstdint>

#include "llib/gen/gui_color.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

class LTimeLineBookmark : public LListable {
public:
  // No name, position 0, black.
  LTimeLineBookmark() = default;
  LTimeLineBookmark(const char* name, int position, const LGuiColorRef& colour);
  LTimeLineBookmark(const LTimeLineBookmark& other) = default;

  const char* GetName() const { return name_.GetString(); }
  // Cut at 259 bytes at a character boundary.
  void SetName(const char* name);

  // Replaces the text with the bookmark's fields, the name URL-encoded.
  void Marshal(LStringLongTemplate<char>& text) const;
  // "name" (empty), "position" (0) and "color" (black) of a record.
  void Unmarshal(const char* text);

  int32_t position = 0;  // ms
  LGuiColorRef colour;

private:
  LStringLongTemplate<char> name_;
};
