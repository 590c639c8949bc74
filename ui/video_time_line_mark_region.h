// LVideoTimeLineMarkRegion: a coloured stretch of a time ruler (ms), filled in the upper
// part and closed by a line at its end.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gen/owning_list.h"

class LVideoTimeLineMarkRegion : public LListable {
public:
  LVideoTimeLineMarkRegion(int startMs, int endMs, const LGuiColorRef& fillColour, const LGuiColorRef& lineColour)
      : start(startMs), end(endMs), fill(fillColour), line(lineColour) {}

  int start;
  int end;
  LGuiColorRef fill;
  LGuiColorRef line;
};
