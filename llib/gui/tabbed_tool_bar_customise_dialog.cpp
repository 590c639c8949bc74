/*
 * Shows the candidate buttons as a check list and hands back the checked ones. One index ties
 * everything together: row i, candidates_[i] and checks_[i] are the same button, so the rows must
 * stay in the order they were added. Check changes are copied into checks_ at once, so the result
 * can be read without the list.
 */
#include "llib/gui/tabbed_tool_bar_customise_dialog.h"

#include "llib/gui/list_view.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/sys/web_pages.h"

namespace {

const LVColDynamicGlobal L_TABBEDTOOLBAR_CUSTOMISE_DLG_LV_COLS[] = {
    {"Name", 15, 0, false},
    {"Description", 45, 0, false},
    {nullptr, 0, 0, false},
};

constexpr int kHelpArticle = 10270;

}  // namespace

// Matches by command, because the current items are copies with other addresses. The candidates
// vector must outlive the dialog.
LTabbedToolBarCustomiseDialog::LTabbedToolBarCustomiseDialog(
    const std::vector<const LToolBarItemInternal*>& candidates,
    const std::vector<const LToolBarItemInternal*>& current)
    : candidates_(candidates), checks_(candidates.size(), false) {
  for (size_t i = 0; i < candidates.size(); ++i)
    for (const LToolBarItemInternal* item : current)
      if (item->command == candidates[i]->command)
        checks_[i] = true;
}

void LTabbedToolBarCustomiseDialog::InitDialog() {
  SetCaption("Customize Toolbar");
  AddList(kList, 16, 16, 400, 180, LListFlags{});
  LVSetStyleCheck(kList);
  LVInit(kList, L_TABBEDTOOLBAR_CUSTOMISE_DLG_LV_COLS, nullptr);
  for (size_t i = 0; i < candidates_.size(); ++i) {
    const int row = LVAddString(kList, candidates_[i]->Caption());
    LVSetColumnString(kList, row, 1, candidates_[i]->Tip());
    LVSetCheck(kList, row, checks_[i]);
  }
  // Hooked up after the rows are filled: Command rereads every row, and a run halfway through
  // would overwrite initial checks not yet shown.
  HandleControlEvent(kLTagListCheckChanged, kList, kCheckChanged);
  AddOkCancelHelp();
  SizeWindowPixels(450, 250);
  int width = 0, height = 0;
  GetClientSize(width, height);
  LayoutOkCancelHelp(0, 0, width, height);
  LVMovePixels(kList, L_TABBEDTOOLBAR_CUSTOMISE_DLG_LV_COLS, 16, 16, width - 32, height - 68);
  CenterToParentOrScreen();
}

void LTabbedToolBarCustomiseDialog::CmHelp() { LOpenKBWebPage(kHelpArticle); }

void LTabbedToolBarCustomiseDialog::Command(int command, int notification) {
  (void)notification;
  if (command != kCheckChanged)
    return;
  for (size_t i = 0; i < checks_.size(); ++i)
    checks_[i] = LVGetCheck(kList, static_cast<int>(i));
}

void LTabbedToolBarCustomiseDialog::GetItemsToShow(std::vector<const LToolBarItemInternal*>& out) const {
  out.clear();
  for (size_t i = 0; i < candidates_.size(); ++i)
    if (checks_[i])
      out.push_back(candidates_[i]);
}
