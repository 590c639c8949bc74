/*
 * Keeps a table of text rows for a native control and answers the data browser's questions from
 * it. Init hangs the tree on the control as a property, where GetTreeView finds it again, and the
 * control's dispose event deletes it. The browser calls back through hooks for cell data, order,
 * notifications and icon pictures, while mouse presses arrive through a handler on the window.
 * Item numbers are table slots, so the number of a removed item can be given to a later one.
 */
#include "llib/gui/tree_view.h"

#include <strings.h>

#include <algorithm>

#include "llib/gen/utf8_text.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/list_view.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event.h"
#include "platform/ui/data_browser_view.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;

LTreeView::~LTreeView() {
  // The window may be going too: nothing is told from here on.
  window_ = nullptr;
  if (ui::View::IsValid(control_)) {
    if (handler_ != 0)
      ui::EventTarget::RemoveHandler(handler_);
    if (mouseHandler_ != 0)
      ui::EventTarget::RemoveHandler(mouseHandler_);
    // With the two object tags gone GetTreeView answers null, so a control that outlives its tree
    // does not lead to freed memory.
    for (uint32_t tag : {kLTagTreeSelectionChanged, kLTagTreeDoubleClick, kLTagTreeEditState, kLTagTreeEditLabels,
                         kLTagListObject, kLTagTreeObject})
      control_->RemoveProperty(kLPropertyCreator, tag);
  }
  // Walks a copy, since RemoveItem works on the browser's selection meanwhile. A child that went
  // with its parent fails IsValid and is passed over.
  for (uint32_t item : std::vector<uint32_t>(browser_.GetItems()))
    RemoveItem(int(item));
}

// Does nothing for an unknown id or for a control that already has a tree. From here on the tree's
// life follows the control's, so callers look it up and do not delete it.
void LTreeView::Init(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  if (control == nullptr || GetTreeView(control) != nullptr)
    return;
  auto* tree = new LTreeView();
  tree->control_ = control;
  tree->window_ = &window;
  control->SetProperty(kLPropertyCreator, kLTagListObject, reinterpret_cast<intptr_t>(tree));
  control->SetProperty(kLPropertyCreator, kLTagTreeObject, 1);
  control->SetProperty(kLPropertyCreator, kLTagOwner, reinterpret_cast<intptr_t>(&window));
  // The hooks capture the bare pointer; that holds because browser_ is a member of the tree and
  // goes with it.
  tree->browser_.itemData = [tree](uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set) {
    return tree->ItemData(item, property, cell, set);
  };
  tree->browser_.less = [tree](uint32_t a, uint32_t b) { return tree->Less(a, b); };
  tree->browser_.notify = [tree](uint32_t item, int message) { tree->Notify(item, message); };
  tree->browser_.iconPicture = [tree](uint32_t item, int) {
    LGuiIcon* icon = tree->GetIcon(int(item));
    return icon != nullptr ? icon->CreateCGImageRefWithSpecificSize(16) : platform::paint::Picture();
  };
  ui::Rect frame = control->GetFrame();
  tree->browser_.viewWidth = frame.width;
  tree->browser_.viewHeight = frame.height;
  tree->AddColumn(0, "", frame.width, 0);
  if (LBrowserColumn* column = tree->browser_.FindColumn(TVColumnProperty(0)))
    column->disclosure = true;
  tree->browser_.Attach(control);
  tree->browser_.selectOnlyOne = true;
  // Both flags are read just once, so their properties must be on the control before Init. The
  // command and edit handler properties are read anew at each notification.
  tree->labelEditing_ = control->GetPropertyOr(kLPropertyCreator, kLTagTreeEditLabels, 0) != 0;
  tree->sorting_ = control->GetPropertyOr(kLPropertyCreator, kLTagTreeSorted, 0) != 0;
  tree->handler_ = control->InstallHandler(
      {{ui::kEventClassControl, ui::kEventControlDispose}, {ui::kEventClassControl, ui::kEventControlBoundsChanged}},
      [tree](ui::Event& event) {
        if (event.GetKind() == ui::kEventControlDispose) {
          // Zeroed first, so that the destructor does not remove the handler that is running now.
          tree->handler_ = 0;
          delete tree;
        } else {
          ui::Rect frame = tree->control_->GetFrame();
          tree->browser_.viewWidth = frame.width;
          tree->browser_.viewHeight = frame.height;
          tree->browser_.SetColumnWidth(TVColumnProperty(0), frame.width - 69);
        }
        return ui::EventStatus::kNotHandled;
      });
  // Presses are watched on the window, which is why MouseDown first turns away those meant for
  // other controls.
  if (ui::Window* native = control->GetWindow())
    tree->mouseHandler_ = native->InstallHandler({{ui::kEventClassMouse, ui::kEventMouseDown}},
                                                 [tree](ui::Event& event) { return tree->MouseDown(event); });
}

// A press selects the row under it; a press into the selected row asks to rename it, and
// a second press in a row is the double click.
ui::EventStatus LTreeView::MouseDown(ui::Event& event) {
  if (event.GetPointer<ui::View>(ui::kEventParamControl, ui::kTypeControl) != control_ || !control_->IsEnabled())
    return ui::EventStatus::kNotHandled;
  intptr_t button = 0, clicks = 1;
  event.GetParameter(ui::kEventParamMouseButton, ui::kTypeUInt32, &button);
  event.GetParameter(ui::kEventParamClickCount, ui::kTypeUInt32, &clicks);
  ui::Point inWindow{};
  event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow);
  // The hit test wants control coordinates: a press at (50, 80) in a control whose origin is (20,
  // 30) is tested at (30, 50).
  ui::Point origin = control_->GetOriginInContent();
  uint32_t item = ui::BrowserViewItemAt(control_, {inWindow.x - origin.x, inWindow.y - origin.y});
  if (button != 1 || item == 0)
    return ui::EventStatus::kNotHandled;
  // Tested before the selection: the second press of a double click lands on the row the first one
  // selected and would otherwise start an edit.
  if (clicks >= 2)
    Notify(item, kLBrowserItemDoubleClicked);
  else if (browser_.GetSelectionCount() == 1 && browser_.IsSelected(item))
    browser_.StartEdit(item, TVColumnProperty(0));
  else
    browser_.SetSelected({item}, false, false, true);
  // A press acted on here is still reported as not handled, so that other handlers get to see it.
  return ui::EventStatus::kNotHandled;
}

LTreeView* LTreeView::GetTreeView(ControlRef control) {
  if (!ui::View::IsValid(control))
    return nullptr;
  // A list and a tree share the tag.
  if (control->GetPropertyOr(kLPropertyCreator, kLTagTreeObject, 0) == 0)
    return nullptr;
  return reinterpret_cast<LTreeView*>(control->GetPropertyOr(kLPropertyCreator, kLTagListObject, 0));
}

LTreeView* LTreeView::GetTreeView(LWindow& window, int id) { return GetTreeView(window.FindControlHandle(id)); }

// Columns outside 0 to 11 are ignored, matching the twelve texts of a Row. Align 1 centres, 2 sets
// right and other values set left.
void LTreeView::AddColumn(int column, const char* title, int, int align) {
  if (column < 0 || column >= 12)
    return;
  LBrowserColumn c;
  c.property = TVColumnProperty(column);
  c.type = column == 0 ? kLBrowserIconAndText : kLBrowserText;
  c.flags = kLBrowserColumnEditable | kLBrowserColumnMovable | kLBrowserColumnSortable;
  c.minimumWidth = 20;
  c.maximumWidth = 1000;
  c.width = 20;
  c.title = title != nullptr ? title : "";
  c.justification = align == 1 ? LBrowserJustification::kCentre
                    : align == 2 ? LBrowserJustification::kRight : LBrowserJustification::kLeft;
  browser_.AddColumn(c);
}

// Takes the lowest free slot from 1 up. A new table of 32 slots holds items 1 to 31; the next one
// grows it to 64 and gets 32. Growing moves the pointers but not the rows themselves.
int LTreeView::AddNewItem() {
  size_t slot = 1;
  while (slot < rows_.size() && rows_[slot] != nullptr)
    ++slot;
  if (slot >= rows_.size())
    rows_.resize(rows_.size() + 32);
  rows_[slot] = std::make_unique<Row>();
  return int(slot);
}

// Text and parent are set before the browser hears of the item, so its queries find a complete
// row. Under a closed folder the item stays in the table until AddChildItems hands it over.
// Returns 0 when the control is gone.
int LTreeView::AddString(const char* text, int parent) {
  if (!ui::View::IsValid(control_))
    return 0;
  int item = AddNewItem();
  SetString(item, text, 0);
  SetParent(item, parent);
  if (parent == 0 || browser_.IsContainerOpen(uint32_t(parent)))
    browser_.AddItems(uint32_t(parent), {uint32_t(item)});
  return item;
}

void LTreeView::SetString(int item, const char* text, int column) {
  if (IsValid(item) && text != nullptr && column >= 0 && column < 12)
    rows_[size_t(item)]->texts[column] = text;
}

// The pointer leads into the row's own string: it lasts until that text is changed or the item is
// removed. An invalid item or column gives an empty string, not null.
const char* LTreeView::GetString(int item, int column) const {
  if (!IsValid(item) || column < 0 || column >= 12)
    return "";
  return rows_[size_t(item)]->texts[column].c_str();
}

// Changes the table without telling the browser. The new parent is marked as a container, which is
// what ItemData reports for it; an invalid parent leaves the old link in place.
void LTreeView::SetParent(int item, int parent) {
  if (!IsValid(item))
    return;
  if (parent == 0) {
    rows_[size_t(item)]->parent = 0;
  } else if (IsValid(parent)) {
    rows_[size_t(item)]->parent = parent;
    rows_[size_t(parent)]->container = true;
  }
}

void LTreeView::SetIcon(int item, int icon) {
  if (IsValid(item) && icon >= 0 && size_t(icon) < icons_.size())
    rows_[size_t(item)]->icon = icons_[size_t(icon)].get();
}

LGuiIcon* LTreeView::GetIcon(int item) const { return IsValid(item) ? rows_[size_t(item)]->icon : nullptr; }

void LTreeView::SetUserData(int item, uint32_t value) {
  if (IsValid(item))
    rows_[size_t(item)]->userData = value;
}

uint32_t LTreeView::GetUserData(int item) const { return IsValid(item) ? rows_[size_t(item)]->userData : 0; }

int LTreeView::GetParent(int item) const { return IsValid(item) ? rows_[size_t(item)]->parent : 0; }

// First means the lowest slot, not the earliest added, since freed slots are filled again. Item 0
// asks for the first top-level item.
int LTreeView::GetFirstChild(int item) const {
  if (item != 0 && !IsValid(item))
    return 0;
  for (size_t slot = 1; slot < rows_.size(); ++slot)
    if (rows_[slot] != nullptr && rows_[slot]->parent == item)
      return int(slot);
  return 0;
}

int LTreeView::GetRoot() const {
  for (size_t slot = 1; slot < rows_.size(); ++slot)
    if (rows_[slot] != nullptr)
      return int(slot);
  return 0;
}

// Rows point at icons owned by icons_, so their pointers are cleared before the icons are
// destroyed. Items have no icon afterwards until SetIcon is called again. The list ends at a 0 id.
void LTreeView::SetImages(const int* icons) {
  for (auto& row : rows_)
    if (row != nullptr)
      row->icon = nullptr;
  icons_.clear();
  for (size_t n = 0; icons != nullptr && icons[n] != 0 && n < kMaxIcons; ++n) {
    icons_.push_back(std::make_unique<LGuiIcon>());
    icons_.back()->LoadFromResource(icons[n]);
  }
}

void LTreeView::SelectItem(int item) {
  if (IsValid(item))
    browser_.SetSelected({uint32_t(item)}, false, false, true);
}

int LTreeView::GetSelection() const { return int(browser_.GetSelectionAnchor()); }

// Hands over the direct children in slot order; deeper levels follow when their own folders open.
void LTreeView::AddChildItems(int item) {
  if (item != 0 && !IsValid(item))
    return;
  std::vector<uint32_t> children;
  for (size_t slot = 1; slot < rows_.size(); ++slot)
    if (rows_[slot] != nullptr && rows_[slot]->parent == item)
      children.push_back(uint32_t(slot));
  browser_.AddItems(uint32_t(item), children);
}

// Removes the item with everything below it, then moves the selection to the next sibling by slot,
// else the nearest earlier one, else the parent. With siblings 2, 5 and 7, removing 5 selects 7,
// and removing 7 selects 5.
void LTreeView::RemoveItem(int item) {
  if (!IsValid(item))
    return;
  int parent = rows_[size_t(item)]->parent;
  int next = 0;
  for (size_t slot = size_t(item) + 1; slot < rows_.size() && next == 0; ++slot)
    if (rows_[slot] != nullptr && rows_[slot]->parent == parent)
      next = int(slot);
  for (int slot = item - 1; slot > 0 && next == 0; --slot)
    if (rows_[size_t(slot)] != nullptr && rows_[size_t(slot)]->parent == parent)
      next = slot;
  if (next == 0)
    next = parent;
  // Cleared before the children go: when the last child falls back to this item as its parent,
  // IsValid fails and nothing is selected.
  rows_[size_t(item)].reset();
  for (size_t slot = 1; slot < rows_.size(); ++slot)
    if (rows_[slot] != nullptr && rows_[slot]->parent == item)
      RemoveItem(int(slot));
  // A row inside a folder that was not opened is in the table but not in the browser, so it cannot
  // be selected.
  if (next != 0 && IsValid(next) && browser_.HasItem(uint32_t(next)))
    SelectItem(next);
}

// Inverts TVColumnProperty by trying each column: 'cl10' gives column 9, because the codes count
// from 1. A property that is no text column gives -1.
int LTreeView::ColumnOfProperty(uint32_t property) const {
  for (int n = 0; n < 12; ++n)
    if (TVColumnProperty(n) == property)
      return n;
  return -1;
}

bool LTreeView::ItemData(uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set) {
  if (!IsValid(int(item)))
    return false;
  Row& row = *rows_[item];
  if (property == kLBrowserItemIsContainer) {
    cell.boolean = row.container;
    return true;
  }
  // The first query after the selection moved is answered no and levels the two fields. Going from
  // nothing to item 3 leaves previous 0 and last 3; the first query about 3 makes both 3, and the
  // next one is answered by labelEditing_. The query therefore changes state.
  if (property == kLBrowserItemIsEditable) {
    if (lastSelected_ != previousSelected_) {
      previousSelected_ = lastSelected_;
      lastSelected_ = int(item);
      cell.boolean = false;
    } else {
      cell.boolean = labelEditing_;
    }
    return true;
  }
  int n = ColumnOfProperty(property);
  if (n < 0)
    return false;
  if (set) {
    if (n == 0)
      row.texts[0] = cell.text.substr(0, LUTF8CutLength(cell.text.c_str(), cell.text.size(), kLVMaxCellText));
    return true;
  }
  cell.text = row.texts[n];
  // Here the number just tells whether there is an icon; the iconPicture hook ignores it and looks
  // the icon up by item.
  cell.icon = n == 0 && row.icon != nullptr ? 0 : -1;
  return true;
}

// Without sorting no item comes before another. With a sort column, ties go on to the columns
// after it, not to those before it; with none, labels alone are compared.
bool LTreeView::Less(uint32_t a, uint32_t b) const {
  if (!sorting_ || !IsValid(int(a)) || !IsValid(int(b)))
    return false;
  int first = ColumnOfProperty(browser_.GetSortProperty());
  if (first < 0)
    return strcasecmp(rows_[a]->texts[0].c_str(), rows_[b]->texts[0].c_str()) < 0;
  for (int n = first; n < 12; ++n)
    if (int c = strcasecmp(rows_[a]->texts[n].c_str(), rows_[b]->texts[n].c_str()); c != 0)
      return c < 0;
  // The slot number settles full ties, so two different rows do not compare equal and their order
  // is repeatable.
  return a < b;
}

void LTreeView::Notify(uint32_t item, int message) {
  if (window_ == nullptr)
    return;
  // A control without the property, or with 0 in it, runs no command.
  auto run = [&](uint32_t tag) {
    int command = int(control_->GetPropertyOr(kLPropertyCreator, tag, 0));
    if (command != 0)
      window_->RunCommand(command);
  };
  switch (message) {
    case kLBrowserSelectionChanged:
      // Reselecting the same item leaves the pair alone, so it does not count as a move when
      // ItemData is asked about editing.
      if (uint32_t anchor = browser_.GetSelectionAnchor(); anchor != 0 && int(anchor) != lastSelected_) {
        previousSelected_ = lastSelected_;
        lastSelected_ = int(anchor);
      }
      run(kLTagTreeSelectionChanged);
      break;
    case kLBrowserItemDoubleClicked:
      run(kLTagTreeDoubleClick);
      break;
    case kLBrowserContainerOpened:
      AddChildItems(int(item));
      break;
    case kLBrowserEditStopped:
      if (control_->GetPropertyOr(kLPropertyCreator, kLTagTreeEditHandler, 0) != 0)
        HdlTVEndLabelEdit(control_, int(item));
      break;
    default:
      break;
  }
}

// The handler is borrowed through a property, so its owner must keep it alive as long as the
// property is set. It gets the text as the table holds it now.
void LTreeView::HdlTVEndLabelEdit(ControlRef control, int item) {
  LTreeView* tree = GetTreeView(control);
  int id = LWindow::_GetControlID(control);
  if (tree == nullptr || id == 0 || !tree->IsValid(item))
    return;
  auto* handler = reinterpret_cast<LTreeViewLabelEditHandler*>(
      control->GetPropertyOr(kLPropertyCreator, kLTagTreeEditHandler, 0));
  if (handler != nullptr)
    handler->EvTVLabelEditFinished(id, item, tree->GetString(item, 0));
}
