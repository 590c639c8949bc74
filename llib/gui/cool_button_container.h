// LCoolButtonContainer: the mix-in of windows that hold picture buttons (cool buttons).
// It keeps a record of each of its window's buttons it was given, sets a button down or
// up, and lets the window draw over a button after the theme drew it. Main thread only.
#pragma once

#include <memory>

#include "llib/gui/paint_context.h"
#include "llib/gui/window.h"

class LCoolButtonContainer {
public:
  LCoolButtonContainer() = default;
  LCoolButtonContainer(const LCoolButtonContainer&) = delete;
  LCoolButtonContainer& operator=(const LCoolButtonContainer&) = delete;
  virtual ~LCoolButtonContainer();

  void CoolButtonContainerInit(LWindow& window) { window_ = &window; }
  LWindow* GetCoolButtonWindow() const { return window_; }

  // The window's picture button joins; false without a window or such a button.
  bool CoolButtonContainerAdd(int id);
  // Value 1 (down) or 0 (up), and redrawn.
  void SetCoolButtonDown(int id, bool down);
  bool IsCoolButtonDown(int id) const;

  // A press-and-hold button: the press command runs as the mouse goes down, the release
  // command as it comes up (a command <= 0 is not run); the window stays live in between.
  bool CoolButtonInitUpDown(int id, int releaseCommand, int pressCommand);
  // Sends its id on release only.
  bool CoolButtonInit(int id) { return CoolButtonInitUpDown(id, id, -1); }
  // A split button: a press in the arrow zone (the 17 pixels at the right) runs the arrow
  // command as the mouse comes up, elsewhere the button's own id. A part whose command is
  // OK closes the window with OK only when its CmOk agrees.
  bool CoolButtonInitDropDown(int id, int arrowCommand);
  static constexpr int kArrowZoneWidth = 17;
  void OnCoolButtonDown(int id);
  void OnCoolButtonUp(int id);

  // Draws over the button; the update rectangle is the part being drawn.
  virtual void CoolButtonCustomDraw(LPaintContext& ctx, int id) { (void)ctx, (void)id; }

private:
  struct Record {
    int id = 0;
    ControlRef button = nullptr;
    platform::ui::EventHandlerRef handler = 0;
    platform::ui::EventHandlerRef holdHandler = 0;
    int releaseCommand = 0;
    int pressCommand = 0;
    int arrowCommand = 0;
    bool arrowPressed = false;
    std::unique_ptr<Record> next;
  };
  Record* Find(int id) const;
  void DrawArrowZone(LPaintContext& ctx, const Record& record);

  LWindow* window_ = nullptr;
  std::unique_ptr<Record> first_;
};
