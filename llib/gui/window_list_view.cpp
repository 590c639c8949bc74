// The window side of lists: creating the control, binding the list and the by-id operations.
#include <cstdarg>

#include "llib/gui/list_view.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"

namespace {

// static_cast checks nothing at run time, so the list bound to a control must really be an
// LListViewHierarchical. LVClear relies on this for every list, not just for those with folders.
LListViewHierarchical* Hierarchical(LListView* list) { return static_cast<LListViewHierarchical*>(list); }

}  // namespace

// The list is looked up once and kept. For a control without a list the pointer is null and the
// iterator is never valid.
LWindow::LVIterator::LVIterator(LWindow& window, int id) : list_(LListView::GetListView(window, id)) {}

// An index is valid if it maps to an item ID other than 0, below the capacity and with a row
// behind it. This is asked anew each time, so it follows rows that are added or removed during the
// walk.
bool LWindow::LVIterator::IsValid() const {
  if (list_ == nullptr)
    return false;
  uint32_t item = list_->GetIDFromIndex(index_);
  return item != 0 && item < list_->GetCapacity() && list_->GetRow(item) != nullptr;
}

// Moves to the first selected row at once: a new iterator either stands on a selected row or is
// not valid.
LWindow::LVSelectedIterator::LVSelectedIterator(LWindow& window, int id) : LVIterator(window, id) { Next(); }

// Always steps at least one row, then goes on to the next selected one. When it runs out, the
// index stays on the first invalid position, so IsValid is false from then on.
bool LWindow::LVSelectedIterator::Next() {
  if (list_ == nullptr)
    return false;
  for (;;) {
    ++index_;
    if (!IsValid())
      return false;
    if (list_->IsItemSelected(index_))
      return true;
  }
}

// After a removal the next row has moved up into the current index, so that index is looked at
// before stepping on. With rows 1 and 2 selected, removing row 1 brings the old row 2 to index 1;
// a plain Next would jump over it.
bool LWindow::LVSelectedIterator::NextAfterDelete() {
  if (list_ == nullptr || !IsValid())
    return false;
  if (list_->IsItemSelected(index_))
    return true;
  return Next();
}

// Only creates the control; LVInit binds the list to it later. The flags are therefore left on the
// control as properties. A flag that is off leaves no property, so its absence means off.
ControlRef LWindow::AddList(int id, int x, int y, int width, int height, const LListFlags& flags) {
  ControlRef control = _CreateControl(kLKindDataBrowser, id, x, y, width, height);
  if (control == nullptr)
    return nullptr;
  auto flag = [&](uint32_t tag, bool on) {
    if (on) control->SetProperty(kLPropertyCreator, tag, 1);
  };
  flag(kLTagListSortableHeader, flags.sortableHeader);
  flag(kLTagListPlainFirstColumn, flags.plainFirstColumn);
  flag(kLTagListEditable, flags.editable);
  flag(kLTagListSingleSelection, flags.singleSelection);
  return control;
}

void LWindow::LVInit(int id, const LVColDynamicGlobal* columns, const char* settingsKey) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  LListView::Init(*this, control);
  // Looked up again after Init instead of taking the binding for granted; without a list no
  // columns are loaded.
  if (LListView* list = LListView::GetListView(control))
    list->LoadColumnsFromSettings(columns, settingsKey, nullptr);
}

// With no settings key there is nothing to save: the result of the lookup is dropped and the list
// is left as it is.
void LWindow::LVDestroy(int id) { (void)FindControlHandle(id); }

// Saves the columns under the key. It has to run while the control still exists, since the list is
// found through it.
void LWindow::LVDestroy(int id, const char* settingsKey) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SaveColumnsToSettings(settingsKey);
}

// Keeps the column widths across a move by saving them, moving the control and loading them again
// for the new size. Position and size are in pixels, as GetControlPixels reports them.
void LWindow::LVMovePixels(int id, const LVColDynamicGlobal* columns, int x, int y, int width, int height,
                           const char* settingsKey) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return;
  int cx, cy, cw, ch;
  GetControlPixels(id, cx, cy, cw, ch);
  // Without a change of geometry nothing is saved or loaded, so widths set since the last save
  // stay on screen and out of the settings.
  if (cx == x && cy == y && cw == width && ch == height)
    return;
  // Has to come before the move and the load: the load reads this key and would otherwise bring
  // back older widths.
  list->SaveColumnsToSettings(settingsKey);
  MoveControlPixels(id, x, y, width, height);
  // The browser keeps the view size itself. It is updated before the columns are loaded, so that
  // they are laid out for the new width and not the old one.
  list->GetBrowser().viewWidth = width;
  list->GetBrowser().viewHeight = height;
  list->LoadColumnsFromSettings(columns, settingsKey, nullptr);
}

// Without a settings key no widths are saved or loaded; the columns are fitted to the new size by
// LVAdjustColumns. There is no early return here, so they are adjusted even if the geometry is the
// same.
void LWindow::LVMovePixels(int id, const LVColDynamicGlobal* columns, int x, int y, int width, int height) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return;
  MoveControlPixels(id, x, y, width, height);
  list->GetBrowser().viewWidth = width;
  list->GetBrowser().viewHeight = height;
  LVAdjustColumns(id, columns);
}

void LWindow::LVAdjustColumns(int id, const LVColDynamicGlobal* columns) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->AdjustColumns(columns);
}

// False stands for a visible column as well as for a control without a list.
bool LWindow::LVIsColumnHidden(int id, int column) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr && !list->IsColumnVisible(column);
}

void LWindow::LVShowColumn(int id, int column, bool show) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetColumnVisible(column, show);
}

void LWindow::LVClear(int id) {
  if (LListView* list = LListView::GetListView(*this, id)) {
    list->RemoveAll();
    // RemoveAll goes through the base class; this second call is for what the hierarchical class
    // keeps on top of the rows.
    Hierarchical(list)->Clear();
  }
}

int LWindow::LVAddString(int id, const char* text) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->AddString(text) : -1;
}

// An image of -1 means none and leaves the icon of the new row alone. The data is stored in either
// case.
int LWindow::LVAddString(int id, const char* text, int image, uint32_t data) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return -1;
  int row = list->AddString(text);
  if (image != -1)
    list->SetIcon(row, image);
  list->SetUserData(row, data);
  return row;
}

// The texts fill the columns from 0 on and must end with a null pointer: "x", "y", "z", nullptr
// sets columns 0, 1 and 2. The end has to have pointer type, since each argument is read as const
// char*.
int LWindow::LVAddRow(int id, const char* text, ...) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return -1;
  int row = list->AddString(text);
  va_list texts;
  va_start(texts, text);
  // Column 0 already came with AddString. The loop stops at the null or after column kLVMaxColumns
  // - 1, and further arguments are not read.
  for (int column = 1; column < kLVMaxColumns; ++column) {
    const char* next = va_arg(texts, const char*);
    if (next == nullptr)
      break;
    list->SetString(row, column, next);
  }
  va_end(texts);
  // The row is updated once, after the last cell, instead of once per column.
  list->UpdateItem(row);
  return row;
}

int LWindow::LVAddStringHierarchical(int id, const char* text, const char* parentText, bool isFolder, int image,
                                     int openImage, bool opened, uint32_t data) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return -1;
  int row = Hierarchical(list)->AddString(text, parentText, isFolder, image, openImage, opened);
  // The open image is used only for a folder that starts opened. A closed folder and a plain item
  // both show image, whatever openImage says.
  list->SetIcon(row, isFolder && opened ? openImage : image);
  list->SetUserData(row, data);
  return row;
}

// Names the parent by its row instead of its text, which also tells apart parents with equal
// texts.
int LWindow::LVAddStringHierarchical(int id, const char* text, int parentIndex, bool isFolder, int image,
                                     int openImage, bool opened, uint32_t data) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return -1;
  int row = Hierarchical(list)->AddString(text, parentIndex, isFolder, image, openImage, opened);
  list->SetIcon(row, isFolder && opened ? openImage : image);
  list->SetUserData(row, data);
  return row;
}

int LWindow::LVInsertString(int id, int position, const char* text) { return LVInsertString(id, position, text, -1); }

int LWindow::LVInsertString(int id, int position, const char* text, int image) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return -1;
  // Text and position change places here: the list takes the text first.
  int row = list->InsertString(text, position);
  if (image != -1)
    list->SetIcon(row, image);
  return row;
}

int LWindow::LVInsertString(int id, int position, const char* text, int image, uint32_t data) {
  int row = LVInsertString(id, position, text, image);
  // A row of 0 or more proves that the list was found a moment ago, so the second lookup is used
  // without a null check.
  if (row >= 0)
    LListView::GetListView(*this, id)->SetUserData(row, data);
  return row;
}

void LWindow::LVSetString(int id, int row, const char* text) { LVSetColumnString(id, row, 0, text); }

void LWindow::LVSetColumnString(int id, int row, int column, const char* text) {
  if (LListView* list = LListView::GetListView(*this, id)) {
    list->SetString(row, column, text);
    // Updates just the one cell, where LVAddRow and LVSetImage update the whole row.
    list->UpdateItem(row, column);
  }
}

void LWindow::LVGetColumnString(int id, int row, int column, std::string& text) {
  // Emptied first, so that without a list the caller gets an empty text and not the previous
  // content.
  text.clear();
  if (LListView* list = LListView::GetListView(*this, id))
    text = list->GetString(row, column);
}

// The buffer must have room for kLVMaxCellText + 1 bytes. Without a list the answer is an empty
// literal and the buffer is not written, so callers have to use the returned pointer and not the
// buffer.
const char* LWindow::LVGetColumnString(int id, int row, int column, char* buffer) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr || buffer == nullptr)
    return "";
  LCopyTextCut(buffer, int(kLVMaxCellText + 1), list->GetString(row, column));
  return buffer;
}

int LWindow::LVFindColumnString(int id, int column, const char* text) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->FindColumnString(text, column, -1) : -1;
}

void LWindow::LVSetImage(int id, int row, int image) {
  if (LListView* list = LListView::GetListView(*this, id)) {
    list->SetIcon(row, image);
    list->UpdateItem(row);
  }
}

void LWindow::LVSetImages(int id, const int* icons) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetIcons(icons);
}

void LWindow::LVSetItemData(int id, int row, uint32_t data) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetUserData(row, data);
}

// 0 is the answer without a list but can also be the stored data, so it does not tell the two
// apart.
uint32_t LWindow::LVGetItemData(int id, int row) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->GetUserData(row) : 0;
}

int LWindow::LVFindItemData(int id, uint32_t data) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->FindItemData(data) : -1;
}

int LWindow::LVGetCount(int id) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? int(list->GetBrowser().GetItemCount()) : 0;
}

int LWindow::LVGetSelCount(int id) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->GetSelCount() : 0;
}

int LWindow::LVGetCurSel(int id) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->GetCurSel() : -1;
}

void LWindow::LVSetCurSel(int id, int row) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SelectOnly(row);
}

void LWindow::LVSetSel(int id, int row, bool on) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetSel(row, on);
}

void LWindow::LVSelectAll(int id) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SelectAll();
}

void LWindow::LVSelectNone(int id) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SelectNone();
}

void LWindow::LVEnsureVisible(int id, int row) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->EnsureVisible(row);
}

void LWindow::LVDeleteItem(int id, int row) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->RemoveItem(row);
}

// Removes the row the iterator stands on and leaves the iterator on the next selected one, so a
// loop around it must not call Next as well. The iterator has to be valid when the list exists.
void LWindow::LVDeleteItem(int id, LVSelectedIterator& iterator) {
  LListView* list = LListView::GetListView(*this, id);
  if (list == nullptr)
    return;
  list->RemoveItem(iterator.GetIndex());
  // Must follow the removal, because it counts on the later rows having moved up.
  iterator.NextAfterDelete();
}

void LWindow::LVSetStyleCheck(int id) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetStyleCheck(true);
}

void LWindow::LVSetCheck(int id, int row, bool on) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetCheck(row, on);
}

bool LWindow::LVGetCheck(int id, int row) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr && list->GetCheck(row);
}

// The fallback is 0 here, unlike the -1 of the calls that return a row.
int LWindow::LVHitTest(int id, const LPoint& point) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? list->GetItemAtPoint(point) : 0;
}

// Without a list the bounds are not written, so the caller should fill them in beforehand.
void LWindow::LVGetItemBounds(int id, int row, LRectangle& bounds) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->GetItemBounds(row, bounds);
}

// Holds back drawing by hiding the whole control, which is gone from the window until
// LVResumeRedraw. The calls do not nest: one resume ends any number of suspends.
void LWindow::LVSuspendRedraw(int id) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->GetControl()->SetVisible(false);
}

void LWindow::LVResumeRedraw(int id) {
  if (LListView* list = LListView::GetListView(*this, id)) {
    list->GetControl()->SetVisible(true);
    // Asks for the control to be drawn again, so that changes made while it was hidden appear.
    list->GetControl()->SetNeedsDisplay();
  }
}

void LWindow::LVSetBkWatermark(int id, int resource) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetBackgroundWatermark(resource);
}

void LWindow::LVDisableBuiltInToolTip(int id) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->SetItemHelp(false);
}

void LWindow::LVSetStyleDefaultText(int id, const char* text) {
  if (LListView* list = LListView::GetListView(*this, id))
    list->GetDefaultText().Set(text);
}

int LWindow::LVHierarchicalGetFolderOpenedOrClosed(int id) {
  LListView* list = LListView::GetListView(*this, id);
  return list != nullptr ? Hierarchical(list)->GetOpeningPosition() : -1;
}
