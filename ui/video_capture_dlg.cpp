/*
 * Runs a modal capture dialog around one capture thread at a time, which either feeds the preview
 * or also records to a file. A new choice of device, format or sound goes to StartCapture, which
 * ends the old thread and builds the next one from the list selections. The thread answers through
 * queued notifications, and EvQueuedNotifyData turns them into the picture, the running time and
 * the end of a recording. recording_, stopping_ and recordingPath_ describe the current thread and
 * have to change together with it.
 */
#include "ui/video_capture_dlg.h"

#include <algorithm>
#include <cstdio>

#include "llib/capture/video_capture_thread.h"
#include "llib/gui/alert.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/process_dialog.h"
#include "llib/media/screen_capture.h"
#include "llib/media/screen_capture_grabber.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "ui/encoder_dialog.h"

namespace {

constexpr const char* kCaption = "Capture Video";
constexpr const char* kSection = "Capture";
constexpr const char* kSettingsSection = "ImportFootage";
constexpr int kSettingsType = kLOutputTypeMP4;
// Item data of the device lists is an index into devices_, so the special entries use negative
// values that no index can take.
constexpr intptr_t kScreenItem = -2;
constexpr intptr_t kNoSound = -1;
// The format list shows these in this order and StartCapture picks by list position. Its bound of
// 4 has to follow the number of rates.
constexpr double kScreenRates[] = {30, 25, 15, 10};

std::string StoredText(const char* key) {
  LStringLongTemplate<char> text;
  LUserSettingGetString(kSection, key, "", text);
  return text.GetString();
}

// The result is also the stored form of the choice: StoreChoices saves it and FillFormats searches
// for it, so a new wording loses stored formats. 1920 x 1080 at 30000/1001 gives "1920 x 1080,
// 29.97 fps"; at 30/1 it ends in "30 fps".
std::string FormatText(const QTCSFormat& f) {
  char text[96];
  if (f.rateDen > 1)
    snprintf(text, sizeof text, "%d x %d, %.2f fps", f.width, f.height, double(f.rateNum) / f.rateDen);
  else
    snprintf(text, sizeof text, "%d x %d, %d fps", f.width, f.height, f.rateNum);
  return text;
}

// The first "Capture %d.mp4" that does not exist in the folder.
std::string FirstFreePath(const char* folder) {
  // Counting starts at 1 each time, so gaps are filled: with 1 and 3 present the result is
  // "Capture 2.mp4". If no path can be built the result is empty, which StartCapture reports as a
  // folder error.
  for (int n = 1;; ++n) {
    char name[64];
    snprintf(name, sizeof name, "Capture %d.mp4", n);
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, folder, name)) return "";
    if (!LFile::TestFileExists(path)) return path;
  }
}

}  // namespace

QMVideoCaptureDlg::QMVideoCaptureDlg(QMVideoCaptureNotify* notify) : notify_(notify) {}

// The capture has to end first: EndCapture waits for the thread and delivers its last
// notifications, which needs the handler still in place.
QMVideoCaptureDlg::~QMVideoCaptureDlg() {
  EndCapture(true);
  QueuedNotifyDataHandlerDestroy();
}

bool QMVideoCaptureDlg::Open(LWindow& parent) {
  QTCSLoadLibraryFormatsProcessTag tag{shim_, {}};
  if (ProcessRunAsDialog(parent.GetWindowRef(), "Initializing capture devices...", tag) != kLProcessCompleted)
    return false;
  devices_ = std::move(tag.devices);
  screen_ = LMacScreenCapture::IsAvailable();
  // InitDialog sets this to true, so the return value tells whether the dialog came up, not how it
  // was closed.
  shown_ = false;
  OpenBlankNonResizable(parent, 360, 146);
  return shown_;
}

void QMVideoCaptureDlg::InitDialog() {
  shown_ = true;
  SetCaption(kCaption);
  AddStatic(kVideoLabel, "Video device:", 16, 18, 100);
  AddPullDownList(kVideoDevice, 120, 16, 240, 22);
  AddStatic(kFormatLabel, "Format:", 16, 50, 100);
  AddPullDownList(kFormat, 120, 48, 240, 22);
  AddStatic(kSoundLabel, "Audio device:", 16, 82, 100);
  AddPullDownList(kSoundDevice, 120, 80, 240, 22);
  AddButton(kSettings, "Settings...", false, 16, 120, 120, 26);
  AddButton(kRecord, "Record", false, 144, 120, 120, 26);
  AddStatic(kStatus, "", 16, 160, 344, 40);
  AddBitmap(kPreview, 384, 16, 320, 240);
  AddCancelButton("Close", 604, 256, 100);
  for (int id : {kVideoDevice, kFormat, kSoundDevice}) PDLInit(id);

  for (size_t i = 0; i < devices_.video.size(); ++i)
    PDLAddString(kVideoDevice, devices_.video[i].GetName(), intptr_t(i));
  if (screen_) PDLAddString(kVideoDevice, kScreenName, kScreenItem);
  PDLAddString(kSoundDevice, "None", kNoSound);
  for (size_t i = 0; i < devices_.sound.size(); ++i)
    PDLAddString(kSoundDevice, devices_.sound[i].GetName(), intptr_t(i));

  // With nothing to capture no thread is started, and the later handlers have to cope with a null
  // thread_.
  if (PDLGetCount(kVideoDevice) == 0) {
    ShowStatus(kLCaptureNoDeviceText);
    for (int id : {kRecord, kVideoDevice, kFormat}) EnableControl(id, false);
    return;
  }
  // A stored name this machine does not have gives the first device.
  const std::string video = StoredText("VideoDevice");
  const int at = PDLFindString(kVideoDevice, video.c_str());
  PDLSetCurSel(kVideoDevice, at >= 0 ? at : 0);
  const std::string sound = StoredText("AudioDevice");
  const int soundAt = PDLFindString(kSoundDevice, sound.c_str());
  // Entry 0 is "None", so an unknown stored name takes entry 1, the first real input, if there is
  // one.
  PDLSetCurSel(kSoundDevice, soundAt >= 0 ? soundAt : (devices_.sound.empty() ? 0 : 1));
  // The formats come first because StartCapture reads the selection made there.
  FillFormats();
  StartCapture(false);
}

// After CmCancel the thread is already gone and EndCapture returns at once; this call covers a
// dialog destroyed in another way.
void QMVideoCaptureDlg::DestroyDialog() { EndCapture(true); }

bool QMVideoCaptureDlg::IsScreenChosen() const {
  auto& self = const_cast<QMVideoCaptureDlg&>(*this);
  const int at = self.PDLGetCurSel(kVideoDevice);
  return at >= 0 && self.PDLGetItemData(kVideoDevice, at) == kScreenItem;
}

void QMVideoCaptureDlg::FillFormats() {
  PDLClear(kFormat);
  const int at = PDLGetCurSel(kVideoDevice);
  if (at < 0) return;
  const std::string stored = StoredText("VideoFormat");
  if (IsScreenChosen()) {
    const LRectangle screen = LMacScreenCapture::GetScreenRectangle();
    for (double rate : kScreenRates)
      PDLAddString(kFormat, FormatText(QTCSFormat{screen.GetWidth(), screen.GetHeight(), int(rate), 1, 0, 0}).c_str());
  } else {
    // The entries keep the order of the device's formats, because StartCapture uses the list
    // position as the index.
    for (const QTCSFormat& f : devices_.video[size_t(PDLGetItemData(kVideoDevice, at))].formats)
      PDLAddString(kFormat, FormatText(f).c_str());
  }
  const int chosen = PDLFindString(kFormat, stored.c_str());
  if (PDLGetCount(kFormat) > 0) PDLSetCurSel(kFormat, chosen >= 0 ? chosen : 0);
}

// Replaces the running capture with a new one for the current selections. A recording still
// running is called off here, so a finished one has to be taken care of before this is called.
void QMVideoCaptureDlg::StartCapture(bool record) {
  EndCapture(true);
  const int at = PDLGetCurSel(kVideoDevice);
  if (at < 0) return;
  const int format = PDLGetCurSel(kFormat);
  if (IsScreenChosen()) {
    // No selection (-1) falls back to the first rate, 30.
    const double rate = kScreenRates[format >= 0 && format < 4 ? format : 0];
    char name[96];
    snprintf(name, sizeof name, "OrvaneScreenCapture 0 0 0 0 %g", rate);
    thread_ = std::make_unique<LSimpleCaptureThread>(Handler(), LCaptureThreadBase::kSoundOff);
    // The screen is looked up on this thread.
    thread_->SetSource(LScreenCapture::OpenSource(LVideoCaptureDevice(name)));
  } else {
    const LCaptureDevice& video = devices_.video[size_t(PDLGetItemData(kVideoDevice, at))];
    // Without a valid selection a default QTCSFormat is passed on.
    const QTCSFormat wanted = format >= 0 && size_t(format) < video.formats.size() ? video.formats[size_t(format)]
                                                                                   : QTCSFormat{};
    const int soundAt = PDLGetCurSel(kSoundDevice);
    const intptr_t s = soundAt >= 0 ? PDLGetItemData(kSoundDevice, soundAt) : kNoSound;
    // "None" carries -1 and so gives a null pointer, which also switches the sound off below.
    const LCaptureDevice* sound = s >= 0 && size_t(s) < devices_.sound.size() ? &devices_.sound[size_t(s)] : nullptr;
    const QTCSFormat soundFormat = sound != nullptr && !sound->formats.empty() ? sound->formats[0] : QTCSFormat{};
    thread_ = std::make_unique<LVideoCaptureThread>(Handler(), shim_, video, wanted, sound, soundFormat,
                                                    sound != nullptr ? LCaptureThreadBase::kSoundOn
                                                                     : LCaptureThreadBase::kSoundOff);
  }
  recordingPath_.clear();
  if (record) {
    LFilePathBuffer folder;
    // The conditions run left to right: find the folder, create it if needed, then choose the
    // name. On failure the thread, not yet started, is dropped and the preview comes back; that
    // inner call passes false and skips this branch, so it cannot repeat itself.
    if (!QMGetMacAppStoreOutputFolder(folder, kSettingsSection, "SaveToFolder", "Video", true) ||
        !(LFile::IsFolder(folder) || LFile::CreateFolderTree(folder)) || (recordingPath_ = FirstFreePath(folder)).empty()) {
      thread_.reset();
      LAlert::DisplayOkError(GetWindowRef(), "The video recording folder cannot be written.", kCaption);
      StartCapture(false);
      return;
    }
    thread_->SetOutput(recordingPath_, LVideoOutputSettings(kSettingsType, kSettingsSection));
  }
  recording_ = record;
  stopping_ = false;
  if (!thread_->Start()) {
    thread_.reset();
    recording_ = false;
    ShowStatus("The capture could not be started.");
    return;
  }
  thread_->StartTimer();
  SetText(kRecord, record ? "Stop" : "Record");
  EnableControl(kRecord, true);
  // Locked while recording, since a change of device, format or sound would restart the capture
  // and call the recording off.
  for (int id : {kVideoDevice, kFormat, kSoundDevice, kSettings}) EnableControl(id, !record);
  if (record) ShowStatus("Recording 0:00:00");
}

void QMVideoCaptureDlg::EndCapture(bool callOff) {
  if (!thread_) return;
  // What this capture still has on its way is for nobody now.
  recording_ = false;
  if (callOff)
    thread_->CallOffSoon();
  else
    thread_->StopThreadSoon();
  thread_->WaitToStop();
  // The thread has stopped, so this empties the queue. Left there, an old end notice would be
  // taken for one from the next thread. With recording_ already false, such a notice cannot
  // announce a saved file or start a new capture.
  QueuedNotifyDataHandlerDeliverPending();
  thread_.reset();
  recordingPath_.clear();
}

// One button for both directions. The choices are stored only when a recording is begun, so trying
// out devices in the preview changes no setting.
void QMVideoCaptureDlg::CmRecord() {
  if (!thread_ || !recording_) {
    StoreChoices();
    StartCapture(true);
    return;
  }
  if (stopping_) return;
  // The end arrives as a notification; the button waits for it.
  stopping_ = true;
  EnableControl(kRecord, false);
  // Only asks for the stop and returns. EvQueuedNotifyData finishes the recording when the end
  // notice comes, and the StartCapture there turns the button on again.
  thread_->StopThreadSoon();
}

void QMVideoCaptureDlg::StoreChoices() {
  const struct {
    int id;
    const char* key;
  } kChoices[] = {{kVideoDevice, "VideoDevice"}, {kFormat, "VideoFormat"}, {kSoundDevice, "AudioDevice"}};
  for (const auto& c : kChoices) {
    char text[260] = {};
    if (PDLGetCurSel(c.id) >= 0) PDLGetText(c.id, text);
    LUserSettingSetString(kSection, c.key, text);
  }
}

void QMVideoCaptureDlg::CmSettings() {
  // The same type and section that StartCapture gives to SetOutput; they have to stay equal for
  // these settings to apply to recordings.
  LVideoOutputSettings settings(kSettingsType, kSettingsSection);
  LVideoEncoderDialogOpen(*this, settings);
}

void QMVideoCaptureDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kRecord:
      CmRecord();
      break;
    case kSettings:
      CmSettings();
      break;
    case kVideoDevice:
      // Another device has other formats, so the list is rebuilt before the capture reads it.
      FillFormats();
      StartCapture(false);
      break;
    case kFormat:
    case kSoundDevice:
      StartCapture(false);
      break;
    default:
      break;
  }
}

bool QMVideoCaptureDlg::CmCancel() {
  // Closing while recording calls the recording off: nothing of it is kept.
  EndCapture(true);
  return true;
}

// Handles what the capture thread has queued. The length is checked before data is read as a time
// or an end notice, and without a thread everything is dropped.
void QMVideoCaptureDlg::EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) {
  if (!thread_) return;
  if (code == LSimpleCaptureThread::kNotifyPreview) {
    LImageBuffer picture;
    if (!thread_->TakePreview(picture)) return;
    LGuiJPG image;
    if (!image.SetFromImageBuffer(picture, true)) return;
    image.drawWidth = 320;
    // Scales to a width of 320 and keeps the proportions: 1920 x 1080 gives 1080 * 320 / 1920 =
    // 180. The two lower limits prevent a division by zero and a height of zero.
    image.drawHeight = std::max(1, picture.GetHeight() * 320 / std::max(1, picture.GetWidth()));
    _SetPictureImage(kPreview, image);
    return;
  }
  if (code == LSimpleCaptureThread::kNotifyTime && length == sizeof(int32_t) && recording_) {
    const int32_t ms = *static_cast<const int32_t*>(data);
    char text[64];
    // 3725000 ms gives 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds: "Recording 1:02:05".
    snprintf(text, sizeof text, "Recording %d:%02d:%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
    ShowStatus(text);
    return;
  }
  if (code != LSimpleCaptureThread::kNotifyEnded || length != sizeof(LSimpleCaptureThread::Ended)) return;
  const auto ended = *static_cast<const LSimpleCaptureThread::Ended*>(data);
  if (!recording_) {
    // A device that cannot be opened (busy, or gone) shows no preview; Record would fail too.
    if (ended.outcome == LSimpleCaptureThread::kOutcomeFailed) ShowStatus("The device gives no picture.");
    return;
  }
  // Copied because recordingPath_ is cleared before the path is shown and passed to the notify.
  const std::string path = recordingPath_;
  thread_->WaitToStop();
  thread_.reset();
  recording_ = false;
  stopping_ = false;
  recordingPath_.clear();
  // A lost device still leaves a usable file, so it is announced like a normal end and the warning
  // follows.
  const bool kept = ended.outcome == LSimpleCaptureThread::kOutcomeSaved ||
                    ended.outcome == LSimpleCaptureThread::kOutcomeDeviceLost;
  if (kept) {
    const size_t slash = path.find_last_of('/');
    ShowStatus(("Saved " + path.substr(slash == std::string::npos ? 0 : slash + 1)).c_str());
    if (notify_ != nullptr) notify_->EvVideoCaptureDialogLoadFileRequested(path.c_str(), this);
  }
  // thread_ is null by now, so a notification that arrives while an alert is open is dropped.
  if (ended.outcome == LSimpleCaptureThread::kOutcomeDeviceLost)
    LAlert::DisplayOkWarning(GetWindowRef(), "The capture device stopped. What was recorded until then was saved.",
                             kCaption);
  if (ended.outcome == LSimpleCaptureThread::kOutcomeFailed)
    LAlert::DisplayOkError(GetWindowRef(), "The recording could not be made. Nothing was saved.", kCaption);
  // Back to the preview, which also restores the "Record" caption and the locked controls. A
  // successful start leaves the status alone, so "Saved ..." stays readable.
  StartCapture(false);
}
