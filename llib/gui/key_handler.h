// LKeyHandler: the mix-in of windows that want raw keys. It turns the keyboard events of
// its window into EvKeyDown, EvKeyRepeat, EvKeyUp and EvChar calls (each true when it took
// the key) and follows the last key process-wide. Key maps (LKeyToCommandMap tables,
// searched in order) turn keys into the window's commands, with the standard closing and
// help keys of every window that has keys. Main thread only.
#pragma once

#include "llib/gui/key.h"
#include "platform/ui/event_target.h"

class LWindow;

struct LKeyToCommandMap {
  LKey key;
  int command;
};

class LKeyHandler {
public:
  LKeyHandler() = default;
  LKeyHandler(const LKeyHandler&) = delete;
  LKeyHandler& operator=(const LKeyHandler&) = delete;
  virtual ~LKeyHandler() { DestroyKeyHandler(); }

  virtual bool EvChar(char c) { (void)c; return false; }
  virtual bool EvKeyDown(LKey key) { (void)key; return false; }
  virtual bool EvKeyRepeat(LKey key) { (void)key; return false; }
  virtual bool EvKeyUp(LKey key) { (void)key; return false; }

  // Takes the keyboard events of the window (again, when it was taken before).
  void InitKeyHandler(LWindow& window);
  void DestroyKeyHandler();
  LWindow* GetKeyWindow() const { return window_; }

  // Whether the key became a command of the window: the first table entry with the key,
  // Ctrl-Shift-/ the window's help, Ctrl-W and (in a modal window) Escape Cancel. Never
  // while a menu is open.
  static bool MapKeyToCommand(LWindow& window, LKey key, const LKeyToCommandMap* table, int count);
  // The first entry of the table with the key; null when none.
  static const LKeyToCommandMap* FindKey(LKey key, const LKeyToCommandMap* table, int count);
  static bool IsKeyPressed(LKey key);

  // The last key pressed, with the modifiers held now.
  static LKey KeyDown;

private:
  platform::ui::EventStatus KeyEventHandler(platform::ui::Event& event);

  platform::ui::EventHandlerRef handler_ = 0;
  LWindow* window_ = nullptr;
};
