/*
 * Builds one modal window around several pages and runs it. Pages are added first; Open then sizes
 * the window for the widest and the tallest of them, lays each page out in its own pane and runs
 * the dialog, where InitDialog prepares the pages and picks the starting tab. Changing tabs relies
 * on currentTab_, which counts from 1 while pages_ counts from 0. Help, commands and enabling go
 * to the current page alone, whereas OK goes through the pages in order.
 */
#include "llib/gui/property_sheet.h"

#include <algorithm>

#include "llib/gui/control_text.h"

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

// Each page's pane has the id 81 + its index.
constexpr int kFirstPaneId = 81;

}  // namespace

void LPropertySheet::AddPage(LPropertyPage& page, const OpenGenData& data, const char* title) {
  if (count_ >= kMaxPages)
    return;
  PageRecord& record = pages_[count_++];
  record.page = &page;
  record.title = LValidUTF8Prefix(title != nullptr ? title : data.caption);
  record.data = &data;
  page.SetPageSize(data.width, data.height);
  widestWidth_ = std::max(widestWidth_, data.width);
}

int LPropertySheet::GetHeightOfTallestPage() const {
  int tallest = 0;
  for (int i = 0; i < count_; ++i)
    tallest = std::max(tallest, pages_[i].page->GetPageHeight());
  return tallest;
}

// Null when currentTab_ names no page, so callers check the result before using it.
LPropertyPage* LPropertySheet::GetCurrentPage() const {
  return currentTab_ >= 1 && currentTab_ <= count_ ? pages_[currentTab_ - 1].page : nullptr;
}

int LPropertySheet::GetHeightOfCurrentPage() const {
  LPropertyPage* page = GetCurrentPage();
  return page != nullptr ? page->GetPageHeight() : 0;
}

bool LPropertySheet::Open(WindowRef parent, const char* caption) {
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  // Pages of 300 by 200 and 400 by 250 give a client area of 428 by 349: 14 pixels on either side
  // of the tabs, and 99 more than the page in height, 39 of them inside the tab control.
  int tallest = GetHeightOfTallestPage();
  int widest = widestWidth_;
  if (!CreateCarbonWindow(widest + 28, tallest + 99, ui::kMovableModalWindowClass, 0x2080000, 49))
    return false;
  SetCaption(caption);
  SetParentHandle(parent);
  CenterDialog();
  ControlRef tabs = _CreateControl(ui::kViewKindTabs, kTabControlId, 14, 14, widest, tallest + 39);
  AddOkCancelHelp(20, tallest + 63, widest);
  if (tabs == nullptr)
    return false;
  // The titles first: the bar they make is what the panes start below.
  tabs->SetMaximum(count_);
  for (int i = 0; i < count_; ++i)
    tabs->SetTabTitle(i + 1, pages_[i].title);
  // The panes reach beyond the tabs, which clip them.
  Rect pane = tabs->GetTabContentRect();
  pane.width += 200;
  pane.height += 200;
  for (int i = 0; i < count_; ++i) {
    if (pages_[i].data != nullptr)
      AddTab(i, pane);
  }
  return _Run();
}

void LPropertySheet::AddTab(int index, const Rect& pane) {
  PageRecord& record = pages_[index];
  ControlRef tabs = FindControlHandle(kTabControlId);
  tabs->SetTabTitle(index + 1, record.title);
  View* content = View::Create(tabs, ui::kViewKindUserPane, pane);
  content->SetSupportsEmbedding(true);
  _SetControlID(content, kFirstPaneId + index);
  record.page->SetContentView(content);
  // Must come before the layout runs, since the layout adds its controls through the page and they
  // have to land in the sheet's window.
  record.page->UseWindowOf(*this);
  // The page's controls are placed from the top-left of its pane, in window pixels; they
  // land in the pane as the innermost container that holds them.
  if (record.data->layout != nullptr)
    record.data->layout(*record.page, 14 + pane.x, 14 + pane.y, false);
}

void LPropertySheet::InitDialog() {
  for (int i = 0; i < count_; ++i) {
    LPropertyPage& page = *pages_[i].page;
    page.UseWindowOf(*this);
    page.EnableWindow(true);
    // The flag limits a page's InitDialog to one call per run; DestroyDialog clears it, so the
    // next Open initialises the page again.
    if (!page.IsPageInitialized()) {
      page.InitDialog();
      page.SetPageInitialized(true);
    }
    page.EnableControls();
  }
  InitTabView(startPage_ + 1);
  CenterToParent();
}

void LPropertySheet::DestroyDialog() {
  for (int i = 0; i < count_; ++i) {
    pages_[i].page->DestroyDialog();
    // Follows the page's own DestroyDialog, so that the page can still reach its window there.
    pages_[i].page->ForgetWindow();
    pages_[i].page->SetPageInitialized(false);
  }
}

void LPropertySheet::_SwitchToTab(int tab) {
  for (int i = 0; i < count_; ++i)
    ShowControl(kFirstPaneId + i, i + 1 == tab);
  // Set before GetCurrentPage, which reads it. A number without a page leaves every pane hidden
  // and the size unchanged.
  currentTab_ = tab;
  LPropertyPage* page = GetCurrentPage();
  if (page == nullptr)
    return;
  int height = page->GetPageHeight();
  MoveControlPixels(kTabControlId, 14, 14, widestWidth_, height + 39);
  RedrawControl(kTabControlId);
  int clientWidth = 0, clientHeight = 0;
  GetClientSize(clientWidth, clientHeight);
  LayoutOkCancelHelp(0, 0, clientWidth, height + 99);
  // The frame keeps its top, left and right.
  SizeWindowPixels(clientWidth, height + 99);
  if (GetFocus() == nullptr)
    SetFocusOnFirstControl();
  EnableControls();
  page->Activate();
}

void LPropertySheet::_SwitchFromTab() {
  if (LPropertyPage* page = GetCurrentPage()) {
    page->BubbleTipHide();
    page->Deactivate();
  }
}

// Stops at the first refusal, so the pages before it have already accepted and are asked again at
// the next OK. A page's CmOk must therefore bear being called more than once in a run.
bool LPropertySheet::CmOk() {
  for (int i = 0; i < count_; ++i) {
    if (pages_[i].page->CmOk())
      continue;
    // A refusing page that is already shown is not switched to, which spares it a needless
    // Deactivate and Activate.
    if (i + 1 != currentTab_) {
      _SwitchFromTab();
      SwitchToTab(i + 1);
    }
    return false;
  }
  return true;
}

void LPropertySheet::CmHelp() {
  if (LPropertyPage* page = GetCurrentPage())
    page->CmHelp();
}

void LPropertySheet::Command(int command, int notification) {
  (void)notification;
  if (LPropertyPage* page = GetCurrentPage())
    page->Command(command, 0);
}

void LPropertySheet::EnableControls() {
  if (LPropertyPage* page = GetCurrentPage())
    page->EnableControls();
}
