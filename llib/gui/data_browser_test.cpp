// Lists on screen: the tree view that shows a list's rows, driven with real Qt events.
#include "llib/gui/data_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <cstring>
#include <string>
#include <vector>

#include "llib/gui/drag_drop_handler.h"
#include "llib/gui/drag_source_list.h"
#include "llib/gui/dropped_file_data.h"
#include "llib/gui/list_view.h"
#include "llib/gui/list_view_drag_handler.h"
#include "llib/gui/list_view_drop_down_handler.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/list_view_label_edit_handler.h"
#include "llib/gui/list_view_sorter.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/data_browser_view.h"
#include "platform/ui/drag.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// The expected notes carry this id as text, as in "drop 100 0", so those strings change with it.
constexpr int kList = 100;
// The list counts y from the top of its control, header included, while the rows' viewport starts
// below the header. Tests add kHeader when they go from a viewport point to a list point.
constexpr int kHeader = LDataBrowser::kHeaderHeight;
constexpr int kRow = LDataBrowser::kRowHeight;

// One window takes all the handler roles of a list and writes down what it is told, so a test can
// compare the text, order and number of callbacks. The notes from drops and drop-down choices
// share one vector, which keeps their order relative to each other.
class ShownWindow : public LWindow,
                    public LListViewLabelEditHandler,
                    public LListViewDragHandler,
                    public LListviewMouseHoverHandler,
                    public LListViewDropDownHandler,
                    public LListViewSorter {
public:
  void EvLVDragFinish(int id, int position) override { notes.push_back("drop " + std::to_string(id) + " " + std::to_string(position)); }
  // The order matters: the menu shows the choices as added, and the index reported for a choice
  // counts from 0, so "High" is 2.
  void EvLVDropDownFill(int, int, int) override {
    for (const char* level : {"Off", "Low", "High"}) LVDropDownAddString(level);
  }
  void EvLVDropDownChosen(int id, int position, int column, int index, const char* text) override {
    notes.push_back("chosen " + std::to_string(id) + " " + std::to_string(position) + " " + std::to_string(column) +
                    " " + std::to_string(index) + " " + text);
  }
  // This note leaves out the id and position, which makes it tell apart from the one above when
  // both arrive for a single choice.
  void EvLVDropDownChosen2(int, int column, int index, const char* text) override {
    notes.push_back("chosen2 " + std::to_string(column) + " " + std::to_string(index) + " " + text);
  }
  std::vector<std::string> notes;
  void Command(int command, int) override { commands.push_back(command); }
  void EnableControls() override {}
  void EvLVEndLabelEdit(int, int, int, const char* text) override { ends.emplace_back(text); }
  void EvLVLabelChanged(int, const char* text) override { changes.emplace_back(text); }
  void SortCompleted() override { ++sorts; }
  std::vector<int> commands;
  std::vector<std::string> ends, changes;
  int sorts = 0;
};

// The window object is built with the fixture, but its native window comes only in SetUp, once the
// Qt application exists. Tests that need a plain text list call Make; the others set up the same
// window_ and kList themselves.
class ShownListTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
  }
  // The drag runners set by tests capture the test's locals by reference, and those are gone by
  // now, so the runner is dropped first. The handlers are then destroyed before the window they
  // belong to, also in tests that did not init them. The last event run lets deferred work finish
  // before the next test starts.
  void TearDown() override {
    ui::SetDragRunner({});
    window_.LVDropDownDestroy();
    window_.LVHoverDestroy();
    window_.LVLabelEditDestroy();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Fills the list before the window is shown, then lets Qt lay it out, so callers can use visual
  // positions at once. The second column holds each row's position at the time it was added ("0",
  // "1", "2"), which the sort test uses as a second key. A test that calls this twice must first
  // remove the control with the id kList.
  LListView& Make(const std::vector<const char*>& rows, const LListFlags& flags = {}) {
    window_.AddList(kList, 10, 10, 400, 300, flags);
    window_.LVInit(kList, nullptr, nullptr);
    LListView* list = LListView::GetListView(window_, kList);
    list->AddColumn("Name", 150, 0, LVCOLUMN_TEXT);
    list->AddColumn("Size", 80, 0, LVCOLUMN_TEXT);
    for (const char* text : rows) {
      int position = list->AddString(text);
      list->SetString(position, 1, std::to_string(position).c_str());
    }
    window_.ShowWindow(true);
    ui::test::RunPendingEvents();
    return *list;
  }
  // Looked up afresh on each call, so it follows a list that was removed and made again. The cast
  // gives null when the native widget is no tree view.
  QTreeView* Tree() { return qobject_cast<QTreeView*>(ui::NativeWidget(window_.FindControlHandle(kList))); }
  QWidget* Rows() { return Tree()->viewport(); }
  // The middle of a shown row in the rows area.
  QPoint RowPoint(int row, int x = 40) { return {x, row * kRow + kRow / 2}; }
  // Column 0 of the top-level rows as the view shows them.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    QAbstractItemModel* model = Tree()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      texts.push_back(model->index(r, 1).data().toString().toStdString());
    return texts;
  }
  // Takes the model's column number, so 1 is the list's column 0. The click goes to the middle of
  // the section, away from the borders, where it would start a resize.
  void ClickHeader(int column) {
    QHeaderView* header = Tree()->header();
    QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, kHeader / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ui::test::RunPendingEvents();
  }
  // Qt hides a tool tip with a delay, so the old one must be waited out, or its text could pass
  // for the answer to this request. The help event is sent directly, which spares the hover delay.
  // An empty string means that no tip came up.
  QString HelpAt(QPoint at) {
    QToolTip::hideText();
    EXPECT_TRUE(ui::test::RunMainLoopUntil([] { return !QToolTip::isVisible(); }, 2000));
    QHelpEvent help(QEvent::ToolTip, at, Rows()->mapToGlobal(at));
    QApplication::sendEvent(Rows(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  ShownWindow window_;
};

// Checks that three views of the same row agree: where Qt paints it, what the list's hit test
// finds and what the platform's hit test finds. The row with a line break also shows that such
// text keeps to the one-row height.
TEST_F(ShownListTest, TheViewShowsTheListsRowsWhereTheListHitTests) {
  LListView& list = Make({"first", "line\r\nbreak", "third"});
  ASSERT_NE(Tree(), nullptr);
  // Each of the two characters of the line break becomes a space, hence the double space.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "line  break", "third"}));
  EXPECT_EQ(Tree()->header()->height(), kHeader);
  for (int row = 0; row < 3; ++row) {
    QPoint inRows = RowPoint(row);
    LPoint inList(inRows.x(), inRows.y() + kHeader);
    EXPECT_EQ(list.GetItemAtPoint(inList), row);
    // The list answers with a position and the platform view with an item id, so the position is
    // turned into an id before they are compared.
    EXPECT_EQ(ui::BrowserViewItemAt(list.GetControl(), {inList.x, inList.y}), list.GetIDFromIndex(row)) << row;
    EXPECT_EQ(Tree()->visualRect(Tree()->model()->index(row, 1)).height(), kRow);
  }
  // A row's icon stands before its text at the rows' size.
  static const int icons[] = {308, 0};
  list.SetIcons(icons);
  // Only row 1 gets an icon; row 0 stays without one and must give no decoration at all.
  list.SetIcon(1, 0);
  ui::test::RunPendingEvents();
  QImage icon = Tree()->model()->index(1, 1).data(Qt::DecorationRole).value<QImage>();
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_TRUE(Tree()->model()->index(0, 1).data(Qt::DecorationRole).isNull());
  // Removing and inserting rows shows at once in their places.
  list.RemoveItem(0);
  // After the removal the rows are "line  break" and "third", so position 1 puts "new" between
  // them.
  list.InsertString("new", 1);
  ui::test::RunPendingEvents();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"line  break", "new", "third"}));
}

// Follows two edits through the window's records. Return reports the text both as an end and as a
// change, Escape only as an end.
TEST_F(ShownListTest, TheCellEditorCommitsOnReturnAndGivesUpOnEscape) {
  LListView& list = Make({"clip", "other"});
  window_.LVLabelEditInit(window_, kList);
  // Set by hand so that the arrow expected after the edit shows that ending it puts the cursor
  // back.
  list.GetControl()->SetCursor(ui::CursorShape::kIBeam);
  list.EditItem(0, 0);
  // The editor is found through the focus, so this also checks that starting an edit moves the
  // focus into it.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "clip");
  EXPECT_TRUE(ui::IsBrowserViewEditing(list.GetControl()));
  // Menus are off while the editor is open and must come back however the edit ends; both ways out
  // are checked.
  EXPECT_TRUE(LMainMenu::AreMenusDisabled());
  editor->selectAll();
  QTest::keyClicks(editor, "renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(ui::IsBrowserViewEditing(list.GetControl()));
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
  EXPECT_EQ(window_.ends, (std::vector<std::string>{"renamed"}));
  EXPECT_EQ(window_.changes, (std::vector<std::string>{"renamed"}));
  EXPECT_STREQ(list.GetString(0, 0), "clip");  // the window writes the new name
  EXPECT_EQ(Tree()->cursor().shape(), Qt::ArrowCursor);

  list.EditItem(1, 0);
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "zzz");
  QTest::keyClick(editor, Qt::Key_Escape);
  ui::test::RunPendingEvents();
  // Escape drops the typed "zzz": the end is reported with the old text, and the count of changes
  // stays at the one from the first edit.
  EXPECT_EQ(window_.ends.back(), "other");
  EXPECT_EQ(window_.changes.size(), 1u);
  EXPECT_FALSE(LMainMenu::AreMenusDisabled());
}

// Both lists have a sortable header, but only the first gets a sorter. The second shows that the
// header flag alone does not make clicks sort.
TEST_F(ShownListTest, HeaderClicksSortASortableListOnly) {
  LListFlags sortableHeader;
  sortableHeader.sortableHeader = true;
  {
    // The inner scope ends the life of this reference together with the control it refers to,
    // which is removed at its end.
    LListView& list = Make({"Clip 10", "clip 2", "Clip 1"}, sortableHeader);
    window_.LVSorterInit(window_, kList);
    ui::test::RunPendingEvents();
    // The sorter's init has already sorted the rows, before any click. Case is ignored and digits
    // compare as numbers: 1, 2, 10, where a plain text comparison would put "Clip 10" before "clip
    // 2".
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Clip 1", "clip 2", "Clip 10"}));
    ClickHeader(1);  // the current column: the order turns over
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Clip 10", "clip 2", "Clip 1"}));
    EXPECT_EQ(list.GetSortOrder(), 2);
    EXPECT_EQ(Tree()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The hit test follows the order shown.
    EXPECT_EQ(list.GetItemAtPoint(LPoint(40, kHeader + 1)), 2);
    ClickHeader(2);  // "2", "1", "0" ascending
    EXPECT_EQ(list.GetSortColumn(), 1);
    // The sizes were written before sorting: "Clip 10" has 0, "clip 2" has 1 and "Clip 1" has 2.
    // Ascending by size therefore gives the same order as descending by name.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Clip 10", "clip 2", "Clip 1"}));
    // The rows have been put in order three times, at the sorter's init and on two header clicks,
    // yet the window is expected to hear of two completed sorts.
    EXPECT_EQ(window_.sorts, 2);
    // Frees the id kList for the second Make.
    window_.RemoveControl(kList);
  }
  window_.sorts = 0;
  LListView& plain = Make({"b", "a"}, sortableHeader);
  ClickHeader(1);
  ClickHeader(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(plain.GetBrowser().GetSortOrder(), LBrowserSortOrder::kNone);
  EXPECT_EQ(window_.sorts, 0);
}

// Compares the list's own scroll offset with the position of Qt's scroll bar after a wheel turn,
// after a scroll from code and after the list is emptied.
TEST_F(ShownListTest, TheWheelScrollsAndTheBarsFollowTheRows) {
  std::vector<std::string> texts;
  for (int n = 0; n < 40; ++n) texts.push_back("row " + std::to_string(n));
  // The pointers are taken only once texts is complete, since a growing vector moves its strings
  // and would leave earlier pointers stale.
  std::vector<const char*> rows;
  for (auto& t : texts) rows.push_back(t.c_str());
  LListView& list = Make(rows);
  EXPECT_TRUE(Tree()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(Tree()->horizontalScrollBar()->isVisible());
  // An angle of 120 is one notch of a common wheel, and the negative sign scrolls towards the
  // later rows.
  qmtest::TurnWheel(Rows(), RowPoint(2), QPoint(0, -120));
  int top = list.GetBrowser().scrollTop;
  EXPECT_GT(top, kRow);
  EXPECT_EQ(Tree()->verticalScrollBar()->value(), top);
  // The list's hit test and the view agree on the scrolled rows.
  LPoint inList(40, kHeader + 3 * kRow + kRow / 2);
  int position = list.GetItemAtPoint(inList);
  // The offset is added to the point's distance below the header before dividing by the row
  // height. With a row height of 20 and an offset of 60, for example, that is (60 + 60 + 10) / 20
  // = 6.
  EXPECT_EQ(position, (top + 3 * kRow + kRow / 2) / kRow);
  EXPECT_EQ(ui::BrowserViewItemAt(list.GetControl(), {inList.x, inList.y}), list.GetIDFromIndex(position));

  list.EnsureVisible(0);
  ui::test::RunPendingEvents();
  EXPECT_EQ(Tree()->verticalScrollBar()->value(), 0);
  list.RemoveAll();
  ui::test::RunPendingEvents();
  EXPECT_FALSE(Tree()->verticalScrollBar()->isVisible());
  EXPECT_EQ(list.GetBrowser().scrollTop, 0);
}

// Drives the same mouse gesture with and without a drag handler, then a click without a move. The
// runner stands in for the desktop's drag and keeps what it was given, so no real drag loop
// starts.
TEST_F(ShownListTest, APressedRowMovedStartsARowDragThroughTheDragHandler) {
  LListView& list = Make({"a", "b", "c"});
  int drags = 0;
  ui::DragStart seen;
  ui::SetDragRunner([&](ui::View*, const ui::DragStart& drag) {
    ++drags;
    seen = drag;
  });
  // The first move adds up to 3 pixels and the second to 16, on either side of Qt's default start
  // distance of 10. A drag should begin at the second move, and only once.
  auto dragRow = [&](int row) {
    qmtest::SendMouse(Rows(), QEvent::MouseButtonPress, RowPoint(row), Qt::LeftButton, Qt::LeftButton);
    qmtest::MoveMouse(Rows(), RowPoint(row) + QPoint(2, 1), Qt::LeftButton);
    qmtest::MoveMouse(Rows(), RowPoint(row) + QPoint(10, 6), Qt::LeftButton);
    qmtest::SendMouse(Rows(), QEvent::MouseButtonRelease, RowPoint(row) + QPoint(10, 6), Qt::LeftButton, Qt::NoButton);
  };
  dragRow(1);  // no drag handler yet: the press only selects
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(list.GetCurSel(), 1);

  window_.LVDragInit(window_, kList);
  dragRow(2);
  ASSERT_EQ(drags, 1);
  std::string item, token;
  // Any flavour other than the list view value ends up in token, so this sorting relies on the
  // drag carrying just those two.
  for (auto& [type, value] : seen.flavors) (type == kLDragFlavorListViewValue ? item : token) = value;
  uint32_t dragged = 0;
  // The size must be right before the bytes are copied into the integer. They are copied because a
  // string's data need not be aligned for a uint32_t.
  ASSERT_EQ(item.size(), sizeof dragged);
  std::memcpy(&dragged, item.data(), sizeof dragged);
  // The drag carries the row's id, not its position.
  EXPECT_EQ(dragged, list.GetIDFromIndex(2));
  // The token leads back to the very same list object, which is how a drop can find its source
  // within this run.
  EXPECT_EQ(LDragSourceList::FindByDragToken(token), &list);

  // A click without a move drags nothing.
  qmtest::SendMouse(Rows(), QEvent::MouseButtonPress, RowPoint(0), Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(Rows(), QEvent::MouseButtonRelease, RowPoint(0), Qt::LeftButton, Qt::NoButton);
  // The move still claims that the left button is held, but the release has ended the press, so
  // the count stays at 1.
  qmtest::MoveMouse(Rows(), RowPoint(0) + QPoint(20, 0), Qt::LeftButton);
  EXPECT_EQ(drags, 1);
  window_.LVDragDestroy(window_, kList);
}

// A cell whose text is cut shows that text as its help; a cell that fits falls back on the
// control's own help tag.
TEST_F(ShownListTest, ACutCellTellsItsWholeTextUnlessItemHelpIsOff) {
  // Has to be wider than the 150 pixels of the first column, or the cell would not count as cut.
  std::string longName = "A holiday clip whose name is far too long for its column.mov";
  LListView& list = Make({longName.c_str(), "short"});
  list.GetControl()->SetHelpTag("Double-click to open");
  EXPECT_EQ(HelpAt(RowPoint(0)).toStdString(), longName);
  EXPECT_EQ(HelpAt(RowPoint(1)).toStdString(), "Double-click to open");
  window_.LVHoverInit(window_, kList);
  list.SetItemHelp(false);
  // With item help off the cut cell shows neither its name nor the control's tag.
  EXPECT_EQ(HelpAt(RowPoint(0)), QString());
  list.SetItemHelp(true);
  EXPECT_EQ(HelpAt(RowPoint(0)).toStdString(), longName);
}

// The property binds command 501 to a change of selection. The change made while the window is
// disabled is dropped, not kept for later, so enabling it again and selecting another row yields
// exactly one command.
TEST_F(ShownListTest, ADisabledWindowHearsNothingFromItsList) {
  LListView& list = Make({"a", "b"});
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListSelectionChanged, 501);
  window_.EnableWindow(false);
  list.SetSel(0, true);
  EXPECT_TRUE(window_.commands.empty());
  window_.EnableWindow(true);
  list.SetSel(1, true);
  EXPECT_EQ(window_.commands, (std::vector<int>{501}));
}

TEST_F(ShownListTest, AClickOnACheckBoxChecksTheRowAndRunsTheListsCommand) {
  LListView& list = Make({"a", "b"});
  list.SetStyleCheck(true);
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListCheckChanged, 503);
  ui::test::RunPendingEvents();
  QModelIndex cell = Tree()->model()->index(1, 0);
  // The place of the check box depends on the Qt style, so the style is asked for it. The option
  // needs the check indicator feature, or the style would reserve no room for the box.
  QStyleOptionViewItem option;
  option.initFrom(Tree());
  option.rect = Tree()->visualRect(cell);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  QRect box = Tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Tree());
  QTest::mouseClick(Rows(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // The click on the box runs the check command, and runs it once.
  EXPECT_EQ(window_.commands, (std::vector<int>{503}));
}

TEST_F(ShownListTest, AColumnDraggedByItsBorderKeepsItsLimitsAndIsSaved) {
  LListView& list = Make({"a"});
  QHeaderView* header = Tree()->header();
  // Grabs the last pixel of the section, which Qt treats as the resize border. The move event is
  // built by hand so that it reports the left button as held; without that the header would not
  // take it as a drag.
  auto dragBorder = [&](int column, int dx) {
    int border = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border, 10));
    QPoint to(border + dx, 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), header->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    ui::test::RunPendingEvents();
  };
  dragBorder(1, 60);
  // Header section 1 is the list's column 0: 150 + 60 = 210.
  EXPECT_EQ(list.GetColumnWidth(0), 210);
  // 210 - 200 would leave 10, so the lower limit takes effect.
  dragBorder(1, -200);  // a text column keeps 50 pixels
  EXPECT_EQ(list.GetColumnWidth(0), 50);
  EXPECT_EQ(header->sectionSize(1), 50);
  // Destroying the list stores its widths under the given name. The key counts columns from 1, so
  // the list's column 0 is "ColumnWidth1".
  window_.LVDestroy(kList, "DraggedList");
  EXPECT_EQ(LUserSettingGetInt("DraggedList", "ColumnWidth1", -1, -1, 10000), 50);
}

TEST_F(ShownListTest, KeysMoveTheSelectionFromTheSelectedRow) {
  LListView& list = Make({"a", "b", "c", "d", "e"});
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListSelectionChanged, 501);
  // This selection by code also runs the command. With Down, End, Shift+Up and Home it makes the
  // five entries expected at the end.
  list.SelectOnly(1);
  Tree()->setFocus();
  QTest::keyClick(Tree(), Qt::Key_Down);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.GetSelCount(), 1);
  QTest::keyClick(Tree(), Qt::Key_End);
  EXPECT_EQ(list.GetCurSel(), 4);
  // Shift extends the selection from row 4 up to row 3, so both are selected; Home without Shift
  // then reduces it to one row again.
  QTest::keyClick(Tree(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(list.GetSelCount(), 2);
  EXPECT_TRUE(list.IsItemSelected(3) && list.IsItemSelected(4));
  QTest::keyClick(Tree(), Qt::Key_Home);
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(window_.commands, (std::vector<int>{501, 501, 501, 501, 501}));
}

TEST_F(ShownListTest, AParentRowOpensAndClosesByItsTriangle) {
  LListView& plain = Make({});
  // The cast is not checked at run time; it relies on the list made here being an
  // LListViewHierarchical.
  auto& list = static_cast<LListViewHierarchical&>(plain);
  list.GetControl()->SetProperty(kLPropertyCreator, kLTagListContainerOpening, 502);
  // The second argument places the row: 0 puts "inside" under the row at position 0, and -1 keeps
  // a row at the top level.
  list.AddString("Folder", -1, true, -1, -1, false);
  list.AddString("inside", 0, false, -1, -1, false);
  list.AddString("loose", -1, false, -1, -1, false);
  ui::test::RunPendingEvents();
  uint32_t folder = list.GetIDFromIndex(0);
  QAbstractItemModel* model = Tree()->model();
  // The tree hangs on the first column; the names show in the next one.
  QModelIndex parent = model->index(0, 0);
  // A closed parent says it has children, so that the triangle is drawn, while its row count is 0.
  // The children enter the model when it opens.
  ASSERT_TRUE(model->hasChildren(parent));
  EXPECT_EQ(model->rowCount(parent), 0);
  QRect cell = Tree()->visualRect(model->index(0, 1));
  // The triangle sits at the right end of the tree column, in the indentation just before the name
  // cell. With an indentation of 20 the click lands 10 pixels left of that cell.
  QPoint triangle(cell.left() - Tree()->indentation() / 2, cell.center().y());
  QTest::mouseClick(Rows(), Qt::LeftButton, Qt::NoModifier, triangle);
  ui::test::RunPendingEvents();
  EXPECT_TRUE(list.IsOpen(folder));
  // Opening the row changes the model, so the index is fetched again.
  parent = model->index(0, 0);
  ASSERT_EQ(model->rowCount(parent), 1);
  EXPECT_EQ(model->index(0, 1, parent).data().toString(), "inside");
  EXPECT_TRUE(Tree()->isExpanded(parent));
  EXPECT_EQ(window_.commands, (std::vector<int>{502}));

  QTest::mouseClick(Rows(), Qt::LeftButton, Qt::NoModifier, triangle);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(list.IsOpen(folder));
  EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
}

}  // namespace

namespace {

// The same kind of check for the tree control, which has its own window. Here the names stand in
// column 0, and the control stores a new name itself, whereas the list leaves that to its window.
TEST(ShownTree, PressesSelectRenameAndOpenFoldersInTheView) {
  constexpr int kTree = 300;
  ui::test::EnsureGuiApplication();
  LWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(400, 300));
  window.AddTreeView(kTree, 10, 10, 269, 200, 0x8 | 0x10);
  window.TVInit(kTree);
  // The last argument is the parent: 0 for the top level, or the id that an earlier call returned.
  int folder = window.TVAddItem(kTree, "folder", -1, 0, 0, 0);
  window.TVAddItem(kTree, "inside", -1, 0, 0, folder);
  int second = window.TVAddItem(kTree, "second", -1, 0, 0, 0);
  window.ShowWindow(true);
  ui::test::RunPendingEvents();
  auto* tree = qobject_cast<QTreeView*>(ui::NativeWidget(window.FindControlHandle(kTree)));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->header()->sectionSize(0), 200);  // the width less 69, told by the shown view itself

  QAbstractItemModel* model = tree->model();
  // "inside" belongs to the folder, so only two rows count at the top level.
  ASSERT_EQ(model->rowCount(), 2);
  QPoint secondRow = tree->visualRect(model->index(1, 0)).center();
  EXPECT_EQ(model->index(1, 0).data().toString(), "second");
  // Three clicks on one row have three results: the first selects it, the second opens no editor
  // and the third opens one.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
  EXPECT_EQ(window.TVGetSel(kTree), second);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  ui::test::RunPendingEvents();
  char name[260];
  window.TVGetText(kTree, second, name);
  EXPECT_STREQ(name, "renamed");

  QModelIndex folderRow = model->index(0, 0);
  EXPECT_EQ(model->rowCount(folderRow), 0);
  QRect cell = tree->visualRect(folderRow);
  // As the names are in the first column, the triangle lies half an indentation to the left of the
  // row's own cell.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.left() - tree->indentation() / 2, cell.center().y()));
  ui::test::RunPendingEvents();
  folderRow = model->index(0, 0);
  ASSERT_EQ(model->rowCount(folderRow), 1);
  EXPECT_EQ(model->index(0, 0, folderRow).data().toString(), "inside");
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace

namespace {

// The window's own drop handler, for what lands beside its lists.
class WindowDrops : public LDragDropHandler {
public:
  void EvDropFiles(LDroppedFileData& data) override {
    for (LDroppedFilesIterator files(data); files.IsValid(); files.Next()) dropped.push_back(files.GetFilePath());
  }
  void EvDropListViewElement(LDroppedListViewElement&) override { dropped.push_back("row"); }
  bool EvDragStarted(LDroppedListViewElement) override { return true; }
  std::vector<std::string> dropped;
};

// Qt's own drag events, given to the top-level window as the desktop gives them, so that Qt
// finds the widget under the point; true when the drag was taken there.
bool DragTo(QWidget* rows, QPoint at, const QMimeData& data, bool drop) {
  // Qt's drag events go to the native window, which exists only once the widget has been created,
  // so the window must be shown before this is called.
  QWindow* window = rows->window()->windowHandle();
  QPoint inWindow = rows->mapTo(rows->window(), at);
  QDragEnterEvent enter(inWindow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(inWindow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  // The answer is read from the move, as that is judged at the exact point. Copy and move are both
  // offered, and only a target that picks copy counts as having taken the drag.
  bool taken = move.isAccepted() && move.dropAction() == Qt::CopyAction;
  if (drop) {
    // The drop is sent even after a refused move, so a target that wrongly acted on it would show
    // up in the recorded drops.
    QDropEvent dropped(inWindow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
  } else {
    QDragLeaveEvent leave;
    QApplication::sendEvent(window, &leave);
  }
  ui::test::RunPendingEvents();
  return taken;
}

}  // namespace

// Two handlers compete for a drop at the same point: the list's own and the window's. The test
// goes through a row of this run, a row without its mark, files, and a row after the list's
// handler is gone.
TEST_F(ShownListTest, ARowDraggedFromAListOfThisRunLandsOnTheRowUnderThePointer) {
  LListView& list = Make({"a", "b", "c"});
  WindowDrops beside;
  beside.DragDropInit(window_);
  window_.LVDragInit(window_, kList);
  ui::DragStart started;
  ui::SetDragRunner([&](ui::View*, const ui::DragStart& drag) { started = drag; });
  qmtest::SendMouse(Rows(), QEvent::MouseButtonPress, RowPoint(2), Qt::LeftButton, Qt::LeftButton);
  qmtest::MoveMouse(Rows(), RowPoint(2) + QPoint(10, 6), Qt::LeftButton);
  qmtest::SendMouse(Rows(), QEvent::MouseButtonRelease, RowPoint(2) + QPoint(10, 6), Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(started.flavors.empty());
  // What the desktop's drag carries when this run starts it.
  std::unique_ptr<QMimeData> ours(ui::MakeDragData(started));

  EXPECT_TRUE(DragTo(Rows(), RowPoint(0), *ours, true));
  // The list has three rows, so row 5 lies below them; the drop is still taken and reported with
  // position -1.
  EXPECT_TRUE(DragTo(Rows(), RowPoint(5), *ours, true)) << "below the rows";
  EXPECT_EQ(window_.notes, (std::vector<std::string>{"drop 100 0", "drop 100 -1"}));
  EXPECT_TRUE(beside.dropped.empty()) << "the list's drops are its own";

  // The same flavours without this run's mark are refused by the list and by the window;
  // files the list refuses pass on to the window.
  QMimeData forged;
  // Everything but the mark is copied unchanged, so a refusal can only come from the missing mark.
  for (const QString& format : ours->formats())
    if (!format.contains("origin")) forged.setData(format, ours->data(format));
  QMimeData files;
  files.setUrls({QUrl("file:///home/ann/a.mp4")});
  EXPECT_FALSE(DragTo(Rows(), RowPoint(1), forged, true));
  EXPECT_TRUE(beside.dropped.empty());
  EXPECT_TRUE(DragTo(Rows(), RowPoint(1), files, true));
  // The file URL reaches the handler as a plain path.
  EXPECT_EQ(beside.dropped, std::vector<std::string>{"/home/ann/a.mp4"});
  EXPECT_EQ(window_.notes.size(), 2u);

  // Without the list's handler the window takes rows that land on the list too.
  window_.LVDragDestroy(window_, kList);
  EXPECT_TRUE(DragTo(Rows(), RowPoint(1), *ours, true));
  EXPECT_EQ(beside.dropped, (std::vector<std::string>{"/home/ann/a.mp4", "row"}));
  EXPECT_EQ(window_.notes.size(), 2u);
  // The handler is a local and the window outlives it, so it must be detached before this function
  // ends.
  beside.DragDropDestroy(window_);
  (void)list;
}

// Builds its list by hand, because Make adds text columns only and the second column here has to
// be a drop-down.
TEST_F(ShownListTest, AClickOnADropDownCellShowsItsChoicesAndAChoiceSetsTheCell) {
  window_.AddList(kList, 10, 10, 400, 300, {});
  window_.LVInit(kList, nullptr, nullptr);
  window_.LVDropDownInit(window_, kList);
  window_.LVDropDownSetMenu(1, true);
  LListView& list = *LListView::GetListView(window_, kList);
  list.AddColumn("Name", 150, 0, LVCOLUMN_TEXT);
  list.AddColumn("Level", 80, 0, LVCOLUMN_DROPDOWN);
  for (const char* name : {"a.mov", "b.mov", "c.mov"}) list.SetString(list.AddString(name), 1, "Low");
  window_.ShowWindow(true);
  ui::test::RunPendingEvents();

  // An x of 190 is past the 150-pixel name column, inside the level column. The menu must open
  // without blocking, since the function returns while it is still on screen; the result is null
  // when no menu came up.
  auto clickLevel = [&](int row) -> QMenu* {
    qmtest::SendMouse(Rows(), QEvent::MouseButtonPress, RowPoint(row, 190), Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(Rows(), QEvent::MouseButtonRelease, RowPoint(row, 190), Qt::LeftButton, Qt::NoButton);
    ui::test::RunPendingEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  QMenu* menu = clickLevel(1);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> texts;
  std::string ticked;
  for (QAction* action : menu->actions()) {
    texts.push_back(action->text().toStdString());
    if (action->isChecked()) ticked = texts.back();
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Off", "Low", "High"}));
  // The tick marks the value that the cell holds before the choice.
  EXPECT_EQ(ticked, "Low");
  {
    // For a person to look at: the list with the menu under the cell.
    QImage shot = Tree()->window()->grab().toImage();
    QPainter painter(&shot);
    // The menu is a window of its own and is missing from the grab of the list's window, so it is
    // painted in at its mapped position.
    painter.drawPixmap(Tree()->window()->mapFromGlobal(menu->pos()), menu->grab());
    // The painter has to let go of the image before it is saved.
    painter.end();
    EXPECT_TRUE(shot.save(QString::fromStdString(qmtest::ArtifactsFolder() + "/list_drop_down_menu.png")));
  }
  menu->setActiveAction(menu->actions()[2]);
  QTest::keyClick(menu, Qt::Key_Return);
  ui::test::RunPendingEvents();
  // Here the cell is written without help from the window, unlike after a label edit.
  EXPECT_STREQ(list.GetString(1, 1), "High");
  // In order: list id 100, position 1, column 1, index 2 and the text. The shorter callback
  // follows the full one.
  EXPECT_EQ(window_.notes, (std::vector<std::string>{"chosen 100 1 1 2 High", "chosen2 1 2 High"}));
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_FALSE(ui::IsBrowserViewEditing(list.GetControl()));
  // The list's column 1 is model column 2.
  EXPECT_EQ(Tree()->model()->index(1, 2).data().toString().toStdString(), "High") << "the view shows it";

  // Closed without a choice: nothing changes and nobody is told.
  menu = clickLevel(0);
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Escape);
  ui::test::RunPendingEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_STREQ(list.GetString(0, 1), "Low");
  EXPECT_EQ(window_.notes.size(), 2u);
  EXPECT_FALSE(ui::IsBrowserViewEditing(list.GetControl()));

  // A click on a plain cell opens no menu.
  qmtest::SendMouse(Rows(), QEvent::MouseButtonPress, RowPoint(2), Qt::LeftButton, Qt::LeftButton);
  qmtest::SendMouse(Rows(), QEvent::MouseButtonRelease, RowPoint(2), Qt::LeftButton, Qt::NoButton);
  ui::test::RunPendingEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
