// LImageSequenceDialog: the window that turns a set of still images of one size into a
// video: the user collects images (kept in byte-wise path order, so numbers need zero
// padding to play in numeric order), picks a frame rate or a frame duration, previews the
// images as a video and presses "Import", which writes an AVI file into the program's
// video folder; the caller then imports that file. Main thread only; the image check and
// the conversion run under modal progress dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/gui/decimal_input_control.h"
#include "llib/gui/frame_window.h"
#include "llib/gui/logo_background_control.h"
#include "llib/gui/timer_handler.h"
#include "llib/media/media_notify.h"
#include "llib/media/video_format.h"
#include "llib/unix/file.h"
#include "ui/time_line_notify.h"
#include "ui/video_time_line_control.h"

class LVideoSoundPlayer;
struct LImageSequenceFieldRules;

class LImageSequenceDialog : public LFrameWindow,
                             public LTimeLineNotify,
                             public LVideoNotify,
                             public LTimerHandler {
public:
  enum Control : int {
    kDuration = 1000,  // its text field 1001
    kDurationText = 1001,
    kRate = 1002,  // its text field 1003
    kRateText = 1003,
    kDurationRadio = 1004,
    kRateRadio = 1005,
    kAddFiles = 1006,
    kRemove = 1007,
    kEncoder = 1008,
    kRuler = 1009,
    kList = 1010,
    kFileName = 1011,
    kDisplay = 1012,
    kPlay = 1013,
    kStart = 1014,
    kEnd = 1015,
    kPrevious = 1016,
    kNext = 1017,
    kFileNameLabel = 1018,
    kSeparator = 1019,
    kAddFolder = 1020,
    kLogo = 1021,
  };
  enum Command : int {
    kCmListRightClick = 2000,
    kCmSelectionChanged = 2001,
    kCmRateChanged = 2002,
    kCmDurationChanged = 2003,
    kCmSelectAll = 2004,
    kCmDelete = 2005,
  };
  static constexpr int kTimerRate = 3000;
  // Shows a field's bubble once the window is active again after a message box.
  static constexpr int kTimerFieldWarning = 3001;
  static constexpr unsigned kFieldWarningDelay = 50;
  static constexpr int kFieldWarningTries = 40;
  static constexpr const char* kSection = "ImageSequenceDialog";
  static constexpr const char* kListColumnsKey = "ImageSequenceDialogListColumns";
  static constexpr int kSettingsColumnWidth = 400;
  static constexpr int kPreviewWidth = 1280, kPreviewHeight = 720;
  // The shortest sequence "Import" takes, ms.
  static constexpr int kMinimumLength = 500;

  LImageSequenceDialog();
  ~LImageSequenceDialog() override;

  // Modal; true when closed with "Import": GetOutputPath is then the file written.
  bool Open(WindowRef parent, const char* caption, bool exactTime);
  const char* GetOutputPath() const { return outputPath_; }

  // The images checked and, those that pass, added (with the warnings for the others).
  void AddImages(const std::vector<std::string>& paths);
  const std::vector<std::string>& GetImages() const { return images_; }
  // 1000 / the duration with "Frame duration (ms):" checked, else the rate.
  double GetFrameRateInUse();
  bool IsPlaying() const;
  LVideoTimeLineControl& GetRuler() { return ruler_; }
  // The output folder: "Qumara Video Editor Free/Video" in the user's videos folder.
  static bool GetOutputFolder(LFilePathBuffer& folder);

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void EnableControls() override;
  void Command(int command, int code) override;
  bool CmOk() override;
  bool CmCancel() override;
  void CmHelp() override;
  bool EvKeyDown(LKey key) override;
  void EvTimer(int id) override;

  void tlnPositionChanged(unsigned int id) override;
  void vpntfTime(int position, intptr_t id) override;
  void vpntfEndOfStream(intptr_t id) override;

private:
  void CmAddFiles();
  void CmAddFolder();
  void CmRemove();
  void CmEncoderSettings();
  void CmPlayPause();
  void CmGoTo(int command);
  void ShowListMenu();
  void RadioChosen(int id);
  void RateEdited();
  // Rebuilds the preview when the rate in use is not the preview's.
  void RateMaybeChanged();

  void SortImages();
  void FillList();
  void RecreatePlayer();
  void RebuildPreview();
  void SeekPreview(int position);
  int FrameDuration();
  void MoveSelectionToCursor();
  void SelectionChanged();

  // False, with the bubble shown, when the field's value is refused.
  bool ValidateRate();
  bool ValidateDuration();
  bool ValidateField(const LImageSequenceFieldRules& rules);
  void ShowFieldWarning(int id, const char* text, const char* caption);

  std::vector<std::string> images_;
  LVideoFormat previewFormat_;
  LDecimalInputControl rate_, duration_;
  LVideoTimeLineControl ruler_;
  LOrvaneLogoBackgroundControl logo_;
  std::unique_ptr<LVideoSoundPlayer> player_;
  LToolTip tip_, fieldTip_;
  std::string caption_;
  bool exactTime_ = false;
  bool cancelled_ = true;
  bool made_ = false;
  bool movingSelection_ = false;
  LFilePathBuffer outputPath_ = {};
  // The bubble kTimerFieldWarning is to show; its texts are constants.
  struct {
    int id = 0;
    const char* text = nullptr;
    const char* caption = nullptr;
    int tries = 0;
  } pendingWarning_;
};
