// LResizableDialog: a dialog whose controls follow its size, sized in character units (8 by
// 17 pixels), opened at the size stored under its settings section and storing its size
// there when it is destroyed; run modally (Open) or modeless. It has the standard dialog keys.
#pragma once

#include "llib/gen/string_short.h"
#include "llib/gui/dialog.h"
#include "llib/gui/mac_key_dialog.h"
#include "llib/gui/modeless.h"
#include "llib/gui/resizable.h"

class LResizableDialog : public LMacKeyDialog<LDialog>, public LResizable, public LModeless {
public:
  using LDialog::_Run;

  // Sizes in character units; true when closed with OK, false when the window exists
  // already (it is shown) or cannot be made.
  bool Open(WindowRef parent, const char* section, int width, int height, int minimumWidth, int minimumHeight,
            int icon);
  // A modeless run ends by destroying the window; a modal one by ending its loop.
  void Close(int code) override;
  using LDialog::Close;
  // Stores the size under the section; subclasses call it from DestroyDialog.
  void ResizableDialogDestroy();
  const char* GetSection() const { return section_.GetString(); }

private:
  LStringShortTemplate<char> section_;
};
