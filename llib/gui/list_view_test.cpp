/*
 * Builds real LListView controls in platform windows and checks them both through their own
 * methods and through the LDataBrowser underneath. ListViewTest gives each of its tests a fresh
 * window, and MakeList puts a list into it; the screenshot, label edit and drop-down tests make
 * windows of their own. Some tests read and write cells through the browser's itemData callback,
 * then compare with GetString or with what the window recorded from its callbacks. Painting is
 * checked by sampling pixels at places worked out from the browser's header and row heights.
 */
#include "llib/gui/list_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "llib/gui/list_view_drop_down_handler.h"
#include "llib/gui/list_view_label_edit_handler.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/paint_test_support.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/event.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

constexpr int kList = 100;

// Records what the list tells its window, so that a test can check both that a notification came
// and that none did.
class CommandWindow : public LWindow {
public:
  void Command(int command, int) override { commands.push_back(command); }
  void EnableControls() override { ++enables; }
  std::vector<int> commands;
  int enables = 0;
};

class ListViewTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
  }
  // Pending events are run after the window is destroyed, so that work queued by one test is not
  // left for the next.
  void TearDown() override {
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // AddList makes the control, LVInit attaches the list to it, and GetListView finds that list
  // again by window and id. The reference must not be used after RemoveControl(kList), because the
  // list goes with its control.
  LListView& MakeList(const LListFlags& flags = {}, const LVColDynamicGlobal* columns = nullptr) {
    window_.AddList(kList, 10, 10, 400, 300, flags);
    window_.LVInit(kList, columns, nullptr);
    LListView* list = LListView::GetListView(window_, kList);
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // Column 0 of every row, by position.
  std::vector<std::string> Texts(LListView& list) {
    std::vector<std::string> texts;
    for (int p = 0; p < list.GetCount(); ++p) texts.emplace_back(list.GetString(p, 0));
    return texts;
  }
  CommandWindow window_;
};

TEST_F(ListViewTest, PositionsStayWithoutGapsAndFreedItemIdsAreTakenLowestFirst) {
  LListView& list = MakeList();
  for (const char* t : {"a", "b", "c", "d", "e"}) list.AddString(t);
  // The id has to be read before the removal, since position 2 belongs to "d" afterwards.
  uint32_t freed = list.GetIDFromIndex(2);
  list.RemoveItem(2);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "d", "e"}));
  for (int p = 0; p < 4; ++p) EXPECT_NE(list.GetIDFromIndex(p), uint32_t(-1)) << p;
  // Four rows are left, so "f" is appended at position 4, yet it takes the id that "c" gave up.
  // Ids therefore say nothing about the order of rows.
  EXPECT_EQ(list.AddString("f"), 4);
  EXPECT_EQ(list.GetIDFromIndex(4), freed);
  EXPECT_EQ(list.GetBrowser().GetItemCount(), 5u);
}

TEST_F(ListViewTest, InsertStringClampsThePosition) {
  struct Case { int requested; int expected; std::vector<std::string> order; };
  // With three rows, a request for 99 becomes 3, the end, and -4 becomes 0, the front; 1 is in
  // range and is used as it is. The returned value is the position really taken.
  for (const Case& c : std::vector<Case>{{99, 3, {"r0", "r1", "r2", "x"}},
                                          {-4, 0, {"x", "r0", "r1", "r2"}},
                                          {1, 1, {"r0", "x", "r1", "r2"}}}) {
    LListView& list = MakeList();
    for (const char* t : {"r0", "r1", "r2"}) list.AddString(t);
    EXPECT_EQ(list.InsertString("x", c.requested), c.expected) << c.requested;
    EXPECT_EQ(Texts(list), c.order) << c.requested;
    // The control is removed so that the next pass can add a list under the same id.
    window_.RemoveControl(kList);
  }
}

TEST_F(ListViewTest, CellsShowLineBreaksAsSpacesAndAreCutAt259BytesOnACharacter) {
  // Each of the two line break characters becomes its own space, so the text keeps its length.
  EXPECT_EQ(LVDisplayText("a\r\nb"), "a  b");
  EXPECT_EQ(LVDisplayText(std::string(300, 'x').c_str()).size(), 259u);
  // A two-byte character across the cut is left out whole.
  std::string text = std::string(258, 'x') + "\xc3\xa9" + "yy";
  // The character would fill bytes 259 and 260, one past the limit, so the cut moves back to 258
  // instead of leaving half of a UTF-8 sequence.
  EXPECT_EQ(LVDisplayText(text.c_str()), std::string(258, 'x'));
  EXPECT_EQ(LVDisplayText(nullptr), "");

  LListView& list = MakeList();
  list.AddString("a\r\nb");
  LDataBrowser::Cell cell;
  // The last argument of itemData chooses the direction: false fills the cell from the row, true
  // writes the cell into the row.
  ASSERT_TRUE(list.GetBrowser().itemData(list.GetIDFromIndex(0), LVColumnProperty(0), cell, false));
  EXPECT_EQ(cell.text, "a  b");
  EXPECT_STREQ(list.GetString(0, 0), "a\r\nb");  // the row keeps what it was given
}

TEST_F(ListViewTest, UnknownRowsAndColumnsAnswerTheirFallbacksAndChangeNothing) {
  LListView& list = MakeList();
  list.AddString("only");
  // These five calls must leave no trace: row 5, column 12, null text, row -1 and row 7 are all
  // refused without a failure. The expectations below look for any effect on the single row.
  list.SetString(5, 0, "x");
  list.SetString(0, 12, "x");
  list.SetString(0, 1, nullptr);
  list.SetUserData(-1, 3);
  list.SetCheck(7, true);
  EXPECT_STREQ(list.GetString(5, 0), "");
  EXPECT_STREQ(list.GetString(0, 12), "");
  EXPECT_EQ(list.GetUserData(9), 0u);
  EXPECT_FALSE(list.GetCheck(7));
  EXPECT_EQ(list.GetIDFromIndex(1), uint32_t(-1));
  // SetUserData(-1, 3) above stored nothing, so no row is found by the value 3.
  EXPECT_EQ(list.FindItemData(3), -1);
  // Empty text matches no row. A whole-text search, asked for with -1, ignores case, so "ONLY"
  // finds "only".
  EXPECT_EQ(list.FindColumnString("", 0, -1), -1);
  EXPECT_EQ(list.FindColumnString("ONLY", 0, -1), 0);
  // Here the last argument is an offset into the searched text: from 1, "xonly" leaves "only",
  // which matches row 0. From 4, nothing is left of "only", and the answer is -1 as for empty
  // text.
  EXPECT_EQ(list.FindColumnString("xonly", 0, 1), 0);
  EXPECT_EQ(list.FindColumnString("only", 0, 4), -1);
  // The rectangle starts with values other than zero, so a right edge of 0 proves that
  // GetItemBounds cleared it for the unknown row.
  LRectangle bounds{1, 2, 3, 4};
  list.GetItemBounds(3, bounds);
  EXPECT_EQ(bounds.right, 0);
  list.RemoveItem(4);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list._GetIconRes(list.GetIDFromIndex(0)), nullptr);
  LDataBrowser::Cell cell;
  // A property that belongs to no column of the list is refused, and itemData answers false.
  EXPECT_FALSE(list.GetBrowser().itemData(list.GetIDFromIndex(0), 0x7a7a7a7a, cell, false));
}

// The same cell is written to both columns. Column 0 takes "new" in either kind of list, while
// column 1 takes it when the editable flag is set and otherwise keeps "old".
TEST_F(ListViewTest, ANonEditableListTakesEditsOfColumnZeroOnly) {
  for (bool editable : {false, true}) {
    LListFlags flags;
    flags.editable = editable;
    LListView& list = MakeList(flags);
    list.AddColumn("Name", 100, 0, LVCOLUMN_TEXT);
    list.AddColumn("Note", 100, 0, LVCOLUMN_TEXT);
    list.AddString("n");
    list.SetString(0, 1, "old");
    uint32_t item = list.GetIDFromIndex(0);
    LDataBrowser::Cell cell;
    cell.text = "new";
    list.GetBrowser().itemData(item, LVColumnProperty(0), cell, true);
    list.GetBrowser().itemData(item, LVColumnProperty(1), cell, true);
    EXPECT_STREQ(list.GetString(0, 0), "new") << editable;
    EXPECT_STREQ(list.GetString(0, 1), editable ? "new" : "old") << editable;
    window_.RemoveControl(kList);
  }
}

TEST_F(ListViewTest, TheHelpTextNamesTheEditableColumns) {
  LListView& list = MakeList();
  struct Case { std::vector<std::string> titles; std::string text; };
  // The wording depends on the number of titles: none gives empty text, one is named alone, two
  // are joined by "or", and longer lists get commas with one before the "or" too.
  for (const Case& c : std::vector<Case>{
           {{}, ""},
           {{"Name"}, "Long click on the \"Name\" column to edit it"},
           {{"Name", "Note"}, "Long click on either the \"Name\" or \"Note\" column to edit it"},
           {{"A", "B", "C", "D"}, "Long click on either the \"A\", \"B\", \"C\", or \"D\" column to edit it"}}) {
    list.CreateDescription(c.titles);
    EXPECT_EQ(list.GetHelpText(), c.text);
  }
  // The finished sentence is cut to 259 bytes, the same limit that cell text has.
  list.CreateDescription({std::string(300, 'x')});
  EXPECT_EQ(list.GetHelpText().size(), 259u);
}

TEST_F(ListViewTest, ColumnLimitsFollowTheWidthAndTheType) {
  LListView& list = MakeList();
  struct Case { int width; LVCOLUMN_TYPE type; int minimum; int maximum; };
  // The maximum is 1000 or the column's own width when that is larger, as with 1500. The minimum
  // comes from the type, for example 50 for text and 100 for a drop-down, but a narrower column
  // lowers it: a text column of 30 gets a minimum of 30.
  std::vector<Case> cases = {{1500, LVCOLUMN_TEXT, 50, 1500}, {30, LVCOLUMN_TEXT, 30, 1000},
                             {80, LVCOLUMN_TEXT, 50, 1000},   {80, LVCOLUMN_ICONTEXT, 60, 1000},
                             {80, LVCOLUMN_ICON, 20, 1000},   {150, LVCOLUMN_DROPDOWN, 100, 1000}};
  for (size_t n = 0; n < cases.size(); ++n)
    list.AddColumn("t", cases[n].width, 0, cases[n].type);
  for (size_t n = 0; n < cases.size(); ++n) {
    const LBrowserColumn* column = list.GetBrowser().FindColumn(LVColumnProperty(int(n)));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->minimumWidth, cases[n].minimum) << n;
    EXPECT_EQ(column->maximumWidth, cases[n].maximum) << n;
    EXPECT_EQ(list.GetColumnWidth(int(n)), cases[n].width) << n;
  }
  // A hidden column reports width 0, but its real width is remembered and comes back as 30 when it
  // is shown again.
  list.SetColumnVisible(1, false);
  EXPECT_EQ(list.GetColumnWidth(1), 0);
  list.SetColumnVisible(1, true);
  EXPECT_EQ(list.GetColumnWidth(1), 30);
}

TEST_F(ListViewTest, AColumnIsFoundStrictlyInsideItsSpan) {
  LListView& list = MakeList();
  list.AddColumn("a", 100, 0, LVCOLUMN_TEXT);
  list.AddColumn("b", 80, 0, LVCOLUMN_TEXT);
  // Column 0 spans 0 to 100 and column 1 spans 100 to 180. The edges belong to neither, so 100 and
  // 180 answer -1 while 101 is already in column 1.
  for (auto [x, column] : std::vector<std::pair<int, int>>{{50, 0}, {100, -1}, {101, 1}, {180, -1}, {400, -1}})
    EXPECT_EQ(list.GetColumnAtMouseLocation(x), column) << x;
  list.SetHitTestPoint(LPoint(120, 40));
  // A location of -1 stands for the stored hit test point; its x of 120 lies in column 1.
  EXPECT_EQ(list.GetColumnAtMouseLocation(-1), 1);
}

TEST_F(ListViewTest, SelectOnlyMinusOneClearsAndTheOnlySelectedRowStays) {
  LListView& list = MakeList();
  for (const char* t : {"a", "b", "c"}) list.AddString(t);
  list.SelectAll();
  EXPECT_EQ(list.GetSelCount(), 3);
  size_t commandsBefore = window_.commands.size();
  list.SelectOnly(1);
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  // The count is taken after the first SelectOnly(1), so the repeated call has to leave it exactly
  // as it is.
  int enables = window_.enables;
  list.SelectOnly(1);
  EXPECT_EQ(window_.enables, enables);  // no change, no notification
  // A row that does not exist leaves the selection alone; -1 is the one value here that clears it.
  list.SelectOnly(7);
  EXPECT_EQ(list.GetCurSel(), 1);
  list.SelectOnly(-1);
  EXPECT_EQ(list.GetSelCount(), 0);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(window_.commands.size(), commandsBefore);
}

TEST_F(ListViewTest, SelectionChangesRunTheListsCommand) {
  LListView& list = MakeList();
  // The command number is kept as a property of the control, and the list runs that command when
  // its selection changes.
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListSelectionChanged, 501);
  list.AddString("a");
  list.SetSel(0, true);
  // Selecting a row that is already selected is no change, so 501 is recorded once and not twice.
  list.SetSel(0, true);
  EXPECT_EQ(window_.commands, (std::vector<int>{501}));
}

TEST_F(ListViewTest, RowsAtAPointCountFromBelowTheHeader) {
  LListView& list = MakeList();
  list.AddColumn("a", 100, 0, LVCOLUMN_TEXT);
  for (const char* t : {"a", "b", "c"}) list.AddString(t);
  int row = LDataBrowser::kRowHeight, header = LDataBrowser::kHeaderHeight;
  // Row n starts at header + n * row. One pixel into rows 0 and 2 gives their positions, while the
  // space below the third row and the header itself give -1.
  EXPECT_EQ(list.GetItemAtPoint(LPoint(5, header + 1)), 0);
  EXPECT_EQ(list.GetItemAtPoint(LPoint(5, header + 2 * row + 1)), 2);
  EXPECT_EQ(list.GetItemAtPoint(LPoint(5, header + 3 * row + 1)), -1);
  EXPECT_EQ(list.GetItemAtPoint(LPoint(5, 2)), -1);
}

TEST_F(ListViewTest, ColumnWidthsGoToTheSettingsAndComeBack) {
  static const LVColDynamicGlobal columns[] = {{"Name", 20, 0, false}, {"Size", 10, 4, false}, {nullptr, 0, 0, false}};
  LListView& list = MakeList({}, columns);
  EXPECT_EQ(list.GetColumnWidth(0), 224);  // 20 characters of 8 pixels, by 1.4
  EXPECT_EQ(list.GetColumnWidth(1), 112);
  list.SetColumnWidth(1, 140);
  // Destroying the list under a name is what writes the widths to the settings, so this must come
  // before the file is read.
  window_.LVDestroy(kList, "FilesList");
  // The settings file is read by a separate script, so the check does not rest on the code that
  // wrote it. The script skips the first line and splits the others at the tab. Keys count columns
  // from 1, so column 0 is ColumnWidth1.
  std::vector<std::string> stored = qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
print(values.get('FilesList/ColumnWidth1', 'missing'), values.get('FilesList/ColumnWidth2', 'missing'))
)",
                                                        std::string(LSettingsGetStoreFilePath()) + "\n");
  EXPECT_EQ(stored, (std::vector<std::string>{"224 140"}));
  // The old control has to go before a new list can be built under the same id. LVInit then gets
  // the settings name, and the stored 140 replaces the default of 112.
  window_.RemoveControl(kList);
  window_.AddList(kList, 10, 10, 400, 300, {});
  window_.LVInit(kList, columns, "FilesList");
  EXPECT_EQ(LListView::GetListView(window_, kList)->GetColumnWidth(1), 140);
}

TEST_F(ListViewTest, DynamicColumnsShareTheFreeWidth) {
  // The last field marks the columns that share free width. By the rule of characters * 8 * 1.4
  // the defaults are 112 for "Name" and 56 for "Note", both below the shared 136; "Size" is not
  // marked and keeps its 112.
  static const LVColDynamicGlobal columns[] = {
      {"Name", 10, 0, true}, {"Size", 10, 0, false}, {"Note", 5, 0, true}, {nullptr, 0, 0, false}};
  LListView& list = MakeList({}, columns);
  // (400 - 112 - 16) / 2 = 136 each, above both defaults.
  EXPECT_EQ(list.GetColumnWidth(0), 136);
  EXPECT_EQ(list.GetColumnWidth(2), 136);
  EXPECT_EQ(list.GetColumnWidth(1), 112);
}

TEST_F(ListViewTest, TheDefaultTextIsCentred30PixelsFromTheTop) {
  LListView& list = MakeList();
  window_.LVSetStyleDefaultText(kList, "No recent projects");
  painttest::BufferCanvas canvas(400, 120);
  list.DrawOverlay(canvas.ctx(), 400, 120);
  LImageBuffer& image = canvas.Finish();
  // The loop below finds the box around everything that is not white. Rows are scanned from the
  // top, so the first inked pixel fixes top, and left and right widen as more are found.
  int top = -1, left = 400, right = -1;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 400; ++x)
      if (!(painttest::At(image, x, y) == painttest::White())) {
        if (top < 0) top = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(top, 0) << "nothing drawn";
  EXPECT_GE(top, 30);
  EXPECT_LE(top, 40);
  EXPECT_NEAR((left + right) / 2.0, 200, 4);
  // Antialiased edges are lighter than the text colour, so the darkest pixel in the text is
  // searched for and taken as the true ink. Equal red and blue then show that it is a neutral
  // grey.
  LPixelColour ink = painttest::At(image, left, top);
  for (int y = top; y < 60; ++y)
    for (int x = left; x <= right; ++x) {
      LPixelColour p = painttest::At(image, x, y);
      if (p.red < ink.red) ink = p;
    }
  EXPECT_NEAR(ink.red, 0x80, 12);  // grey, not black
  EXPECT_EQ(ink.red, ink.blue);

  // A list with a row must not show the default text, so the second canvas has to stay empty.
  list.AddString("row");
  painttest::BufferCanvas withRows(400, 120);
  list.DrawOverlay(withRows.ctx(), 400, 120);
  EXPECT_EQ(painttest::Mask(withRows.Finish()).find('#'), std::string::npos);
}

TEST_F(ListViewTest, RowsAreDrawnUnderTheHeaderWithTheSelectionFilled) {
  LListView& list = MakeList();
  list.AddColumn("Name", 200, 0, LVCOLUMN_TEXT);
  for (const char* t : {"first", "second", "third"}) list.AddString(t);
  list.SetSel(1, true);
  painttest::BufferCanvas canvas(300, 100);
  list.DrawRows(canvas.ctx(), 300, 100);
  LImageBuffer& image = canvas.Finish();
  int header = LDataBrowser::kHeaderHeight, row = LDataBrowser::kRowHeight;
  // Samples one pixel below the top of row r. The tests use x = 280, which is to the right of the
  // 200 pixel column, so text cannot disturb the background colour.
  auto inRow = [&](int r, int x) { return painttest::At(image, x, header + r * row + 1); };
  EXPECT_FALSE(painttest::At(image, 280, 5) == painttest::White());  // header
  EXPECT_TRUE(inRow(0, 280) == painttest::White());
  EXPECT_FALSE(inRow(1, 280) == painttest::White());                  // the selected row
  // More blue than red tells the selection fill apart from a plain grey one without fixing the
  // exact colour.
  EXPECT_GT(inRow(1, 280).blue, inRow(1, 280).red);
  EXPECT_TRUE(inRow(2, 280) == painttest::White());
  int inked = 0;  // the text of the first row
  for (int x = 0; x < 60; ++x)
    for (int y = header; y < header + row; ++y) inked += painttest::At(image, x, y) == painttest::White() ? 0 : 1;
  EXPECT_GT(inked, 10);
}

TEST(ListViewScreenshot, TheControlPaintsItsRowsOnScreen) {
  ui::test::EnsureGuiApplication();
  CommandWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(420, 200));
  window.AddList(kList, 10, 10, 400, 180, {});
  static const LVColDynamicGlobal columns[] = {{"Name", 20, 0, false}, {"Size", 10, 4, false}, {nullptr, 0, 0, false}};
  window.LVInit(kList, columns, nullptr);
  window.LVAddRow(kList, "Holiday 2024.mp4", "1.2 GB", nullptr);
  window.LVAddRow(kList, "Interview take 2.mov", "640 MB", nullptr);
  window.LVSetSel(kList, 1, true);
  window.ShowWindow(true);
  ui::test::RunPendingEvents();
  std::string path = (std::filesystem::path(qmtest::ArtifactsFolder()) / "list_view.png").string();
  ASSERT_TRUE(window.GetWindowRef()->SaveImage(path));
  QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  // The middle of the second row in window coordinates: 10 for the top of the list, the header,
  // one whole row and half of another.
  int y = 10 + LDataBrowser::kHeaderHeight + LDataBrowser::kRowHeight + LDataBrowser::kRowHeight / 2;
  double scale = double(shot.width()) / 420;  // the picture may be at the screen's pixel ratio
  // The columns end at 10 + 224 + 112 = 346 and the list ends at 410, so x = 395 is inside the
  // list but clear of any text. The second sample is one row higher, on the unselected row.
  QColor selected = shot.pixelColor(int(395 * scale), int(y * scale));
  QColor plain = shot.pixelColor(int(395 * scale), int((y - LDataBrowser::kRowHeight) * scale));
  EXPECT_GT(selected.blue(), selected.red()) << path;
  EXPECT_NE(selected, plain) << path;

  // A click on the first row makes it the selection; Ctrl adds the second again.
  QWidget* widget = platform::ui::NativeWidget(window.FindControlHandle(kList));
  ASSERT_NE(widget, nullptr);
  // Widget coordinates start at the control's own corner, so the list's offset of 10 is left out
  // here. Adding one row height below moves the click to the second row.
  QPoint firstRow(40, LDataBrowser::kHeaderHeight + 5);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, firstRow);
  EXPECT_EQ(window.LVGetSelCount(kList), 1);
  EXPECT_EQ(window.LVGetCurSel(kList), 0);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier, firstRow + QPoint(0, LDataBrowser::kRowHeight));
  EXPECT_EQ(window.LVGetSelCount(kList), 2);
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

// Keeps the label edit callbacks in order. Starts are stored as position and then column, the
// reverse of the callback's arguments.
class EditWindow : public CommandWindow, public LListViewLabelEditHandler {
public:
  void EvLVStartLabelEdit(int, int column, int position) override { starts.push_back({position, column}); }
  void EvLVEndLabelEdit(int, int, int, const char* text) override { ends.emplace_back(text); }
  void EvLVLabelChanged(int, const char* text) override { changes.emplace_back(text); }
  std::vector<std::pair<int, int>> starts;
  std::vector<std::string> ends, changes;
};

TEST(ListViewLabelEdit, MenusAreOffWhileEditingAndOnlyARealChangeIsTold) {
  ui::test::EnsureGuiApplication();
  EditWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(600, 400));
  window.AddList(kList, 10, 10, 400, 300, {});
  window.LVInit(kList, nullptr, nullptr);
  window.LVLabelEditInit(window, kList);
  LListView* list = LListView::GetListView(window, kList);
  list->AddColumn("Name", 100, 0, LVCOLUMN_TEXT);
  list->AddString("clip");
  uint32_t item = list->GetIDFromIndex(0);
  LDataBrowser& browser = list->GetBrowser();

  ASSERT_TRUE(browser.StartEdit(item, LVColumnProperty(0)));
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(window.starts, (std::vector<std::pair<int, int>>{{0, 0}}));
  std::string same = "clip";
  // Ending with the old text still reports the end of the edit and turns the menus on again, but
  // no change is reported.
  browser.EndEdit(&same);
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(window.ends, (std::vector<std::string>{"clip"}));
  EXPECT_TRUE(window.changes.empty());

  ASSERT_TRUE(browser.StartEdit(item, LVColumnProperty(0)));
  std::string renamed = "renamed";
  browser.EndEdit(&renamed);
  EXPECT_EQ(window.changes, (std::vector<std::string>{"renamed"}));
  // The cell keeps its text until the window writes the new one.
  EXPECT_STREQ(list->GetString(0, 0), "clip");
  // The label edit handler is detached while the window and its list still exist.
  window.LVLabelEditDestroy();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

// Supplies the menu entries when the list asks for them and records the choice as position, column
// and index.
class DropDownWindow : public CommandWindow, public LListViewDropDownHandler {
public:
  void EvLVDropDownFill(int, int, int) override {
    for (const char* t : {"Low", "High"}) LVDropDownAddString(t);
  }
  void EvLVDropDownChosen(int, int position, int column, int index, const char* text) override {
    chosen = {position, column, index};
    chosenText = text;
  }
  std::vector<int> chosen;
  std::string chosenText;
};

TEST(ListViewDropDown, CellsOfAMenuColumnOfferTheMenuAndTakeTheChoice) {
  ui::test::EnsureGuiApplication();
  DropDownWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(600, 400));
  window.AddList(kList, 10, 10, 400, 300, {});
  window.LVDropDownInit(window, kList);
  // Column 1 is marked as a menu column before LVInit makes the columns, and it then comes out
  // with the popup menu type.
  window.LVDropDownSetMenu(1, true);
  static const LVColDynamicGlobal columns[] = {{"Name", 10, 0, false}, {"Level", 10, 0, false}, {nullptr, 0, 0, false}};
  window.LVInit(kList, columns, nullptr);
  LListView* list = LListView::GetListView(window, kList);
  EXPECT_EQ(list->GetBrowser().FindColumn(LVColumnProperty(1))->type, kLBrowserPopupMenu);
  list->AddString("a");
  list->AddString("b");
  list->SetString(1, 1, "High");
  uint32_t item = list->GetIDFromIndex(1);
  LDataBrowser::Cell cell;
  ASSERT_TRUE(list->GetBrowser().itemData(item, LVColumnProperty(1), cell, false));
  EXPECT_EQ(cell.menu, (std::vector<std::string>{"Low", "High"}));
  // The cell's menu value counts from 1, so "High", the second entry, is 2. The index given to
  // EvLVDropDownChosen counts from 0.
  EXPECT_EQ(cell.value, 2);
  cell.value = 1;
  // Writing value 1 stores "Low" in the row, reports row 1, column 1 and index 0 to the window,
  // and selects the row.
  list->GetBrowser().itemData(item, LVColumnProperty(1), cell, true);
  EXPECT_STREQ(list->GetString(1, 1), "Low");
  EXPECT_EQ(window.chosen, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(list->GetCurSel(), 1);
  window.LVDropDownDestroy();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

TEST_F(ListViewTest, ClicksAndRightClicksRunTheirCommands) {
  LListView& list = MakeList();
  list.AddColumn("a", 100, 0, LVCOLUMN_TEXT);
  for (const char* t : {"a", "b", "c"}) list.AddString(t);
  ControlRef control = list.GetControl();
  control->SetProperty(kLPropertyCreator, kLTagListClick, 601);
  control->SetProperty(kLPropertyCreator, kLTagListRightClick, 602);
  // Sends a mouse event straight to the control. The point is given in window coordinates, so the
  // control's origin is added to the wanted y inside the list.
  auto send = [&](uint32_t kind, int y) {
    ui::Event event(ui::kEventClassControl, kind);
    ui::Point origin = control->GetOriginInContent();
    event.SetPoint(ui::kEventParamWindowMouseLocation, {origin.x + 20, origin.y + y});
    return control->Send(event, ui::SendOption::kDontPropagate);
  };
  send(ui::kEventControlClick, 30);
  // Three pixels into the third row: a right click selects the row under it and runs command 602.
  EXPECT_EQ(send(ui::kEventControlContextualMenuClick, LDataBrowser::kHeaderHeight + LDataBrowser::kRowHeight * 2 + 3),
            ui::EventStatus::kHandled);
  EXPECT_EQ(list.GetCurSel(), 2);
  int enables = window_.enables;
  // A right click on the header is not handled and adds no command, but the window is still asked
  // once to update its controls.
  EXPECT_EQ(send(ui::kEventControlContextualMenuClick, 5), ui::EventStatus::kNotHandled);  // the header: no command
  EXPECT_EQ(window_.enables, enables + 1);
  EXPECT_EQ(window_.commands, (std::vector<int>{601, 602}));
  ui::Event activation(ui::kEventClassControl, kLEventListGetClickActivation);
  EXPECT_EQ(control->Send(activation, ui::SendOption::kDontPropagate), ui::EventStatus::kHandled);
}

TEST_F(ListViewTest, ParentRowsShowTheirChildrenOnceOpenAndTakeTheirIcons) {
  LListView& list = MakeList();
  list.AddColumn("a", 100, 0, LVCOLUMN_TEXT);
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListContainerOpening, 701);
  int folder = window_.LVAddStringHierarchical(kList, "Folder", -1, true, 1, 2, false, 0);
  // The parent is found by its text without regard to case, so "folder" finds "Folder". The child
  // takes position 1 although its parent is closed and it is not shown yet.
  int child = window_.LVAddStringHierarchical(kList, "clip", "folder", false, 3, 3, false, 9);
  EXPECT_EQ(child, 1);
  LDataBrowser& browser = list.GetBrowser();
  EXPECT_EQ(browser.GetShownItems().size(), 1u);
  uint32_t folderItem = list.GetIDFromIndex(folder);
  // A double click on a parent row opens it: the child joins the shown items, the icon changes
  // from 1 to 2, and the container opening command runs.
  browser.notify(folderItem, kLBrowserItemDoubleClicked);
  EXPECT_EQ(browser.GetShownItems().size(), 2u);
  EXPECT_EQ(list.GetIcon(folder), 2);
  EXPECT_EQ(window_.commands, (std::vector<int>{701}));
  EXPECT_EQ(window_.LVHierarchicalGetFolderOpenedOrClosed(kList), -1);
  EXPECT_EQ(list.GetItemAtPoint(LPoint(5, LDataBrowser::kHeaderHeight + LDataBrowser::kRowHeight + 1)), child);
  // The second double click closes the folder again, which hides the child and brings back icon 1.
  browser.notify(folderItem, kLBrowserItemDoubleClicked);
  EXPECT_EQ(browser.GetShownItems().size(), 1u);
  EXPECT_EQ(list.GetIcon(folder), 1);
}

TEST_F(ListViewTest, TheListGoesWithItsControl) {
  MakeList();
  window_.RemoveControl(kList);
  // The lookup must answer null once the control is gone, not a pointer to a list that no longer
  // exists.
  EXPECT_EQ(LListView::GetListView(window_, kList), nullptr);
}

}  // namespace
