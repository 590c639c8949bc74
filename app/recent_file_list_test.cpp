/*
 * Tests the list through the settings store: each case writes a known set of entries, runs one
 * operation and compares what is stored or what the menu holds. No window is bound, so adding
 * changes the settings alone and the submenu is never built; the menu is tested by filling one
 * directly. The tests overwrite the "RecentFileList" section of the store they run on.
 */
#include "app/recent_file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/popup_menu.h"
#include "llib/sys/settings_store.h"

namespace {

using Entries = std::vector<std::string>;

// "File0" .. "File<n-1>" stored as entries 0 to n-1, the rest empty.
void StoreFiles(int n) {
  // Clears what an earlier case left, so the cases do not depend on their order.
  LUserSettingDeleteSection(LRecentFileList::kSection);
  for (int i = 0; i < LRecentFileList::kEntries; ++i) {
    std::string key = "File" + std::to_string(i);
    LUserSettingSetString(LRecentFileList::kSection, key.c_str(), i < n ? key.c_str() : "");
  }
}

// The entries expected for these numbers; a negative one stands for an empty entry.
Entries Files(std::initializer_list<int> numbers) {
  Entries out;
  for (int n : numbers) out.push_back(n < 0 ? "" : "File" + std::to_string(n));
  return out;
}

TEST(RecentFileList, AddingMovesThePathToTheTopAndShiftsTheEntriesAboveIt) {
  // 310 characters in all, to show that neither storing nor reading cuts a path.
  std::string longPath = "/" + std::string(300, 'p') + "/film.qmj";
  struct Case {
    const char* name;
    int stored;
    std::string added;
    Entries expected;
  } cases[] = {
      {"the top entry again", 10, "File0", Files({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"entry 4", 10, "File4", Files({4, 0, 1, 2, 3, 5, 6, 7, 8, 9})},
      {"an eleventh path",
       10,
       "/new.qmj",
       {"/new.qmj", "File0", "File1", "File2", "File3", "File4", "File5", "File6", "File7",
        "File8"}},
      {"into a short list",
       2,
       "/new.qmj",
       {"/new.qmj", "File0", "File1", "", "", "", "", "", "", ""}},
      {"a long path, whole", 0, longPath, {longPath, "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFiles(c.stored);
    LRecentFileList list;
    list.RecentFileListAdd(c.added.c_str());
    EXPECT_EQ(LRecentFileList::Entries(), c.expected);
  }
}

TEST(RecentFileList, TheMenuHoldsTheSetEntriesOrTheDisabledNoRecentFiles) {
  StoreFiles(0);
  // Entries 1 and 2 stay empty. The second item must still have command 9053, not 9051, because
  // the command follows the entry's index and not its place in the menu.
  LUserSettingSetString(LRecentFileList::kSection, "File3", "/b.qmj");
  LUserSettingSetString(LRecentFileList::kSection, "File0", "/a.qmj");
  LRecentFileList list;
  LPopupMenu menu;
  list.RecentFileListPopulate(menu);
  ASSERT_EQ(menu.GetNumberOfItems(), 2);
  EXPECT_EQ(menu.GetMenuRef()->GetItemCommand(1), 9050u);
  EXPECT_EQ(menu.GetMenuRef()->GetItemText(1), "/a.qmj");
  EXPECT_EQ(menu.GetMenuRef()->GetItemCommand(2), 9053u);

  // Blanks the two entries set above, so that only the disabled item is left to show.
  StoreFiles(0);
  LPopupMenu empty;
  list.RecentFileListPopulate(empty);
  ASSERT_EQ(empty.GetNumberOfItems(), 1);
  EXPECT_EQ(empty.GetMenuRef()->GetItemCommand(1), 9060u);
  EXPECT_EQ(empty.GetMenuRef()->GetItemText(1), "No recent files");
  EXPECT_FALSE(empty.GetMenuRef()->IsItemEnabled(1));
}

}  // namespace
