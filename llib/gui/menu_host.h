// LMenuHost: the menu-item operations that every window answers. The main window acts on
// the menu bar; every other window keeps these, which do nothing, so that code may call
// them on any window. Lists of ids end at 0.
#pragma once

class LMenuHost {
public:
  virtual ~LMenuHost() = default;

  virtual void EnableMenuItem(int /*id*/, bool /*enable*/) {}
  virtual void EnableMenuItemList(const int* /*ids*/, bool /*enable*/) {}
  virtual void EnableMenuItemRange(int /*first*/, int /*last*/, bool /*enable*/) {}
  virtual void EnableMenuItems(const int* /*ids*/, bool /*enable*/) {}
  virtual void CheckMenuItem(int /*id*/, bool /*on*/) {}
  // Clears the marks of first to last, then marks id.
  virtual void CheckMenuItem(int /*first*/, int /*last*/, int /*id*/) {}
  virtual void CheckMenuRadioItem(int /*first*/, int /*last*/, int /*id*/) {}
  virtual void SetMenuItemText(int /*id*/, const char* /*text*/) {}
  virtual void SetMenuItemText(int /*id*/, const char* /*text*/, unsigned /*flags*/) {}
  // The key map (LKeyToCommandMap entries, count of them) is not used.
  virtual void SetMenuItemText(int /*id*/, const char* /*text*/, const void* /*keyMap*/,
                               int /*count*/) {}
  virtual void RemoveMenuItem(int /*id*/) {}
  // After the item with command afterId.
  virtual void InsertMenuItem(int /*afterId*/, int /*id*/, const char* /*text*/,
                              unsigned /*flags*/) {}
  virtual void InsertMenuItemSeparator(int /*afterId*/) {}
  virtual void InsertMenuItemSeparator(int /*afterId*/, unsigned /*id*/) {}
};
