/*
 * Runs a modal wizard over a fixed array of page records. AddPage fills the records before Open,
 * which sizes the window from the largest page, adds the shared header and buttons and enters the
 * modal loop; InitDialog then shows the first valid page. Steps change current_ and
 * ShowCurrentPage puts the new page on screen, building its controls on the first visit. CmOk is
 * asked before a step forward but not before a step back, and a page left either way gets
 * Deactivate. DestroyDialog drops what belonged to the window, so a later Open builds the pages
 * anew.
 */
#include "llib/gui/wizard.h"

#include <algorithm>
#include <vector>

#include "llib/gui/control_text.h"

using platform::ui::View;
namespace ui = platform::ui;

// ---- LWizardPage ----

void LWizardPage::GetClientRect(RECT& rect) {
  // Both corners count as inside: a page 400 by 200 gives (10, 69) to (409, 268).
  rect = {10, 69, GetPageWidth() + 9, GetPageHeight() + 68};
}

void LWizardPage::SetHeaderTitle(const char* text) {
  // wizard_ is set when the page's controls are built and cleared in DestroyDialog; outside that
  // span the text is dropped.
  if (wizard_ != nullptr)
    wizard_->SetPageTitle(*this, text);
}

void LWizardPage::SetUseParentWindow(LWizard& wizard) {
  UseWindowOf(wizard);
  wizard_ = &wizard;
}

// The unused parameters give it the signature that OpenGenData::layout is called with.
void DlgGendlgBLANK(LDialog& dialog, int x, int y, bool standardButtons) {
  (void)dialog;
  (void)x;
  (void)y;
  (void)standardButtons;
}

// ---- Pages ----

LDialog::OpenGenData LWizard::CreateBlankDialog(int width, int height) {
  OpenGenData data;
  data.width = width;
  data.height = height;
  data.caption = "Caption";
  data.closeBox = false;
  data.layout = DlgGendlgBLANK;
  return data;
}

LWizard::LWizardPageInternal* LWizard::AddRecord(LWizardPage& page, const char* title, const char* subtitle,
                                                 bool showHelp) {
  // With all 32 records taken the answer is null, and both AddPage forms then return before they
  // touch the page or the maximum sizes.
  if (count_ >= kMaxPages)
    return nullptr;
  LWizardPageInternal& record = pages_[count_++];
  record = LWizardPageInternal();
  record.page = &page;
  record.title = LValidUTF8Prefix(title);
  record.subtitle = LValidUTF8Prefix(subtitle);
  record.showHelp = showHelp;
  return &record;
}

void LWizard::AddPage(LWizardPage& page, const char* title, const char* subtitle, int width, int height,
                      bool showHelp) {
  LWizardPageInternal* record = AddRecord(page, title, subtitle, showHelp);
  if (record == nullptr)
    return;
  // Dialog units are doubled to pixels here: 200 by 100 becomes 400 by 200.
  record->ownData = CreateBlankDialog(2 * width, 2 * height);
  record->ownsData = true;
  // Points into the record itself, which holds only because pages_ is a fixed array whose records
  // never move.
  record->data = &record->ownData;
  page.SetPageSize(record->ownData.width, record->ownData.height);
  maxWidth_ = std::max(maxWidth_, record->ownData.width);
  maxHeight_ = std::max(maxHeight_, record->ownData.height);
}

void LWizard::AddPage(LWizardPage& page, const OpenGenData& data, const char* title, const char* subtitle,
                      bool showHelp) {
  LWizardPageInternal* record = AddRecord(page, title, subtitle, showHelp);
  if (record == nullptr)
    return;
  // Only the address is kept and the size is taken as pixels, without doubling.
  record->data = &data;
  page.SetPageSize(data.width, data.height);
  maxWidth_ = std::max(maxWidth_, data.width);
  maxHeight_ = std::max(maxHeight_, data.height);
}

LWizardPage* LWizard::GetCurrentPage() const {
  return current_ >= 0 && current_ < count_ ? pages_[current_].page : nullptr;
}

// Pages are matched by address. The stored title changes even while another page shows, and
// ShowCurrentPage puts it up later; the header is rewritten at once only for the current page.
void LWizard::SetPageTitle(const LWizardPage& page, const char* text) {
  for (int i = 0; i < count_; ++i) {
    if (pages_[i].page != &page)
      continue;
    pages_[i].title = LValidUTF8Prefix(text);
    if (i == current_ && IsWindowValid())
      SetStaticText(kTitleId, pages_[i].title.c_str());
  }
}

// ---- The run ----

bool LWizard::Open(WindowRef parent, const char* caption) {
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  // Pages of 400 by 200 make a window of 420 by 339: the header line sits at 58, the button line
  // at 279, and 60 pixels remain below it for the buttons.
  int width = maxWidth_ + 20;
  windowHeight_ = maxHeight_ + 139;
  if (!CreateNonResizableModalWindow(width, windowHeight_))
    return false;
  SetParentHandle(parent);
  CenterToParentOrScreen();
  AddStaticBold(kTitleId, "", 20, 14, width - 20);
  AddStaticSmall(kSubtitleId, "", 40, 34, width - 20);
  AddHLine(kHeaderLineId, 0, 58, width);
  AddHLine(kButtonLineId, 0, maxHeight_ + 79, width);
  AddHelpButton();
  AddCancelButton();
  AddButton(kBackId, "Back");
  AddCustomOkButton(kNextId, "Next", NextPlacementX(), -300, 100);
  LayoutHelpCancelBackNext();
  if (caption != nullptr)
    SetCaption(caption);
  // Reset on each run, as an earlier one may have ended on a later page or in finish-only mode.
  current_ = 0;
  finishOnly_ = false;
  return _Run();
}

void LWizard::InitDialog() {
  // Notes the root's controls while no page has added its own, so that CreatePageControls can tell
  // the wizard's controls from a page's. ShowCurrentPage must therefore come last.
  controls_.Clear();
  for (View* control : GetRootControl()->GetSubviews())
    controls_.AddBottom(new LControlHandleListable(control));
  ShowCurrentPage();
}

bool LWizard::IsWizardControl(ControlRef control) const {
  for (const LControlHandleListable& item : controls_) {
    if (item.GetControlHandle() == control)
      return true;
  }
  return false;
}

bool LWizard::IsPageArea(ControlRef control) const {
  // Areas are numbered by page index from 80, so three pages own the ids 80 to 82.
  int id = _GetControlID(control);
  return id >= kFirstAreaId && id < kFirstAreaId + count_;
}

int LWizard::ValidPageFrom(int index) {
  // An index equal to count_ skips the loop and gives -1. With pages 0 and 2 of five not valid, 0
  // gives 1, 2 gives 3 and 5 gives -1.
  for (int i = std::max(0, index); i < count_; ++i) {
    if (pages_[i].page->IsPageValid())
      return i;
  }
  return -1;
}

// Builds a page in a fixed order: its area, the link to the wizard's window, the layout, then
// InitDialog, which can rely on the controls of the layout. The area starts at the root's origin,
// so a position means the same in either; the layout is offset by 59 to begin just under the
// header line.
void LWizard::CreatePageControls(int index) {
  LWizardPageInternal& record = pages_[index];
  LWizardPage& page = *record.page;
  int width = 0, height = 0;
  GetClientSize(width, height);
  // Straight into the root: an area must never land in another page's area.
  View* area = View::Create(GetRootControl(), ui::kViewKindUserPane, {0, 0, width, maxHeight_ + 79});
  area->SetSupportsEmbedding(true);
  _SetControlID(area, kFirstAreaId + index);
  record.radioGroup = View::Create(area, ui::kViewKindRadioGroup, {0, 0, width, maxHeight_ + 79});
  _SetControlID(record.radioGroup, kFirstRadioGroupId + index);
  page.SetUseParentWindow(*this);
  page.SetContentView(area);
  if (record.data != nullptr && record.data->layout != nullptr)
    record.data->layout(page, 0, 59, false);
  page.InitDialog();
  // What the page made outside its area moves in; the wizard's own controls and the other
  // pages' areas stay where they are.
  std::vector<View*> children = GetRootControl()->GetSubviews();
  // Goes over a copy, because moving a child into the area changes the root's own list.
  for (View* child : children) {
    if (child != area && !IsWizardControl(child) && !IsPageArea(child))
      area->AddSubview(child);
  }
  RelocateEmbeddedControlsStartingWithChildrenOfRoot();
  page.SetControlsCreated(true);
}

void LWizard::ShowCurrentPage() {
  int index = ValidPageFrom(current_);
  // No valid page counts as finished, not cancelled: the wizard closes with OK.
  if (index < 0) {
    Close(kLCommandOk);
    return;
  }
  current_ = index;
  LWizardPageInternal& record = pages_[index];
  LWizardPage& page = *record.page;
  if (!page.AreControlsCreated())
    CreatePageControls(index);
  page.EnableWindow(true);
  // Only built pages have an area to show or hide; the rest are passed over.
  for (int i = 0; i < count_; ++i) {
    if (pages_[i].page->AreControlsCreated())
      ShowControl(kFirstAreaId + i, i == index);
  }
  SetStaticText(kTitleId, record.title.c_str());
  SetStaticText(kSubtitleId, record.subtitle.c_str());
  ShowControl(kLCommandHelp, record.showHelp);
  EnableControl(kBackId, index != 0);
  SetButtonText(kBackId, "Back");
  // Goes by position, not validity: with page 2 of three not valid, page 1 reads Next, and
  // pressing it ends the wizard.
  bool last = index == count_ - 1;
  // Undoes what the page before may have done to Next. This comes ahead of Activate, so that the
  // new page can still hide, disable or rename the button there.
  ShowControl(kNextId, true);
  EnableControl(kNextId, true);
  SetButtonText(kNextId, last ? "Finish" : "Next");
  if (GetFocus() == nullptr)
    SetFocusOnFirstControl();
  page.Activate();
  // A page may end the wizard from its Activate; the window is going then.
  if (IsClosing() || !IsWindowValid())
    return;
  page.EnableControls();
  LayoutHelpCancelBackNext();
}

void LWizard::Finish() {
  LWizardPage* page = GetCurrentPage();
  // Keeps a second call during closing from asking and deactivating the page again.
  if (IsClosing())
    return;
  if (page != nullptr && !page->CmOk())
    return;
  if (page != nullptr)
    page->Deactivate();
  Close(kLCommandOk);
}

void LWizard::NextOrFinish() {
  LWizardPage* page = GetCurrentPage();
  // A wizard that is ending has no page to move on from.
  if (page == nullptr || IsClosing())
    return;
  if (finishOnly_) {
    Finish();
    return;
  }
  if (!page->CmOk())
    return;
  page->Deactivate();
  // Validity is asked only after CmOk and Deactivate, so what the page stores there can decide
  // which page follows.
  int next = ValidPageFrom(current_ + 1);
  if (next < 0) {
    Close(kLCommandOk);
    return;
  }
  current_ = next;
  ShowCurrentPage();
}

void LWizard::Command(int command, int notification) {
  (void)notification;
  LWizardPage* page = GetCurrentPage();
  if (page == nullptr)
    return;
  if (command == kNextId) {
    // Return reaches the default button even while it is hidden: a hidden Next does nothing.
    ControlRef next = FindControlHandle(kNextId);
    if (next != nullptr && next->IsVisible() && next->IsEnabled())
      NextOrFinish();
    return;
  }
  if (command == kBackId) {
    // Back leaves without asking CmOk. If no earlier page is valid, the same page is activated
    // again to balance this Deactivate.
    page->Deactivate();
    for (int i = current_ - 1; i >= 0; --i) {
      if (pages_[i].page->IsPageValid()) {
        current_ = i;
        ShowCurrentPage();
        return;
      }
    }
    page->Activate();
    return;
  }
  page->Command(command, 0);
  page->EnableControls();
}

bool LWizard::CmCancel() {
  LWizardPage* page = GetCurrentPage();
  return page == nullptr || page->CmCancel();
}

void LWizard::CmHelp() {
  if (LWizardPage* page = GetCurrentPage())
    page->CmHelp();
}

void LWizard::DestroyDialog() {
  for (int i = 0; i < count_; ++i) {
    LWizardPage& page = *pages_[i].page;
    // A page that was never shown has nothing to tear down. The others get DestroyDialog while
    // they still know their window and wizard, and clearing the flag makes the next run build them
    // again.
    if (page.AreControlsCreated())
      page.DestroyDialog();
    page.SetControlsCreated(false);
    page.ForgetWindow();
    page.ForgetWizard();
    pages_[i].radioGroup = nullptr;
  }
  controls_.Clear();
}

// ---- Buttons ----

void LWizard::LayoutHelpCancelBackNext(int x, int y, int width, int height) {
  // In a window 339 high the row starts at 303, and its 20 pixel buttons leave 16 below.
  int top = y + height - 36;
  if (IsControlValid(kLCommandHelp))
    MoveControlPixels(kLCommandHelp, x + 16, top, 20, 20);
  int right = x + width - 16;
  for (int id : {kNextId, kBackId, kLCommandCancel}) {
    ControlRef button = FindControlHandle(id);
    // A hidden button takes no room, so the ones after it move right. In a window 420 wide, a Next
    // 60 wide spans 344 to 404 and Back then ends at 334.
    if (button == nullptr || !button->IsVisible())
      continue;
    int buttonWidth = MeasureButtonWidthPixels(id);
    MoveControlPixels(id, right - buttonWidth, top, buttonWidth, 20);
    right -= buttonWidth + 10;
  }
}

void LWizard::LayoutHelpCancelBackNext() {
  int width = 0, height = 0;
  GetClientSize(width, height);
  LayoutHelpCancelBackNext(0, 0, width, height);
}

void LWizard::EnableChangePage(bool enableNext) {
  EnableControl(kBackId, current_ != 0);
  EnableControl(kNextId, enableNext);
}

void LWizard::ShowNextButton(bool show) {
  ShowControl(kNextId, show);
  finishOnly_ = false;
  LayoutHelpCancelBackNext();
}

// Also shows Next and leaves finish-only mode. The text lasts until ShowCurrentPage sets Next or
// Finish again.
void LWizard::SetNextText(const char* text) {
  SetButtonText(kNextId, text);
  ShowControl(kNextId, true);
  finishOnly_ = false;
  LayoutHelpCancelBackNext();
}

void LWizard::EnableFinishOnly() {
  EnableControl(kLCommandCancel, false);
  EnableControl(kBackId, false);
  EnableControl(kNextId, true);
  // Read by NextOrFinish, which then goes to Finish even with pages left.
  finishOnly_ = true;
}
