/*
 * Shows rows and columns through a data browser attached to a control. Init stores the list in a
 * control property, where GetListView finds it, and the control's dispose event deletes it. Rows
 * sit in slots indexed by item id, while callers mostly use positions, which sorting, inserting
 * and removing rewrite. The browser calls back through functions set in the constructor: contents
 * come from ItemData, order from positions, and events go to Notify, which runs commands of the
 * notify window. Parent rows add children that reach the browser while their parent is open.
 */
#include "llib/gui/list_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "llib/gen/utf8_text.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/text_layout_manager.h"
#include "llib/gui/list_view_drag_handler.h"
#include "llib/gui/list_view_drop_down_handler.h"
#include "llib/gui/list_view_label_edit_handler.h"
#include "llib/gui/list_view_sorter.h"
#include "llib/gui/tree_view.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/drag.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;

// Null gives an empty string. Line breaks become spaces one for one, so a CR LF pair shows as two
// spaces; the caller's text is not changed.
std::string LVDisplayText(const char* text) {
  if (text == nullptr)
    return {};
  size_t length = std::strlen(text);
  std::string shown(text, LUTF8CutLength(text, length, kLVMaxCellText));
  std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return shown;
}

namespace {

// The property holds a pointer as an integer, so T has to be the very type stored under the tag.
// An invalid control or an absent property gives null.
template <class T>
T* ControlObject(ControlRef control, uint32_t tag) {
  if (!ui::View::IsValid(control))
    return nullptr;
  return reinterpret_cast<T*>(control->GetPropertyOr(kLPropertyCreator, tag, 0));
}

bool ControlFlag(ControlRef control, uint32_t tag) { return control->GetPropertyOr(kLPropertyCreator, tag, 0) != 0; }

int AlignmentOf(const LBrowserColumn& column) {
  switch (column.justification) {
    case LBrowserJustification::kCentre: return kLAlignCenterX;
    case LBrowserJustification::kRight: return kLAlignRight;
    default: return kLAlignLeft;
  }
}

constexpr unsigned kIconSide = 16;

// Ten characters give 10 * 8 * 1.4 = 112 pixels.
int DefaultWidth(const LVColDynamicGlobal& column) { return int(std::lround(column.widthChars * 8 * 1.4)); }

}  // namespace

// Slot 0 stays empty because item 0 stands for no row or the top level, so 33 slots hold 32 rows
// before TakeFreeItem has to grow them.
LListView::LListView() : rows_(33) {
  browser_.itemData = [this](uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set) {
    return ItemData(item, property, cell, set);
  };
  // Items without a row take the largest position and so sort last. Since this is the browser's
  // order, Sort only has to rewrite positions and call UpdateItems.
  browser_.less = [this](uint32_t a, uint32_t b) {
    Row* ra = GetRow(a);
    Row* rb = GetRow(b);
    int pa = ra != nullptr ? ra->position : INT32_MAX;
    int pb = rb != nullptr ? rb->position : INT32_MAX;
    return pa < pb;
  };
  browser_.notify = [this](uint32_t item, int message) { Notify(item, message); };
  browser_.iconPicture = [this](uint32_t, int icon) {
    if (icon < 0 || size_t(icon) >= icons_.size())
      return platform::paint::Picture();
    // Icons may have been added since the last paint. SetIcons empties this cache, so a reloaded
    // icon is scaled again.
    if (shownIcons_.size() < icons_.size())
      shownIcons_.resize(icons_.size());
    // Scaled once: the view asks at every paint.
    platform::paint::Picture& shown = shownIcons_[size_t(icon)];
    if (shown.IsNull())
      shown = icons_[size_t(icon)]->CreateCGImageRefWithSpecificSize(kIconSide);
    return shown;
  };
}

LListView::~LListView() {
  // Another list may have taken the sorter over, so its back pointer is cleared only while it
  // still points here.
  if (sorter_ != nullptr && sorter_->sortedList == this)
    sorter_->sortedList = nullptr;
  if (ui::View::IsValid(control_)) {
    if (disposeHandler_ != 0)
      ui::EventTarget::RemoveHandler(disposeHandler_);
  }
  // This handler sits on the window and captures the list, so it has to go even when the control
  // is no longer valid.
  if (mouseHandler_ != 0)
    ui::EventTarget::RemoveHandler(mouseHandler_);
  if (ui::View::IsValid(control_)) {
    // With the properties gone, GetListView and GetNotifyWindow find nothing on this control
    // instead of a dead pointer.
    for (uint32_t tag : {kLTagListObject, kLTagListNotifyWindow, kLTagListSelectionChanged, kLTagListCheckChanged,
                         kLTagListDoubleClick, kLTagListLabelEditHandler, kLTagListContainerOpening})
      control_->RemoveProperty(kLPropertyCreator, tag);
  }
}

// A control gets one list: a second call returns early, as does one with an invalid control.
// Callers reach the new list through GetListView.
void LListView::Init(LWindow& window, ControlRef control) {
  if (!ui::View::IsValid(control) || GetListView(control) != nullptr)
    return;
  auto* list = new LListViewHierarchical();
  list->control_ = control;
  control->SetProperty(kLPropertyCreator, kLTagListObject, reinterpret_cast<intptr_t>(list));
  control->SetProperty(kLPropertyCreator, kLTagOwner, reinterpret_cast<intptr_t>(&window));
  control->SetProperty(kLPropertyCreator, kLTagListNotifyWindow, reinterpret_cast<intptr_t>(&window));
  ui::Rect frame = control->GetFrame();
  list->browser_.viewWidth = frame.width;
  list->browser_.viewHeight = frame.height;
  // No column exists yet, so this mainly records the flag that AddColumn reads for each later
  // column.
  list->SetSortableHeader(ControlFlag(control, kLTagListSortableHeader));
  list->editable_ = ControlFlag(control, kLTagListEditable);
  list->browser_.selectOnlyOne = ControlFlag(control, kLTagListSingleSelection);
  // A column of width 0 for which ItemData supplies no content. Notify treats an edit started in
  // it as one in column 0.
  LBrowserColumn selection;
  selection.property = kLVColumnSelection;
  selection.minimumWidth = selection.maximumWidth = 0;
  list->browser_.AddColumn(selection);
  list->UpdateSortableHeaderTriangle();
  list->browser_.Attach(control);
  // The callbacks capture the raw list pointer, so the handler ids are kept for the destructor to
  // remove.
  list->disposeHandler_ = control->InstallHandler(
      {{ui::kEventClassControl, ui::kEventControlDispose},
       {ui::kEventClassControl, ui::kEventControlBoundsChanged},
       {ui::kEventClassControl, ui::kEventControlDraw},
       {ui::kEventClassControl, kLEventListHitTest},
       {ui::kEventClassControl, ui::kEventControlClick},
       {ui::kEventClassControl, ui::kEventControlContextualMenuClick},
       {ui::kEventClassControl, kLEventListGetClickActivation}},
      [list](ui::Event& event) { return list->ControlEvent(event); });
  // Presses reach the window; those over the list select its rows.
  if (ui::Window* native = control->GetWindow())
    list->mouseHandler_ = native->InstallHandler(
        {{ui::kEventClassMouse, ui::kEventMouseDown},
         {ui::kEventClassMouse, ui::kEventMouseDragged},
         {ui::kEventClassMouse, ui::kEventMouseUp}},
        [list](ui::Event& event) {
          switch (event.GetKind()) {
            case ui::kEventMouseDown: return list->MouseDown(event);
            case ui::kEventMouseDragged: return list->MouseDragged(event);
            // A release before the pointer has moved far enough was a plain click, so no drag may
            // follow from it.
            default: list->dragArmed_ = false; return ui::EventStatus::kNotHandled;
          }
        });
}

ui::EventStatus LListView::MouseDragged(ui::Event& event) {
  ui::Point inWindow{};
  if (!dragArmed_ || !ui::View::IsValid(control_) || !event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow))
    return ui::EventStatus::kNotHandled;
  ui::Point origin = control_->GetOriginInContent();
  LPoint local(inWindow.x - origin.x, inWindow.y - origin.y);
  // The distance counts x and y together: 2 across and 2 down already make 4 and start the drag.
  if (std::abs(local.x - pressPoint_.x) + std::abs(local.y - pressPoint_.y) < 4)
    return ui::EventStatus::kNotHandled;
  // Disarmed before the handler is asked, so one press starts at most one drag even if the handler
  // declines.
  dragArmed_ = false;
  auto* handler = ControlObject<LListViewDragHandler>(control_, kLTagListDragHandler);
  // The dragged row is the one that was pressed, not the one now under the pointer, which may
  // already be its neighbour.
  int position = GetItemAtPoint(pressPoint_);
  ui::DragStart drag;
  if (handler == nullptr || position < 0 || !handler->AddDragItemCallback(GetIDFromIndex(position), drag.flavors))
    return ui::EventStatus::kNotHandled;
  ui::RunDrag(control_, drag);
  return ui::EventStatus::kHandled;
}

// Selects rows for a press on this list. Every path returns not handled, so the press is left for
// others to act on as well.
ui::EventStatus LListView::MouseDown(ui::Event& event) {
  if (event.GetPointer<ui::View>(ui::kEventParamControl, ui::kTypeControl) != control_ || !control_->IsEnabled())
    return ui::EventStatus::kNotHandled;
  intptr_t button = 0, modifiers = 0, clicks = 1;
  event.GetParameter(ui::kEventParamMouseButton, ui::kTypeUInt32, &button);
  event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
  event.GetParameter(ui::kEventParamClickCount, ui::kTypeUInt32, &clicks);
  ui::Point inWindow{};
  event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow);
  ui::Point origin = control_->GetOriginInContent();
  LPoint local(inWindow.x - origin.x, inWindow.y - origin.y);
  hitPoint_ = local;
  pressPoint_ = local;
  dragArmed_ = false;
  // hitPoint_ is already set here, so a press with another button still updates the place
  // GetColumnAtMouseLocation falls back on.
  if (button != 1)
    return ui::EventStatus::kNotHandled;
  int position = GetItemAtPoint(local);
  // Once scrolled, a point in the header can also map to a row, because GetItemAtPoint adds
  // scrollTop. The y test keeps header presses from selecting.
  if (position >= 0 && local.y >= LDataBrowser::kHeaderHeight) {
    uint32_t item = GetIDFromIndex(position);
    // Command toggles one row and a plain first click selects it alone. The second click of a
    // double-click leaves the selection as the first one made it.
    if (modifiers & ui::kCmdKey)
      SetSel(position, !IsItemSelected(position));
    else if (clicks < 2)
      SelectOnly(position);
    if (clicks >= 2)
      Notify(item, kLBrowserItemDoubleClicked);
    // A press on a selected row may become a drag of it.
    dragArmed_ = clicks < 2 && IsItemSelected(position);
    // A drop-down cell is a menu: a click shows its choices.
    auto* dropDown = ControlObject<LListViewDropDownHandler>(control_, kLTagListDropDownHandler);
    int column = GetColumnAtMouseLocation(local.x);
    if (clicks < 2 && (modifiers & ui::kCmdKey) == 0 && dropDown != nullptr && dropDown->HasMenu(column)) {
      // The menu takes this press, so no drag may start from it.
      dragArmed_ = false;
      EditItem(position, column);
    }
  }
  RunCommandProperty(kLTagListClick);
  return ui::EventStatus::kNotHandled;
}

ui::EventStatus LListView::ControlEvent(ui::Event& event) {
  switch (event.GetKind()) {
    case ui::kEventControlDispose:
      // The list goes with its control.
      disposeHandler_ = 0;
      // The handler id is zeroed first so that the destructor does not remove the handler now
      // running. After this line no member may be used.
      delete this;
      return ui::EventStatus::kNotHandled;
    case ui::kEventControlBoundsChanged: {
      ui::Rect frame = control_->GetFrame();
      browser_.viewWidth = frame.width;
      browser_.viewHeight = frame.height;
      int width, height;
      browser_.GetOptimalSize(width, height);
      // When all columns fit, nothing should stay scrolled off to the left. The size test covers a
      // list that still has just its selection column, where index 1 does not exist.
      if (width <= browser_.viewWidth && browser_.GetColumns().size() > 1)
        browser_.RevealColumn(browser_.GetColumns()[1].property);
      UpdateScrollBars();
      return ui::EventStatus::kNotHandled;
    }
    case ui::kEventControlDraw: {
      auto* target = event.GetPointer<LPaintTarget>(ui::kEventParamCGContextRef, ui::kTypePointer);
      if (target != nullptr) {
        ui::Rect frame = control_->GetFrame();
        // The view draws the rows; the default text and the watermark go over them.
        LPaintContext context(target, {0, 0, float(frame.width), float(frame.height)});
        DrawOverlay(context, frame.width, frame.height);
      }
      return ui::EventStatus::kNotHandled;
    }
    case kLEventListHitTest: {
      ui::Point inWindow{};
      if (event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow)) {
        ui::Point origin = control_->GetOriginInContent();
        hitPoint_ = LPoint(inWindow.x - origin.x, inWindow.y - origin.y);
      }
      return ui::EventStatus::kNotHandled;
    }
    case kLEventListGetClickActivation:
      // A click into an inactive window acts on the list too.
      event.SetParameter(ui::kEventParamClickActivation, ui::kTypeUInt32, ui::kClickActivate | ui::kClickHandle);
      return ui::EventStatus::kHandled;
    case ui::kEventControlClick:
      RunCommandProperty(kLTagListClick);
      return ui::EventStatus::kNotHandled;
    case ui::kEventControlContextualMenuClick: {
      LWindow* window = GetNotifyWindow();
      if (window == nullptr)
        return ui::EventStatus::kNotHandled;
      ui::Point inWindow{};
      event.GetPoint(ui::kEventParamWindowMouseLocation, &inWindow);
      int y = inWindow.y - control_->GetOriginInContent().y;
      bool header = y >= 0 && y < LDataBrowser::kHeaderHeight;
      uint32_t tag = header ? kLTagListHeaderRightClick : kLTagListRightClick;
      // Without a command for this part the window only refreshes its controls, and the selection
      // stays as it was.
      if (control_->GetPropertyOr(kLPropertyCreator, tag, 0) == 0) {
        window->EnableControls();
        return ui::EventStatus::kNotHandled;
      }
      if (!header) {
        // The row under the mouse becomes the selection first.
        int position = GetItemAtPoint(LPoint(inWindow.x - control_->GetOriginInContent().x, y));
        // A click on a row that is already selected keeps a larger selection whole, so the command
        // can act on all of it.
        if (position >= 0 && !IsItemSelected(position))
          SelectOnly(position);
      }
      RunCommandProperty(tag);
      return header ? ui::EventStatus::kNotHandled : ui::EventStatus::kHandled;
    }
    default:
      return ui::EventStatus::kNotHandled;
  }
}

LListView* LListView::GetListView(ControlRef control) {
  // A tree keeps its object under the same tag.
  if (ControlObject<void>(control, kLTagTreeObject) != nullptr)
    return nullptr;
  return ControlObject<LListView>(control, kLTagListObject);
}

LListView* LListView::GetListView(LWindow& window, int id) { return GetListView(window.FindControlHandle(id)); }

LListView* LListView::GetListView(const LWindow& window, int id) {
  return GetListView(const_cast<LWindow&>(window).FindControlHandle(id));
}

LWindow* LListView::GetNotifyWindow() const { return ControlObject<LWindow>(control_, kLTagListNotifyWindow); }

// ---- Columns ----

void LListView::AddColumn(const char* title, int width, int format, LVCOLUMN_TYPE type) {
  if (columnCount_ >= kLVMaxColumns)
    return;
  // Columns can be moved by the user, so the property and not the place on screen identifies
  // column n.
  int n = columnCount_++;
  LBrowserColumn column;
  column.property = LVColumnProperty(n);
  // The limit caps the minimum width: a text column 200 wide gets a minimum of 50, while one 30
  // wide gets 30.
  int limit = 20;
  switch (type) {
    case LVCOLUMN_TEXT: column.type = kLBrowserText; limit = 50; break;
    case LVCOLUMN_EDITTEXT: column.type = kLBrowserText; column.flags |= kLBrowserColumnEditable; limit = 50; break;
    case LVCOLUMN_ICONTEXT: column.type = kLBrowserIconAndText; limit = 60; break;
    case LVCOLUMN_ICON: column.type = kLBrowserIcon; break;
    case LVCOLUMN_CHECKBOX: column.type = kLBrowserCheckBox; break;
    case LVCOLUMN_DROPDOWN:
    case LVCOLUMN_DROPDOWN2:
      column.type = kLBrowserPopupMenu;
      column.flags |= kLBrowserColumnEditable | kLBrowserColumnPopupNoButton;
      limit = 100;
      break;
    default: column.type = kLBrowserText; break;
  }
  column.flags |= kLBrowserColumnMovable;
  if (sortableHeader_) column.flags |= kLBrowserColumnSortable;
  if (editable_) column.flags |= kLBrowserColumnEditable;
  column.minimumWidth = std::min(width, limit);
  column.maximumWidth = std::max(width, 1000);
  column.title = title != nullptr ? title : "";
  // Bit 2 is tested first, so a format of 6, with both bits set, is centred.
  column.justification = (format & 2) ? LBrowserJustification::kCentre
                         : (format & 4) ? LBrowserJustification::kRight : LBrowserJustification::kLeft;
  column.initialOrder = sortable_ ? LBrowserSortOrder::kIncreasing : LBrowserSortOrder::kNone;
  column.width = width;
  browser_.AddColumn(column);
  // Kept apart from the browser's width so that SetColumnVisible can restore the column after its
  // width was 0.
  widths_[n] = width;
  visible_[n] = true;
  SetColumnWidth(n, width);
}

// Hidden means a width of 0. The column keeps its number, its place and its texts, and DrawRows
// passes over it.
void LListView::SetColumnVisible(int column, bool visible) {
  if (column < 0 || column >= columnCount_)
    return;
  visible_[column] = visible;
  browser_.SetColumnWidth(LVColumnProperty(column), visible ? widths_[column] : 0);
}

void LListView::SetColumnWidth(int column, int pixels) {
  if (column >= 0 && column < kLVMaxColumns)
    browser_.SetColumnWidth(LVColumnProperty(column), pixels);
}

int LListView::GetColumnWidth(int column) const {
  return column >= 0 && column < kLVMaxColumns ? browser_.GetColumnWidth(LVColumnProperty(column)) : 0;
}

// The check column has a property of its own, so adding or removing it changes neither
// columnCount_ nor the numbers of the other columns. Its 24 pixels are the same 24 that
// AdjustColumns sets aside.
void LListView::SetStyleCheck(bool on) {
  bool exists = browser_.FindColumn(kLVColumnCheck) != nullptr;
  if (on && !exists) {
    LBrowserColumn check;
    check.property = kLVColumnCheck;
    check.type = kLBrowserCheckBox;
    check.flags = kLBrowserColumnEditable;
    check.minimumWidth = check.maximumWidth = check.width = 24;
    check.justification = LBrowserJustification::kCentre;
    browser_.AddColumn(check, 0);
  } else if (!on && exists) {
    browser_.RemoveColumn(kLVColumnCheck);
  }
}

// Reads a table that ends at a null title. Columns that already exist are not added again, so a
// second call changes just the widths of the dynamic ones.
void LListView::LoadColumnsFromSettings(const LVColDynamicGlobal* columns, const char* section,
                                        const LVExtCol* extensions) {
  if (columns == nullptr)
    return;
  auto* dropDown = ControlObject<LListViewDropDownHandler>(control_, kLTagListDropDownHandler);
  bool plainFirst = ui::View::IsValid(control_) && ControlFlag(control_, kLTagListPlainFirstColumn);
  std::vector<std::string> editableTitles;
  bool anyEditable = false;
  for (int n = 0; columns[n].title != nullptr && n < kLVMaxColumns; ++n) {
    int width = DefaultWidth(columns[n]);
    // A placeholder: the real width depends on all the fixed columns and is worked out by
    // AdjustColumns after the loop. No saved width is read for a dynamic column.
    if (columns[n].dynamic) {
      width = 1;
    } else if (section != nullptr) {
      char key[32];
      // Keys count from 1, so column 0 is ColumnWidth1. SaveColumnsToSettings has to build the
      // same key.
      std::snprintf(key, sizeof key, "ColumnWidth%d", n + 1);
      width = LUserSettingGetInt(section, key, width, 0, 100000);
    }
    LVCOLUMN_TYPE type;
    if (n == 0 && !plainFirst)
      type = LVCOLUMN_ICONTEXT;
    else
      type = dropDown != nullptr && dropDown->HasMenu(n) ? LVCOLUMN_DROPDOWN : LVCOLUMN_TEXT;
    // The list ends at a negative column. An entry replaces the type chosen above, a later entry
    // for the same column wins, and an unlisted kind changes nothing.
    for (const LVExtCol* e = extensions; e != nullptr && e->column >= 0; ++e) {
      if (e->column != n)
        continue;
      switch (e->kind) {
        case 0: type = LVCOLUMN_TEXT; break;
        case 4: type = LVCOLUMN_EDITTEXT; break;
        case 2: type = LVCOLUMN_DROPDOWN; break;
        case 3: type = LVCOLUMN_DROPDOWN2; break;
        default: break;
      }
    }
    if (n >= columnCount_) {
      AddColumn(columns[n].title, width, columns[n].format, type);
      if (type == LVCOLUMN_EDITTEXT) {
        anyEditable = true;
        editableTitles.emplace_back(columns[n].title);
      }
    }
  }
  // Raised after the loop because AddColumn marks each column editable while editable_ is set,
  // which would include the plain text ones.
  if (anyEditable)
    editable_ = true;
  AdjustColumns(columns);
  if (extensions != nullptr)
    CreateDescription(editableTitles);
  UpdateScrollBars();
}

void LListView::SaveColumnsToSettings(const char* section) {
  if (section == nullptr)
    return;
  for (int n = 0; n < columnCount_; ++n) {
    // A hidden column has a width of 0, which would otherwise replace its last useful width in the
    // settings.
    if (!visible_[n])
      continue;
    char key[32];
    std::snprintf(key, sizeof key, "ColumnWidth%d", n + 1);
    LUserSettingSet<int>(section, key, GetColumnWidth(n));
  }
}

// Shares what the fixed columns leave among the dynamic ones. In a view 516 wide with 200 of fixed
// columns and two dynamic ones, each gets (516 - 200 - 16) / 2 = 150, or its default width if that
// is larger.
void LListView::AdjustColumns(const LVColDynamicGlobal* columns) {
  if (columns == nullptr)
    return;
  int fixed = browser_.FindColumn(kLVColumnCheck) != nullptr ? 24 : 0;
  int dynamicCount = 0;
  for (int n = 0; columns[n].title != nullptr && n < columnCount_; ++n) {
    if (columns[n].dynamic)
      ++dynamicCount;
    else
      fixed += GetColumnWidth(n);
  }
  if (dynamicCount == 0)
    return;
  int share = (browser_.viewWidth - fixed - 16) / dynamicCount;
  // A view that is too narrow gives zero or a negative share. The default width still wins over
  // the 20 when it is larger.
  if (share < 1)
    share = 20;
  for (int n = 0; columns[n].title != nullptr && n < columnCount_; ++n) {
    if (!columns[n].dynamic)
      continue;
    widths_[n] = std::max(DefaultWidth(columns[n]), share);
    SetColumnWidth(n, widths_[n]);
  }
}

// Titles A, B and C are joined as "A", "B", or "C". Without titles the text is empty, and Notify
// then sets no help tag.
void LListView::CreateDescription(const std::vector<std::string>& titles) {
  std::string text;
  if (titles.size() == 1) {
    text = "Long click on the \"" + titles[0] + "\" column to edit it";
  } else if (titles.size() == 2) {
    text = "Long click on either the \"" + titles[0] + "\" or \"" + titles[1] + "\" column to edit it";
  } else if (titles.size() > 2) {
    std::string list;
    for (size_t i = 0; i < titles.size(); ++i) {
      if (i > 0)
        list += i + 1 == titles.size() ? ", or " : ", ";
      list += "\"" + titles[i] + "\"";
    }
    text = "Long click on either the " + list + " column to edit it";
  }
  helpText_ = text.substr(0, LUTF8CutLength(text.c_str(), text.size(), kLVMaxCellText));
}

// A negative x means the last recorded mouse place, hitPoint_. The view's x is turned into one in
// the scrolled content before the widths are added up.
int LListView::GetColumnAtMouseLocation(int x) {
  if (x < 0)
    x = hitPoint_.x;
  x += browser_.scrollLeft;
  int left = 0;
  for (const LBrowserColumn& column : browser_.GetColumns()) {
    int right = left + column.width;
    int n = ColumnOfProperty(column.property);
    // Both edges are excluded: with data columns 100 and 50 wide from the left edge, 99 is in the
    // first, 100 in neither and 101 in the second. Columns without a number only move the edge
    // along.
    if (n >= 0 && left < x && x < right)
      return n;
    left = right;
  }
  return -1;
}

int LListView::ColumnOfProperty(uint32_t property) const {
  // The subtraction is unsigned, so a property below that of column 0 wraps to a huge number and
  // fails the same single test as one that is too high.
  uint32_t n = property - LVColumnProperty(0);
  return n < uint32_t(kLVMaxColumns) ? int(n) : -1;
}

// ---- Rows ----

LListView::Row* LListView::GetRow(uint32_t item) const {
  // Item 0 and the uint32_t(-1) that GetIDFromIndex returns for a bad position both end as null
  // here, so callers can chain the two and test once.
  return item > 0 && item < rows_.size() ? rows_[item].get() : nullptr;
}

// Positions run from 0 to count_ - 1 without gaps. The map from position to item is rebuilt on the
// first use after a change, so a loop over positions costs one pass over the slots and not one for
// each row.
uint32_t LListView::GetIDFromIndex(int position) const {
  if (position < 0 || position >= count_)
    return uint32_t(-1);
  if (!itemAtValid_) {
    itemAt_.assign(size_t(count_), uint32_t(-1));
    for (uint32_t item = 1; item < rows_.size(); ++item)
      if (rows_[item] != nullptr && rows_[item]->position >= 0 && rows_[item]->position < count_)
        itemAt_[size_t(rows_[item]->position)] = item;
    itemAtValid_ = true;
  }
  return itemAt_[size_t(position)];
}

int LListView::GetIndexFromID(uint32_t item) const {
  Row* row = GetRow(item);
  return row != nullptr ? row->position : -1;
}

// Hands out the lowest free slot, including those of removed rows, so an item id must not be kept
// beyond the life of its row. The new row takes the last position.
uint32_t LListView::TakeFreeItem() {
  // Every slot below the hint is taken.
  uint32_t item = std::max<uint32_t>(firstFree_, 1);
  while (item < rows_.size() && rows_[item] != nullptr)
    ++item;
  // Growing moves the owning pointers and not the rows, so a Row pointer taken earlier stays good.
  if (item >= rows_.size())
    rows_.resize(rows_.size() + 32);
  rows_[item] = std::make_unique<Row>();
  rows_[item]->position = count_++;
  // The new row is last, so a valid map can be extended by one entry instead of being rebuilt.
  if (itemAtValid_)
    itemAt_.push_back(item);
  firstFree_ = item + 1;
  return item;
}

// The row has to exist before the browser is told of its item, since the order and content
// callbacks look it up.
uint32_t LListView::AddNewItem(uint32_t parent) {
  uint32_t item = TakeFreeItem();
  browser_.AddItems(parent, {item});
  return item;
}

int LListView::AddString(const char* text) {
  int position = count_;
  uint32_t item = AddNewItem(0);
  _SetString(item, 0, text);
  UpdateScrollBars();
  return position;
}

// The row is added at the end and then moved. With three rows and position 1 it starts at 3, the
// old rows 1 and 2 become 2 and 3, and the new one takes 1.
int LListView::InsertString(const char* text, int position) {
  uint32_t item = AddNewItem(0);
  _SetString(item, 0, text);
  // count_ already includes the new row, so count_ - 1 is the end: a position that is too large
  // appends and a negative one puts the row first.
  int p = std::max(0, std::min(position, count_ - 1));
  for (auto& row : rows_)
    if (row != nullptr && row.get() != rows_[item].get() && row->position >= p)
      ++row->position;
  rows_[item]->position = p;
  itemAtValid_ = false;
  browser_.UpdateItems();
  UpdateScrollBars();
  return p;
}

void LListView::RemoveItem(int position) { _RemoveItem(GetIDFromIndex(position)); }

// Closes the gap in the positions: of five rows, removing position 1 turns 2, 3 and 4 into 1, 2
// and 3. The ids of the other rows stay the same.
void LListView::_RemoveItem(uint32_t item) {
  Row* row = GetRow(item);
  if (row == nullptr)
    return;
  int position = row->position;
  rows_[item].reset();
  // TakeFreeItem starts its search at this hint, so it must never lie above a free slot.
  firstFree_ = std::min(firstFree_, item);
  --count_;
  for (auto& other : rows_)
    if (other != nullptr && other->position > position)
      --other->position;
  itemAtValid_ = false;
  browser_.RemoveItem(item);
  if (count_ == 0)
    browser_.scrollTop = 0;
  UpdateScrollBars();
}

void LListView::RemoveAll() {
  for (auto& row : rows_)
    row.reset();
  firstFree_ = 1;
  count_ = 0;
  itemAtValid_ = false;
  browser_.RemoveAllItems();
  browser_.scrollLeft = browser_.scrollTop = 0;
  UpdateScrollBars();
}

void LListView::SetString(int position, int column, const char* text) { _SetString(GetIDFromIndex(position), column, text); }

// Stores the text without redrawing; UpdateItem makes it show. A null text leaves the old one. The
// column is tested against the fixed maximum and not columnCount_, so texts may be set before the
// columns are added.
void LListView::_SetString(uint32_t item, int column, const char* text) {
  Row* row = GetRow(item);
  if (row == nullptr || text == nullptr || column < 0 || column >= kLVMaxColumns)
    return;
  row->texts[column] = text;
}

const char* LListView::GetString(int position, int column) const { return _GetString(GetIDFromIndex(position), column); }

// The pointer belongs to the row and holds until that text is set again or the row is removed. A
// bad item or column gives an empty string, not null.
const char* LListView::_GetString(uint32_t item, int column) const {
  Row* row = GetRow(item);
  if (row == nullptr || column < 0 || column >= kLVMaxColumns)
    return "";
  return row->texts[column].c_str();
}

void LListView::SetIcon(int position, int icon) {
  if (Row* row = GetRow(GetIDFromIndex(position)))
    row->icon = icon;
}

int LListView::GetIcon(int position) const {
  Row* row = GetRow(GetIDFromIndex(position));
  return row != nullptr ? row->icon : -1;
}

// The list ends at 0. Icons are loaded over the existing ones, so rows keep their icon numbers,
// and a shorter list leaves the later icons in place.
void LListView::SetIcons(const int* resources) {
  if (resources == nullptr)
    return;
  for (size_t n = 0; resources[n] != 0; ++n) {
    if (n >= icons_.size())
      icons_.push_back(std::make_unique<LGuiIcon>());
    icons_[n]->LoadFromResource(resources[n]);
  }
  // The scaled copies were made from the earlier pictures; the browser's next request makes new
  // ones.
  shownIcons_.clear();
}

LGuiIcon* LListView::_GetIconRes(uint32_t item) const {
  Row* row = GetRow(item);
  if (row == nullptr || row->icon < 0 || size_t(row->icon) >= icons_.size())
    return nullptr;
  return icons_[size_t(row->icon)].get();
}

void LListView::SetCheck(int position, bool on) { _SetCheck(GetIDFromIndex(position), on); }

// Unlike a click on the box, which arrives through ItemData, this does not run the check-changed
// command.
void LListView::_SetCheck(uint32_t item, bool on) {
  if (Row* row = GetRow(item)) {
    row->checked = on;
    browser_.UpdateItems();
  }
}

bool LListView::GetCheck(int position) const { return _GetCheck(GetIDFromIndex(position)); }

bool LListView::_GetCheck(uint32_t item) const {
  Row* row = GetRow(item);
  return row != nullptr && row->checked;
}

void LListView::SetUserData(int position, uint32_t value) {
  if (Row* row = GetRow(GetIDFromIndex(position)))
    row->userData = value;
}

uint32_t LListView::GetUserData(int position) const {
  Row* row = GetRow(GetIDFromIndex(position));
  return row != nullptr ? row->userData : 0;
}

// Searches in order of item id, so when several rows hold the value the result need not be the
// topmost one.
int LListView::FindItemData(uint32_t value) const {
  for (auto& row : rows_)
    if (row != nullptr && row->userData == value)
      return row->position;
  return -1;
}

// start counts bytes to skip in text, not rows: "2 Disk" with 2 looks for "Disk". A negative start
// uses the whole text, and one at or past its end finds nothing. The match ignores case but must
// cover the whole cell, and the lowest item id wins.
int LListView::FindColumnString(const char* text, int column, int start) const {
  if (text == nullptr || *text == 0 || column < 0 || column >= kLVMaxColumns)
    return -1;
  size_t length = std::strlen(text);
  if (start >= 0 && size_t(start) >= length)
    return -1;
  const char* wanted = start < 0 ? text : text + start;
  for (auto& row : rows_)
    if (row != nullptr && !row->texts[column].empty() && strcasecmp(row->texts[column].c_str(), wanted) == 0)
      return row->position;
  return -1;
}

// Refreshes all items; the position only decides whether there is anything to refresh.
void LListView::UpdateItem(int position) {
  if (GetRow(GetIDFromIndex(position)) != nullptr)
    browser_.UpdateItems();
}

void LListView::UpdateItem(int position, int) { UpdateItem(position); }

void LListView::EnsureVisible(int position) {
  uint32_t item = GetIDFromIndex(position);
  if (GetRow(item) != nullptr)
    browser_.RevealItem(item);
}

// These are the bounds of the row's cell in column 0. A bad position, or a cell the browser cannot
// place, leaves the rectangle empty.
void LListView::GetItemBounds(int position, LRectangle& bounds) const {
  bounds = {};
  uint32_t item = GetIDFromIndex(position);
  int left, top, right, bottom;
  if (GetRow(item) != nullptr && browser_.GetCellBounds(item, LVColumnProperty(0), left, top, right, bottom))
    bounds = {left, top, right, bottom};
}

int LListView::GetItemAtPoint(LPoint point) const {
  // The header does not scroll, so its height comes off the scrolled y. If header and rows were
  // both 20 high, y 65 scrolled by 30 would give 75 and so r 3.
  int y = point.y + browser_.scrollTop - LDataBrowser::kHeaderHeight;
  if (y < 0)
    return -1;
  int r = y / LDataBrowser::kRowHeight;
  // Rows inside closed parents are not shown, so the shown rows are counted.
  std::vector<uint32_t> shown = browser_.GetShownItems();
  if (r >= int(shown.size()))
    return -1;
  // With sortOrder_ 2 the positions count from the bottom: of five rows, r 0 is position 4.
  if (int(shown.size()) == count_)
    return sortOrder_ == 2 ? count_ - 1 - r : r;
  return GetIndexFromID(shown[size_t(r)]);
}

void LListView::EditItem(int position, int column) {
  uint32_t item = GetIDFromIndex(position);
  if (GetRow(item) != nullptr && column >= 0 && column < kLVMaxColumns)
    browser_.StartEdit(item, LVColumnProperty(column));
}

// Zero, a negative number and a failed load all leave no watermark, which DrawOverlay takes as
// nothing to draw.
void LListView::SetBackgroundWatermark(int resource) {
  watermark_.reset();
  if (resource >= 1) {
    watermark_ = std::make_unique<LGuiJPG>();
    if (!watermark_->LoadFromResource(resource))
      watermark_.reset();
  }
}

// ---- Selection ----

bool LListView::IsItemSelected(int position) const {
  uint32_t item = GetIDFromIndex(position);
  return GetRow(item) != nullptr && browser_.IsSelected(item);
}

void LListView::SetSel(int position, bool on) {
  uint32_t item = GetIDFromIndex(position);
  // A row already in the wanted state causes no call, so the browser sees only real changes.
  if (GetRow(item) == nullptr || browser_.IsSelected(item) == on)
    return;
  browser_.SetSelected({item}, on, !on, false);
}

// With several rows selected this is the position of the anchor, which need not be the topmost
// row.
int LListView::GetCurSel() const {
  uint32_t anchor = browser_.GetSelectionAnchor();
  return anchor == 0 ? -1 : GetIndexFromID(anchor);
}

void LListView::SelectAll() {
  if (int(browser_.GetSelectionCount()) < count_)
    browser_.SetSelected(browser_.GetItems(), true, false, false);
}

void LListView::SelectNone() {
  if (browser_.GetSelectionCount() > 0)
    browser_.SetSelected({}, false, false, true);
}

void LListView::SelectOnly(int position) {
  if (position == -1) {
    SelectNone();
    return;
  }
  uint32_t item = GetIDFromIndex(position);
  if (GetRow(item) == nullptr)
    return;
  if (browser_.GetSelectionCount() == 1 && browser_.IsSelected(item))
    return;
  browser_.SetSelected({item}, false, false, true);
}

// ---- Sorting ----

void LListView::SetSortable(bool sortable) {
  // Turning sorting on sorts at once, by the current column and direction or else by column 0
  // ascending. Turning it off forgets both but leaves the rows in their present order.
  sortable_ = sortable;
  for (const LBrowserColumn& column : browser_.GetColumns())
    if (LBrowserColumn* c = browser_.FindColumn(column.property))
      c->initialOrder = sortable ? LBrowserSortOrder::kIncreasing : LBrowserSortOrder::kNone;
  if (!sortable) {
    sortColumn_ = -1;
    sortOrder_ = 0;
    UpdateSortableHeaderTriangle();
    return;
  }
  if (sortColumn_ < 0) sortColumn_ = 0;
  if (sortOrder_ == 0) sortOrder_ = 1;
  Sort(sortColumn_, sortOrder_ == 1);
}

// This flag governs the header and its arrow, while Sort itself obeys sortable_. Check and
// selection columns have no column number and are left out.
void LListView::SetSortableHeader(bool on) {
  sortableHeader_ = on;
  for (const LBrowserColumn& column : browser_.GetColumns()) {
    if (ColumnOfProperty(column.property) < 0)
      continue;
    LBrowserColumn* c = browser_.FindColumn(column.property);
    c->flags = on ? (c->flags | kLBrowserColumnSortable) : (c->flags & ~kLBrowserColumnSortable);
  }
  UpdateSortableHeaderTriangle();
}

void LListView::ApplySorting() {
  if (sortColumn_ < 0) sortColumn_ = 0;
  if (sortOrder_ == 0) sortOrder_ = 1;
  Sort(sortColumn_, sortOrder_ == 1);
}

// Copies sortColumn_ and sortOrder_ to the browser, so both must be set before the call, as Sort
// does. Without a sortable header or a sort column the arrow is cleared.
void LListView::UpdateSortableHeaderTriangle() {
  if (sortableHeader_ && sortColumn_ >= 0) {
    browser_.SetSortProperty(LVColumnProperty(sortColumn_));
    browser_.SetSortOrder(sortOrder_ == 2 ? LBrowserSortOrder::kDecreasing
                          : sortOrder_ == 1 ? LBrowserSortOrder::kIncreasing : LBrowserSortOrder::kNone);
  } else {
    browser_.SetSortProperty(0);
    browser_.SetSortOrder(LBrowserSortOrder::kNone);
  }
}

// Only positions change. Item ids stay, so anything the browser keeps by item, such as the
// selection, remains with the same rows.
void LListView::Sort(int column, bool ascending) {
  if (!sortable_)
    return;
  sortColumn_ = column;
  sortOrder_ = ascending ? 1 : 2;
  struct Entry {
    const char* text;
    uint32_t userData;
    uint32_t item;
  };
  std::vector<Entry> entries;
  entries.reserve(size_t(count_));
  // Entries are collected in order of item id, which the stable sort then keeps for equal rows.
  // They borrow the rows' text pointers, which hold because no text is set here.
  for (uint32_t item = 1; item < rows_.size(); ++item)
    if (rows_[item] != nullptr)
      entries.push_back({_GetString(item, column), rows_[item]->userData, item});
  // The same order as picking, again and again, the unplaced row that no later row beats
  // (ties keep item-id order): a stable sort in which y goes before x exactly when y
  // would replace x as that candidate.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    int result;
    if (sorter_ != nullptr) {
      // The texts are passed as arguments but the user data goes through the sorter, so both
      // fields are set again for each pair.
      sorter_->userDataA = y.userData;
      sorter_->userDataB = x.userData;
      result = sorter_->LVCompareFunc(sorter_, y.text, x.text);
    } else {
      result = LListViewSorter::LVDefaultCompareFunc(ascending, y.text, x.text);
    }
    // A result of 0 passes neither test, so in both directions equal rows are never placed before
    // each other, as stable_sort requires.
    return ascending ? result >= 1 : result < 0;
  });
  for (size_t k = 0; k < entries.size(); ++k)
    rows_[entries[k].item]->position = int(k);
  // The positions were written directly, so the old map would lead GetIDFromIndex to the wrong
  // rows.
  itemAtValid_ = false;
  UpdateSortableHeaderTriangle();
  browser_.UpdateItems();
  // Only the horizontal place of the first row's cell matters, which is the column's.
  int left, right;
  // A column that is already wholly in view is not revealed, which keeps the view still when its
  // header is clicked.
  if (!entries.empty() &&
      !(browser_.GetColumnSpan(LVColumnProperty(column), left, right) && left >= 0 && right <= browser_.viewWidth))
    browser_.RevealColumn(LVColumnProperty(column));
}

// ---- Browser callbacks ----

bool LListView::ItemData(uint32_t item, uint32_t property, LDataBrowser::Cell& cell, bool set) {
  // Works in both directions: with set false it fills the cell, with set true it stores what the
  // cell holds. False means that the item or the property is not known.
  Row* row = GetRow(item);
  // Answered before the row is checked, so it is true for every item. Whether an edit is kept is
  // decided below, when the new text comes back.
  if (property == kLBrowserItemIsEditable) {
    cell.boolean = true;
    return true;
  }
  if (property == kLBrowserItemIsContainer) {
    cell.boolean = !set && IsParentRow(item);
    return true;
  }
  if (row == nullptr)
    return false;
  int n = ColumnOfProperty(property);
  if (n >= 0) {
    auto* dropDown = ControlObject<LListViewDropDownHandler>(control_, kLTagListDropDownHandler);
    // A column with a menu is handed over for both reading and writing, so the text rules below do
    // not apply to it.
    if (dropDown != nullptr && dropDown->HasMenu(n))
      return dropDown->DropDownCell(*this, item, n, cell, set);
    if (set) {
      // Reported as done although nothing is stored: unless the list is editable, only column 0
      // takes new text.
      if (!editable_ && n != 0)
        return true;
      std::string text = cell.text.substr(0, LUTF8CutLength(cell.text.c_str(), cell.text.size(), kLVMaxCellText));
      _SetString(item, n, text.c_str());
      browser_.UpdateItems();
      return true;
    }
    cell.text = LVDisplayText(row->texts[n].c_str());
    // -1 means no icon. In an editable list every text column carries the row's icon, otherwise
    // just column 0.
    cell.icon = (editable_ || n == 0) ? row->icon : -1;
    return true;
  }
  if (property == kLVColumnSelection)
    return true;
  if (property == kLVColumnCheck) {
    if (!set) {
      cell.checked = row->checked;
      return true;
    }
    // Stored before the command runs, so the command already reads the new state through GetCheck.
    row->checked = cell.checked;
    RunCommandProperty(kLTagListCheckChanged);
    // RunCommandProperty returns early when no command is set, so the controls are refreshed here
    // as well.
    if (LWindow* window = GetNotifyWindow())
      window->EnableControls();
    return true;
  }
  return false;
}

// An absent or zero property means no command, and then EnableControls is not called either.
// Callers that need the refresh in that case do it themselves.
void LListView::RunCommandProperty(uint32_t tag) {
  LWindow* window = GetNotifyWindow();
  if (window == nullptr || !ui::View::IsValid(control_))
    return;
  int command = int(control_->GetPropertyOr(kLPropertyCreator, tag, 0));
  if (command == 0)
    return;
  window->RunCommand(command);
  window->EnableControls();
}

void LListView::Notify(uint32_t item, int message) {
  LWindow* window = GetNotifyWindow();
  ui::Window* top = ui::View::IsValid(control_) ? control_->GetWindow() : nullptr;
  // While the window's content is disabled, messages are dropped, so no command or edit starts
  // from the list.
  if (window == nullptr || top == nullptr || !top->GetContentView()->IsEnabled())
    return;
  auto* editHandler = ControlObject<LListViewLabelEditHandler>(control_, kLTagListLabelEditHandler);
  switch (message) {
    case kLBrowserItemAdded:
      // CreateDescription only stores the text; it reaches the control when the next row is added.
      if (!helpText_.empty() && ui::View::IsValid(control_))
        control_->SetHelpTag(helpText_);
      break;
    case kLBrowserEditStarted: {
      uint32_t property = browser_.GetEditProperty();
      int column = property == kLVColumnSelection ? 0 : ColumnOfProperty(property);
      if (column < 0)
        return;
      auto* dropDown = ControlObject<LListViewDropDownHandler>(control_, kLTagListDropDownHandler);
      // A cell with a menu is not edited as text, so the label edit handler is not told.
      if (dropDown != nullptr && dropDown->HasMenu(column))
        return;
      if (editHandler != nullptr) {
        if (editHandler->firstColumnOnly)
          column = 0;
        editHandler->HdlLVStartLabelEdit(control_, GetIndexFromID(item), column);
      }
      break;
    }
    case kLBrowserEditStopped:
      // With a handler that has no edit running there is nothing to end. Without a handler only
      // the cursor is put back.
      if (editHandler != nullptr && !editHandler->IsEditing())
        break;
      if (editHandler != nullptr)
        editHandler->HdlLVEndLabelEdit(control_);
      control_->SetCursor(ui::CursorShape::kArrow);
      break;
    case kLBrowserItemDoubleClicked: {
      if (IsParentRow(item)) {
        // Read before the container is switched, because OnContainerToggled needs the earlier
        // state. A parent row is toggled and then still goes on to the command or edit below.
        bool wasOpen = browser_.IsContainerOpen(item);
        if (wasOpen)
          browser_.CloseContainer(item);
        else
          browser_.OpenContainer(item);
        OnContainerToggled(item, wasOpen);
      }
      int command = int(control_->GetPropertyOr(kLPropertyCreator, kLTagListDoubleClick, 0));
      if (command != 0) {
        window->RunCommand(command);
      } else {
        // -1 asks for the column at hitPoint_, since the message carries an item but no place.
        int column = GetColumnAtMouseLocation(-1);
        int position = GetIndexFromID(item);
        if (column >= 0 && position >= 0)
          EditItem(position, column);
      }
      window->EnableControls();
      break;
    }
    case kLBrowserContainerOpened:
      OnContainerOpened(item);
      break;
    case kLBrowserUserSortChanged: {
      uint32_t property = browser_.GetSortProperty();
      int column = ColumnOfProperty(property);
      int order = browser_.GetSortOrder() == LBrowserSortOrder::kDecreasing ? 2 : 1;
      // Sorted by column 2 ascending, a request for column 2 descending goes on to Sort, while
      // column 2 ascending stops here.
      if (!sortable_ || column < 0 || (column == sortColumn_ && order == sortOrder_)) {
        // The browser shows the list's own order again.
        UpdateSortableHeaderTriangle();
        return;
      }
      Sort(column, order == 1);
      // The sorter hears only of sorts begun by the user in the header; a direct call of Sort does
      // not tell it.
      if (sorter_ != nullptr)
        sorter_->SortCompleted();
      break;
    }
    case kLBrowserSelectionChanged:
      RunCommandProperty(kLTagListSelectionChanged);
      // With a command set, RunCommandProperty has already refreshed the controls; this covers a
      // list without one.
      if (control_->GetPropertyOr(kLPropertyCreator, kLTagListSelectionChanged, 0) == 0)
        window->EnableControls();
      break;
    case kLBrowserContainerToggled:
      // The browser has switched the container by now, so its earlier state is the opposite of
      // what it reports.
      OnContainerToggled(item, !browser_.IsContainerOpen(item));
      window->EnableControls();
      break;
    default:
      break;
  }
}

// Measures what the browser holds at the moment, so methods that add or remove rows call it after
// the browser has been changed.
void LListView::UpdateScrollBars() {
  int width, height;
  browser_.GetOptimalSize(width, height);
  browser_.horizontalBar = width > browser_.viewWidth;
  browser_.verticalBar = height > browser_.viewHeight;
  // Without a bar the offset goes back to 0, so content that has shrunk cannot stay scrolled out
  // of view. With a bar an offset of 0 becomes 1, so code must not test for 0 to find the start.
  if (!browser_.horizontalBar) browser_.scrollLeft = 0;
  else if (browser_.scrollLeft == 0) browser_.scrollLeft = 1;
  if (!browser_.verticalBar) browser_.scrollTop = 0;
  else if (browser_.scrollTop == 0) browser_.scrollTop = 1;
  browser_.ShowScrolling();
}

void LListView::DrawRows(LPaintContext& context, int width, int height) {
  namespace paint = platform::paint;
  LPaintTarget* target = context.target;
  if (target == nullptr)
    return;
  const int header = LDataBrowser::kHeaderHeight, rowHeight = LDataBrowser::kRowHeight;
  target->SaveGState();
  target->SetFillColor({1, 1, 1, 1});
  target->FillRect({0, 0, float(width), float(height)});
  std::vector<uint32_t> shown = browser_.GetShownItems();
  // The first row may be partly scrolled off. With rows 20 high and scrollTop 50 it is row 2,
  // starting 10 pixels above the header's lower edge, where the header is painted over it later.
  int first = std::max(0, browser_.scrollTop / rowHeight);
  for (int r = first; r < int(shown.size()); ++r) {
    int y = header + r * rowHeight - browser_.scrollTop;
    if (y >= height)
      break;
    uint32_t item = shown[size_t(r)];
    bool selected = browser_.IsSelected(item);
    // The selection colour wins over the stripe. Stripes follow the place among the shown rows, so
    // they still alternate after a sort or when a parent is closed.
    if (selected || (browser_.alternateRows && r % 2 == 1)) {
      target->SetFillColor(selected ? paint::Color{0.70, 0.82, 1.0, 1} : paint::Color{0.95, 0.95, 0.95, 1});
      target->FillRect({0, float(y), float(width), float(rowHeight)});
    }
    int x = -browser_.scrollLeft;
    for (const LBrowserColumn& column : browser_.GetColumns()) {
      int n = ColumnOfProperty(column.property);
      // Two pixels on each side are margin, so a column of 4 or less, including a hidden one, has
      // no room for text. Its width is still added to x.
      if (n >= 0 && column.width > 4) {
        LDataBrowser::Cell cell;
        // Asking ItemData instead of reading the row gives drop-down columns their own text and
        // replaces line breaks, as for the browser.
        ItemData(item, column.property, cell, false);
        LPaintSurfaceTextLayoutManager text(context, cell.text.c_str());
        if (!cell.text.empty() &&
            text.Create(float(column.width - 4), float(rowHeight), AlignmentOf(column), kLAlignCenterY, kLTextNoWrap,
                        kLTextTrimEllipsis))
          text.DrawText(float(x + 2), float(y), true);
      }
      x += column.width;
    }
  }
  // The header over the rows it scrolls past.
  target->SetFillColor({0.92, 0.92, 0.92, 1});
  target->FillRect({0, 0, float(width), float(header)});
  int x = -browser_.scrollLeft;
  for (const LBrowserColumn& column : browser_.GetColumns()) {
    if (!column.title.empty() && column.width > 4) {
      LPaintSurfaceTextLayoutManager title(context, column.title.c_str());
      if (title.Create(float(column.width - 4), float(header), AlignmentOf(column), kLAlignCenterY, kLTextNoWrap,
                       kLTextTrimEllipsis))
        title.DrawText(float(x + 2), 0, true);
    }
    x += column.width;
  }
  target->RestoreGState();
}

void LListView::DrawOverlay(LPaintContext& context, int width, int height) {
  if (count_ == 0)
    defaultText_.Draw(context, width);
  int pictureWidth, pictureHeight;
  if (watermark_ == nullptr || context.target == nullptr || !watermark_->GetSize(pictureWidth, pictureHeight))
    return;
  // The picture goes in the lower right corner, clear of any scroll bar: in a width of 400 with a
  // vertical bar, one 100 wide starts at 400 - 16 - 100 = 284.
  int x = width - (browser_.verticalBar ? 16 : 0) - pictureWidth;
  int y = height - (browser_.horizontalBar ? 16 : 0) - pictureHeight;
  context.target->SaveGState();
  // Multiplying leaves the rows unchanged under white parts of the picture and lets dark text show
  // through elsewhere. The saved state puts the normal mode back afterwards.
  context.target->SetBlendMode(platform::paint::BlendMode::kMultiply);
  watermark_->Draw(context.target, x, y);
  context.target->RestoreGState();
}

// ---- Parent rows ----

const LListViewHierarchical::ParentRow* LListViewHierarchical::FindParent(uint32_t item) const {
  // The result points into parents_, so it must not be kept across an AddString that adds another
  // parent.
  for (const ParentRow& parent : parents_)
    if (parent.item == item)
      return &parent;
  return nullptr;
}

const LListViewHierarchical::ParentRow* LListViewHierarchical::GetHierarchicalParentOfChild(uint32_t item) const {
  for (const ParentRow& parent : parents_)
    if (std::find(parent.children.begin(), parent.children.end(), item) != parent.children.end())
      return &parent;
  return nullptr;
}

int LListViewHierarchical::AddString(const char* text, int parentPosition, bool isParent, int iconClosed,
                                     int iconOpen, bool openNow) {
  // A negative position and one that matches no row both end as 0, the top level.
  uint32_t parent = parentPosition < 0 ? 0 : GetIDFromIndex(parentPosition);
  if (GetRow(parent) == nullptr)
    parent = 0;
  // This is the next number in the whole list, not a place among the parent's children.
  int position = count_;
  uint32_t item = TakeFreeItem();
  _SetString(item, 0, text);
  // Children are kept newest first: A, B and C are stored as C, B, A. ShowChildRows walks the list
  // backwards and so shows them in the order they were added.
  for (ParentRow& p : parents_)
    if (p.item == parent)
      p.children.insert(p.children.begin(), item);
  // A child shows only once its parent is open.
  if (parent == 0 || browser_.IsContainerOpen(parent))
    browser_.AddItems(parent, {item});
  if (isParent) {
    if (!disclosure_)
      AddDisclosureTrianglesToColumn(0);
    // Recorded before the container is opened, because the icon and the child rows are looked up
    // in this record.
    parents_.insert(parents_.begin(), ParentRow{item, iconClosed, iconOpen, {}});
    // A parent inside a closed one has not reached the browser yet, so openNow has no effect on
    // it.
    if (openNow && browser_.HasItem(item))
      browser_.OpenContainer(item);
  }
  UpdateScrollBars();
  return position;
}

int LListViewHierarchical::AddString(const char* text, const char* parentText, bool isParent, int iconClosed,
                                     int iconOpen, bool openNow) {
  // When several rows share the text, the one with the lowest item id becomes the parent. No
  // match, like a null parentText, leaves -1 and so gives a top-level row.
  int parent = -1;
  if (parentText != nullptr) {
    for (uint32_t item = 1; item < rows_.size() && parent < 0; ++item)
      if (rows_[item] != nullptr && !rows_[item]->texts[0].empty() &&
          strcasecmp(rows_[item]->texts[0].c_str(), parentText) == 0)
        parent = rows_[item]->position;
  }
  return AddString(text, parent, isParent, iconClosed, iconOpen, openNow);
}

void LListViewHierarchical::ShowChildRows(uint32_t item) {
  const ParentRow* parent = FindParent(item);
  if (parent == nullptr)
    return;
  std::vector<uint32_t> children;
  for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it)
    if (GetRow(*it) != nullptr)
      children.push_back(*it);
  browser_.AddItems(item, children);
}

void LListViewHierarchical::SetIconClose(uint32_t item, bool closed) {
  const ParentRow* parent = FindParent(item);
  Row* row = GetRow(item);
  if (parent == nullptr || row == nullptr)
    return;
  // -1 keeps the icon the row has, so a parent may use one picture for both states.
  int icon = closed ? parent->iconClosed : parent->iconOpen;
  if (icon != -1)
    row->icon = icon;
}

// The flag keeps AddString from doing this again for each later parent row.
void LListViewHierarchical::AddDisclosureTrianglesToColumn(int column) {
  disclosure_ = true;
  if (LBrowserColumn* c = browser_.FindColumn(LVColumnProperty(column)))
    c->disclosure = true;
  browser_.ShowColumns();
}

void LListViewHierarchical::OnContainerToggled(uint32_t item, bool wasOpen) {
  // A container that was open has just been closed, so wasOpen can be passed on as closed: true
  // selects the closed icon.
  SetIconClose(item, wasOpen);
  browser_.UpdateItems();
  if (ui::View::IsValid(control_) && control_->GetPropertyOr(kLPropertyCreator, kLTagListContainerOpening, 0) != 0) {
    // The position is set only while the command runs, which is how the command can learn which
    // row was toggled; afterwards it is -1 again.
    openingPosition_ = GetIndexFromID(item);
    RunCommandProperty(kLTagListContainerOpening);
    openingPosition_ = -1;
  }
}

void LListViewHierarchical::Sort(int column, bool ascending) {
  LListView::Sort(column, ascending);
  // The browser orders each open container's children by position too.
  browser_.UpdateItems();
}
