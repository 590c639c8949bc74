// LListViewAlternateColorHandler: the mix-in of a window whose list shows its rows in
// alternating colours (the system's; the colour given is not used).
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gui/list_view.h"

class LListViewAlternateColorHandler {
public:
  void LVAlternateColorInit(LWindow& window, int id, const LGuiColorRef&) {
    if (LListView* list = LListView::GetListView(window, id))
      list->GetBrowser().alternateRows = true;
  }
};
