/*
 * Puts a one-byte custom format on the desktop clipboard; presence is judged by the format's name
 * alone.
 */
#include "project/system_clipboard_marker.h"

#include "llib/gui/clipboard.h"

void QMSystemClipboardMarker::Put() {
  const unsigned char marker[1] = {0};
  LClipboard clipboard;
  clipboard.CopyCustomFormat(marker, sizeof marker, kQMClipboardFormatName);
}

bool QMSystemClipboardMarker::IsPresent() const { return LClipboard::HasCustomFormat(kQMClipboardFormatName); }
