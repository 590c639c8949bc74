// LScreen: the displays attached to the computer: how many, where each lies on the
// desktop, which shows most of a window, the room the main display leaves for windows, the
// menu bar's height and the image format a capture of a display has. Displays are named by
// id (unsigned int; 0 the main display, n the display at index n - 1) or by index
// (unsigned long) in the list of online displays, at most 10; an index out of range
// answers for id 0. LMonitorInfo numbers them once more: monitor 0 is the main display,
// monitor n the display at index n - 1. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "llib/gen/rectangle.h"
#include "llib/graphics/image_format.h"
#include "platform/ui/screen.h"

namespace platform::ui {
class Window;
}

class LScreen {
public:
  static constexpr int kMaxDisplays = 10;
  static constexpr int kDefaultMenuHeight = 22;

  static int GetNumberOfMonitors();
  static bool GetMonitorProperties(unsigned int displayId, LRectangle& rect);
  static bool GetMonitorProperties(unsigned long displayIndex, LRectangle& rect);
  static bool GetPrimaryMonitorProperties(LRectangle& rect);
  static bool GetMonitorProperties(unsigned long displayIndex, int& width, int& height);
  static bool GetPrimaryMonitorProperties(int& width, int& height);
  static LImageFormat GetMonitorImageFormat(unsigned int displayId);
  static LImageFormat GetMonitorImageFormat(unsigned long displayIndex);
  static LImageFormat GetPrimaryMonitorImageFormat();
  // How many displays the rectangle touches (at most maximum), their indexes in indexes.
  static int GetAllMonitorsContaining(const LRectangle& rect, unsigned long* indexes, int maximum);
  static int GetAllMonitorsContaining(platform::ui::Window* window, unsigned long* indexes, int maximum);
  static unsigned long GetMonitorThatMostlyContainsWindow(platform::ui::Window* window);
  static unsigned long GetMonitorThatMostlyContains(const LRectangle& frame);
  static int GetMenuHeight();
  static void GetAvailableWindowSize(int& width, int& height);

  // Tests: where the list of displays comes from; an empty function restores the desktop's.
  using DisplaySource = std::function<std::vector<platform::ui::DisplayInfo>()>;
  static void SetDisplaySource(DisplaySource source);

private:
  static std::vector<platform::ui::DisplayInfo> Displays();
  static std::optional<platform::ui::DisplayInfo> Display(unsigned int displayId);
};

class LMonitorInfo {
public:
  static LImageFormat GetMonitorImageFormat(int monitor);
  // False, with 0 by 0 or an empty rectangle, when no display is attached.
  static bool GetMonitorResolution(int monitor, int& width, int& height);
  static bool GetMonitorRect(int monitor, LRectangle& rect);
  // The whole rectangle of the first display (of at most 10) that the window's frame
  // touches; false, with an empty rectangle, when it is on none.
  static bool GetFullMonitorRect(platform::ui::Window* window, LRectangle& rect);
};
