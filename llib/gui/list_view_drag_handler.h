// LListViewDragHandler: the mix-in of a window whose list's rows can be dragged and dropped
// onto a list. A dragged row carries its item id and names its list by the live-list token,
// so any list with a drag handler takes rows of any list of this process, never files or a
// drag from elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "llib/gui/window.h"
#include "platform/ui/drag.h"

class LListViewDragHandler {
public:
  using Flavors = std::vector<std::pair<std::string, std::string>>;

  virtual ~LListViewDragHandler();
  void LVDragInit(LWindow& window, int id);
  void LVDragDestroy(LWindow& window, int id);

  // What a row of the list carries in a drag.
  bool AddDragItemCallback(uint32_t item, Flavors& flavors);
  bool AcceptDragCallback(const platform::ui::DragContent& drag);
  // The drop onto the row of that item id (0: below the rows).
  bool ReceiveDragCallback(const platform::ui::DragContent& drag, uint32_t targetItem);
  bool PostProcessDragCallback() { return true; }

  virtual void EvLVDragFinish(int /*id*/, int /*targetPosition*/) {}

  int dragControlId = -1;

private:
  ControlRef control_ = nullptr;
};
