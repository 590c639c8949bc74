// The full-screen preview: a modal, resizable dialog that plays a clip or the sequence in a
// large picture with its own ruler, play and seek buttons, a time display and a choice of
// resolution, and that can make its window cover the screen. It has its own playback
// engine and display, independent of the preview panes.
#pragma once
#include <cstdint>

#include "llib/gui/fullscreen_window.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/resizable_dialog.h"
#include "llib/media/video_format.h"
#include "llib/media/video_sink.h"
#include "ui/playback_video.h"
#include "ui/time_line_notify.h"
#include "ui/video_position_control.h"
#include "ui/video_time_line_control.h"

class QMClip;
class QMEngine;
class QMEngineSourceServices;
class QMProject;
class QMSequence;

struct QMFullscreenPreviewResolution {
  int width, height;
};
// Resolution index 1 to 10 is row index - 1; index 0 is "Auto".
inline constexpr QMFullscreenPreviewResolution arFullscreenPreviewResolutions[10] = {
    {320, 240}, {512, 288}, {640, 480}, {854, 480}, {768, 576},
    {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
inline constexpr int kQMFullscreenPreviewResolutionCount = 10;
// Home and Space.
inline constexpr LKeyToCommandMap KeyDownCommandMapFullScreenPreviewDialog[2] = {{LKey(0x73000000), 7004},
                                                                                 {LKey(' '), 7003}};

// "%ix%i (%i:%i)" with the ratio reduced: "854x480 (427:240)". text holds 260 bytes.
void QMFullscreenPreviewResolutionText(const QMFullscreenPreviewResolution& row, char* text);
// The format's shape made the preview resolution's, keeping its height (wider) or its width.
void QMFitFormatToPreviewShape(LVideoFormat& format, int previewWidth, int previewHeight);
// The range Play plays from the cursor p on a ruler of length L marked in..out; nearEnd is
// the ruler's position of pixel 2 from which a start counts as the end.
void QMFullScreenPreviewPlayRange(int p, int length, int in, int out, int nearEnd, int& start, int& end);

class QMFullScreenPreviewDlg : public LResizableDialog,
                               public LTimeLineNotify,
                               public LTimelineDataControlNotify,
                               public QMPlaybackVideoNotify,
                               public LFullscreenWindow,
                               public LInterWinMessageHandler {
public:
  enum : int {
    kVideo = 7001,
    kRuler = 7002,
    kPlay = 7003,
    kSeekStart = 7004,
    kTime = 7005,
    kFullScreen = 7006,
    kClose = 7007,
    kResolutionLabel = 7008,
    kResolution = 7009,
    kCmClose = 7100,
    kCmResolution = 7101,
    kMsgDoubleClick = 8000,
  };
  static constexpr const char* kSection = "FullScreenPreview";

  // in or out -1: the whole clip.
  QMFullScreenPreviewDlg(uint32_t clip, const QMProject& project, QMEngineSourceServices& services, int start, int in,
                         int out);
  ~QMFullScreenPreviewDlg() override;

  // Modal over the parent, playing from the start position; false at once, nothing shown,
  // when the clip cannot be previewed.
  bool Open(LWindow& parent);

  // The format detected for "Auto" (valid once detected).
  const LVideoFormat& GetDetectedFormat() const { return detected_; }
  // The format the engine plays at now.
  const LVideoFormat& GetPlayingFormat() const { return playing_; }
  int GetResolutionIndex() const { return resolution_; }
  bool IsPlaying() const { return engine_.IsPlayback(); }
  bool IsShowingCheckerboard() const { return checkerboard_; }
  // Where the picture on the display is (ms), -1 before the first.
  int GetShownPosition() const;
  void GetLastPlayRange(int& start, int& end) const { start = playStart_, end = playEnd_; }
  LVideoTimeLineControl& GetRuler() { return ruler_; }
  // True when a clip of the handle can be previewed; the format "Auto" plays at.
  bool DetectDefaultFormat();

  void CmPlayPause();
  void EvSeekStart();
  void CmToggleFullScreen();

protected:
  // Cancelled: the dialog ends; false otherwise: the preview format.
  virtual bool DetectSequenceFormat(const QMSequence& sequence, int& width, int& height, double& frameRate,
                                    bool& cancelled);

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  void LayoutControls(int width, int height) override;
  bool EvKeyDown(LKey key) override;
  void CmHelp() override;
  bool CmCancel() override;

  void qmntfTime(int position) override;
  void qmntfStop(int position) override;
  void qmntfPlay() override;
  void tlnPositionChanged(unsigned int id) override;
  void tdcnPositionChanged(int position) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

private:
  const QMClip* ShownClip() const;
  void UpdatePreview();
  void SetPlayTip(const char* text);

  uint32_t clip_;
  const QMProject& project_;
  QMEngineSourceServices& services_;
  int start_, in_, out_;
  LVideoSink sink_;
  QMPlaybackVideo engine_;
  LVideoTimeLineControl ruler_;
  LVideoPositionControl time_;
  bool inFullScreen_ = false;
  int resolution_ = 0;
  bool formatDetected_ = false;
  LVideoFormat detected_;
  LVideoFormat playing_;
  bool checkerboard_ = true;
  bool engineMade_ = false;
  int playStart_ = -1, playEnd_ = -1;
  LToolTip tips_;
};

// Runs the dialog modally over the parent's window and destroys it when it ends.
void QMOpenFullScreenPreviewDlg(LWindow& parent, uint32_t clip, const QMProject& project, QMEngine& engine, int start,
                                int in, int out);
