// QMVideoCaptureDlg: "Capture Video": the cameras (and the screen, where there is a display)
// and the sound inputs, a preview of the chosen device, and Record / Stop into the video
// recording folder as the first free "Capture %d.mp4" with the "ImportFootage" MP4 settings
// ("Settings..."). Each complete recording goes to the notify; one called off by closing the
// dialog, or failed, leaves nothing. The chosen devices are stored by name under "Capture".
#pragma once

#include <memory>
#include <string>

#include "llib/capture/capture_shim.h"
#include "llib/capture/simple_capture_thread.h"
#include "llib/gui/dialog.h"
#include "llib/unix/queued_notify.h"
#include "ui/video_capture_notify.h"

class QMVideoCaptureDlg : public LDialog, private LQueuedNotifyDataHandler {
public:
  static constexpr int kVideoDevice = 1001, kFormat = 1002, kSoundDevice = 1003, kPreview = 1004, kStatus = 1005,
                       kSettings = 1006, kRecord = 1007, kVideoLabel = 1008, kFormatLabel = 1009,
                       kSoundLabel = 1010;
  static constexpr const char* kScreenName = "Screen";

  explicit QMVideoCaptureDlg(QMVideoCaptureNotify* notify);
  ~QMVideoCaptureDlg() override;

  // Finds the devices under "Initializing capture devices..." (a component that cannot be
  // loaded is reported there and the dialog does not open), then runs the dialog modally.
  // True when it was shown.
  bool Open(LWindow& parent);

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  bool CmCancel() override;

  bool IsRecording() const { return recording_; }
  // The file the recording goes to (empty while none runs).
  const std::string& GetRecordingPath() const { return recordingPath_; }

private:
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;
  LQueuedNotifyDataHandler& Handler() { return *this; }
  void FillFormats();
  void StartCapture(bool record);
  void EndCapture(bool callOff);
  void CmRecord();
  void CmSettings();
  void ShowStatus(const char* text) { SetText(kStatus, text); }
  bool IsScreenChosen() const;
  void StoreChoices();

  QMVideoCaptureNotify* notify_;
  LCaptureShim shim_;
  LCaptureDeviceList devices_;
  bool screen_ = false;
  bool shown_ = false;
  std::unique_ptr<LSimpleCaptureThread> thread_;
  bool recording_ = false;
  bool stopping_ = false;
  std::string recordingPath_;
};
