/*
 * Appends a table of guide pages to the Help menu and later maps a chosen command back to its row.
 * Init must run first, and the table must outlive the object, which keeps only a pointer to it.
 */
#include "app/help_links.h"

#include "llib/gui/main_menu.h"
#include "llib/sys/web_pages.h"

const LHelpLinksData kMainWindowHelpLinks[] = {{"Video Tutorials", kQMVideoTutorialsPage},
                                               {nullptr, nullptr}};

void LHelpLinks::Init(const LHelpLinksData* table) {
  platform::ui::Menu* help = LMainMenu::GetMenuByCaption("Help");
  if (help == nullptr || table == nullptr) return;
  if (help->GetItemCount() == 0)
    LMenu::AddItem(help, 9020, "Qumara Video Editor Help", LKey(0x3002F));
  if (table[0].text != nullptr && help->GetItemCount() > 0) help->AppendSeparator();
  pData = table;
  nItems = 0;
  for (; table[nItems].text != nullptr; ++nItems) {
    // An empty text adds no item but still uses up its id, so ids and rows stay in step: id 9022
    // is row 1.
    if (*table[nItems].text != '\0')
      LMenu::AddItem(help, kFirstCommand + nItems, table[nItems].text);
  }
}

bool LHelpLinks::_HandleCommand(int id) {
  int k = id - kFirstCommand;
  if (pData == nullptr || k < 0 || k >= nItems) return false;
  LOpenHelpPage(nullptr, pData[k].page);
  return true;
}
