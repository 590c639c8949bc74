// A tool window's own menu bar: Linux shows menus in the window they belong to, so the
// table a tool window installs becomes a strip of its own instead of the application's bar.
#include <iterator>

#include "llib/gui/frame_window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/menu_bar_strip.h"

namespace {

// Only shown beside the items: the dialog's key handling runs these keys (Ctrl+W, Ctrl+?).
const LKeyToCommandMap kStandardKeys[] = {
    {0x10057U, LFrameWindow::kCommandClose},
    {0x3002FU, kLCommandHelp},
};

platform::ui::Menu* BarMenu(platform::ui::Menu* bar, const char* title) {
  if (platform::ui::Menu* found = LMenuFindByCaption(bar, title); found != nullptr && found != bar)
    return found;
  platform::ui::Menu* menu = platform::ui::Menu::Create();
  LMenu::AddMenu(bar, title, menu);
  return menu;
}

}  // namespace

LFrameWindow::~LFrameWindow() { RemoveMenuBar(); }

void LFrameWindow::SetMenu(const LMenuItem* items, int count, const LKeyToCommandMap* keys,
                           int keyCount) {
  RemoveMenuBar();
  if (items == nullptr || count <= 0 || !IsWindowValid()) return;
  menuBar_ = platform::ui::Menu::Create();
  LMainMenu::iDepth = 0;
  for (int index = 0; index < count;) {
    if (items[index].id != -1 || items[index].text == nullptr) {
      ++index;  // an entry outside any menu
      continue;
    }
    index = LMenuAdd(menuBar_, items, count, index, keys, keyCount);
  }
  AddStandardMenuItems();
  platform::ui::ShowOwnMenuBarIn(GetWindowRef(), menuBar_);
}

void LFrameWindow::AddStandardMenuItems() {
  const int keyCount = int(std::size(kStandardKeys));
  platform::ui::Menu* file = BarMenu(menuBar_, "File");
  if (file->GetItemCount() > 0) file->AppendSeparator();
  LMenuAddItem(file, kCommandClose, "Close", kStandardKeys, keyCount);
  // Our own Help menu, as the main window has; About ends it.
  platform::ui::Menu* help = BarMenu(menuBar_, "Help");
  LMenuAddItem(help, kLCommandHelp, "Qumara Video Editor Help", kStandardKeys, keyCount);
  help->AppendSeparator();
  LMenuAddItem(help, 9005, "Qumara Home Page", nullptr, 0);
  LMenuAddItem(help, 9006, "Technical Support Page", nullptr, 0);
  help->AppendSeparator();
  LMenuAddItem(help, 9090, "About Qumara Video Editor Free", nullptr, 0);
}

void LFrameWindow::RemoveMenuBar() {
  if (menuBar_ == nullptr) return;
  if (IsWindowValid()) platform::ui::ShowOwnMenuBarIn(GetWindowRef(), nullptr);
  LMenuTreeDispose(menuBar_);
  menuBar_ = nullptr;
}

void LFrameWindow::EnableMenuItem(int id, bool enable) {
  if (menuBar_ == nullptr) return;
  LMenuTreeEnableItem(menuBar_, id, enable);
  platform::ui::RefreshOwnMenuBar(GetWindowRef());
}

void LFrameWindow::CheckMenuItem(int id, bool on) {
  if (menuBar_ == nullptr) return;
  LMenuTreeCheckItem(menuBar_, id, on);
  platform::ui::RefreshOwnMenuBar(GetWindowRef());
}
