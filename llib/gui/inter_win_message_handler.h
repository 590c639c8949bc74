// LInterWinMessageHandler: the mix-in of windows that receive inter-window messages (an id
// and two pointer-sized values) in EvInterWinMessage. A window registers each id it takes;
// messages of other ids, and messages to a window without a handler, are dropped.
#pragma once

#include <cstdint>
#include <set>

#include "platform/ui/event_target.h"
#include "platform/ui/view.h"

class LWindow;

class LInterWinMessageHandler {
public:
  LInterWinMessageHandler() = default;
  LInterWinMessageHandler(const LInterWinMessageHandler&) = delete;
  LInterWinMessageHandler& operator=(const LInterWinMessageHandler&) = delete;
  virtual ~LInterWinMessageHandler();

  virtual void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) = 0;

  // Makes messages of id sent to window reach EvInterWinMessage; windows call it from
  // InitDialog, once per id.
  void HandleInterWinMessage(LWindow& window, int id);

private:
  platform::ui::EventStatus HandleClientEvent(platform::ui::Event& event);

  // The handler is on this root control; a window made again gets it again.
  platform::ui::View* installedOn_ = nullptr;
  platform::ui::EventHandlerRef handler_ = 0;
  std::set<int> ids_;
};
