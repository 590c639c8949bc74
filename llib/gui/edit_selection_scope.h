// LEditSelectionScope: the part of a rich text view that a query of its selection's
// attributes reads: the selection, or, when it is empty, the one character after the caret
// (both halves of a character beyond the Basic Multilingual Plane). The view's own
// selection is left where it is, so the caret is where it was afterwards and keeps the style
// that typing takes there.
#pragma once

#include "platform/ui/view.h"

class LEditSelectionScope {
public:
  explicit LEditSelectionScope(platform::ui::View* text);

  int GetStart() const { return start_; }
  int GetEnd() const { return end_; }
  bool WasEmpty() const { return wasEmpty_; }

private:
  platform::ui::View* text_;
  int start_ = 0;
  int end_ = 0;
  bool wasEmpty_ = false;
};
