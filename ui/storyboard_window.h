// QMStoryboardWindow: the storyboard view of the current sequence: its first video track
// as one row of equal square blocks, a clip's block with its still, duration, effect
// buttons and cache bar, a gap's block with its length, transition buttons on the seams,
// the play cursor as a red line, and a scroll bar under the row. The row is one paint
// control; scrolling moves its pixels and repaints only what was uncovered. Stills are
// built on the engine's storyboard queue and arrive through EvQueuedNotifyData, which
// frees each finished item once. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/drag_drop_handler.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "llib/media/sound_source.h"
#include "project/handle_list.h"
#include "ui/storyboard_layout.h"
#include "ui/storyboard_view.h"

class QMEngine;
class QMGUICacheManager;
class QMProject;
class QMSequence;
class QMTrack;
class QMTrackClip;

class QMStoryboardWindow : public QMStoryboardView,
                           public LTimerHandler,
                           public LTipWithCheck<LTrackableToolTip>,
                           public LDragDropHandler {
public:
  enum : int { kRowId = 3024, kScrollBarId = 3025, kScrolledCommand = 3002, kCloseGapCommand = 3001 };
  enum : int { kTipTimer = 100, kDragTimer = 4000 };
  // The per-clip buttons the mouse hovers and presses.
  enum Button : int { kNoButton, kVideoEffects, kTransitions, kTransitionDuration, kDuration, kSoundEffects, kVolume };
  static constexpr const char* kHint = "Drag and drop your video, text and image clips here";

  QMStoryboardWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache);
  ~QMStoryboardWindow() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;

  // ---- the host's interface ----
  void UiUpdateStoryboard() override;
  void UiUpdateScroll() override;
  void Relayout() override { UpdateScrollBar(); }
  void Redraw() override { row_.Update(); }
  void SetTimeline(LVideoTimeLineControl& ruler) override { pTimeline = &ruler; }
  void SetViewRegion(int start, int end) override;
  void ScrollToEndPosition(int end) override;
  void ScrollToShowClip(unsigned clip) override;
  void UpdateTimelineCursor() override;
  void UpdateCacheBarsForClip(unsigned clip) override;
  void ReloadThumbForClip(unsigned clip) override;
  bool GetTransitionsButton(unsigned clip, LRectangle& r) override;
  bool GetSoundEffectsButton(unsigned clip, LRectangle& r) override;
  int GetTrackHeight() const override { return Layout().B(); }
  int GetTrackTop() const override { return Layout().Y(); }
  QMStoryboardLayout Layout() const override;
  bool IsProjectLoading() const override;
  void EvQueuedNotifyData(unsigned type, const void* data, unsigned long length) override;

  // ---- scrolling ----
  int GetScrollOffset() const { return scroll_; }
  void ScrollTo(int position);
  void SetScrollOffset(int offset);
  void UpdateScrollBar();
  // The ruler x of the cursor (one right of its block-area pixel, minus the scroll).
  int GetPixelForTimelinePosition() const;
  // Repaints a clip's block and the transitions button reaching into the next one.
  void UpdateClip(uint32_t clip);
  // Hands the reload list to the engine and empties it.
  void TmReloadThumbs();

  // ---- mouse, selection and drops ----
  void EvMouseMove(int x, int y);
  void EvMouseOut();
  void EvLButtonDown(int x, int y);
  void EvLButtonUp(int x, int y);
  void EvDoubleClick(int x, int y);
  void EvRButtonUp(int x, int y);
  void EvMouseWheel(int x, int y, int delta) override;
  void EvMouseHWheel(int x, int y, int delta);
  void EvTimer(int id) override;
  void EvSelectClip(uint32_t clip);
  void ClearSelection() override;
  void MoveSelection(int step) override;
  void CancelDrag() override;
  // Reorders the selection to the drop index (between the undo step and 32).
  void EvMoveClips();
  // Asks for the gap's new length and applies it; false when cancelled or unchanged.
  bool ChangeGapDuration(int start, int end);
  // The gap dialog's answer; the test seam replaces the dialog.
  virtual bool AskGapDuration(int current, int& length);
  // Items dragged over the window at a window x; files or bin items dropped there.
  void OnDragOver(int x, int y);
  void OnDragLeave();
  void DropFilesAt(int x, const LDroppedFileData* files);
  void OnDropItems(int x);
  // The drag layer's side: files, bin rows and image-list items are all taken.
  bool EvDragStarted(LDroppedFileData&) override { return true; }
  bool EvDragStarted(LDroppedListViewElement) override { return true; }
  bool EvDragStarted(LDroppedImageSelectionListElement) override { return true; }
  void EvDragging(LDroppedFileData& data) override;
  void EvDragging(LDroppedListViewElement element) override;
  void EvDragging(LDroppedImageSelectionListElement element) override;
  void EvDropFiles(LDroppedFileData& data) override;
  void EvDropListViewElement(LDroppedListViewElement& element) override;
  void EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) override;
  void EvDragStopped() override { OnDragLeave(); }
  // The blocks left of the drag x whose centre it passed, and the indicator's x.
  int GetDropIndex() const;
  const std::string& GetTipText() const { return shownTip_; }
  uint32_t GetHoverClip() const { return hoverClip_; }
  Button GetHoverButton() const { return hoverButton_; }
  bool IsDragging() const { return bDragging; }
  // The gap a right click remembered, for tests of the menu's command.
  void SetGapForTest(int start) { gapStart_ = start; }

  // ---- painting ----
  void PaintRow(LPaintContext& ctx);
  // Seams of the tests: the row's size when it is not on screen, and the repaints and
  // blits it asks for (window pixels).
  void SetSizeForTest(int width, int height) { testWidth_ = width, testHeight_ = height; }
  virtual void RepaintRect(int x, int y, int width, int height);
  virtual void ScrollRect(int dx, int x, int y, int width, int height);
  // How many times a still was scaled to the block's frame.
  int GetThumbResizeCount() const { return thumbResizes_; }
  // The last linked-sound profile drawn: one maximum and one minimum byte a column.
  const std::vector<unsigned char>& GetWaveformProfile(bool maximum) const { return maximum ? waveUp_ : waveDown_; }
  // Drop feedback for the editing side: the drop x while something is dragged.
  void SetDropIndicator(bool dragging, int x) { bDragging = dragging, iGhostClipX = x; }

private:
  class Row : public LPaintControl {
  public:
    explicit Row(QMStoryboardWindow& owner) : owner_(owner) {}
    void Paint(LPaintContext& ctx) override { owner_.PaintRow(ctx); }
    void EvMouseMove(int x, int y) override { owner_.EvMouseMove(x, y); }
    void EvMouseOut() override { owner_.EvMouseOut(); }
    void EvLButtonDown(int x, int y) override { owner_.EvLButtonDown(x, y); }
    void EvLButtonUp(int x, int y) override { owner_.EvLButtonUp(x, y); }
    void EvDoubleClick(int x, int y) override { owner_.EvDoubleClick(x, y); }
    void EvRButtonUp(int x, int y) override { owner_.EvRButtonUp(x, y); }
    void EvMouseWheel(int x, int y, int delta) override { owner_.EvMouseWheel(x, y, delta); }
    void EvMouseHWheel(int x, int y, int delta) override { owner_.EvMouseHWheel(x, y, delta); }

  private:
    QMStoryboardWindow& owner_;
  };
  struct ScaledThumb {
    const unsigned char* source = nullptr;  // the still it was made of
    int block = 0;
    LImageBuffer image;
  };

  QMSequence* Sequence() const;
  // The button of the clip's block under the point (the linked sound clip's for its two).
  Button ButtonAt(const QMStoryboardLayout& layout, const QMTrackClip& clip, int x, int y, uint32_t& target) const;
  void HoverClear();
  void UpdateHover(int x, int y);
  void UpdateTip(int x, int y);
  void ShowTip();
  void HideTip();
  std::string ClipTipText(const QMTrackClip& clip) const;
  void DoButtonAction(Button button, uint32_t clip);
  void SendPosition(int x);
  void SendDragX(int x);
  void ScrollBy(int dx);
  bool Modifier(uint32_t key) const;
  // A point of the drag layer in the window's own pixels.
  LPoint FromRealWindow(int x, int y);
  int Width() const;
  int Height() const;
  void DrawClips(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track);
  void DrawClip(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track, const QMTrackClip& clip,
                int x);
  void DrawGap(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrackClip* previous,
               const QMTrackClip& next, int x);
  void DrawCacheBar(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track,
                    const QMTrackClip& clip, int x, int y);
  void DrawTransitionButtons(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track);
  void DrawTimelineCursor(LPaintContext& ctx, const QMStoryboardLayout& layout);
  void DrawWaveform(LPaintContext& ctx, const LRectangle& frame, const QMTrackClip& linked);
  // The still scaled to the frame, made again only when the still or the block size changed.
  const LImageBuffer* ScaledThumbFor(uint32_t clip, const LImageBuffer& still, int width, int height, int block);

  QMProject& Project;
  QMEngine& Engine;
  QMGUICacheManager& GUICacheManager;
  Row row_{*this};
  LVideoTimeLineControl* pTimeline = nullptr;
  bool bDragging = false;
  int iGhostClipX = -1;
  int iLastScrollWidth = -1;
  int nBlocks = 0;
  int qmLastCursor = -1;
  int iLastCursor = -1;
  int qmLastOffset = 0;
  bool bDrawCursor = true;
  int scroll_ = 0;
  QMHandleList lRegenerateThumbs;
  // Asked of the engine and not arrived yet: a paint does not ask again.
  std::unordered_set<uint32_t> requested_;
  std::unordered_map<uint32_t, ScaledThumb> scaled_;
  // A project clip's decoded sound and peak file, opened once.
  struct Sound {
    LSoundSource source;
    std::string peaks;
  };
  std::unordered_map<uint32_t, Sound> sounds_;
  std::vector<unsigned char> waveUp_, waveDown_;
  int thumbResizes_ = 0;
  LImageBuffer ibVolume, ibVolumeMuted, ibEffects, ibTransitions;
  LGuiFont fnt, fntUnderlined;
  bool initialised_ = false;
  // Hover and press.
  uint32_t hoverClip_ = 0;
  Button hoverButton_ = kNoButton;
  int gapHover_ = -1;
  uint32_t pressedClip_ = 0;
  Button pressedButton_ = kNoButton;
  uint32_t dragCandidate_ = 0;
  int pressX_ = -1, pressY_ = -1;
  int dragX_ = -1;
  bool clipDrag_ = false;
  bool scrubbing_ = false;
  bool ignoreMoves_ = false;
  int gapStart_ = -1;
  // Tips: the text built by the last move and the one on screen.
  std::string tipText_, shownTip_, pendingTip_;
  int tipX_ = 0, tipY_ = 0;
  bool tipShown_ = false;
  int testWidth_ = 0, testHeight_ = 0;
};
