// Interface files: the program's windows described in XML under resources/ui/<file>.xml
// (the format is told in resources/ui/README.md): each window has a name, a class, a place
// and size, a title and window buttons, and a tree of controls with kinds, ids, frames,
// titles and values. This is the reading of one named window into a description;
// LWindow::CreateFromNIB builds the window from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/window.h"

struct LInterfaceItem {
  std::string title;
  bool separator = false;
};

struct LInterfaceControl {
  uint32_t kind = 0;  // a view kind of platform/ui/view.h
  int id = -1;
  uint32_t command = 0;  // the id's when not given
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string title;
  bool hasValue = false;
  int value = 0;
  bool hasMinimum = false;
  int minimum = 0;
  bool hasMaximum = false;
  int maximum = 0;
  bool enabled = true;
  bool visible = true;
  bool isDefault = false;
  bool isCancel = false;
  // The tabs of a tab control, the items of a pop-up button.
  std::vector<LInterfaceItem> items;
  // Controls inside this one, their frames in its coordinates.
  std::vector<LInterfaceControl> children;
};

struct LInterfaceWindow {
  std::string name;
  platform::ui::WindowClass windowClass = platform::ui::kMovableModalWindowClass;
  uint32_t attributes = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string title;
  std::vector<LInterfaceControl> controls;
};

// The window named windowName in the text of an interface file; false with the reason in
// error when the text is not well-formed, the window is missing or a value is wrong
// (unknown kind or class, a number that is not one or out of range, nesting too deep).
bool LParseInterfaceWindow(const char* text, const char* windowName, LInterfaceWindow& window, std::string& error);
// The same from "resources/ui/<file>.xml" of the resources folder.
bool LReadInterfaceWindow(const char* file, const char* windowName, LInterfaceWindow& window, std::string& error);
