// LMouseCapture: a mouse handler narrowed to one control of its window. It takes only the
// events over that control, hears entering and leaving from the control's tracking area,
// sets the control's cursor, and can capture the mouse: while a capture is held, every
// mouse event of the window goes to the capturing handler alone, and its next button press
// or release ends the capture. Points are in the control's coordinates. Main thread only.
#pragma once

#include "llib/gui/mouse_handler.h"

class LMouseCapture : public LMouseHandler {
public:
  LMouseCapture() { trackingArea_ = true; }
  ~LMouseCapture() override { MouseCaptureDestroy(); }

  bool MouseCaptureInit(LWindow& window, platform::ui::View* control);
  bool MouseCaptureInit(LWindow& window, int id);
  // On the window's root control (embedded windows).
  bool MouseCaptureInit(LWindow& window);
  void MouseCaptureDestroy();

  void SetCapture();
  void ReleaseCapture();
  bool IsCaptured() const { return captured_; }
  // The window or the control is disabled, or the control is hidden.
  bool IsRealWindowOrControlDisabled() const;
  platform::ui::View* GetCaptureControl() const { return control_; }

  void GetPointFromEvent(int& x, int& y, const platform::ui::Event& event) override;
  bool InterestedInEvent(const platform::ui::Event& event) override;

  // How many captures are held, process-wide.
  static int iMouseCaptureReferenceCounter;

private:
  platform::ui::EventStatus ControlEventHandler(platform::ui::Event& event);
  void ApplyWantedCursor();

  platform::ui::EventHandlerRef controlHandler_ = 0;
  platform::ui::View* control_ = nullptr;
  bool captured_ = false;
};
