// LScreenCaptureDynamicTargetHelper: callbacks told the capture rectangle before each grab,
// for a caller that follows the captured area (none registers one yet).
#pragma once

#include <vector>

#include "llib/gen/rectangle.h"

class LScreenCaptureDynamicTargetHelper {
public:
  using Callback = void (*)(const LRectangle& rectangle, void* user);

  void AddUpdateCallback(Callback callback, void* user) { callbacks_.push_back({callback, user}); }
  void ClearUpdateCallbacks() { callbacks_.clear(); }
  void _RunUpdateEvent(const LRectangle& rectangle) const {
    for (const Entry& entry : callbacks_) entry.callback(rectangle, entry.user);
  }

private:
  struct Entry {
    Callback callback;
    void* user;
  };
  std::vector<Entry> callbacks_;
};
