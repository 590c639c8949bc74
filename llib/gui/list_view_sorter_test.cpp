/*
 * Checks the natural comparison by itself and then sorting through a real list whose window is the
 * sorter. The fixture's list starts without a sorter, so each test decides when LVSorterInit makes
 * it sortable. Shown and Data read the rows in the browser's order, as texts and as user data. The
 * last test puts a list through a repeatable pseudo-random series of changes and checks that
 * positions and item ids still agree.
 */
#include "llib/gui/list_view_sorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/list_view.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

constexpr int kList = 100;

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(ListViewCompare, NaturalOrderWithoutOverflow) {
  struct Case { const char* a; const char* b; int ascending; };
  // Thirty digits fit no 64-bit integer. These two have the same length and differ in the last
  // digit, so the digits themselves must decide.
  std::string thirtyNines(30, '9');
  std::string thirtyEights = std::string(29, '9') + "8";
  // Longer than "x6" but smaller in value: the 25 zeros must not count towards the length of the
  // run.
  std::string zeroFive = "x" + std::string(25, '0') + "5";
  // In the last case the long number is 2 to the 64th plus 1, which would wrap to 1 in 64 bits and
  // look equal.
  for (const Case& c : std::vector<Case>{
           {"Clip 1", "clip 2", -1},
           {"clip 2", "Clip 10", -1},
           {"a01b", "a1c", -1},
           {"7", "007", -1},
           {"007", "007", 0},
           {"abc", "abcd", -1},
           {"", "a", -1},
           {"", "", 0},
           {"ABC", "abc", 0},
           {thirtyEights.c_str(), thirtyNines.c_str(), -1},
           {zeroFive.c_str(), "x6", -1},
           {"1" , "18446744073709551617", -1}}) {
    EXPECT_EQ(LListViewSorter::LVDefaultCompareFunc(true, c.a, c.b), c.ascending) << c.a << " / " << c.b;
    // Swapping the texts and turning the direction must each flip the sign exactly, and leave 0 as
    // it is.
    EXPECT_EQ(LListViewSorter::LVDefaultCompareFunc(true, c.b, c.a), -c.ascending) << c.b << " / " << c.a;
    EXPECT_EQ(LListViewSorter::LVDefaultCompareFunc(false, c.a, c.b), -c.ascending) << c.a << " / " << c.b;
  }
  // Only the sign, however far apart the numbers are.
  EXPECT_EQ(Sign(LListViewSorter::LVDefaultCompareFunc(true, "1", "4000000000")), -1);
  EXPECT_EQ(LListViewSorter::LVDefaultCompareFunc(true, "1", "4000000000"), -1);
}

class SortWindow : public LWindow, public LListViewSorter {
public:
  void SortCompleted() override { ++completed; }
  int completed = 0;
};

class ListViewSortTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
    LListFlags flags;
    flags.sortableHeader = true;
    window_.AddList(kList, 10, 10, 400, 300, flags);
    window_.LVInit(kList, nullptr, nullptr);
    list_ = LListView::GetListView(window_, kList);
    ASSERT_NE(list_, nullptr);
    list_->AddColumn("Name", 100, 0, LVCOLUMN_TEXT);
  }
  void TearDown() override {
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Column 0 of the rows in the order shown.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (uint32_t item : list_->GetBrowser().GetShownItems()) texts.emplace_back(list_->_GetString(item, 0));
    return texts;
  }
  std::vector<uint32_t> Data() {
    std::vector<uint32_t> data;
    for (uint32_t item : list_->GetBrowser().GetShownItems()) data.push_back(list_->GetRow(item)->userData);
    return data;
  }
  SortWindow window_;
  LListView* list_ = nullptr;
};

TEST_F(ListViewSortTest, SortsNaturallyBothWaysAndTiesKeepItemIdOrder) {
  for (const char* t : {"Clip 10", "clip 2", "Clip 1", "same", "", "same"}) list_->AddString(t);
  // The user data records the order of adding, which tells the two "same" rows apart as 3 and 5.
  for (int p = 0; p < 6; ++p) list_->SetUserData(p, uint32_t(p));
  list_->Sort(0, true);
  EXPECT_EQ(Shown()[0], "Clip 10");  // not sortable yet: nothing moved
  window_.LVSorterInit(window_, kList);
  // The refused Sort moved nothing, yet once the list is sortable its rows stand sorted by column
  // 0 without another call.
  EXPECT_EQ(list_->GetSortColumn(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "Clip 1", "clip 2", "Clip 10", "same", "same"}));
  EXPECT_EQ(Data(), (std::vector<uint32_t>{4, 2, 1, 0, 3, 5}));
  list_->Sort(0, false);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"same", "same", "Clip 10", "clip 2", "Clip 1", ""}));
  // Descending shows positions backwards: the equal rows keep item-id order among themselves.
  EXPECT_EQ(list_->GetIndexFromID(list_->GetIDFromIndex(0)), 0);
  // Positions 4 and 5 are still the two "same" rows, although the browser now shows them first.
  EXPECT_EQ(list_->GetUserData(4), 3u);
  EXPECT_EQ(list_->GetUserData(5), 5u);
  EXPECT_EQ(list_->GetBrowser().GetSortOrder(), LBrowserSortOrder::kDecreasing);
}

TEST_F(ListViewSortTest, NotSortableChangesNothing) {
  for (const char* t : {"b", "a"}) list_->AddString(t);
  list_->Sort(0, true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "a"}));
  // This sort comes through the browser, as from a header, and is refused like the direct call,
  // with no SortCompleted.
  list_->GetBrowser().UserSort(LVColumnProperty(0), LBrowserSortOrder::kIncreasing);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(window_.completed, 0);
}

TEST_F(ListViewSortTest, AHeaderClickSortsOnlyWhenColumnOrOrderChange) {
  list_->AddColumn("Size", 100, 0, LVCOLUMN_TEXT);
  for (const char* t : {"b", "a", "c"}) list_->AddString(t);
  // The sizes are b 1, a 3 and c 2, so increasing order by size gives b, c, a, which differs from
  // the order by name.
  list_->SetString(0, 1, "1");
  list_->SetString(1, 1, "3");
  list_->SetString(2, 1, "2");
  window_.LVSorterInit(window_, kList);
  EXPECT_EQ(window_.completed, 0);
  LDataBrowser& browser = list_->GetBrowser();
  browser.UserSort(LVColumnProperty(0), LBrowserSortOrder::kIncreasing);
  // The list is already in increasing order of column 0, so this click neither sorts nor reports.
  EXPECT_EQ(window_.completed, 0);
  browser.UserSort(LVColumnProperty(1), LBrowserSortOrder::kIncreasing);
  EXPECT_EQ(window_.completed, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "c", "a"}));
  browser.UserSort(LVColumnProperty(1), LBrowserSortOrder::kDecreasing);
  EXPECT_EQ(window_.completed, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "c", "b"}));
  // The selection column is nothing to sort by, so the count stays at 2.
  browser.UserSort(kLVColumnSelection, LBrowserSortOrder::kIncreasing);
  EXPECT_EQ(window_.completed, 2);
}

class ByUserData : public LWindow, public LListViewSorter {
public:
  // Ignores the texts and goes by the user data set before the comparison. The override turns the
  // sign for order 2, descending, itself.
  int LVCompareFunc(LListViewSorter*, const char*, const char*) override {
    int c = userDataA < userDataB ? -1 : userDataA > userDataB ? 1 : 0;
    return sortedList->GetSortOrder() == 2 ? -c : c;
  }
};

TEST(ListViewSorter, AnOverrideSeesTheRowsUserData) {
  ui::test::EnsureGuiApplication();
  ByUserData window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(600, 400));
  window.AddList(kList, 10, 10, 400, 300, {});
  window.LVInit(kList, nullptr, nullptr);
  // The texts are all equal, so only the user data can order the rows: 30, 10, 20 end at positions
  // 2, 0, 1.
  for (uint32_t data : {30u, 10u, 20u}) window.LVAddString(kList, "x", -1, data);
  window.LVSorterInit(window, kList);
  LListView* list = LListView::GetListView(window, kList);
  EXPECT_EQ(list->FindItemData(10), 0);
  EXPECT_EQ(list->FindItemData(20), 1);
  EXPECT_EQ(list->FindItemData(30), 2);
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace

namespace {

// Every position names the item at that position, whatever came before: adds after a
// look-up, inserts, removals, sorts and emptying the list.
TEST_F(ListViewSortTest, EachPositionNamesItsItemThroughEveryChange) {
  window_.LVSorterInit(window_, kList);
  // Takes each position to its id and back, then checks that the position just past the end has no
  // id. A failed ASSERT leaves only this lambda, not the whole test.
  auto consistent = [&](const char* after) {
    for (int p = 0; p < list_->GetCount(); ++p) {
      const uint32_t item = list_->GetIDFromIndex(p);
      ASSERT_NE(item, uint32_t(-1)) << after << ", position " << p;
      ASSERT_EQ(list_->GetIndexFromID(item), p) << after;
    }
    EXPECT_EQ(list_->GetIDFromIndex(list_->GetCount()), uint32_t(-1)) << after;
  };
  // A fixed seed and a generator of its own make the 400 steps the same in each run, so a failure
  // can be repeated. The upper bits are used because the low bits of such a generator repeat after
  // few steps.
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  for (int step = 0; step < 400; ++step) {
    const std::string text = "row " + std::to_string(next(50));
    switch (next(7)) {
      case 0:
      case 1:
      case 2: list_->AddString(text.c_str()); consistent("an add"); break;
      // The + 1 lets the insert also fall at the end, and makes it valid for an empty list.
      case 3: list_->InsertString(text.c_str(), next(list_->GetCount() + 1)); consistent("an insert"); break;
      case 4:
        // An empty list is skipped, since next(0) would take a remainder by zero.
        if (list_->GetCount() > 0) list_->RemoveItem(next(list_->GetCount()));
        consistent("a removal");
        break;
      case 5: list_->Sort(0, next(2) == 0); consistent("a sort"); break;
      default:
        // One draw in ten empties the list, about one step in 70, which leaves it time to grow in
        // between.
        if (next(10) == 0) list_->RemoveAll();
        consistent("emptying");
        break;
    }
  }
}

}  // namespace
