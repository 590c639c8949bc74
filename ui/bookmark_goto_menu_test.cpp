#include "ui/bookmark_goto_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_menu_lines.h"

namespace {

using qmtest::MenuLines;

TEST(BookmarkGoto, BookmarksByPositionAndNoneGivesNotFound) {
  QMSequence sequence;
  LPopupMenu none;
  QMGetBookmarkGotoPopup(none, sequence);
  EXPECT_EQ(MenuLines(*none.GetMenuRef()), std::vector<std::string>{"14000 Not found (disabled)"});

  // The sequence keeps its bookmarks newest first: Ending, Sunset, Start, Lunch.
  sequence.AddBookmark("Lunch", 30000, LGuiColorRef());
  sequence.AddBookmark("Start", 0, LGuiColorRef());
  sequence.AddBookmark("Sunset", 30000, LGuiColorRef());
  sequence.AddBookmark("Ending", 95000, LGuiColorRef());
  LList<QMBookmarksGotoPopupItemData> list;
  QMGetBookmarkGotoPopupItemList(list, sequence);
  std::vector<std::string> lines;
  for (const auto& item : list) lines.push_back(std::to_string(item.position) + " " + item.name);
  // One position's bookmarks keep the reverse of the sequence's order.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"0 Start", "30000 Lunch", "30000 Sunset", "95000 Ending"}));
  LPopupMenu menu;
  QMGetBookmarkGotoPopup(menu, sequence);
  EXPECT_EQ(
      MenuLines(*menu.GetMenuRef()),
      (std::vector<std::string>{"14002 Start", "14003 Lunch", "14001 Sunset", "14000 Ending"}));
}

TEST(BookmarkGoto, AThousandBookmarksAtMost) {
  QMSequence sequence;
  for (int i = 0; i < 1001; ++i) sequence.AddBookmark("Mark", i * 10, LGuiColorRef());
  LList<QMBookmarksGotoPopupItemData> list;
  QMGetBookmarkGotoPopupItemList(list, sequence);
  EXPECT_EQ(list.GetCount(), 1000u);
  // The first thousand of the sequence's order, the oldest bookmark left out.
  EXPECT_EQ(list.GetFirst()->position, 10);
  EXPECT_EQ(list.GetFirst()->id, kQMBookmarkGotoLastId);
}

}  // namespace
