// LListviewMouseHoverHandler: the mix-in of a window that wants to know which row and column
// of its list the mouse is over, and when it leaves the list. Once destroyed the handler
// hears nothing more: its event handler goes with it.
#pragma once

#include "llib/gen/point.h"
#include "llib/gui/list_view.h"
#include "llib/gui/window.h"
#include "platform/ui/event_target.h"

class LListviewMouseHoverHandler {
public:
  virtual ~LListviewMouseHoverHandler();
  void LVHoverInit(LWindow& window, int id);
  void LVHoverDestroy();

  virtual void EvLVMouseHoverListView() {}
  virtual void EvLVMouseHoverExit() {}
  virtual void EvLVMouseHoverRow(int /*position*/, int /*column*/, LPoint& /*global*/) {}

  int listViewId = -1;
  int imageSelectionListId = -1;

private:
  platform::ui::EventStatus TrackEventHandler(platform::ui::Event& event);
  LWindow* window_ = nullptr;
  ControlRef control_ = nullptr;
  platform::ui::EventHandlerRef handler_ = 0;
};
