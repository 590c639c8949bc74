// QMTrackView: the painted strip of one kind of tracks (video or audio) of the current
// sequence, one row per track and a strip for a new track beyond them. It reads the project
// only: the host calls UpdateViewData after every change of the sequence and must not let
// the view paint in between. Render states and decoded sound are worked out once per clip
// and carried over rebuilds in three maps, so a rebuild after an edit redoes only what
// changed. Layout, caches and geometry live in track_view.cpp, painting in
// track_view_paint.cpp, clip contents in track_view_contents.cpp, the hit test, the mouse
// and the tips in track_view_mouse.cpp. The view edits nothing but the ruler's cursor and
// selection and a dragged fade bar: every other action is a message to its window.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "ui/thumb_frame_requests.h"
#include "ui/track_view_data.h"
#include "ui/track_view_thumb_cache.h"

class LVideoTimeLineControl;
class LWindow;
class QMCacheManager;
class QMGUICacheManager;
class QMProject;
class QMSequence;
class QMTrack;
class QMTrackClip;

class QMTrackView : public LPaintControlPrePaint, public LTipWithCheck<LTrackableToolTip> {
public:
  static constexpr int kCollapsedHeight = 22;
  static constexpr int kExpandedHeight = 49;
  static constexpr int kButtonSize = 18;
  static constexpr int kTransitionButtonWidth = 24;
  static constexpr int kInsertionBand = 4;

  // type: 1 the video tracks, 2 the audio tracks.
  QMTrackView(QMProject& project, QMCacheManager& cache, QMGUICacheManager& guiCache, LVideoTimeLineControl& timeline,
              int type);
  ~QMTrackView() override;

  // The first view of the program loads the shared pictures.
  bool Init(LWindow& window, int id);

  void UpdateViewData();
  void UpdateCaches();
  void FindCaches(QMTrackClipViewData& data);
  void UpdateTimelineCursor();

  void AddGhostClip(int track, QMGhostClip* ghost);
  void ClearGhostClips();
  void ComputeGhostClipRange(int& first, int& last) const;

  // -1 when no row lies at y; the row's top into top when given.
  int GetTrackAtPosition(int y, int* top) const;
  static int GetExpandedTrackHeight(int trackCount, bool firstTrackEmpty, int viewHeight);
  int GetRowHeight(int index) const;

  // left, top, right, bottom.
  void Redraw(const LRectangle& r);
  // Inside the client area of the embedded window that holds the view, at its scroll
  // position; false without one.
  bool IsViewPositionVisible(int x, int y) const;

  bool CanClipShowButtons(const QMTrackClip& clip, const QMTrack& track) const;
  bool CanClipShowFadeInButton(const QMTrackClip& clip, const QMTrack& track) const;
  bool CanClipShowChainIcon(const QMTrackClip& clip) const;
  static bool CanClipShowThumbFrames(int width, int rowHeight, bool collapsed);
  void GetEffectButtonPosition(const QMTrackClip& clip, const QMTrack& track, int rowTop, int rowHeight, int& x,
                               int& y) const;
  void GetFadeInButtonPosition(const QMTrackClip& clip, int rowTop, int rowHeight, bool collapsed, int& x,
                               int& y) const;
  void GetVolumeButtonPosition(const QMTrackClip& clip, int rowTop, int rowHeight, bool collapsed, int& x,
                               int& y) const;
  LRectangle GetTransitionButtonRect(const QMTrackClip& clip, const QMTrack& track, int rowTop, int rowHeight) const;

  void Prepaint(LPaintContext& ctx) override;

  // Fills the hit clip, zone, hot rectangle, track and bar of the point.
  void HitTest(int x, int y);
  // The clip whose outgoing transition's bar lies under the point, on an unlocked track.
  const QMTrackClip* TransitionBarClipAt(int x, int y) const;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseHover(int x, int y) override;
  void EvMouseOut() override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  // Beside the mouse; a replaceable tip up is hidden first.
  void TipShow(const char* text);
  void TipHide();

  // The program's receiver of thumbnail requests; none drops them.
  void SetThumbFrameRequests(QMThumbFrameRequests* requests) { thumbRequests_ = requests; }

  int GetTrackCount() const { return iTrackCount; }
  int GetTrackCapacity() const { return iTrackCap; }
  QMTrackViewData& GetTrackData(int index) { return *arTrackData[size_t(index)]; }
  const LList<QMGhostClip>& GetNewTrackGhosts() const { return lGhostClips; }
  const LList<QMClipTransitionButton>& GetTransitionButtons() const { return lTransitionButtons; }
  int GetLastCursorX() const { return iLastCursorX; }
  int GetType() const { return Type; }
  size_t GetStateCacheSize() const { return ptrClipStateCache ? ptrClipStateCache->size() : 0; }
  size_t GetWaveformCacheSize() const { return ptrWaveformCache ? ptrWaveformCache->size() : 0; }
  static bool AreResourcesLoaded();
  // The profile of the waveform painted last: positive peaks, then negative.
  const std::vector<unsigned char>& GetWaveformProfile(bool positive) const {
    return positive ? arWaveformUp : arWaveformDown;
  }

  // Host-set lines, -1 to hide.
  int qmInsertionLine = -1;
  int qmSnapLine = -1;
  int iTrackDragIndex = -1;

  // What the last hit test found; painting shows it.
  int iHitTrack = -1;
  const QMTrackClip* pHitClip = nullptr;
  QMClipTransitionFadeBar HitBar;
  QMTrackViewHandle HitHandle = kQMTrackViewHandleNone;
  LRectangle rcHotHandle;
  bool bHandlePressed = false;
  bool bResizingTransitionLeft = false;
  bool bResizingTransitionFadeRight = false;
  bool bDragging = false;
  bool bSelecting = false;
  bool bSelectingStart = false;
  bool bSelectingEnd = false;
  bool bEnableInitialSelection = false;
  int qmSelectionStart = -1;
  int iSelectMouseDownX = 0;
  bool bTipShowing = false;
  bool bClipTipShowing = false;

  // A clip's button, as the storyboard's blocks show theirs too.
  static void PaintClipButton(LPaintContext& ctx, const LImageBuffer& picture, int x, int y, int w, int h,
                              bool pressed, bool hot);
protected:
  // Repaint seams, so that tests see which columns a cursor move asks for.
  virtual void MarkForRepaint(int x, int y, int w, int h) { Update(x, y, w, h); }
  virtual void RepaintNow(int x, int y, int w, int h) { UpdateNow(x, y, w, h); }
  virtual void MarkAllForRepaint() { Update(); }
  virtual bool IsTopLevelEnabled() const;
  virtual void SendMessage(int id, intptr_t value1, intptr_t value2) { SendParentInterWinMessage(id, value1, value2); }

private:
  using StateMap = std::map<QMHandleKey, std::unique_ptr<QMClipStateCache> >;
  using TransitionStateMap = std::map<QMHandleKey, std::unique_ptr<QMClipState> >;
  using WaveformMap = std::map<QMHandleKey, std::unique_ptr<QMWaveformCache> >;

  const QMSequence* Sequence() const;
  bool IsCollapsed(const QMTrack& track) const;
  bool FirstTrackEmpty() const;
  // The visible part of the clip in pixels, truncated.
  int VisibleClipPixels(const QMTrackClip& clip) const;
  int ClipButtonLeft(const QMTrackClip& clip) const;
  bool IsSoundClip(const QMTrackClip& clip) const;
  QMTrackClipViewData* FindViewData(uint32_t trackClip);
  bool HasGhostFor(uint32_t trackClip) const;
  uint32_t HitTrackHandle() const;
  const QMTrack* HitTrack() const;
  bool HitClipButton(const QMTrackClip& clip, const QMTrack& track, int row, int x, int y);
  void DragBar(int x);
  void DragSelection(int x);
  void SetRulerSelection(int start, int end);
  void ShowClipTip(const QMTrackClip& clip);

  void PaintTrack(LPaintContext& ctx, QMTrackViewData& data, int top, int height);
  void PaintClip(LPaintContext& ctx, QMTrackViewData& data, QMTrackClipViewData& clipData, const QMTrack& track,
                 int top, int height);
  void PaintCacheMarks(LPaintContext& ctx, const QMTrackClip& clip, const QMTrackClipViewData& clipData, int top,
                       int stripHeight, int clipStart, int clipEnd);
  void AddFadeBars(QMTrackViewData& data, const QMTrackClipViewData& clipData, const QMTrack& track, int top,
                   bool collapsed);
  void PaintFadeBars(LPaintContext& ctx, QMTrackViewData& data);
  void PaintGhostClips(LPaintContext& ctx, int trackIndex, int top, int height, bool locked, bool anyLocked);
  void PaintClipButtons(LPaintContext& ctx, const QMTrackClip& clip, const QMTrack& track, int top, int height,
                        int clipStart, int clipEnd);
  void PaintTransitionButtons(LPaintContext& ctx, QMTrackViewData& data, const QMTrack& track, int top, int height);
  void PaintNewTrackStrip(LPaintContext& ctx, int runningHeight);
  void PaintLines(LPaintContext& ctx, int runningHeight, bool stripPainted, int stripTop);
  void PaintRippleTriangle(LPaintContext& ctx, int x, int tipY);

  void PaintThumbFrames(LPaintContext& ctx, const QMTrackClip& clip, const QMClipState& state, int x0, int x1, int y,
                        int h, const QMGhostClip* ghost);
  void PaintWaveForm(LPaintContext& ctx, QMTrackClipViewData& data, int x0, int x1, int top, int h,
                     const QMGhostClip* ghost);
  void PaintVolumeEnvelope(LPaintContext& ctx, const QMTrackClip& clip, int x0, int x1, int top, int h, bool reversed);

  QMProject& Project;
  QMCacheManager& Cache;
  QMGUICacheManager& GUICacheManager;
  LVideoTimeLineControl& Timeline;
  int Type;

  std::vector<std::unique_ptr<QMTrackViewData> > arTrackData;
  int iTrackCount = 0;
  int iTrackCap = 0;
  LList<QMGhostClip> lGhostClips;
  std::vector<unsigned char> arWaveformUp;
  std::vector<unsigned char> arWaveformDown;
  int iLastCursorX = 0;
  LGuiFont fntSmall;
  LList<QMClipTransitionButton> lTransitionButtons;
  LImageBuffer ibCropTemp;
  QMTrackViewThumbCache thumbCache_;
  struct SoundCacheFiles {
    bool found = false;  // the sound data cache is there
    std::string peaks, data;
  };
  const SoundCacheFiles& FindSoundCacheFiles(const char* path);
  // The files' sound caches seen in the paint under way; null outside a paint.
  std::unordered_map<std::string, SoundCacheFiles>* soundFilesSeen_ = nullptr;
  SoundCacheFiles lastSoundFiles_;
  std::unique_ptr<StateMap> ptrClipStateCache;
  std::unique_ptr<TransitionStateMap> ptrTransitionStateCache;
  std::unique_ptr<WaveformMap> ptrWaveformCache;
  // The entries of ptrWaveformCache by the cached sound they read, rebuilt with it.
  std::unordered_map<std::string, const QMWaveformCache*> waveformByData_;
  std::vector<QMThumbFrameRequest> lThumbRequests;
  QMThumbFrameRequests* thumbRequests_ = nullptr;
  const char* placeholderText_ = nullptr;
  int placeholderWidth_ = -1;
  int placeholderHeight_ = 0;
  int placeholderLineWidth_ = 0;
  bool counted_ = false;
  int lastMouseX_ = INT_MIN;
  int lastMouseY_ = INT_MIN;
};
