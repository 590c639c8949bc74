// The text a list shows while it has no rows ("No recent projects"): 17-point grey, centred
// across the view 30 pixels from the top, wrapped when wider than the view less 20.
#pragma once

#include <string>

class LPaintContext;

class LListViewDefaultText {
public:
  // Cut at 259 bytes on a character boundary.
  void Set(const char* text);
  const std::string& Get() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  void Draw(LPaintContext& context, int width);

private:
  std::string text_;
};
