// The marker on the desktop's clipboard that says the program's own cut or copy is the
// current content: the custom format "OrvaneQumaraClipboardFormat" holding one zero byte.
// Anyone's later copy, here or in another program, replaces it. Main thread only.
#pragma once

#include "project/program_clipboard.h"

class QMSystemClipboardMarker : public QMClipboardMarker {
public:
  void Put() override;
  bool IsPresent() const override;
};
