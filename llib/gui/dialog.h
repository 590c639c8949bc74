// LDialog: a modal dialog over a parent window: opened from a layout description (size,
// caption, close box and a function that adds the controls at fixed pixel positions, with
// OK, Cancel and Help placed at the bottom afterwards), from a window of an interface file,
// or blank (the dialog adds its controls in InitDialog). Open returns when the dialog has
// closed: true when it closed with OK.
#pragma once

#include "llib/gui/window.h"

class LDialog : public LWindow {
public:
  // Adds the dialog's controls relative to (x, y); standardButtons tells whether OK, Cancel
  // and Help are laid out after it.
  using LayoutFunction = void (*)(LDialog& dialog, int x, int y, bool standardButtons);

  struct OpenGenData {
    int width = 0;
    int height = 0;
    const char* caption = nullptr;
    bool closeBox = false;
    LayoutFunction layout = nullptr;
  };

  // False when the window cannot be made, or already exists (it is shown instead).
  bool Open(WindowRef parent, const OpenGenData& data);
  // Also makes parent the dialog's parent object.
  bool Open(LWindow& parent, const OpenGenData& data);
  // The window of an interface file, placed as the file says.
  bool Open(WindowRef parent, const char* interfaceFile, const char* windowName);
  // A window twice width by twice height pixels.
  bool OpenBlankNonResizable(LWindow& parent, int width, int height);
  bool OpenBlankNonResizable(WindowRef parent, int width, int height);
  // A window of no size that the dialog sizes itself.
  bool OpenBlankPopup(WindowRef parent);
  bool OpenBlankPopupNoShadow(WindowRef parent);
  // One that is never activated: the keyboard stays with the window it was opened over.
  bool OpenBlankPopupNoActivates(WindowRef parent);

  // The window of the description with its controls and standard buttons; false when the
  // window exists already (it is shown) or cannot be made.
  bool CreateFromLXA(const OpenGenData& data);

  bool _Run() override;

private:
  bool RunCentred(WindowRef parent);
  bool OpenBlankPopupWith(WindowRef parent, uint32_t attributes);
};
