// QMSuperSequenceWindow: the main window's panel of every editing view of the current
// sequence: the "Timeline" / "Storyboard" tabs, the time ruler over the video-track and the
// audio-track areas with a divider between them, the storyboard with its own ruler, the
// zoom and scroll strip, the empty-sequence hint and the cursor-tool palette. The main
// window calls it after every edit; it relays its children's messages up, renumbering a
// few. Records and objects passed by address live only during the synchronous send.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_handler.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "project/handle_list.h"
#include "project/timeline_bookmark.h"
#include "ui/main_window_move_bar.h"
#include "ui/sequence_views_panel.h"
#include "ui/sequence_window.h"
#include "ui/storyboard_ruler.h"
#include "ui/storyboard_view.h"
#include "ui/time_line_notify.h"
#include "ui/timeline_panel.h"
#include "ui/timeline_tool_window.h"
#include "ui/video_time_line_control.h"

class QMEngine;
class QMGUICacheManager;
class QMGhostClip;
class QMProject;
class QMSequence;
class QMTrackWindow;

class QMSuperSequenceWindow : public QMSequenceViewsPanel,
                              public LInterWinMessageHandler,
                              public LTimerHandler,
                              public LTipWithCheck<LTrackableToolTip>,
                              public LTimeLineNotify,
                              public LMouseHandler {
public:
  enum : int {
    kTabBarId = 3018,
    kTimelineId = 3019,
    kStoryboardTimelineId = 3020,
    kMoveBarId = 3021,
    kTooltipId = 3023,
    kTipTimer = 3050,
    kTipMs = 6000,
    kModeTimeline = 0,
    kModeStoryboard = 3,
    kFreeSpaceMs = 300000,
  };

  // Without a storyboard the empty one stands in.
  QMSuperSequenceWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache,
                        std::unique_ptr<QMStoryboardView> storyboard = nullptr);
  ~QMSuperSequenceWindow() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override;
  void Command(int id, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override;
  void EvTimer(int id) override;

  // The storyboard's stills: its items are the storyboard's to free.
  void EvQueuedNotifyData(unsigned type, const void* data, unsigned long length) override {
    Storyboard().EvQueuedNotifyData(type, data, length);
  }

  void tlnViewRegionChanged(unsigned int id) override;
  void tlnScrolled(unsigned int id) override;
  void tlnPositionChanged(unsigned int id) override;
  void tlnCursorDrag() override;
  void tlnCursorDrop() override;
  bool tlnContextMenu(int x) override;
  void tlnBookmarkChanged(const LTimeLineBookmark& bookmark, int oldPosition) override;
  void tlnBookmarkLButtonDown(const LTimeLineBookmark& bookmark) override;
  void tlnBookmarkLButtonUp(const LTimeLineBookmark& bookmark) override;

  void EvMouseOut() override { ShowCursorTool(false); }
  void EvLButtonDown(int, int) override { ShowCursorTool(false); }
  void EvRButtonDown(int, int) override { ShowCursorTool(false); }
  void EvMouseWheel(int x, int y, int delta) override;
  void EvMouseHWheel(int x, int y, int delta) override;

  // What the editing commands and the main window's messages ask of the views, over the
  // host's own operations (super_sequence_window_views.cpp).
  void ReloadViewData() override { UpdateViewData(); }
  void ReloadTrackData() override { UpdateTrackData(); }
  void RedrawCursor() override { UpdateTimelineCursor(); }
  void SetTimelineRegion(int start, int end) override { SetTimelineViewRegion(start, end); }
  void GetTimelineRegion(int& start, int& end) const override;
  void SetTimelineLength(int length) override { SetTimelineEnd(length); }
  int GetTimelineLength() const override;
  int GetPositionFromPixel(int x) const override;
  int GetTrackAreaWidth() const override;
  bool GetMarkedRegion(int& start, int& end) const override;
  void ClearMarkedRegion() override { ClearMarkRegion(); }
  void RemoveGhosts() override { ClearAllGhostClips(); }
  void AddGhost(const QMGhostClip& ghost, bool audio, int row) override;
  void SetRippleInsertLine(int position) override { ShowRippleInsertLine(position); }
  void ScrollToClip(uint32_t trackClip) override { ScrollToShowClip(trackClip); }
  void ScrollToTrack(uint32_t track) override;
  void ShowTip(const char* text, int x) override;
  void HideTip() override;
  void SetDragCursor(int cursor) override;
  void ShowCursorTool() override { ShowCursorTool(true); }
  void RedrawSimple() override { UiSimpleRedraw(false); }
  void ReloadMoveBar() override { ReloadMovebar(); }
  void RefreshLevels() override { UiResetDBDisplays(); }
  void ZoomIn() override;
  void ZoomOut() override;
  bool CanZoomIn() const override { return Timeline.IsZoomInEnabled(); }
  int GetTotalSpan() const override { return Timeline.GetEnd(); }
  int GetVisibleSpan() const override { return Timeline.GetSpan(); }
  void UpdateThumbnails(const QMHandleList& trackClips) override { UpdateThumbsForClips(trackClips); }
  void RedrawCacheBars(const QMHandleList& clips) override { UpdateCacheBarsForClips(clips); }

  // What the main window calls.
  bool IsStoryboard() const override { return eSequenceWindowMode == kModeStoryboard; }
  void SetSequenceWindowMode(int mode) override;
  void HideCursorTool() override { ShowCursorTool(false); }
  void SetToolbarTab(int tabId) override { SetCurrentTab(tabId); }
  void UiUpdateSequence();
  void UiSimpleRedraw(bool force);
  void UiUpdateScroll(bool scroll);
  void UiUpdateTimelineCursor();
  void UpdateTimelineCursor();
  void UpdateTrackData();
  void UpdateViewData();
  void UpdateViews();
  void UpdateViewsNow();
  void Redraw() override;
  void Relayout();
  LVideoTimeLineControl& GetTimeline() { return Timeline; }
  LVideoTimeLineControl& GetStoryboardTimeline() { return StoryboardTimeline; }
  LVideoTimeLineControl& GetCurrentTimeline() { return IsStoryboard() ? StoryboardTimeline : Timeline; }
  void GetTimelineViewRegion(int& start, int& end);
  void SetTimelineViewRegion(int start, int end);
  void CorrectViewRegion(int& start, int& end);
  int GetTimelineEnd() { return GetCurrentTimeline().GetEnd(); }
  void SetTimelineEnd(int length);
  int GetTimelinePosition() { return GetCurrentTimeline().GetPosition(); }
  void SetTimelinePosition(int position) { GetCurrentTimeline().SetPosition(position, true); }
  int GetMarkStart() const { return Timeline.tpMarkStart; }
  int GetMarkEnd() const { return Timeline.tpMarkEnd; }
  bool IsMarkRegion() const { return Timeline.tpMarkStart != Timeline.tpMarkEnd; }
  void ClearMarkRegion();
  void ScrollToShowClip(unsigned handle);
  void ScrollToShowVideoTrack(const QMTrackWindow* header) { VideoSequenceWindow.ScrollToShowTrack(header); }
  void ScrollToShowSoundTrack(const QMTrackWindow* header) { SoundSequenceWindow.ScrollToShowTrack(header); }
  QMTrackWindow* GetVideoTrackAtIndex(unsigned long index) { return VideoSequenceWindow.GetTrackAtIndex(index); }
  QMTrackWindow* GetSoundTrackAtIndex(unsigned long index) { return SoundSequenceWindow.GetTrackAtIndex(index); }
  QMTrackWindow* GetControlsForTrack(unsigned handle);
  void AddVideoGhostClip(int track, QMGhostClip* ghost) { VideoSequenceWindow.AddGhostClip(track, ghost); }
  void AddSoundGhostClip(int track, QMGhostClip* ghost) { SoundSequenceWindow.AddGhostClip(track, ghost); }
  void ClearAllGhostClips();
  void ShowRippleInsertLine(int position);
  void SetSnapLine(int position);
  void ClearSnapLine();
  bool IsSnapping() const { return VideoSequenceWindow.IsSnapping() || SoundSequenceWindow.IsSnapping(); }
  void CancelDrag();
  void ClearSelection() override;
  // The arrow keys: dx along the track, dy across the tracks, each clamped to one step.
  void MoveSelection(int dx, int dy) override;
  void UpdateViewForClip(unsigned handle);
  void UpdateClip(unsigned handle) { UpdateViewForClip(handle); }
  void UpdateThumbsForClip(unsigned handle) { UpdateViewForClip(handle); }
  void UpdateClips(const QMHandleList& handles);
  void UpdateThumbsForClips(const QMHandleList& handles) { UpdateClips(handles); }
  void UpdateCacheBarsForClips(const QMHandleList& handles);
  void ReloadStoryboardThumb(unsigned handle) { Storyboard().ReloadThumbForClip(handle); }
  // In screen pixels; false when the sequence holds no such clip.
  bool GetHitTransitionButtonRect(LRectangle& r, unsigned handle);
  bool GetHitVolumeButtonRect(LRectangle& r, unsigned handle);
  void UiResetDBDisplays() { SoundSequenceWindow.UiResetDBDisplays(); }
  void UiUpdateDBDisplays() { SoundSequenceWindow.UiUpdateDBDisplays(); }
  void EmptySequenceBubbleTipShow(const char* text);
  void ShowCursorTool(bool open);
  void SetCurrentTab(int tab);
  void ReloadMovebar() { bMoveBarInitialised = false; }
  int GetTooltipControl() const { return kTooltipId; }

  // For the main window's tests and the host's.
  QMSequenceWindow& GetVideoSequenceWindow() { return VideoSequenceWindow; }
  QMSequenceWindow& GetSoundSequenceWindow() { return SoundSequenceWindow; }
  QMStoryboardView& GetStoryboard() { return Storyboard(); }
  QMTimelinePanel& GetTimelinePanel() { return TimelinePanel; }
  QMHMoveBar& GetMoveBar() { return mbMoveBar; }
  LTabBar& GetTabBar() { return TabBar; }
  QMTimelineToolWindow* GetToolWindow() const { return ptrToolWindow.get(); }
  int GetLastVideoSequenceWindowHeight() const { return iLastVideoSequenceWindowHeight; }
  int GetSoundSequenceWindowY() const { return iSoundSequenceWindowY; }
  double GetMoveBarRatio() const { return dMoveBarRatio; }
  // Shown by its host (the window's own flag, whatever its host's).
  static bool IsEmbeddedWindowShown(LEmbeddedWindow& window);

  int eSequenceWindowMode;

protected:
  // The seams of the tests: the messages to the main window, the general menu of the
  // video-track area, and the full refresh of the track areas.
  virtual void SendMessage(int id, intptr_t a, intptr_t b) { SendParentInterWinMessage(id, a, b); }
  virtual void OpenGeneralMenu(int position) { VideoSequenceWindow.EvTrackControlPanelRightClick(0, position); }
  virtual void RefreshTrackAreas();
  // The repaint of a clip's rectangle (track-view pixels) in an area.
  virtual void RedrawClipRect(QMSequenceWindow& area, const LRectangle& r) { area.GetTrackView().Redraw(r); }

private:
  QMSequence* Sequence() const;
  QMStoryboardView& Storyboard() { return *StoryboardSequenceWindow; }
  void ClampMoveBar(int height);
  void UpdateBookmarks();
  void BothAreas(void (QMSequenceWindow::*op)());
  // The clip of the track next to c's across (step as shown), or null.
  uint32_t FindClipAcross(const QMTrackClip& clip, int dy);
  bool ScreenRectOfTrackViewHit(LRectangle& r, unsigned handle);

  QMProject* Project;
  QMEngine* Engine;
  QMGUICacheManager* GUICacheManager;
  LVideoTimeLineControl Timeline{false};
  QMTimelinePanel TimelinePanel;
  std::unique_ptr<QMStoryboardView> StoryboardSequenceWindow;
  QMNonLinearVideoTimeLineControl StoryboardTimeline{*StoryboardSequenceWindow};
  QMSequenceWindow VideoSequenceWindow;
  QMSequenceWindow SoundSequenceWindow;
  std::unique_ptr<QMTimelineToolWindow> ptrToolWindow;
  QMHMoveBar mbMoveBar{4};
  bool bMoveBarInitialised = false;
  int iLastWindowHeight = 0;
  int iLastVideoSequenceWindowHeight = -1;
  int iLastSoundSequenceWindowY = -1;
  int iSoundSequenceWindowY = 0;
  double dMoveBarRatio = 0.0;
  int iTabbedToolbarTab = 10;
  LTabBar TabBar;
  LTimeLineBookmark tlnBookmarkDragging;
  int tpViewStartBefore = 0;
  int tpViewEndBefore = 1;
  bool initialised_ = false;
  // What SetDragCursor set last: the arrow goes back only over a cursor it put up.
  int dragCursor_ = 0;
};
