// QMTimelineToolWindow: the cursor-tool palette, a borderless pop-up of up to two picture
// buttons beside the timeline cursor. A click posts the button's id to the parent window,
// later on the main loop. It never takes the keyboard focus: the timeline closes it on a
// key, a press or the mouse leaving.
#pragma once

#include <memory>

#include "llib/gen/rectangle.h"
#include "llib/gui/modeless.h"
#include "ui/tool_button.h"

class QMTimelineToolWindow : public LModelessDialog {
public:
  static constexpr int kButtonSize = 30;
  static constexpr int kSlots = 2;

  QMTimelineToolWindow() = default;

  // Ignored when both slots are full.
  void AddToolButton(int command, int picture, const char* tip);
  // Beside the mouse at x across bounds (screen pixels: left, top, right, bottom).
  bool Open(LWindow* parent, int x, const LRectangle& bounds);
  // Where the palette goes for the mouse at (mx, my).
  static LRectangle Place(int buttons, int x, const LRectangle& bounds, int mx, int my);

  void InitDialog() override;
  void LayoutControls(int width, int height);
  void Command(int id, int notification) override;

  int GetButtonCount() const;
  QMToolButton* GetButton(int slot) const { return buttons_[slot].get(); }

private:
  std::unique_ptr<QMToolButton> buttons_[kSlots];
  LWindow* parent_ = nullptr;
  LToolTip tooltip_;
};
