/*
 * Builds menus from a table and a key map on the application's bar, then checks their structure,
 * changes by command id, caption searches and shortcuts. The MainMenuTable fixture empties the
 * bar, builds the same table before each of its tests and empties the bar again afterwards.
 * ReadBack turns a whole menu into one string, so a test can compare the structure at once. The
 * two plain tests use neither the table nor the bar.
 */
#include "llib/gui/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/menu_ref.h"
#include "llib/gui/popup_menu.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

// Commands 10 and 11 share a key, as do 12 and 13, so a shortcut has to be looked up by command,
// not by key. 0x10055 reads back as Ctrl+U and 0x2003D as a plain +.
const LKeyToCommandMap kKeys[] = {
    {0x10055U, 10}, {0x10055U, 11}, {0x33010000U, 12}, {0x33010000U, 13}, {0x2003DU, 14},
};

// A small table with every kind of entry, unknown ones among them.
const LMenuItem kTable[] = {
    {7, "outside any menu"},
    {-1, "&File"},
    {10, "&Open\tCtrl+O"},
    {0, nullptr},
    {-11, "Toggle"},
    {-1, "Motion && Transforms"},
    {12, "Crop"},
    {-1, nullptr},
    {13, nullptr},  // no text: nothing
    {0, "text"},    // nothing
    {static_cast<int32_t>(ui::FourCharCode("wind")), nullptr},
    {-1, nullptr},
    {-1, "Edit"},
    {14, "Zoom"},
    {10, "Open again"},
    {-1, nullptr},
};

// Item indexes run from 1, and submenus are written in brackets by recursion. A separator with
// command 0 becomes "-", one with another command "=". Enabled state and marks are left out, so
// tests ask the menu for those directly.
std::string ReadBack(ui::Menu* menu) {
  std::string out;
  for (int index = 1; index <= menu->GetItemCount(); ++index) {
    if (menu->IsSeparator(index)) {
      out += menu->GetItemCommand(index) != 0 ? "=" : "-";
    } else if (ui::Menu* submenu = menu->GetItemSubmenu(index)) {
      out += "[" + menu->GetItemText(index) + ":" + ReadBack(submenu) + "]";
    } else {
      out += std::to_string(menu->GetItemCommand(index)) + " " + menu->GetItemText(index);
      if (!menu->GetItemShortcutText(index).empty())
        out += " (" + menu->GetItemShortcutText(index) + ")";
    }
    out += ";";
  }
  return out;
}

class MainMenuTable : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ui::MenuBar().DeleteAllItems();
    LMainMenu::SetMenuFromMainWindow(nullptr, kTable, int(std::size(kTable)), kKeys,
                                     int(std::size(kKeys)));
  }
  void TearDown() override {
    LMainMenu::SetMenuFromMainWindow(nullptr, nullptr, 0, nullptr, 0);
    ui::MenuBar().DeleteAllItems();
  }
};

TEST_F(MainMenuTable, EntriesBuildMenusItemsAndSeparatorsAndUnknownOnesAreSkipped) {
  // The Ctrl+O in the table text is dropped at the tab, and the key map supplies Ctrl+U. Id -11
  // comes back as command 11, while 7 outside a menu, 13 without a text and 0 with one leave no
  // trace.
  EXPECT_EQ(ReadBack(&ui::MenuBar()),
            "[File:10 Open (Ctrl+U);-;11 Toggle (Ctrl+U);[Motion & Transforms:12 Crop "
            "(Ctrl+Backspace);];=;=;];"
            "[Edit:14 Zoom (+);10 Open again (Ctrl+U);];");
  // Building again replaces the menus of the same titles.
  LMainMenu::SetMenuFromMainWindow(nullptr, kTable, int(std::size(kTable)), kKeys,
                                   int(std::size(kKeys)));
  EXPECT_EQ(ui::MenuBar().GetItemCount(), 2);
  // The submenu is File's fourth item, after Open, the separator and Toggle. The caption is given
  // in its table spelling, with the doubled ampersand.
  EXPECT_EQ(LMainMenu::GetMenuByCaption("Motion && Transforms"),
            LMainMenu::GetMenuByIndex(1)->GetItemSubmenu(4));
  EXPECT_EQ(LMainMenu::GetMenuByCaption("Edit"), LMainMenu::GetMenuByIndex(2));
  EXPECT_EQ(LMainMenu::GetMenuByCaption("Help"), nullptr);
}

TEST_F(MainMenuTable, ItemsAreFoundByIdAcrossTheBarAndAnIdNoItemHasChangesNothing) {
  std::string before = ReadBack(&ui::MenuBar());
  LMainMenu::EnableMenuItem(999, false);
  LMainMenu::SetMenuTitle(999, "x");
  LMainMenu::RemoveMenuItem(999);
  LMainMenu::InsertMenuItem(50, 999, "x");
  LMainMenu::InsertMenuSeparator(999);
  EXPECT_EQ(ReadBack(&ui::MenuBar()), before);

  LMainMenu::EnableMenuItem(10, false);  // both items with the id
  ui::Menu* file = LMainMenu::GetMenuByIndex(1);
  ui::Menu* edit = LMainMenu::GetMenuByIndex(2);
  EXPECT_FALSE(file->IsItemEnabled(1));
  EXPECT_FALSE(edit->IsItemEnabled(2));
  // The range 10 to 12 is cleared before one item is marked, so the diamond set on 12 here is gone
  // after the next call, which puts a check mark on 11.
  LMainMenu::CheckMenuRadioItem(10, 12, 12);
  EXPECT_EQ(file->GetItemSubmenu(4)->GetItemMark(1), ui::MenuMark::kDiamond);
  LMainMenu::CheckMenuItem(10, 12, 11);
  EXPECT_EQ(file->GetItemSubmenu(4)->GetItemMark(1), ui::MenuMark::kNone);
  EXPECT_EQ(file->GetItemMark(3), ui::MenuMark::kCheck);
  LMainMenu::SetMenuTitle(14, "Zoom &In\tShift+=");
  LMainMenu::InsertMenuItem(15, 14, "Zoom Out");
  LMainMenu::RemoveMenuItem(10);  // the first only
  EXPECT_EQ(ReadBack(edit), "14 Zoom In (+);15 Zoom Out;10 Open again (Ctrl+U);");
  EXPECT_EQ(file->GetItemCommand(1), 0u);  // the separator moved up
}

TEST(MenuKeyModifier, TheModifierMaskOfAKey) {
  // The modifiers sit above the character: 0x10000 is Ctrl, 0x20000 Shift, 0x80000 Alt, 0x100000
  // Meta. Alt+V, 0x80056, has no Ctrl and so gets 8 as well as 2.
  struct Case {
    uint32_t key;
    int mask;
  } cases[] = {
      {0x1004E, 0},      // Ctrl+N
      {0x4C, 8},         // L alone
      {0x3005A, 1},      // Ctrl+Shift+Z: Z does not change under Shift here
      {0x3002C, 0},      // Ctrl+Shift+, : Shift makes '<'
      {0x90056, 2},      // Ctrl+Alt+V
      {0x80056, 8 | 2},  // Alt+V
      {0x110041, 4},     // Ctrl+Meta+A
  };
  for (const Case& c : cases)
    EXPECT_EQ(LMenuGetKeyModifier(LKey(c.key)), c.mask) << std::hex << c.key;
}

TEST(PopupMenuKeys, ItemsShowTheKeyOfTheFirstEntryWithTheirCommand) {
  LPopupMenu menu(kKeys, int(std::size(kKeys)));
  // Command 13 comes after 12 on the same key and still shows it; 99 has no entry and shows
  // nothing.
  menu.AppendMenuItem(13, "Delete");
  menu.AppendMenuItem(99, "Other");
  EXPECT_EQ(menu.GetMenuRef()->GetItemShortcutText(1), "Ctrl+Backspace");
  EXPECT_EQ(menu.GetMenuRef()->GetItemShortcutText(2), "");
}

}  // namespace

namespace {

TEST_F(MainMenuTable, AViewAppendsWithTheKeysOfItsMapAndFindsSubmenusByCaption) {
  ui::Menu* file = LMainMenu::GetMenuByIndex(1);
  LMenuRef view(file, kKeys, int(std::size(kKeys)));
  EXPECT_FALSE(view.IsMainMenu());
  // File has 6 items here, so the appended ones land at 7 to 10.
  int before = view.GetNumberOfItems();
  view.AppendItem(13, "Delete &Clip");
  view.AppendMenuItem(20, "Off", false);
  view.AppendMenuItemWithShortcut(21, "Zoom", LKey(0x1002D));
  LPopupMenu popup;
  popup.AppendMenuItem(30, "Inner");
  view.AppendSubMenu(popup, "More");
  EXPECT_EQ(view.GetNumberOfItems(), before + 4);
  EXPECT_EQ(file->GetItemText(before + 1), "Delete Clip");
  EXPECT_EQ(file->GetItemShortcutText(before + 1), "Ctrl+Backspace");
  EXPECT_FALSE(file->IsItemEnabled(before + 2));
  EXPECT_EQ(file->GetItemShortcutText(before + 3), "Ctrl+-");
  EXPECT_EQ(file->GetItemSubmenu(before + 4), popup.GetMenuRef());
  EXPECT_EQ(view.GetMenuByCaption("Motion && Transforms"), file->GetItemSubmenu(4));
  EXPECT_EQ(view.GetMenuByCaption("Edit"), nullptr);  // not below File
  EXPECT_EQ(LMenuRef(&ui::MenuBar()).GetMenuByCaption("Edit"), LMainMenu::GetMenuByIndex(2));
  // The pop-up menu is a local that ends with this test, while File stays in the bar until
  // TearDown, so the item that refers to it is removed first.
  file->DeleteItem(before + 4);  // the pop-up menu goes first
}

}  // namespace
