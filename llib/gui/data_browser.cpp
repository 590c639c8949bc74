/*
 * Keeps the row, column, selection, sort and scroll state of a list or tree and mirrors it into an
 * attached view. Changes run one way: a method updates the state, pushes it through a Show method
 * if the view is still valid, and tells the owner through notify. The view in turn pulls rows and
 * cells through the callbacks that Attach installs, and user actions return through the same
 * source. Items are plain numbers, with 0 standing for the top level. items_ and containers_ are
 * parallel, and present_ and topLevel_ must change together with them.
 */
#include "llib/gui/data_browser.h"

#include <algorithm>

#include "platform/ui/data_browser_view.h"

namespace ui = platform::ui;

// A negative position or one past the end appends; a position equal to the column count does the
// same through insert.
void LDataBrowser::AddColumn(const LBrowserColumn& column, int position) {
  if (position < 0 || size_t(position) > columns_.size())
    columns_.push_back(column);
  else
    columns_.insert(columns_.begin() + position, column);
  // Passes the given width through the column's limits and sends the columns to the view.
  SetColumnWidth(column.property, column.width);
}

bool LDataBrowser::RemoveColumn(uint32_t property) {
  auto it = std::find_if(columns_.begin(), columns_.end(), [&](auto& c) { return c.property == property; });
  if (it == columns_.end())
    return false;
  columns_.erase(it);
  ShowColumns();
  return true;
}

// The pointer leads into columns_, so adding or removing a column can invalidate it.
LBrowserColumn* LDataBrowser::FindColumn(uint32_t property) {
  for (auto& column : columns_)
    if (column.property == property)
      return &column;
  return nullptr;
}

int LDataBrowser::GetColumnWidth(uint32_t property) const {
  for (auto& column : columns_)
    if (column.property == property)
      return column.width;
  return 0;
}

// With limits 40 and 200, a width of 10 becomes 40, 500 becomes 200, and 0 or less hides the
// column. The inner max keeps clamp's upper bound from dropping below its lower one, which would
// be undefined.
void LDataBrowser::SetColumnWidth(uint32_t property, int width) {
  LBrowserColumn* column = FindColumn(property);
  if (column == nullptr)
    return;
  // A hidden column is the one way below its minimum.
  column->width = width <= 0 ? 0 : std::clamp(width, column->minimumWidth, std::max(column->minimumWidth, column->maximumWidth));
  ShowColumns();
}

// The new sort state is stored before the notification, so the owner's handler can already read
// it.
void LDataBrowser::UserSort(uint32_t property, LBrowserSortOrder order) {
  sortProperty_ = property;
  sortOrder_ = order;
  if (notify)
    notify(0, kLBrowserUserSortChanged);
}

void LDataBrowser::AddItems(uint32_t container, const std::vector<uint32_t>& items) {
  for (uint32_t item : items) {
    // 0 means the top level and can't be an item. An item already present is skipped even if it is
    // listed under another container, so it stays where it was.
    if (item == 0 || HasItem(item))
      continue;
    items_.push_back(item);
    containers_.push_back(container);
    present_.insert(item);
    topLevel_ += container == 0 ? 1 : 0;
    // Sent once the item is fully entered, so the handler can look it up; the rows are reloaded a
    // single time after the loop.
    if (notify)
      notify(item, kLBrowserItemAdded);
  }
  ShowRows();
}

void LDataBrowser::RemoveItem(uint32_t item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end())
    return;
  // The position in containers_ is worked out from items_, so this has to happen before either
  // vector is erased.
  auto container = containers_.begin() + (it - items_.begin());
  topLevel_ -= *container == 0 ? 1 : 0;
  containers_.erase(container);
  items_.erase(it);
  present_.erase(item);
  std::erase(open_, item);
  ShowRows();
  // The selection goes last, so the owner hears of the change when the item is already gone
  // everywhere else.
  auto selected = std::find(selection_.begin(), selection_.end(), item);
  if (selected != selection_.end()) {
    selection_.erase(selected);
    if (notify)
      notify(0, kLBrowserSelectionChanged);
  }
}

void LDataBrowser::RemoveAllItems() {
  // Noted before clearing, since the owner is told only if something was selected.
  bool hadSelection = !selection_.empty();
  items_.clear();
  containers_.clear();
  present_.clear();
  topLevel_ = 0;
  open_.clear();
  selection_.clear();
  ShowRows();
  if (hadSelection && notify)
    notify(0, kLBrowserSelectionChanged);
}

bool LDataBrowser::HasItem(uint32_t item) const { return present_.count(item) != 0; }

// Returns 0 both for a top-level item and for an unknown one; HasItem tells them apart.
uint32_t LDataBrowser::GetContainerOf(uint32_t item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? 0 : containers_[size_t(it - items_.begin())];
}

void LDataBrowser::OpenContainer(uint32_t item) {
  if (IsContainerOpen(item) || (item != 0 && !HasItem(item)))
    return;
  // Marked open before the notification, so children the owner adds in its handler are shown at
  // once.
  open_.push_back(item);
  ShowRows();
  if (notify)
    notify(item, kLBrowserContainerOpened);
}

void LDataBrowser::CloseContainer(uint32_t item) {
  if (!IsContainerOpen(item))
    return;
  std::erase(open_, item);
  ShowRows();
  // Closing forgets the children; opening asks for them again.
  std::vector<uint32_t> children;
  for (size_t i = 0; i < items_.size(); ++i)
    if (containers_[i] == item)
      children.push_back(items_[i]);
  // The children were collected first because RemoveItem changes the vectors just scanned. Each
  // child is closed before it is removed, which clears its own subtree: with 1 and 2 open and 3
  // inside 2 inside 1, closing 1 removes 3, then 2.
  for (uint32_t child : children) {
    CloseContainer(child);
    RemoveItem(child);
  }
}

bool LDataBrowser::IsContainerOpen(uint32_t item) const { return std::find(open_.begin(), open_.end(), item) != open_.end(); }

std::vector<uint32_t> LDataBrowser::GetChildren(uint32_t container) const {
  std::vector<uint32_t> level;
  for (size_t i = 0; i < items_.size(); ++i)
    if (containers_[i] == container)
      level.push_back(items_[i]);
  // The stable sort leaves items that compare equal in the order they were added; without less,
  // that order holds for the whole level.
  if (less)
    std::stable_sort(level.begin(), level.end(), less);
  // Reverses the finished list, ties included. With no less, items added as 5, 3, 4 come out as 4,
  // 3, 5.
  if (sortOrder_ == LBrowserSortOrder::kDecreasing)
    std::reverse(level.begin(), level.end());
  return level;
}

std::vector<uint32_t> LDataBrowser::GetShownItems() const {
  std::vector<uint32_t> shown;
  // A std::function so that the lambda can call itself. Each item comes before its children: if 1
  // is open with 2 and 3 inside and 4 follows it, the result is 1, 2, 3, 4.
  std::function<void(uint32_t)> walk = [&](uint32_t container) {
    for (uint32_t item : GetChildren(container)) {
      shown.push_back(item);
      if (IsContainerOpen(item))
        walk(item);
    }
  };
  walk(0);
  return shown;
}

size_t LDataBrowser::GetShownItemCount() const {
  // With nothing open only the top level shows, and its size is kept up to date as items come and
  // go.
  if (open_.empty())
    return topLevel_;
  // An item counts only if every container up to the top level is open; one closed ancestor hides
  // it even when its direct container is open.
  std::function<bool(uint32_t)> shown = [&](uint32_t container) {
    if (container == 0)
      return true;
    return IsContainerOpen(container) && shown(GetContainerOf(container));
  };
  size_t count = 0;
  for (uint32_t container : containers_)
    count += shown(container) ? 1 : 0;
  return count;
}

bool LDataBrowser::IsSelected(uint32_t item) const {
  return std::find(selection_.begin(), selection_.end(), item) != selection_.end();
}

// assign replaces the selection, add extends it, remove shrinks it, and add with remove toggles:
// {2} toggled with 2 and 3 becomes {3}. Unknown items are ignored.
void LDataBrowser::SetSelected(const std::vector<uint32_t>& items, bool add, bool remove, bool assign) {
  std::vector<uint32_t> before = selection_;
  if (assign)
    selection_.clear();
  for (uint32_t item : items) {
    if (!HasItem(item))
      continue;
    bool selected = IsSelected(item);
    if ((add || assign) && !selected) {
      // Each newly selected item displaces the one before, so the last one wins: assigning 4 and 5
      // leaves only 5.
      if (selectOnlyOne)
        selection_.clear();
      selection_.push_back(item);
    } else if (remove && selected) {
      std::erase(selection_, item);
    }
  }
  // The comparison includes order, so assigning the same items in another order also counts as a
  // change.
  if (selection_ == before)
    return;
  if (ui::View::IsValid(view_))
    ui::RefreshBrowserView(view_);
  if (notify)
    notify(0, kLBrowserSelectionChanged);
}

uint32_t LDataBrowser::GetSelectionAnchor() const {
  if (selection_.empty())
    return 0;
  for (uint32_t item : GetShownItems())
    if (IsSelected(item))
      return item;
  // None of the selected items is shown, so the one selected earliest answers.
  return selection_.front();
}

// Columns of 100 and 60 with three shown rows give a width of 160 and a height of 20 + 3 * 18 =
// 74.
void LDataBrowser::GetOptimalSize(int& width, int& height) const {
  width = 0;
  for (auto& column : columns_)
    width += column.width;
  height = kHeaderHeight + int(GetShownItemCount()) * kRowHeight;
}

int LDataBrowser::DisplayIndex(uint32_t item) const {
  std::vector<uint32_t> shown = GetShownItems();
  auto it = std::find(shown.begin(), shown.end(), item);
  return it == shown.end() ? -1 : int(it - shown.begin());
}

// Edges are in view coordinates: with widths 100 and 60 and scrollLeft 30, the second column spans
// 70 to 130. When it returns false, left and right are untouched.
bool LDataBrowser::GetColumnSpan(uint32_t property, int& left, int& right) const {
  int x = -scrollLeft;
  for (auto& column : columns_) {
    if (column.property == property) {
      left = x;
      right = x + column.width;
      return true;
    }
    x += column.width;
  }
  return false;
}

bool LDataBrowser::GetCellBounds(uint32_t item, uint32_t property, int& left, int& top, int& right,
                                 int& bottom) const {
  int row = DisplayIndex(item);
  if (row < 0 || !GetColumnSpan(property, left, right))
    return false;
  // Row 2 with scrollTop 10 starts at 20 + 36 - 10 = 46. The result isn't clipped and may lie
  // outside the view.
  top = kHeaderHeight + row * kRowHeight - scrollTop;
  bottom = top + kRowHeight;
  return true;
}

// Scrolls by the least amount that shows the row. Positions here leave out the header: a view 110
// high has 90 for rows, so row 9, from 162 to 180, moves scrollTop from 0 to 90.
void LDataBrowser::RevealItem(uint32_t item) {
  int row = DisplayIndex(item);
  if (row < 0)
    return;
  int top = row * kRowHeight;
  int visible = std::max(0, viewHeight - kHeaderHeight);
  if (top < scrollTop)
    scrollTop = top;
  else if (top + kRowHeight > scrollTop + visible)
    scrollTop = std::max(0, top + kRowHeight - visible);
  ShowScrolling();
}

// The same for columns: in a view 200 wide, a column from 150 to 250 moves scrollLeft from 0 to
// 50.
void LDataBrowser::RevealColumn(uint32_t property) {
  int x = 0;
  for (auto& column : columns_) {
    if (column.property == property) {
      if (x < scrollLeft)
        scrollLeft = x;
      else if (x + column.width > scrollLeft + viewWidth)
        scrollLeft = std::max(0, x + column.width - viewWidth);
      ShowScrolling();
      return;
    }
    x += column.width;
  }
}

bool LDataBrowser::StartEdit(uint32_t item, uint32_t property) {
  if (!HasItem(item) || FindColumn(property) == nullptr || !itemData)
    return false;
  Cell cell;
  // Set before the owner is asked, because the question carries kLBrowserItemIsEditable instead of
  // the column; the owner can read the column from GetEditProperty.
  editItem_ = item;
  editProperty_ = property;
  if (!itemData(item, kLBrowserItemIsEditable, cell, false) || !cell.boolean) {
    editItem_ = editProperty_ = 0;
    return false;
  }
  if (notify)
    notify(item, kLBrowserEditStarted);
  // The handler may have ended the edit already, which resets editItem_; no editor is opened then.
  if (ui::View::IsValid(view_) && editItem_ == item)
    ui::OpenBrowserViewEditor(view_, item, property);
  return true;
}

// A null text ends the edit without storing anything. The edit item and property are cleared last,
// so the owner can still read them during the set and the stop notification.
void LDataBrowser::EndEdit(const std::string* text) {
  if (editItem_ == 0)
    return;
  uint32_t item = editItem_;
  if (ui::View::IsValid(view_))
    ui::CloseBrowserViewEditor(view_);
  if (text != nullptr && itemData) {
    Cell cell;
    cell.text = *text;
    itemData(item, editProperty_, cell, true);
  }
  if (notify)
    notify(item, kLBrowserEditStopped);
  editItem_ = editProperty_ = 0;
}

void LDataBrowser::HeaderClicked(uint32_t property) {
  LBrowserColumn* column = FindColumn(property);
  if (column == nullptr || (column->flags & kLBrowserColumnSortable) == 0)
    return;
  // A column without an initial order starts increasing. One that starts decreasing goes to
  // increasing on the second click and back on the third.
  LBrowserSortOrder order = column->initialOrder == LBrowserSortOrder::kNone ? LBrowserSortOrder::kIncreasing
                                                                            : column->initialOrder;
  if (property == sortProperty_ && sortOrder_ != LBrowserSortOrder::kNone)
    order = sortOrder_ == LBrowserSortOrder::kIncreasing ? LBrowserSortOrder::kDecreasing : LBrowserSortOrder::kIncreasing;
  UserSort(property, order);
}

void LDataBrowser::UpdateItems() {
  ++updates;
  ShowRows();
}

void LDataBrowser::UserToggled(uint32_t item, bool open) {
  if (!HasItem(item) || IsContainerOpen(item) == open)
    return;
  if (open)
    OpenContainer(item);
  else
    CloseContainer(item);
  // Sent for the user's toggles in both directions, and after kLBrowserContainerOpened when
  // opening. Calling OpenContainer or CloseContainer directly doesn't send it.
  if (notify)
    notify(item, kLBrowserContainerToggled);
}

// ---- The view ----

LDataBrowser::~LDataBrowser() {
  // The source's callbacks hold a bare this, so an empty source replaces them before the object
  // goes.
  if (ui::View::IsValid(view_))
    ui::SetBrowserViewSource(view_, {});
}

void LDataBrowser::Attach(ui::View* view) {
  view_ = view;
  if (!ui::View::IsValid(view_))
    return;
  ui::BrowserViewSource source;
  source.children = [this](uint32_t container) { return GetChildren(container); };
  source.isContainer = [this](uint32_t item) {
    Cell cell;
    return itemData && itemData(item, kLBrowserItemIsContainer, cell, false) && cell.boolean;
  };
  source.isOpen = [this](uint32_t item) { return IsContainerOpen(item); };
  source.isSelected = [this](uint32_t item) { return IsSelected(item); };
  source.cell = [this](uint32_t item, uint32_t property) {
    Cell cell;
    ui::BrowserViewCell shown;
    if (itemData && itemData(item, property, cell, false)) {
      shown.text = cell.text;
      shown.checked = cell.checked;
      shown.menu = cell.menu;
      shown.chosen = cell.value;
      // A negative icon means the cell has none.
      if (cell.icon >= 0 && iconPicture)
        shown.icon = iconPicture(item, cell.icon);
    }
    return shown;
  };
  source.editEnded = [this](uint32_t item, uint32_t, const std::string* text) {
    // An end reported for an item other than the one being edited is ignored.
    if (item == editItem_)
      EndEdit(text);
  };
  // The choice is stored here through cell.value, so EndEdit gets null and doesn't write the cell
  // a second time as text.
  source.menuChosen = [this](uint32_t item, uint32_t property, int chosen) {
    if (item != editItem_)
      return;
    Cell cell;
    cell.value = chosen;
    if (HasItem(item) && itemData)
      itemData(item, property, cell, true);
    EndEdit(nullptr);
    if (ui::View::IsValid(view_))
      ui::RefreshBrowserView(view_);
  };
  // Decided when the source is built, which is why SetDragCallbacks attaches the view again.
  if (acceptDrag_ && receiveDrag_) {
    source.dragOver = [this](const ui::DragContent& drag, uint32_t item) {
      return acceptDrag_ && acceptDrag_(drag, HasItem(item) ? item : 0);
    };
    source.dropped = [this](const ui::DragContent& drag, uint32_t item) {
      if (receiveDrag_)
        receiveDrag_(drag, HasItem(item) ? item : 0);
    };
  }
  source.checkClicked = [this](uint32_t item, uint32_t property, bool checked) {
    Cell cell;
    cell.checked = checked;
    if (HasItem(item) && itemData)
      itemData(item, property, cell, true);
    // The view reads the box back from the owner, so it shows what the owner kept, even if that
    // differs from the click.
    if (ui::View::IsValid(view_))
      ui::RefreshBrowserView(view_);
  };
  source.keySelected = [this](uint32_t item, bool extend) { SetSelected({item}, extend, false, !extend); };
  source.headerClicked = [this](uint32_t property) { HeaderClicked(property); };
  source.containerToggled = [this](uint32_t item, bool open) { UserToggled(item, open); };
  // Only records the position; the view has already scrolled, so nothing is sent back.
  source.scrolled = [this](int left, int top) {
    scrollLeft = left;
    scrollTop = top;
  };
  // The clamped width returns to the view through ShowColumns, so a drag past the limits snaps
  // back.
  source.columnResized = [this](uint32_t property, int width) { SetColumnWidth(property, width); };
  source.itemHelp = [this](uint32_t item, uint32_t property, std::string& text) {
    return !itemHelp || itemHelp(item, property, text);
  };
  ui::SetBrowserViewSource(view_, std::move(source));
  ShowColumns();
  ShowSorting();
  ShowScrolling();
}

void LDataBrowser::SetDragCallbacks(DragAccept accept, DragReceive receive) {
  acceptDrag_ = std::move(accept);
  receiveDrag_ = std::move(receive);
  if (ui::View::IsValid(view_))
    Attach(view_);
}

void LDataBrowser::ShowRows() {
  if (ui::View::IsValid(view_))
    ui::ReloadBrowserView(view_);
}

void LDataBrowser::ShowColumns() {
  if (!ui::View::IsValid(view_))
    return;
  std::vector<ui::BrowserViewColumn> shown;
  for (const LBrowserColumn& column : columns_) {
    ui::BrowserViewColumn c;
    c.property = column.property;
    c.title = column.title;
    c.width = column.width;
    c.alignment = column.justification == LBrowserJustification::kCentre  ? ui::TextAlignment::kCentre
                  : column.justification == LBrowserJustification::kRight ? ui::TextAlignment::kRight
                                                                          : ui::TextAlignment::kLeft;
    c.checkBox = column.type == kLBrowserCheckBox;
    // Follows from the column type, not from kLBrowserColumnEditable; StartEdit still asks the
    // owner about the single item.
    c.editable = column.type == kLBrowserText || column.type == kLBrowserIconAndText;
    c.menu = column.type == kLBrowserPopupMenu;
    c.disclosure = column.disclosure;
    shown.push_back(c);
  }
  ui::SetBrowserViewColumns(view_, shown);
  // Whether headers can be clicked depends on the column flags, so the sorting is sent again with
  // the columns.
  ShowSorting();
}

void LDataBrowser::ShowSorting() {
  if (!ui::View::IsValid(view_))
    return;
  // One sortable column makes the header clickable as a whole; HeaderClicked then ignores the
  // columns that aren't sortable.
  bool clickable = false;
  for (const LBrowserColumn& column : columns_)
    clickable = clickable || (column.flags & kLBrowserColumnSortable) != 0;
  ui::SetBrowserViewSorting(view_, clickable, sortOrder_ == LBrowserSortOrder::kNone ? 0 : sortProperty_,
                            sortOrder_ != LBrowserSortOrder::kDecreasing);
}

void LDataBrowser::ShowScrolling() {
  if (!ui::View::IsValid(view_))
    return;
  ui::SetBrowserViewScrollBars(view_, horizontalBar, verticalBar);
  ui::SetBrowserViewScroll(view_, scrollLeft, scrollTop);
}
