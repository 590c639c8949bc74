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
#include "llib/gui/paint_control.h"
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

class QMStoryboardWindow : public QMStoryboardView {
public:
  enum : int { kRowId = 3024, kScrollBarId = 3025, kScrolledCommand = 3002 };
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

  private:
    QMStoryboardWindow& owner_;
  };
  struct ScaledThumb {
    const unsigned char* source = nullptr;  // the still it was made of
    int block = 0;
    LImageBuffer image;
  };

  QMSequence* Sequence() const;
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
  int testWidth_ = 0, testHeight_ = 0;
};
