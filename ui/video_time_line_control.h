// LVideoTimeLineControl: the time ruler, a painted strip over a stretch of a time line in
// ms with the play cursor, a marked selection, in and out points, coloured mark regions and
// bookmarks. It is also the pixel <-> position mapping that every track view, preview
// strip and keyframe lane shares, so that mapping is exact integer arithmetic (rounded
// half away from zero, never overflowing). The ruler changes only its own state and
// reports every user action to its listener.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gen/rectangle.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gen/point.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/measure_text.h"
#include "llib/gui/paint_control.h"
#include "ui/time_line_notify.h"
#include "ui/video_time_line_mark_region.h"

class LPopupMenu;

// Where the ruler's time labels go, one major tick after another: centred on the tick but
// inside the control, and left out when it would come within 10 px of the previous label
// (never the first).
struct LTimeLabelPlacer {
  int labelWidth;
  int controlWidth;
  bool first = true;
  int previousLeft = 0;
  // Labels start no further left: clear of what covers the ruler's start.
  int minimumLeft = 0;

  // False when the label at tick x is left out; else its left edge.
  bool Place(int x, int& left) {
    left = x - (labelWidth >> 1);
    if (left < minimumLeft) left = minimumLeft;
    if (left + labelWidth > controlWidth) left = controlWidth - labelWidth;
    if (!first && left < previousLeft + labelWidth + 10) return false;
    first = false;
    previousLeft = left;
    return true;
  }
};

// Which major ticks get a label: every one whose time is a multiple of the result, the
// major interval times 1, 2 or 5 times a power of ten, the first whose labels stand room
// pixels apart (a label's width and 10). Labels then come at even steps (0, 2, 4, 6 s),
// never at the uneven ones that leaving out each label too close to the last would give
// (0, 3, 5, 7 s).
int64_t LTimeLabelInterval(int major, double majorPixels, double room);

class LVideoTimeLineControl : public LPaintControl, public LTimeLineNotify {
public:
  // Behaviour flags.
  static constexpr int kMoveCursor = 1;
  static constexpr int kZoom = 2;
  static constexpr int kMarkSelection = 4;
  static constexpr int kDragBookmarks = 8;
  static constexpr int kBookmarkMenu = 16;

  // Context-menu commands, sent to the parent window.
  static constexpr int kCmZoomIn = 20;
  static constexpr int kCmZoomOut = 30;
  static constexpr int kCmZoomFull = 40;
  static constexpr int kCmZoomToSelection = 50;
  static constexpr int kCmSetBookmark = 60;
  static constexpr int kCmRemoveBookmark = 70;
  static constexpr int kCmEditBookmark = 80;

  static constexpr int kCursorHeadPicture = 356;
  // How far the head reaches left of the cursor's line.
  static constexpr int kCursorHeadLeft = 9;

  // compact: short ticks and no cursor head (small previews).
  explicit LVideoTimeLineControl(bool compact = false);
  ~LVideoTimeLineControl() override;

  bool Init(LWindow& window, int id);
  void Paint(LPaintContext& ctx) override;
  void EvSize() override;

  // ---- model ----
  void SetNotify(LTimeLineNotify* notify, unsigned int id) {
    pNotify = notify != nullptr ? notify : this;
    nUserData = id;
  }
  void SetEnd(int end);
  int GetEnd() const { return tpEnd; }
  void SetViewRegion(int a, int b);
  virtual void GetViewRegion(int& start, int& end) const;
  int GetSpan() const { return tpViewRegion; }
  int GetPosition() const { return tpCursor; }
  virtual void SetPosition(int position, bool scroll);
  void SetPositionNoNotify(int position, bool scroll);
  void SetViewRegionZoom(int span, int centre);
  bool IsZoomInEnabled() const;
  void ZoomIn();
  void ZoomOut();
  void ZoomOutFull();
  void ZoomToInOutPoints();
  // The zoom step for the current span and end.
  int GetZoomStep() const;
  void ApplyZoom(double factor, int& start, int& end) const;
  void ScrollHorizontal(int delta);
  int GetPixelScale() const { return iLastPixel; }

  virtual int GetPixelFromPosition(int position) const;
  virtual double GetPixelFromPositionDouble(int position) const;
  virtual int GetPositionFromPixel(int x) const;
  // text holds at least 260 bytes.
  virtual void GetPositionText(int position, char* text);
  virtual void GetIntervals(int& major, int& minor) const;
  int GetTimeLinePartHeight() const { return surfaceHeight * 65 / 100; }

  // ---- bookmarks and decorations ----
  LList<LTimeLineBookmark>& GetBookmarks() { return lBookmarks; }
  LList<LVideoTimeLineMarkRegion>& GetMarkRegions() { return lMarkRegions; }
  virtual void SetBookmarkPosition(LTimeLineBookmark& bookmark, int position);
  virtual LTimeLineBookmark* GetBookmarkAtPixel(int x);
  void EditBookmark(LListIterator<LTimeLineBookmark>& at, const char* name, int position, const LGuiColorRef& colour);
  void EditBookmarkDialog(LListIterator<LTimeLineBookmark>& at);
  void SetActiveBookmark(const LTimeLineBookmark* bookmark);
  LTimeLineBookmark* GetActiveBookmark() const { return liActive.Get(); }
  int GetNewBookmarkPosition() const { return tpContextMenu; }
  void SetNewBookmarkPosition(int position) { tpContextMenu = position; }
  void SetUpsideDownCursor(bool upsideDown);
  const LImageBuffer& GetCursorHeadPicture() const { return ibSliderImage; }
  const RECT& GetCursorHeadRect() const { return rcSliderImage; }
  // False when the rectangles are empty (nothing shown); flipped when they had to part.
  void GetInOutPointRectangles(LRectangle& in, LRectangle& out, bool& flipped) const;
  // Fills points only when count is 8.
  static void GetInOutPointArrowPoints(const LRectangle& r, bool closing, LPoint* points, int count);
  bool IsCursorInsideParent(int x, int y) const;

  // ---- mouse ----
  void EvMouseWheel(int x, int y, int delta) override;
  void EvMouseHWheel(int x, int y, int delta) override;
  void EvMouseIn() override;
  void EvMouseOut() override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  // The context menu's items for a release at (x, y); also sets the active bookmark and
  // the new-bookmark position.
  void BuildContextMenu(LPopupMenu& menu, int x, int y);

  void TipShow(const char* text, int x);
  void TipHide();
  bool IsTipShowing() const { return bTipShowing; }
  const char* GetTipText() const { return szTipText; }
  bool IsCursorDragging() const { return bCursorDrag; }

  // Owner-set state.
  LTimeLineNotify* pNotify;
  unsigned int nUserData = 0;
  int nUserEdit = 31;
  int tpMarkStart = 0;
  int tpMarkEnd = 0;
  // Left to us: the item is useful wherever the owner handles it, so it starts enabled.
  bool bEnableAddBookmark = true;
  bool bSmooth = true;
  int tpZoomMinViewRegion = 100;
  bool bShowInOutPoints = false;
  int tpIn = 0;
  int tpOut = 0;
  bool bDrawCursorIcon;
  LGuiColorRef crCursor{237, 59, 31};
  LGuiColorRef crSelection{53, 128, 202};
  LGuiColorRef crZoomTop{187, 201, 225};
  LGuiColorRef crZoomBottom{167, 186, 217};
  int iKeyPointsHeight;
  int iSubPointsHeight;
  bool bShowMilliseconds = true;
  // Reset to 0 whenever the text format may have changed.
  SIZE sizeText{0, 0};

protected:
  void RecomputeSpan();
  // span / pixel scale and its remainder, kept for the position-from-pixel mapping.
  void RefreshPixelSpan();
  void DrawBookmarks(LPaintContext& ctx);
  void DrawCursor(LPaintContext& ctx);
  void DrawTicks(LPaintContext& ctx, int partHeight);
  bool InCursorHead(int x, int y) const;
  bool NearCursorLine(int x) const;

  int tpEnd = 0;
  int tpViewRegionStart = 0;
  int tpViewRegionEnd = 0;
  int tpViewRegion = 0;
  int tpCursor = 0;
  RECT rcSliderImage{};
  LList<LVideoTimeLineMarkRegion> lMarkRegions;
  int iLastPixel = 0;
  LImageBuffer ibSliderImage;
  int tpZoomStart = 0;
  int tpZoomEnd = 0;
  int tpZoomPoint = 0;
  bool bDraggingIn = false;
  bool bDraggingOut = false;
  int iDragOffset = 0;
  bool bCursorDrag = false;
  bool bDrawCursorIconUpsideDown = false;
  LWindow* pWindow = nullptr;
  int controlId_ = 0;
  LList<LTimeLineBookmark> lBookmarks;
  LTimeLineBookmark* pSelected = nullptr;
  bool bTipShowing = false;
  int iTipX = 0;
  char szTipText[260] = {};
  int tpContextMenu = 0;
  LListIterator<LTimeLineBookmark> liActive;
  int64_t pixelSpanQuotient_ = 0;
  int64_t pixelSpanRemainder_ = 0;
};
