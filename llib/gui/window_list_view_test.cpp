/*
 * Tests the window's by-id calls for lists and trees, reading results back through the same calls
 * or through the list, tree and browser objects behind the controls. Each fixture opens a real
 * window, adds its control and then initialises it, in that order, and closes the window again
 * after the test. Rows of a list count from 0 and fall back to -1, while tree items count from 1
 * and fall back to 0. The list tests cover fallbacks, cell texts, deletion through the iterator
 * and saved column widths; the tree tests cover growth, sorting, renaming and the width of the
 * first column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/list_view.h"
#include "llib/gui/tree_view.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/event.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"

namespace {

namespace ui = platform::ui;

constexpr int kList = 100;
constexpr int kTree = 200;
// Names a user pane: the control exists but has no list or tree.
constexpr int kNothing = 300;

class WindowListTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
    window_.AddList(kList, 10, 10, 400, 300, {});
    window_.LVInit(kList, nullptr, nullptr);
    window_.AddUserPane(kNothing, 0, 0, 10, 10);
  }
  void TearDown() override {
    window_.DestroyCommon();
    // Runs what closing the window has left in the queue, before window_ itself is destroyed.
    ui::test::RunPendingEvents();
  }
  LWindow window_;
};

TEST_F(WindowListTest, EveryOperationOnAControlWithoutAListAnswersItsFallback) {
  // Two ways to have no list: a control of another kind, and 999, an id without any control.
  for (int id : {kNothing, 999}) {
    // Buffer, text and bounds start filled, so that the checks can tell an untouched output from
    // an emptied one. The string overload empties its text, but the buffer overload returns "" and
    // leaves "keep" in place.
    char buffer[260] = "keep";
    std::string text = "x";
    LRectangle bounds{1, 2, 3, 4};
    EXPECT_EQ(window_.LVAddString(id, "a"), -1);
    EXPECT_EQ(window_.LVAddString(id, "a", 1, 2), -1);
    EXPECT_EQ(window_.LVAddRow(id, "a", "b", nullptr), -1);
    EXPECT_EQ(window_.LVAddStringHierarchical(id, "a", -1, true, 0, 0, false, 0), -1);
    EXPECT_EQ(window_.LVInsertString(id, 0, "a"), -1);
    EXPECT_EQ(window_.LVGetCount(id), 0);
    EXPECT_EQ(window_.LVGetSelCount(id), 0);
    EXPECT_EQ(window_.LVGetCurSel(id), -1);
    EXPECT_EQ(window_.LVFindItemData(id, 0), -1);
    EXPECT_EQ(window_.LVFindColumnString(id, 0, "a"), -1);
    EXPECT_EQ(window_.LVGetItemData(id, 0), 0u);
    EXPECT_FALSE(window_.LVGetCheck(id, 0));
    EXPECT_FALSE(window_.LVIsColumnHidden(id, 0));
    EXPECT_EQ(window_.LVHitTest(id, LPoint(1, 1)), 0);
    EXPECT_EQ(window_.LVHierarchicalGetFolderOpenedOrClosed(id), -1);
    window_.LVGetColumnString(id, 0, 0, text);
    EXPECT_EQ(text, "");
    EXPECT_STREQ(window_.LVGetColumnString(id, 0, 0, buffer), "");
    EXPECT_STREQ(buffer, "keep");
    window_.LVGetItemBounds(id, 0, bounds);
    EXPECT_EQ(bounds.right, 3);
    LWindow::LVSelectedIterator it(window_, id);
    EXPECT_FALSE(it.IsValid());
    // Passing an iterator that is not valid is fine here, because the call returns before using it
    // when there is no list.
    window_.LVDeleteItem(id, it);
    EXPECT_EQ(window_.TVAddItem(id, "a", 0, 0, 0, 0), 0);
    EXPECT_EQ(window_.TVGetRoot(id), 0);
    EXPECT_EQ(window_.TVGetSel(id), 0);
    // TVGetText does empty the buffer, so the check for "keep" has to come before this call.
    window_.TVGetText(id, 1, buffer);
    EXPECT_STREQ(buffer, "");
  }
}

TEST_F(WindowListTest, RowsGetTheirImageDataAndColumns) {
  EXPECT_EQ(window_.LVAddString(kList, "a", -1, 7), 0);
  LListView* list = LListView::GetListView(window_, kList);
  EXPECT_EQ(window_.LVGetItemData(kList, 0), 7u);
  EXPECT_EQ(list->GetIcon(0), -1);
  EXPECT_EQ(window_.LVAddRow(kList, "x", "y", "z", nullptr), 1);
  std::vector<std::string> cells;
  // Reads one column more than the row was given: column 3 was never set and comes back empty.
  for (int column = 0; column < 4; ++column) {
    std::string text;
    window_.LVGetColumnString(kList, 1, column, text);
    cells.push_back(text);
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"x", "y", "z", ""}));
  EXPECT_EQ(window_.LVGetCount(kList), 2);
  // A long text comes out cut on a character boundary.
  std::string name = std::string(258, 'n') + "\xc3\xa9";
  // The text has 258 + 2 = 260 bytes and would need 261 with its terminator. Cutting it at 259
  // would split the two-byte character, so the whole character goes and 258 bytes remain.
  window_.LVSetColumnString(kList, 0, 2, name.c_str());
  char buffer[260];
  EXPECT_EQ(std::string(window_.LVGetColumnString(kList, 0, 2, buffer)), std::string(258, 'n'));
}

TEST_F(WindowListTest, DeletingEverySelectedRowThroughTheIteratorLeavesNone) {
  for (int n = 0; n < 7; ++n) window_.LVAddString(kList, std::to_string(n).c_str());
  // Neighbouring rows are selected because those are the ones a wrong step would miss. Removing at
  // index 1 three times takes 1, 2 and 3; index 1 then holds "4", which is not selected, and the
  // walk goes on to "5" and "6" at index 2.
  for (int row : {1, 2, 3, 5, 6}) window_.LVSetSel(kList, row, true);
  // The loop header has no step of its own: LVDeleteItem moves the iterator on.
  for (LWindow::LVSelectedIterator it(window_, kList); it.IsValid();) window_.LVDeleteItem(kList, it);
  EXPECT_EQ(window_.LVGetSelCount(kList), 0);
  std::vector<std::string> left;
  for (int row = 0; row < window_.LVGetCount(kList); ++row) {
    std::string text;
    window_.LVGetColumnString(kList, row, 0, text);
    left.push_back(text);
  }
  EXPECT_EQ(left, (std::vector<std::string>{"0", "4"}));
}

TEST_F(WindowListTest, MovingToTheSameGeometryLeavesTheColumnsAlone) {
  static const LVColDynamicGlobal columns[] = {{"Name", 10, 0, false}, {nullptr, 0, 0, false}};
  // The list from SetUp was initialised without columns or a key, so the control is made anew to
  // get both.
  window_.RemoveControl(kList);
  window_.AddList(kList, 10, 10, 400, 300, {});
  window_.LVInit(kList, columns, "MoveList");
  LListView* list = LListView::GetListView(window_, kList);
  // This width is only on the list so far. Whether it shows up in the settings tells if a move has
  // saved the columns.
  list->SetColumnWidth(0, 150);
  int x, y, w, h;
  window_.GetControlPixels(kList, x, y, w, h);
  window_.LVMovePixels(kList, columns, x, y, w, h, "MoveList");
  EXPECT_EQ(list->GetColumnWidth(0), 150);
  // The read falls back to -1, so -1 means that nothing was stored. The stored name counts columns
  // from 1: ColumnWidth1 belongs to column 0.
  EXPECT_EQ(LUserSettingGetInt("MoveList", "ColumnWidth1", -1, -1, 10000), -1);
  // 20 pixels wider is a real change, so the columns are saved before the control moves and 150
  // reaches the settings.
  window_.LVMovePixels(kList, columns, x, y, w + 20, h, "MoveList");
  EXPECT_EQ(LUserSettingGetInt("MoveList", "ColumnWidth1", -1, -1, 10000), 150);
}

class TreeTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
    window_.AddTreeView(kTree, 10, 10, 300, 300, 0x8 | 0x10);
    window_.TVInit(kTree);
    tree_ = LTreeView::GetTreeView(window_, kTree);
    // Stops a test before its body if there is no tree, since the bodies use tree_ without
    // checking it.
    ASSERT_NE(tree_, nullptr);
  }
  void TearDown() override {
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Texts of the items the browser shows at the moment, in display order. Items in a closed folder
  // are not among them.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (uint32_t item : tree_->GetBrowser().GetShownItems()) texts.emplace_back(tree_->GetString(int(item), 0));
    return texts;
  }
  LWindow window_;
  LTreeView* tree_ = nullptr;
};

TEST_F(TreeTest, ThirtyOneSlotsFillThenTheTableGrowsBy32) {
  EXPECT_EQ(LListView::GetListView(window_, kTree), nullptr);  // a tree is no list
  // Index 0 means no item, so a capacity of 32 holds the items 1 to 31.
  for (int n = 1; n <= 31; ++n) EXPECT_EQ(window_.TVAddItem(kTree, "i", -1, 0, 0, 0), n);
  EXPECT_EQ(tree_->GetCapacity(), 32);
  // The 32nd item finds no free slot; the table grows from 32 to 64 and the item still gets the
  // next number.
  EXPECT_EQ(window_.TVAddItem(kTree, "i", -1, 0, 0, 0), 32);
  EXPECT_EQ(tree_->GetCapacity(), 64);
  EXPECT_EQ(tree_->GetIcon(32), nullptr);
  // Index 0, an index beyond the table and a column that was not set give an empty string, never
  // null.
  EXPECT_STREQ(tree_->GetString(0, 0), "");
  EXPECT_STREQ(tree_->GetString(99, 0), "");
  EXPECT_STREQ(tree_->GetString(1, 12), "");
  EXPECT_EQ(window_.TVGetRoot(kTree), 1);
}

TEST_F(TreeTest, EqualTextsSortByIndexAndChildrenComeWhenTheFolderOpens) {
  int folder = window_.TVAddItem(kTree, "folder", -1, 0, 0, 0);
  // "b" goes in before "A" and "a", so the sorted result cannot come from the order of adding
  // alone.
  int b = window_.TVAddItem(kTree, "b", -1, 0, 0, folder);
  int upper = window_.TVAddItem(kTree, "A", -1, 0, 0, folder);
  int lower = window_.TVAddItem(kTree, "a", -1, 0, 0, folder);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folder"}));
  EXPECT_EQ(window_.TVGetFirstChild(kTree, folder), b);
  EXPECT_EQ(window_.TVGetParent(kTree, lower), folder);
  tree_->GetBrowser().SetSortProperty(TVColumnProperty(0));
  tree_->GetBrowser().OpenContainer(uint32_t(folder));
  // "A" and "a" count as equal, so the lower index decides: "A" was added first and stays in
  // front. "b" follows although it has the lowest index of the three.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folder", "A", "a", "b"}));
  EXPECT_LT(upper, lower);
  LDataBrowser::Cell cell;
  ASSERT_TRUE(tree_->GetBrowser().itemData(uint32_t(folder), kLBrowserItemIsContainer, cell, false));
  EXPECT_TRUE(cell.boolean);
}

TEST_F(TreeTest, RenameStartsOnlyOnASecondClickIntoTheSelectedItem) {
  int first = window_.TVAddItem(kTree, "first", -1, 0, 0, 0);
  int second = window_.TVAddItem(kTree, "second", -1, 0, 0, 0);
  LDataBrowser& browser = tree_->GetBrowser();
  window_.TVSelectItem(kTree, first);
  // The first attempt after selecting the item is refused and the second one, with no change in
  // between, starts the edit.
  EXPECT_FALSE(browser.StartEdit(uint32_t(first), TVColumnProperty(0)));
  EXPECT_TRUE(browser.StartEdit(uint32_t(first), TVColumnProperty(0)));
  std::string name = "renamed";
  // Ending the edit with a text stores it as the item's text, which TVGetText then returns.
  browser.EndEdit(&name);
  char buffer[260];
  window_.TVGetText(kTree, first, buffer);
  EXPECT_STREQ(buffer, "renamed");
  // Selecting another item starts the count anew: the first attempt on it is refused, although an
  // edit was allowed just before.
  window_.TVSelectItem(kTree, second);
  EXPECT_EQ(window_.TVGetSel(kTree), second);
  EXPECT_FALSE(browser.StartEdit(uint32_t(second), TVColumnProperty(0)));
}

TEST_F(TreeTest, TheFirstColumnFollowsTheWidth) {
  window_.MoveControlPixels(kTree, 10, 10, 269, 200);
  // What the control hears once its new size is shown.
  ui::Event changed(ui::kEventClassControl, ui::kEventControlBoundsChanged);
  // The column follows the bounds event, which the test sends itself; kDontPropagate keeps it at
  // this control. A width of 269 then has to give a first column of 200.
  window_.FindControlHandle(kTree)->Send(changed, ui::SendOption::kDontPropagate);
  EXPECT_EQ(tree_->GetBrowser().GetColumnWidth(TVColumnProperty(0)), 200);
}

}  // namespace
