// QMClipPreview: the preview pane. One clip or sequence of the project shown with its ruler
// and view-region bar, played by the pane's own engine, with overlay handlers over the
// picture. It never edits the project: what the user does goes to its host as messages. The
// kind, fixed when it is made: 1 the main window's clip pane, 2 its sequence pane, 3 the
// subtitles dialog's, 4 the effects dialog's. The concrete panes decide how a clip becomes a
// playback source.
#pragma once

#include <cstdint>
#include <string>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/capture/playback_sound.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_sink.h"
#include "ui/clip_control_panel.h"
#include "ui/clip_preview_logo_control.h"
#include "ui/clip_preview_panel.h"
#include "ui/paint_control_overlay_list.h"
#include "ui/playback_video.h"
#include "ui/playback_video_notify.h"
#include "ui/preview_play_range.h"
#include "ui/video_time_line_control.h"
#include "ui/view_region_control.h"
#include "ui/wave_window.h"

class QMClip;
class QMEngineSourceServices;
class QMGUICacheManager;
class QMPlaybackSource;
class QMProject;
class QMTrack;
class QMTrackClip;

class QMClipPreview : public QMClipPreviewPanel,
                      public LInterWinMessageHandler,
                      public QMPlaybackVideoNotify,
                      public QMViewRegionControlNotifyee,
                      public LTimeLineNotify,
                      public LSoundPlayerNotify,
                      public QMClipControlPanelPane,
                      public QMWaveWindowNotifyee {
public:
  // Control ids of the pane's window.
  static constexpr int kNoClipText = 2001, kMainPicture = 2002, kPreviousPicture = 2003, kNextPicture = 2004,
                       kViewRegionBar = 2013, kRuler = 2016, kLogo = 2019;
  // Messages to the host.
  static constexpr int kMsgStatusChanged = 103, kMsgClipOpened = 4052, kMsgClipClosed = 4078,
                       kMsgPlayState = 4046, kMsgCursorMoved = 4049, kMsgSequencePosition = 4017,
                       kMsgTrackLevels = 4068, kMsgIsStoryboard = 4045, kMsgNoSoundOutput = 4071,
                       kMsgSoundPlaying = 4072;
  // Live changes to the sound that plays.
  static constexpr int kSoundTrackVolume = 4098, kSoundTrackClipVolume = 4099, kSoundTrackClipMute = 4100;
  static constexpr int kPanelHeight = 64;

  QMClipPreview(QMProject& project, QMEngineSourceServices& engine, int kind,
                QMGUICacheManager* cacheManager = nullptr, QMPlaybackClock& clock = QMPlaybackClock::Monotonic());
  ~QMClipPreview() override;

  virtual void OpenClip(uint32_t handle, bool force) = 0;
  virtual void ReloadSource(bool keepFlags) = 0;

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EnableControls() override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;

  // ---- the main window's panel ----
  void CloseClip() override { CloseClip(true); }
  void StopPlaying() override { CmStopPreview(); }
  void TakeClipFrom(QMClipPreviewPanel& other, bool withPosition) override;
  std::string GetStatusText() const override { return status_; }
  void ClearStatusText() override { SetPreviewStatus(nullptr); }

  // ---- the clip ----
  void OpenClip(const QMClip& clip, const QMPlaybackSource& source, bool force);
  void CloseClip(bool notify);
  void CloseClipAndWait();
  void ReloadActiveClip();
  uint32_t GetActiveClip() const { return IsControlPanelValid() ? active_.handle : 0; }
  int GetActiveClipType() const { return IsControlPanelValid() ? active_.type : 0; }
  bool IsActiveClipTrackClip() const { return IsControlPanelValid() && active_.trackClip; }
  bool IsControlPanelValid() const { return panelValid_ && active_.handle != 0; }
  void ControlPanelInvalidate();
  // Sound worth scrubbing: a sound clip, a video with linked sound, a sequence.
  bool IsActiveClipAudio() const;
  // Asks the host (4045) whether its sequence view shows the storyboard.
  bool IsStoryboard();
  void CmFullScreenPreview();
  int GetPreviewInstance() const override { return kind_; }
  bool IsSequencePreview() const { return kind_ == 2; }

  // ---- display ----
  void SetPreviewStatus(const char* text);
  const std::string& GetPreviewStatus() const { return status_; }
  const std::string& GetCaption() const { return caption_; }
  void Update();

  // ---- overlays ----
  bool AddOverlayHandler(QMPaintControlOverlayHandler& handler);
  void RemoveOverlayHandler(QMPaintControlOverlayHandler& handler);
  void InitOverlayHandlers();

  // ---- playing ----
  // The sound player for a sound clip, else the engine.
  bool IsPlayback() const override;
  void CmPlay();
  void CmPlayPause();
  void CmStopPreview();
  void StartVideoPlayback(int position);
  void StartSoundPlayback(int position);
  void UpdateTrackSourceVolume(const QMTrack& track);
  void UpdateTrackClipSourceVolume(const QMTrackClip& clip);
  void UpdateTrackClipSourceMute(const QMTrackClip& clip);
  bool IsVolumeChanged() const { return volumeChanged_; }
  QMPreviewPlayRange GetPlaybackPositions(int start) const;
  void SetMarkRegion(int start, int end) { markStart_ = start, markEnd_ = end; }
  // The cursor moved by the pane itself or a player: the ruler follows, the host hears.
  void EvTimelinePositionChanged(int position, bool notify);
  void SetPosition(int position);
  void Seek(int position);

  void qmntfTime(int position) override;
  void qmntfEndOfStream() override;
  void qmntfPlay() override;
  void qmntfStop(int position) override;
  void qmntfVideoSourceOpened(int length) override;
  void qmntfSoundPlayerError() override;
  void spntfPlay(intptr_t id) override;
  void spntfStop(intptr_t id) override;
  void spntfPause(intptr_t id) override;
  void spntfTime(LSoundTime time, intptr_t id) override;
  void vrcnNewPosition(int position) override;
  void tlnPositionChanged(unsigned int id) override;

  // ---- the control panel and the waveform ----
  static constexpr int kWaveView = 2008;
  LWindow& GetPaneWindow() override { return *this; }
  bool ArePlaybackSourcesOpen() const override { return sourcesOpen_ || engine_.AreSourcesOpen(); }
  bool IsReloadingSource() const override { return reloadPending_; }
  bool CanMoveInPointToCursor() const override { return ruler_.GetPosition() < ruler_.tpOut; }
  bool CanMoveOutPointToCursor() const override { return ruler_.GetPosition() > ruler_.tpIn; }
  void wwntfPositionChanged(int x) override;
  QMClipControlPanel& GetControlPanel() { return panel_; }
  QMWaveWindow& GetWaveWindow() { return wave_; }

  LVideoTimeLineControl& GetRuler() override { return ruler_; }
  QMViewRegionControl& GetViewRegionBar() { return viewRegionBar_; }
  QMClipPreviewLogoControl& GetLogoControl() { return logo_; }
  QMPlaybackVideo& GetEngine() { return engine_; }
  QMPlaybackSound& GetSoundPlayer() { return sound_; }
  int GetLastShownPosition() const { return lastShown_; }
  bool IsReloadPending() const { return reloadPending_; }

protected:
  // What the pane opened: the clip, its type (for a track clip the type of the clip it
  // places) and whether it is a track clip.
  struct ActiveClip {
    uint32_t handle = 0;
    int type = 0;
    bool trackClip = false;
  };
  // The clip a track clip places, else the clip.
  const QMClip* ShownClip(const QMClip& clip) const;
  void BeginReload() {
    sourcesOpen_ = false;
    reloadPending_ = true;
    volumeChanged_ = false;
  }
  void SetSourceAt(const QMPlaybackSource& source, int position);
  int RulerLengthOf(const QMClip& clip) const;
  // A sound clip plays its source's sound on the sound player, never through the engine.
  void SetSoundSource(const QMPlaybackSource& source);

  QMProject& project_;
  QMEngineSourceServices& services_;
  QMGUICacheManager* cacheManager_;
  const int kind_;
  ActiveClip active_;

private:
  void SendHost(int id, intptr_t a, intptr_t b);
  void InitControlPanelAndWave();
  void SendLiveSoundControl(int id, long* data);
  void NoteNoSoundOutput();
  void CollectTrackLevels(int position);
  void PostHost(int id, intptr_t a, intptr_t b);

  LVideoTimeLineControl ruler_{true};
  QMViewRegionControl viewRegionBar_{ruler_};
  LVideoDisplaySinkCallbackInterWins mainMessages_, previousMessages_, nextMessages_;
  QMClipPreviewLogoControl logo_{mainMessages_};
  QMPlaybackVideo engine_;
  QMPlaybackSound sound_;
  LSoundSource soundSource_;
  bool soundPlaying_ = false;
  bool volumeChanged_ = false;
  LVideoSink mainSink_, previousSink_, nextSink_;
  QMPaintControlOverlayList overlays_;
  QMClipControlPanel panel_{project_};
  QMWaveWindow wave_{project_, services_, ruler_};
  bool panelValid_ = false;
  bool sourcesOpen_ = false;
  bool reloadPending_ = false;
  bool windowMade_ = false;
  int lastShown_ = -1;
  int clipIn_ = 0, clipOut_ = 0;
  int markStart_ = 0, markEnd_ = 0;
  int lastPressX_ = 0, lastPressY_ = 0;
  std::string status_, caption_;
};
