// What a list or tree control keeps of its rows on the window side: the columns with their
// widths and limits, the items of each container, which containers are open, the selection
// with its anchor, the scroll position and the sort column. The list that owns the rows
// answers every cell through the callbacks; this object never holds a cell's text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/paint/picture.h"

namespace platform::ui {
class DragContent;
class View;
}

// Column types of a data browser.
inline constexpr uint32_t kLBrowserText = 0x74657874;         // 'text'
inline constexpr uint32_t kLBrowserIconAndText = 0x7469636e;  // 'ticn'
inline constexpr uint32_t kLBrowserIcon = 0x69636e72;         // 'icnr'
inline constexpr uint32_t kLBrowserCheckBox = 0x63686278;     // 'chbx'
inline constexpr uint32_t kLBrowserPopupMenu = 0x6d656e75;    // 'menu'

// Column flags.
inline constexpr uint32_t kLBrowserColumnEditable = 1u << 0;
inline constexpr uint32_t kLBrowserColumnMovable = 1u << 1;
inline constexpr uint32_t kLBrowserColumnSortable = 1u << 2;
inline constexpr uint32_t kLBrowserColumnPopupNoButton = 1u << 3;

// Notifications the browser sends to its owner.
enum : int {
  kLBrowserItemAdded = 1,
  kLBrowserEditStarted = 3,
  kLBrowserEditStopped = 4,
  kLBrowserItemDoubleClicked = 7,
  kLBrowserContainerOpened = 8,
  kLBrowserUserSortChanged = 13,
  kLBrowserSelectionChanged = 14,
  kLBrowserContainerToggled = 16,
};

// Item properties other than columns.
inline constexpr uint32_t kLBrowserItemIsEditable = 3;
inline constexpr uint32_t kLBrowserItemIsContainer = 4;

enum class LBrowserJustification { kLeft, kCentre, kRight };
enum class LBrowserSortOrder { kNone, kIncreasing, kDecreasing };

struct LBrowserColumn {
  uint32_t property = 0;
  uint32_t type = kLBrowserText;
  uint32_t flags = 0;
  int minimumWidth = 0;
  int maximumWidth = 1000;
  int width = 0;
  std::string title;
  LBrowserJustification justification = LBrowserJustification::kLeft;
  LBrowserSortOrder initialOrder = LBrowserSortOrder::kIncreasing;
  bool disclosure = false;
};

class LDataBrowser {
public:
  static constexpr int kHeaderHeight = 20;
  static constexpr int kRowHeight = 18;

  // The item's value of the property: get when set is false. False: the property is not
  // supported (the browser then shows nothing for it).
  struct Cell {
    std::string text;
    int icon = -1;
    bool checked = false;
    bool boolean = false;
    // Pop-up menu cells: the items and the chosen one from 1.
    std::vector<std::string> menu;
    int value = 0;
  };
  std::function<bool(uint32_t item, uint32_t property, Cell& cell, bool set)> itemData;
  // Item a before item b.
  std::function<bool(uint32_t a, uint32_t b)> less;
  std::function<void(uint32_t item, int message)> notify;
  // The tag over a cell: text comes with the whole cell text when the cell cuts it. False
  // shows no tag. Unset: the view's own tags.
  std::function<bool(uint32_t item, uint32_t property, std::string& text)> itemHelp;
  // The picture of a cell's icon as the view shows it.
  std::function<platform::paint::Picture(uint32_t item, int icon)> iconPicture;

  // Drags over the rows (item 0: below them). With both set the browser takes the drags
  // over it that accept answers true for; the rest, and all while unset, go to its window.
  using DragAccept = std::function<bool(const platform::ui::DragContent& drag, uint32_t item)>;
  using DragReceive = std::function<void(const platform::ui::DragContent& drag, uint32_t item)>;
  void SetDragCallbacks(DragAccept accept, DragReceive receive);

  LDataBrowser() = default;
  LDataBrowser(const LDataBrowser&) = delete;
  LDataBrowser& operator=(const LDataBrowser&) = delete;
  // The view asks nothing of a browser that is gone.
  ~LDataBrowser();

  // Shows the rows in a data-browser view from now on: the view asks this object for
  // everything and the user's doings come back here.
  void Attach(platform::ui::View* view);

  // ---- Columns ----
  void AddColumn(const LBrowserColumn& column, int position = -1);
  bool RemoveColumn(uint32_t property);
  LBrowserColumn* FindColumn(uint32_t property);
  const std::vector<LBrowserColumn>& GetColumns() const { return columns_; }
  int GetColumnWidth(uint32_t property) const;
  // Kept within the column's limits.
  void SetColumnWidth(uint32_t property, int width);
  void SetSortProperty(uint32_t property) { sortProperty_ = property; ShowSorting(); }
  uint32_t GetSortProperty() const { return sortProperty_; }
  void SetSortOrder(LBrowserSortOrder order) { sortOrder_ = order; ShowSorting(); }
  LBrowserSortOrder GetSortOrder() const { return sortOrder_; }
  // What a click on a header does: the property and order the user asked for.
  void UserSort(uint32_t property, LBrowserSortOrder order);
  // A click on the header of a sortable column: its own order turned over, another
  // column's initial order.
  void HeaderClicked(uint32_t property);
  // Column flags or titles changed in place.
  void ShowColumns();

  // ---- Items ----
  void AddItems(uint32_t container, const std::vector<uint32_t>& items);
  void RemoveItem(uint32_t item);
  void RemoveAllItems();
  // Items at all levels, in the order they were added.
  const std::vector<uint32_t>& GetItems() const { return items_; }
  size_t GetItemCount() const { return items_.size(); }
  bool HasItem(uint32_t item) const;
  uint32_t GetContainerOf(uint32_t item) const;
  // Opening tells the owner, which adds the children then.
  void OpenContainer(uint32_t item);
  void CloseContainer(uint32_t item);
  bool IsContainerOpen(uint32_t item) const;
  // The container's items in display order.
  std::vector<uint32_t> GetChildren(uint32_t container) const;
  // Items shown now (top level and inside open containers) in display order.
  std::vector<uint32_t> GetShownItems() const;
  // Their number, without ordering them.
  size_t GetShownItemCount() const;

  // ---- Selection ----
  bool IsSelected(uint32_t item) const;
  // Tells the owner once when anything changed.
  void SetSelected(const std::vector<uint32_t>& items, bool add, bool remove, bool assign);
  size_t GetSelectionCount() const { return selection_.size(); }
  // The first selected item in display order, 0 when none.
  uint32_t GetSelectionAnchor() const;
  bool selectOnlyOne = false;
  // Rows alternate between the base colour and the system's alternate one.
  bool alternateRows = false;

  // ---- Geometry ----
  int viewWidth = 0;
  int viewHeight = 0;
  int scrollLeft = 0;
  int scrollTop = 0;
  bool horizontalBar = false;
  bool verticalBar = false;
  void GetOptimalSize(int& width, int& height) const;
  // The cell rectangle of a shown item, false when it is not shown.
  bool GetCellBounds(uint32_t item, uint32_t property, int& left, int& top, int& right, int& bottom) const;
  // The column's left and right edge in the view, false when there is no such column.
  bool GetColumnSpan(uint32_t property, int& left, int& right) const;
  void RevealItem(uint32_t item);
  void RevealColumn(uint32_t property);
  // The scroll position and bars above, shown.
  void ShowScrolling();

  // ---- Editing ----
  // The cell's editable answer first; then the edit runs until EndEdit.
  bool StartEdit(uint32_t item, uint32_t property);
  // The edited text goes to the owner as a set of the cell, then the edit stops.
  void EndEdit(const std::string* text);
  uint32_t GetEditItem() const { return editItem_; }
  uint32_t GetEditProperty() const { return editProperty_; }

  // Rows or their order changed; counted so that callers can see that a redraw was asked.
  void UpdateItems();
  unsigned updates = 0;

private:
  int DisplayIndex(uint32_t item) const;
  void ShowRows();
  void ShowSorting();
  void UserToggled(uint32_t item, bool open);

  platform::ui::View* view_ = nullptr;
  std::vector<LBrowserColumn> columns_;
  std::vector<uint32_t> items_;
  std::vector<uint32_t> containers_;  // of each item, same order
  std::vector<uint32_t> open_;
  std::vector<uint32_t> selection_;
  std::unordered_set<uint32_t> present_;
  size_t topLevel_ = 0;
  uint32_t sortProperty_ = 0;
  LBrowserSortOrder sortOrder_ = LBrowserSortOrder::kNone;
  uint32_t editItem_ = 0;
  uint32_t editProperty_ = 0;
  DragAccept acceptDrag_;
  DragReceive receiveDrag_;
};
