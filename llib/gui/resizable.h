// LResizable: the mix-in of windows whose controls follow the window's size: it lays the
// controls out (LayoutControls with the client size) when the run starts and whenever the
// size really changed, keeps the window on screen, and holds it at its minimum size.
// Sizes may be given in character units of 8 by 17 pixels, restored from and stored under
// a settings section.
#pragma once

#include "platform/ui/event_target.h"

class LWindow;

class LResizable {
public:
  static constexpr int kCharWidth = 8;
  static constexpr int kCharHeight = 17;

  LResizable() = default;
  LResizable(const LResizable&) = delete;
  LResizable& operator=(const LResizable&) = delete;
  virtual ~LResizable();

  virtual void LayoutControls(int width, int height) = 0;
  // Every move or resize, before any layout.
  virtual void EvBoundsChanged() {}

  // Minimum in pixels; nothing when the window has no object.
  void ResizableInitCommon(LWindow& window, int minimumWidth, int minimumHeight);
  // Sizes in character units; the size stored under the section, when there is one, wins
  // over the default.
  void ResizableInitCharUnits(LWindow& window, const char* section, int width, int height, int minimumWidth,
                              int minimumHeight);
  // Only once the window is initialised.
  void RelayoutControls(LWindow& window);
  void EvBoundsChanged(LWindow& window);

private:
  platform::ui::EventStatus ResizableEventHandler(platform::ui::Event& event);

  int lastWidth_ = 0;
  int lastHeight_ = 0;
  LWindow* window_ = nullptr;
  platform::ui::EventHandlerRef handler_ = 0;
};
