// LImageSelectionList: a vertically scrolling grid of captioned pictures in optional titled
// groups, bound to one control of its window (property 'islt'). Items are addressed by one
// running index over all groups; each shows a picture of the list's shared pool. The user
// selects by click, Shift or Ctrl click, rubber band and arrow keys, drags the selection
// out ('isds'), and the list tells its window through the command ids it was given (-1:
// not sent). Captions are measured once per layout change, not on every paint, and a
// caption's size is kept by its text across a refill of the list, until the pitch changes.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/gen/rectangle.h"
#include "llib/gui/drag_source_list.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/list_view_default_text.h"
#include "llib/gui/paint_control_scrollable.h"
#include "llib/gui/timer_handler.h"

class LListviewMouseHoverHandler;
class LImageSelectionListDragHandler;

struct LImageSelectionListFlags {
  uint32_t options = 0;  // bit 0: rubber-band selection
  uint32_t reserved = 0;
};
inline constexpr uint32_t kLISLRubberBand = 1u << 0;

// PaintScrolledEx flags.
inline constexpr int kLISLMeasure = 1 << 0;
inline constexpr int kLISLDragImage = 1 << 1;
inline constexpr int kLISLTransparent = 1 << 2;

// The autoscroll of a rubber band held outside the list.
inline constexpr int kLISLAutoscrollTimer = 1000;
inline constexpr unsigned kLISLAutoscrollMilliseconds = 40;

// A drag image never grows beyond this many pixels either way.
inline constexpr int kLISLMaxDragImageSide = 2048;

struct LImageSelectionListItem {
  int image = -1;  // pool index
  std::string caption;
  uint32_t data = 0;
  bool selected = false;
  bool insideBand = false;
  int height = 0;
  bool captionCut = false;
  // From the last layout, in content coordinates.
  LRectangle itemRect;
  LRectangle pictureRect;
  LRectangle captionRect;
  // The caption's wrapped size for the pitch it was measured at (-1: not measured).
  int measuredPitch = -1;
  int captionWidth = 0;
  int captionHeight = 0;
};

// One item given to SetItems: its caption, its picture (empty: none) and its data.
struct LImageSelectionListEntry {
  std::string caption;
  LGuiImage picture;
  uint32_t data = 0;
};

struct LImageSelectionListGroup {
  int32_t key = -1;
  std::string heading;
  std::vector<LImageSelectionListItem> items;
};

class LImageSelectionList : public LPaintControlScrollable,
                            public LKeyHandler,
                            public LTimerHandler,
                            public LDragSourceList {
public:
  LImageSelectionList(LWindow& window, LImageSelectionListFlags flags);
  ~LImageSelectionList() override;

  bool Init(LWindow& window, int id);
  void Destroy();
  // The list is deleted with the pane it was made for (its own view once bound).
  void DeleteWithPane(ControlRef pane);
  static LImageSelectionList* GetImageSelectionList(LWindow& window, int id);
  static LImageSelectionList* GetImageSelectionList(ControlRef control);
  void AddDerivedThisPointerToControl() override;

  // ---- Pictures ----
  void SetImages(const int* resources, int count);
  int AddImage(const LGuiImage& picture);
  void ReplaceImage(int index, const LGuiImage& picture);
  const LGuiImage* GetImage(int poolIndex) const;
  int GetImageCount() const { return int(images_.size()); }
  void SetBackgroundWatermark(int resource);
  bool HasWatermark() const { return !watermark_.IsEmpty(); }

  // ---- Items ----
  void AddGroup(int32_t key, const char* heading);
  int AddItem(int image, const char* caption, uint32_t data, int32_t groupKey);
  void RemoveItem(int index);
  void RemoveAllItems();
  // The group's items become these, each with a pool entry of its own, and the selection is
  // cleared as RemoveAllItems clears it. When the group holds the same data in the same order
  // only the captions and pictures that differ change: a bin of thousands reloaded after an
  // edit that touched none of its items is neither rebuilt nor measured again. Otherwise the
  // pool is made again from the entries' pictures (with one group, the pool then holds them
  // alone: a list refilled at every edit would otherwise keep every picture it ever showed).
  void SetItems(std::vector<LImageSelectionListEntry> entries, int32_t groupKey);
  void SetItemCaption(int index, const char* caption);
  void SetCurrentSelectionCaption(const char* caption);
  bool IsItemValid(int index) const { return index >= 0 && index < count_; }
  int GetCount() const { return count_; }
  uint32_t GetItemData(int index) const;
  int FindItemData(uint32_t value) const;
  int FindItemCaption(const char* caption) const;
  int GetItemImageIndex(int index) const;
  const char* GetItemCaption(int index) const;
  const char* GetCurrentSelectionCaption() const;
  bool IsItemCaptionCut(int index) const;
  void GetItemBounds(int index, LRectangle& bounds) const;
  int GetItemAtPoint(int x, int y) const;

  // ---- Selection ----
  int GetCurrentSelection() const { return current_; }
  bool IsItemSelected(int index) const;
  int GetSelectionCount() const;
  void SetCurrentSelection(int index);
  void SetCurrentSelection(int column, int row);
  void SetCurrentSelectionNone();
  void SetCurrentSelectionAll(int index);
  void SetItemSelection(int index, bool toggle, bool select);
  void GetCurrentSelectionCoordinates(int& column, int& row) const;

  // ---- View ----
  void EnsureVisible(int index);
  bool IsItemVisible(int index) const;
  void GetPageRectangle(LRectangle& page) const;
  int GetMaxNumberOfColumns(bool measuring) const;
  void GetNumberOfColumnsAndRows(int& columns, int& rows, int32_t groupKey) const;
  void SetPaintingEnabled(bool on);
  bool IsPaintingEnabled() const { return paintingEnabled_; }
  void SetDefaultText(const char* text) { defaultText_.Set(text); }
  void SetIconSpacing(int pitch, int spacing);
  // Captions wrap over up to this many lines (two at first) before they are cut.
  void SetMaxCaptionLines(int lines);
  void SetImageSize(int width, int height);
  int GetImageWidth() const { return imageWidth_; }
  int GetImageHeight() const { return imageHeight_; }
  void EnableGroups(bool on) { groupsEnabled_ = on; }
  void DisableBuiltInToolTip() { toolTips_ = false; }
  void SetBackgroundColor(const LGuiColor& colour) { background_ = colour; }
  // Takes the control's place and size from the window, then measures again and repaints.
  void Update();

  // ---- Hover and dragging ----
  void InstallHoverHandler(LListviewMouseHoverHandler* handler) { hover_ = handler; }
  void InvalidateHoverHandler();
  void SetDragHandler(LImageSelectionListDragHandler* handler) { drag_ = handler; }
  LImageSelectionListDragHandler* GetDragHandler() const { return drag_; }
  // The selected items painted alone on transparency, cut to their bounding box (at most
  // kLISLMaxDragImageSide a side); offset is where the picture's top-left corner lies from
  // the pointer (x, y in view coordinates). False without a selection.
  bool MakeDragImage(LGuiImage& image, int pointerX, int pointerY, int& offsetX, int& offsetY);

  // ---- Commands ----
  int selectionCommand = -1;
  int clickCommand = -1;
  int doubleClickCommand = -1;
  int rightClickCommand = -1;

  // ---- Painting ----
  void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measuring) override;
  void PaintScrolledEx(LPaintContext& ctx, int& height, int& width, int flags);

  // ---- Events ----
  void EvTimer(int id) override;
  void EvLButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseHover(int x, int y) override;
  void EvMouseIn() override;
  void EvMouseOut() override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvMouseWheel(int x, int y, int delta) override;
  bool EvKeyDown(LKey key) override;

  bool IsRubberBandActive() const { return bandActive_; }
  const LRectangle& GetRubberBand() const { return band_; }
  int GetHoveredItem() const { return hovered_; }
  int GetContentHeight() const { return contentHeight_; }
  int GetScrollOffset() const { return scrollY; }
  int GetPageHeight() { return GetPageHeightPixels(); }
  LListViewDefaultText& GetDefaultText() { return defaultText_; }

private:
  LImageSelectionListItem* ItemAt(int index);
  const LImageSelectionListItem* ItemAt(int index) const;
  // The flat index of the first item that matches; -1 for none.
  int FindItem(const std::function<bool(const LImageSelectionListItem&)>& matches) const;
  template <typename F> void ForEachItem(F&& f);
  void Changed();  // repaint, selection command, controls updated
  void Send(int command);
  void EnableWindowControls();
  void ScrollTo(int offset);
  void MarkBand();
  void DragSelectionFinish();
  void MoveByKey(int keyCode);
  void ShowCaptionTip(const LImageSelectionListItem& item);
  void MeasureCaption(LPaintContext& ctx, LImageSelectionListItem& item);
  bool ShiftOrCommand() const;
  bool LeftButtonDown() const;
  void ContentPointer(int& x, int& y) const;

  LWindow& window_;
  LImageSelectionListFlags flags_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  int pitch_ = 0;
  int spacing_ = 0;
  LGuiColor background_{255, 255, 255};
  std::vector<LGuiImage> images_;
  std::vector<LImageSelectionListGroup> groups_;
  int current_ = -1;
  int pressed_ = -1;
  bool paintingEnabled_ = true;
  bool groupsEnabled_ = false;
  bool bandActive_ = false;
  bool pointerOutside_ = true;
  LPoint anchor_{-1, -1};
  LRectangle band_;
  int count_ = 0;
  int contentHeight_ = 0;
  LListviewMouseHoverHandler* hover_ = nullptr;
  int hovered_ = -1;
  LRectangle hoveredRect_;
  LGuiJPG watermark_;
  LListViewDefaultText defaultText_;
  bool toolTips_ = true;
  LImageSelectionListDragHandler* drag_ = nullptr;
  LGuiFont captionFont_;
  LGuiFont headingFont_;
  int captionLineHeight_ = 0;
  int maxCaptionHeight_ = 0;
  // The wrapped size of each caption text measured at measuredSizesPitch_: a list refilled
  // with the same items (a bin of thousands reloaded after each edit) measures none again.
  struct CaptionSize {
    int width = 0;
    int height = 0;
  };
  std::unordered_map<std::string, CaptionSize> measuredSizes_;
  int measuredSizesPitch_ = -1;
  bool inited_ = false;
  ControlRef pane_ = nullptr;
  platform::ui::EventHandlerRef disposeHandler_ = 0;
};

// The mix-in of a window whose image list's selection can be dragged out. A press arms it
// when the list has a selection; the first move over a selected item with the button down
// starts one drag carrying the list's live-list token as 'isds'.
class LImageSelectionListDragHandler {
public:
  virtual ~LImageSelectionListDragHandler();
  void ISLDragInit(LWindow& window, int id);
  void ISLDragDestroy();
  virtual void EvISLDragFinish(int x, int y) { (void)x, (void)y; }

  // Called by the list.
  void EvPress(LImageSelectionList& list, int x, int y);
  void EvMove(LImageSelectionList& list, int x, int y);
  void EndDrag() { dragging_ = false; }
  void Disarm() { armed_ = false; }
  bool IsDragging() const { return dragging_; }
  bool IsArmed() const { return armed_; }

  LWindow* dragWindow = nullptr;
  int dragControlId = -1;

private:
  LImageSelectionList* list_ = nullptr;
  bool armed_ = false;
  bool dragging_ = false;
};
