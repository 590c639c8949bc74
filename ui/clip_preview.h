// QMClipPreview: the preview pane. One clip or sequence of the project shown with its ruler
// and view-region bar, played by the pane's own engine, with overlay handlers over the
// picture. It never edits the project: what the user does goes to its host as messages. The
// kind, fixed when it is made: 1 the main window's clip pane, 2 its sequence pane, 3 the
// subtitles dialog's, 4 the effects dialog's. The concrete panes decide how a clip becomes a
// playback source.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/timer_handler.h"
#include "llib/capture/playback_sound.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/media_notify.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_sink.h"
#include "ui/clip_control_panel.h"
#include "ui/clip_preview_children.h"
#include "ui/clip_preview_logo_control.h"
#include "ui/clip_preview_own_children.h"
#include "ui/clip_preview_text_position_widget.h"
#include "ui/clip_preview_title_bar.h"
#include "ui/clip_preview_panel.h"
#include "ui/paint_control_overlay_list.h"
#include "ui/playback_video.h"
#include "ui/playback_video_notify.h"
#include "ui/preview_play_range.h"
#include "ui/small_wave_window.h"
#include "ui/thumbs_control.h"
#include "ui/video_time_line_control.h"
#include "ui/view_region_control.h"
#include "ui/wave_window.h"

class QMClip;
class QMEngineSourceServices;
class LPopupMenu;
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
                      public QMWaveWindowNotifyee,
                      public QMThumbsControlNotifyee,
                      public QMSmallWaveWindowNotifyee,
                      public QMWidgetNotifyee,
                      public LTimerHandler {
public:
  // Control ids of the pane's window.
  static constexpr int kNoClipText = 2001, kMainPicture = 2002, kPreviousPicture = 2003, kNextPicture = 2004,
                       kViewRegionBar = 2013, kThumbStrip = 2014, kRuler = 2016, kSmallWave = 2017,
                       kLogo = 2019;
  // The inline time input of the control panel.
  static constexpr int kPanelTimeInput = 2085;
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
  void ShowTitleBar(bool show) override;
  void ClearStatusText() override { SetPreviewStatus(nullptr); }

  // ---- the clip ----
  void OpenClip(const QMClip& clip, const QMPlaybackSource& source, bool force);
  void CloseClip(bool notify);
  void CloseClipAndWait();
  void ReloadActiveClip();
  // After the active clip's fade points changed: its sound again and the waveform redrawn.
  void UpdateFadePoints() {
    ReloadSource(false);
    wave_.Update();
  }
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

  void qmntfTime(int position) override;
  void qmntfEndOfStream() override;
  void qmntfPlay() override;
  void qmntfStop(int position) override;
  // Reports that answer an earlier seek or play than the engine's latest come late: they
  // leave the cursor where the user has put it since.
  void qmntfPlacedTime(int position, uint32_t placing) override;
  void qmntfPlacedStop(int position, uint32_t placing) override;
  void qmntfSoundPlayerError() override;
  void spntfPlay(intptr_t id) override;
  void spntfStop(intptr_t id) override;
  void spntfPause(intptr_t id) override;
  void spntfTime(LSoundTime time, intptr_t id) override;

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
  QMClipPreviewTitleBar& GetTitleBar() { return titleBar_; }
  QMThumbsControl& GetThumbStrip() { return thumbs_; }
  QMSmallWaveWindow& GetSmallWave() { return smallWave_; }
  // Where the strip asks for the thumbnails it lacks; null: it shows what is cached.
  void SetThumbFrameRequests(QMThumbFrameRequests* requests) { thumbs_.SetRequests(requests); }
  // The strip shows the active clip (not a sound clip's), from the clip's in point in the
  // effects pane.
  void UpdateThumbFrames();
  void UpdateThumbframes() override { UpdateThumbFrames(); }
  // The main window relays the sequence window's cursor drags and the cache's new regions.
  void UpdateMarkedRegion() override { UpdateTimelineMarkRegion(); }
  void StartAutoScroll() override { TimelineAutoscrollStart(); }
  void StopAutoScroll() override { TimelineAutoscrollStop(); }
  void TimelineCursorDrag() override { tlnCursorDrag(); }
  void TimelineCursorDrop() override { tlnCursorDrop(); }
  void ShowThumbnailControl();
  QMPlaybackVideo& GetEngine() { return engine_; }
  QMPlaybackSound& GetSoundPlayer() { return sound_; }
  int GetLastShownPosition() const { return lastShown_; }
  bool IsReloadPending() const { return reloadPending_; }

  // ---- time axis, commands and messages ----
  // The children the pane reaches besides its picture; null: none shown.
  void SetChildren(QMClipPreviewChildren* children) { children_ = children != nullptr ? children : &ownChildren_; }

  int GetPosition() const override { return ruler_.GetPosition(); }
  bool IsAtEnd() const override { return ruler_.GetPosition() >= ruler_.GetEnd(); }
  bool CanZoomIn() const override { return ruler_.IsZoomInEnabled(); }
  // A whole length of at least 1 of which less is in view.
  bool IsZoomedIn() const override { return ruler_.GetEnd() >= 1 && ruler_.GetSpan() < ruler_.GetEnd(); }
  bool IsSaveAsNewClipEnabled() const override;
  // The cursor without scrolling and without a seek; the displays follow.
  void SetPosition(int position);
  // Shows the frame at the cursor, or at the temporary position while that is active.
  void Seek();
  void EvTimelinePositionChanged(int position, bool immediate);
  void EvTimelineViewRegionChanged();
  void GetViewRegion(int& start, int& end) const { ruler_.GetViewRegion(start, end); }
  void SetViewRegion(int start, int end);
  void ConstrainViewRegion(int& start, int& end) const;
  void UpdateTimelineControls(bool immediate);
  void SaveClipTimelineSettings(uint32_t handle);
  bool LoadClipTimelineSettings(uint32_t handle);
  void UpdateWaveWindowCursorLine();

  void GetInOut(int& in, int& out) const { in = ruler_.tpIn, out = ruler_.tpOut; }
  int GetClipIn() const { return clipIn_; }
  int GetClipOut() const { return clipOut_; }
  void SetIn(int in);
  void SetOut(int out);
  void CmInPoint() { CmInOutPoint(true); }
  void CmOutPoint() { CmInOutPoint(false); }
  void SetInOutPointClamping(int min, int max) { clampMin_ = min, clampMax_ = max; }
  void ResetInOutPointClamping() { SetInOutPointClamping(0, INT_MAX); }
  bool IsInPointChangeable() const { return ruler_.GetPosition() < ruler_.tpOut; }
  bool IsOutPointChangeable() const { return ruler_.tpIn < ruler_.GetPosition(); }
  void EnableChangingInOut(bool changeable);
  void SetTimelineControlFlags();
  void UpdateInOutFromClip();
  void OnHighlightUpdateRequired();

  void SetMarkRegion(int start, int end);
  void ClearMarkRegion();
  void UpdateTimelineMarkRegion();

  void TemporarySeekStart();
  void TemporarySeek(int position);
  void TemporarySeekEnd();
  bool IsTemporarySeek() const { return temporarySeek_; }
  int GetTemporarySeek() const { return temporaryPosition_; }
  bool ScrubStart();
  // samples -1: one pixel's worth of the ruler.
  void Scrub(int position, int samples);
  void ScrubStop();
  void ScrubBackForward(bool back);
  void ScrubBack() { ScrubBackForward(true); }
  void ScrubForward() { ScrubBackForward(false); }
  bool IsScrubbing() const { return scrubbing_; }

  void TimelineAutoscrollStart();
  void TimelineAutoscrollStop();
  void TimelineAutoscrollTick();
  bool IsAutoscrollActive() const { return autoscroll_; }

  void CmZoomIn();
  void CmZoomOut();
  void CmZoomFull();
  void CmZoomInOut();
  void CmGotoStart();
  void CmGotoEnd();
  void CmAddToSequence(int id);
  void CmShowPrevNext();
  void CmTextChanged();
  void CmSetInPoint() { EvShowChangePointDlg(4073, -1); }
  void CmSetOutPoint() { EvShowChangePointDlg(4074, -1); }
  // A typed time (or -1 for the dialog) for the start, end, cursor or duration; false when
  // it was refused or cancelled.
  bool EvShowChangePointDlg(int id, int time);
  void FadeIn();
  void FadeOut();
  void ClearFadePoints();
  void DeleteThisFadePoint();
  // Null for kinds and clips without a picture menu.
  std::unique_ptr<LPopupMenu> BuildContextMenu();
  void CmShowContextMenu();
  // Null while the waveform holds no clip; remembers the fade point under (x, y).
  std::unique_ptr<LPopupMenu> BuildWaveMenu(int x, int y);
  void EvWidgetChanged(QMWidgetBase& widget) override;
  void EvWidgetFinishedChanging(QMWidgetBase& widget) override;
  void EvWidgetChanged(QMClipPreviewTextPosition& widget);
  void EvWidgetFinishedChanging(QMClipPreviewTextPosition& widget);
  QMClipPreviewTextPositionWidget& GetTextPositionWidget() { return textPosition_; }
  // The pane's own text-position widget; only its drags reach the host.
  void SetTextPositionWidget(QMClipPreviewTextPosition* widget) { textWidget_ = widget; }
  // The next text clip opened here puts the typing focus in its text (timer 3004).
  void FocusTextAreaOnNextOpen() { focusTextOnNextOpen_ = true; }

  void Command(int id, int code) override;
  void EvTimer(int id) override;

  void vrcnNewPosition(int position) override;
  void tlnPositionChanged(unsigned int id) override;
  void tlnViewRegionChanged(unsigned int id) override;
  void tlnCursorDrag() override;
  void tlnCursorDrop() override;
  void tlnInPointStartDrag(bool in) override;
  void tlnInPointDragging(bool in) override;
  void tlnInPointEndDrag(bool in) override;
  void tdcnPositionChanged(int ms);
  void EvThumbsControlTimelinePositionChanged(int x) override { vrcnNewPosition(ruler_.GetPositionFromPixel(x)); }
  void EvSmallWaveWindowTimelinePositionChanged(int ms) override { vrcnNewPosition(ms); }
  void EvThumbsControlTimelineViewRegionChanged(int start, int end) override;
  void EvSmallWaveWindowTimelineViewRegionChanged(int start, int end) override {
    EvThumbsControlTimelineViewRegionChanged(start, end);
  }
  void wwntfViewRegionChanged(int start, int end) override;
  void EvThumbsControlMouseDown() override { TimelineAutoscrollStart(); }
  void wwntfPositionBeginChange() override { TimelineAutoscrollStart(); }
  void EvThumbsControlMouseUp() override { TimelineAutoscrollStop(); }
  void wwntfPositionEndChange() override { TimelineAutoscrollStop(); }
  void wwntfFadePointChanged(const LList<LSoundClipFadePoint>& points) override;
  void wwntfFadePointEndChange() override;
  void wwntfShowMenu(int x, int y) override;
  // A playing sound clip is heard again from where it is, with what changed.
  void RestartSoundPlayer();

protected:
  // The players the pane drives: the sound player for a sound clip, else the engine.
  virtual void SeekPlayer(int position);
  virtual bool ScrubPlayerStart(LSoundSource& source, int position);
  virtual void ScrubPlayer(int position, int samples);
  virtual void ScrubPlayerStop();

private:
  void CmInOutPoint(bool in);
  void ListenToChildren();
  bool TypedTimeRefused(const char* message);
  QMClipPreviewChildren* children_ = &ownChildren_;
  QMClipPreviewTextPositionWidget textPosition_{this};
  QMClipPreviewTextPosition* textWidget_ = &textPosition_;
  int clampMin_ = 0, clampMax_ = INT_MAX;
  bool inOutChangeable_ = true;
  bool temporarySeek_ = false;
  int temporaryPosition_ = -1;
  bool scrubbing_ = false;
  LSoundSource scrubSource_;
  bool autoscroll_ = false, scrollLeft_ = false, scrollRight_ = false;
  bool textOffsetChanging_ = false;
  bool hasFadePoint_ = false;
  int64_t fadePointTime_ = 0;
  // The end of the last play: times reported after it never pass it.
  int playEnd_ = -1;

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
  bool HasTitleBar() const;
  void InitTitleBar();
  // Over a text clip of the clip pane, the widget that drags its text.
  void AttachTextPosition(const QMClip* shown);
  void SendLiveSoundControl(int id, long* data);
  void NoteNoSoundOutput();
  void PlayStopped(int position, bool moveCursor);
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
  QMThumbsControl thumbs_{ruler_, project_, cacheManager_, nullptr, kind_ == 2 || kind_ == 3};
  QMSmallWaveWindow smallWave_{ruler_, services_, project_, kind_ == 4};
  // The last layout left room for the strip or the small waveform under the picture; which
  // of them is shown.
  bool stripFits_ = false, thumbsShown_ = false, smallWaveShown_ = false;
  QMClipPreviewOwnChildren ownChildren_{panel_, wave_, thumbs_, thumbsShown_, smallWave_, smallWaveShown_};
  QMClipPreviewTitleBar titleBar_{*this};
  bool titleBarWanted_ = false;
  bool panelValid_ = false;
  bool sourcesOpen_ = false;
  bool focusTextOnNextOpen_ = false;
  bool reloadPending_ = false;
  bool pictureHeld_ = false;  // left enabled for the drag over it
  bool windowMade_ = false;
  int lastShown_ = -1;
  int clipIn_ = 0, clipOut_ = 0;
  int markStart_ = 0, markEnd_ = 0;
  int lastPressX_ = 0, lastPressY_ = 0;
  std::string status_, caption_;
};
