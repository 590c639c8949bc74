// LListView: the program's multi-column list over a data browser. The list owns the rows:
// each has an item id (its slot in the row table, from 1; the browser knows rows by it) and
// a position (its place in the order, 0 .. count - 1 without gaps; every int row number of
// the interface is a position). The browser draws, selects and edits and asks the list for
// every cell. Unknown positions, item ids and columns answer -1, "", false, 0 or null and
// change nothing. LListViewHierarchical adds parent rows that open and close; every list
// object is one. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/point.h"
#include "llib/gen/rectangle.h"
#include "llib/gui/data_browser.h"
#include "llib/gui/drag_source_list.h"
#include "llib/gui/list_view_default_text.h"
#include "llib/gui/window.h"

#include "llib/gui/gui_icon.h"
class LGuiJPG;
class LListViewSorter;
namespace platform::ui { class Event; enum class EventStatus; }

// Control events of a list: the mouse over it (kEventParamWindowMouseLocation) and the
// question whether a click into an inactive window acts on it.
inline constexpr uint32_t kLEventListHitTest = 3;
inline constexpr uint32_t kLEventListGetClickActivation = 17;

enum LVCOLUMN_TYPE : int {
  LVCOLUMN_TEXT = 0,
  LVCOLUMN_EDITTEXT = 1,
  LVCOLUMN_ICONTEXT = 2,
  LVCOLUMN_ICON = 3,
  LVCOLUMN_CHECKBOX = 4,
  LVCOLUMN_DROPDOWN = 5,
  LVCOLUMN_DROPDOWN2 = 6,
};

// One column of a list's layout; a table ends with a null title.
struct LVColDynamicGlobal {
  const char* title;
  int widthChars;
  int format;  // 2 centred, 4 right-aligned
  bool dynamic;  // shares the free width
};

// Column kinds that override a layout; a table ends with a negative column.
struct LVExtCol {
  int column;
  int kind;  // 0 text, 4 editable text, 2 drop-down, 3 drop-down of the second kind
};

inline constexpr int kLVMaxColumns = 12;
inline constexpr size_t kLVMaxCellText = 259;
inline constexpr uint32_t kLVColumnCheck = 0x7443636b;     // 'tCck'
inline constexpr uint32_t kLVColumnSelection = 0x74436964; // 'tCid'
constexpr uint32_t LVColumnProperty(int column) { return 0x74433030u + uint32_t(column); }  // 'tC00' + n

// List properties and commands on the control.
inline constexpr uint32_t kLTagListSortableHeader = 0x4c567368;  // 'LVsh'
inline constexpr uint32_t kLTagListPlainFirstColumn = 0x4c567269;  // 'LVri'
inline constexpr uint32_t kLTagListEditable = 0x4c566563;  // 'LVec'
inline constexpr uint32_t kLTagListSingleSelection = 0x4c566f73;  // 'LVos'
inline constexpr uint32_t kLTagListClick = 0x4c566c63;  // 'LVlc'
inline constexpr uint32_t kLTagListRightClick = 0x4c567263;  // 'LVrc'
inline constexpr uint32_t kLTagListHeaderRightClick = 0x4c566872;  // 'LVhr'
inline constexpr uint32_t kLTagListDoubleClick = 0x4c566463;  // 'LVdc'
inline constexpr uint32_t kLTagListSelectionChanged = 0x4c567363;  // 'LVsc'
inline constexpr uint32_t kLTagListCheckChanged = 0x4c566363;  // 'LVcc'
inline constexpr uint32_t kLTagListContainerOpening = 0x4c56686f;  // 'LVho'
inline constexpr uint32_t kLTagListLabelEditHandler = 0x4c566568;  // 'LVeh'
inline constexpr uint32_t kLTagListDropDownHandler = 0x744c5648;  // 'tLVH'
inline constexpr uint32_t kLTagListObject = 0x54686963;  // 'Thic'
inline constexpr uint32_t kLTagListNotifyWindow = 0x744c564e;  // 'tLVN'
inline constexpr uint32_t kLTagListDragHandler = 0x744c5644;  // 'tLVD'
inline constexpr uint32_t kLTagListHoverHandler = 0x744c564d;  // 'tLVM'

// The text a cell shows: cut at 259 bytes on a character boundary, CR and LF as spaces.
std::string LVDisplayText(const char* text);

class LListView : public LDragSourceList {
public:
  struct Row {
    int position = -1;
    int icon = -1;
    std::string texts[kLVMaxColumns];
    uint32_t userData = 0;
    bool checked = false;
  };

  LListView();
  ~LListView() override;

  // Binds a new hierarchical list to a data-browser control; nothing when it has one.
  static void Init(LWindow& window, ControlRef control);
  static LListView* GetListView(ControlRef control);
  static LListView* GetListView(LWindow& window, int id);
  static LListView* GetListView(const LWindow& window, int id);

  virtual void Sort(int column, bool ascending);

  // ---- Columns ----
  void AddColumn(const char* title, int width, int format, LVCOLUMN_TYPE type);
  void SetColumnVisible(int column, bool visible);
  bool IsColumnVisible(int column) const { return column >= 0 && column < kLVMaxColumns && visible_[column]; }
  void SetColumnWidth(int column, int pixels);
  int GetColumnWidth(int column) const;
  int GetColumnCount() const { return columnCount_; }
  void SetStyleCheck(bool on);
  void LoadColumnsFromSettings(const LVColDynamicGlobal* columns, const char* section, const LVExtCol* extensions);
  void SaveColumnsToSettings(const char* section);
  void AdjustColumns(const LVColDynamicGlobal* columns);
  void CreateDescription(const std::vector<std::string>& titles);
  const std::string& GetHelpText() const { return helpText_; }
  // x < 0: the last hit-test point.
  int GetColumnAtMouseLocation(int x);

  // ---- Rows ----
  uint32_t AddNewItem(uint32_t parent);
  int AddString(const char* text);
  int InsertString(const char* text, int position);
  void RemoveItem(int position);
  void _RemoveItem(uint32_t item);
  void RemoveAll();
  int GetCount() const { return count_; }
  void SetString(int position, int column, const char* text);
  void _SetString(uint32_t item, int column, const char* text);
  const char* GetString(int position, int column) const;
  const char* _GetString(uint32_t item, int column) const;
  void SetIcon(int position, int icon);
  void SetIcons(const int* resources);
  int GetIcon(int position) const;
  LGuiIcon* _GetIconRes(uint32_t item) const;
  void SetCheck(int position, bool on);
  void _SetCheck(uint32_t item, bool on);
  bool GetCheck(int position) const;
  bool _GetCheck(uint32_t item) const;
  void SetUserData(int position, uint32_t value);
  uint32_t GetUserData(int position) const;
  int FindItemData(uint32_t value) const;
  int FindColumnString(const char* text, int column, int start) const;
  void UpdateItem(int position);
  void UpdateItem(int position, int column);
  void EnsureVisible(int position);
  void GetItemBounds(int position, LRectangle& bounds) const;
  int GetItemAtPoint(LPoint point) const;
  void EditItem(int position, int column);
  void SetBackgroundWatermark(int resource);
  bool HasWatermark() const { return watermark_ != nullptr; }

  uint32_t GetIDFromIndex(int position) const;
  int GetIndexFromID(uint32_t item) const;
  Row* GetRow(uint32_t item) const;
  uint32_t GetCapacity() const { return uint32_t(rows_.size()); }

  // ---- Selection ----
  bool IsItemSelected(int position) const;
  void SetSel(int position, bool on);
  int GetCurSel() const;
  int GetSelCount() const { return int(browser_.GetSelectionCount()); }
  void SelectAll();
  void SelectNone();
  void SelectOnly(int position);

  // ---- Sorting ----
  void SetSortable(bool sortable);
  bool IsSortable() const { return sortable_; }
  void SetSortableHeader(bool on);
  void ApplySorting();
  void UpdateSortableHeaderTriangle();
  void SetSorter(LListViewSorter* sorter) { sorter_ = sorter; }
  LListViewSorter* GetSorter() const { return sorter_; }
  int GetSortColumn() const { return sortColumn_; }
  int GetSortOrder() const { return sortOrder_; }  // 0 none, 1 ascending, 2 descending

  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  void SetItemHelp(bool on) { itemHelp_ = on; }
  bool HasItemHelp() const { return itemHelp_; }
  LListViewDefaultText& GetDefaultText() { return defaultText_; }
  void UpdateScrollBars();
  // The header and the shown rows with their selection, as the control's draw event paints them.
  void DrawRows(LPaintContext& context, int width, int height);
  // What the control's draw event adds over the rows: the default text and the watermark.
  void DrawOverlay(LPaintContext& context, int width, int height);
  // The hit-test point of the mouse, for GetColumnAtMouseLocation.
  void SetHitTestPoint(LPoint point) { hitPoint_ = point; }

  LDataBrowser& GetBrowser() { return browser_; }
  const LDataBrowser& GetBrowser() const { return browser_; }
  ControlRef GetControl() const { return control_; }
  LWindow* GetNotifyWindow() const;

protected:
  virtual void OnContainerOpened(uint32_t) {}
  virtual void OnContainerToggled(uint32_t, bool /*wasOpen*/) {}
  virtual bool IsParentRow(uint32_t) const { return false; }
  // The lowest free item id, the table grown when full; the row goes last.
  uint32_t TakeFreeItem();
  void RunCommandProperty(uint32_t tag);
  platform::ui::EventStatus ControlEvent(platform::ui::Event& event);
  platform::ui::EventStatus MouseDown(platform::ui::Event& event);
  // A row pressed and moved 4 pixels starts a drag through the list's drag handler.
  platform::ui::EventStatus MouseDragged(platform::ui::Event& event);
  bool ItemData(uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set);
  void Notify(uint32_t item, int message);
  int ColumnOfProperty(uint32_t property) const;

  LDataBrowser browser_;
  ControlRef control_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;  // by item id; slot 0 unused
  int count_ = 0;
  // The item at each position, made again after positions moved: callers that fill or walk
  // a list by position would otherwise search every row for each one.
  mutable std::vector<uint32_t> itemAt_;
  mutable bool itemAtValid_ = false;
  uint32_t firstFree_ = 1;
  std::vector<std::unique_ptr<LGuiIcon>> icons_;
  std::vector<platform::paint::Picture> shownIcons_;  // by icon, at the rows' size
  int columnCount_ = 0;
  bool visible_[kLVMaxColumns] = {};
  int widths_[kLVMaxColumns] = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
  int sortColumn_ = -1;
  int sortOrder_ = 0;
  bool sortable_ = false;
  bool sortableHeader_ = false;
  bool editable_ = false;
  bool itemHelp_ = true;
  std::unique_ptr<LGuiJPG> watermark_;
  std::string helpText_;
  LPoint hitPoint_;
  LPoint pressPoint_;
  bool dragArmed_ = false;
  LListViewSorter* sorter_ = nullptr;
  LListViewDefaultText defaultText_;
  uint64_t disposeHandler_ = 0;
  uint64_t mouseHandler_ = 0;
};

class LListViewHierarchical : public LListView {
public:
  struct ParentRow {
    uint32_t item = 0;
    int iconClosed = -1;
    int iconOpen = -1;
    std::vector<uint32_t> children;
  };

  void Sort(int column, bool ascending) override;
  using LListView::AddString;
  int AddString(const char* text, int parentPosition, bool isParent, int iconClosed, int iconOpen, bool openNow);
  int AddString(const char* text, const char* parentText, bool isParent, int iconClosed, int iconOpen, bool openNow);
  bool IsParent(uint32_t item) const { return FindParent(item) != nullptr; }
  bool IsChild(uint32_t item) const { return GetHierarchicalParentOfChild(item) != nullptr; }
  bool IsOpen(uint32_t item) const { return browser_.IsContainerOpen(item); }
  const ParentRow* GetHierarchicalParentOfChild(uint32_t item) const;
  void ShowChildRows(uint32_t item);
  void SetIconClose(uint32_t item, bool closed);
  void AddDisclosureTrianglesToColumn(int column);
  void Clear() { parents_.clear(); disclosure_ = false; }
  // The row whose container the user is opening now, -1 otherwise.
  int GetOpeningPosition() const { return openingPosition_; }

protected:
  void OnContainerOpened(uint32_t item) override { ShowChildRows(item); }
  void OnContainerToggled(uint32_t item, bool wasOpen) override;
  bool IsParentRow(uint32_t item) const override { return IsParent(item); }

private:
  const ParentRow* FindParent(uint32_t item) const;
  bool disclosure_ = false;
  std::vector<ParentRow> parents_;
  int openingPosition_ = -1;
};
