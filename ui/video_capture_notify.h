// QMVideoCaptureNotify: the receiver of the capture dialog's finished recordings (the main
// window, which imports them).
#pragma once

class LWindow;

class QMVideoCaptureNotify {
public:
  virtual ~QMVideoCaptureNotify() = default;
  // A complete recording at path, from the dialog window.
  virtual void EvVideoCaptureDialogLoadFileRequested(const char* path, LWindow* window) = 0;
};
