/*
 * Runs a data-browser view in a shown window with a four-item source and checks both directions of
 * the contract between view and source. The fixture answers the view's questions from its own maps
 * and flags, and writes what the view reports into lists that the tests compare. User actions are
 * played as mouse and key events on the underlying QTreeView. Work that the view puts off is let
 * through with RunPendingEvents before results are read.
 */
#include "platform/ui/data_browser_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

constexpr uint32_t kCheck = FourCharCode("chek");
constexpr uint32_t kName = FourCharCode("name");

// Item 1 is a folder holding 2 and 3 while open; 4 stands beside it.
class BrowserViewTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    window_ = Window::Create(kDocumentWindowClass, kWindowCloseBoxAttribute, {100, 100, 400, 300});
    ASSERT_NE(window_, nullptr);
    view_ = View::Create(window_->GetContentView(), kViewKindDataBrowser, {10, 10, 300, 200});
    ASSERT_NE(view_, nullptr);
    BrowserViewSource source;
    // Counts questions for any container, which is how a test tells that many reloads were merged.
    // The folder answers with no children while closed, so its rows appear only after open_ is set
    // and the view asks again.
    source.children = [this](uint32_t container) {
      ++asked_;
      if (container == 0)
        return std::vector<uint32_t>{1, 4};
      return container == 1 && open_ ? std::vector<uint32_t>{2, 3} : std::vector<uint32_t>{};
    };
    source.isContainer = [](uint32_t item) { return item == 1; };
    source.isOpen = [this](uint32_t item) { return item == 1 && open_; };
    source.isSelected = [](uint32_t item) { return item == 4; };
    source.cell = [this](uint32_t item, uint32_t property) {
      BrowserViewCell cell;
      cell.text = names_[item];
      cell.checked = property == kCheck && checked_[item];
      return cell;
    };
    source.editEnded = [this](uint32_t item, uint32_t, const std::string* text) {
      edits_.push_back(std::to_string(item) + ":" + (text != nullptr ? *text : "<none>"));
    };
    source.checkClicked = [this](uint32_t item, uint32_t, bool on) { checked_[item] = on; };
    source.headerClicked = [this](uint32_t property) { headers_.push_back(property); };
    // The sign tells the direction: opening item 1 records 1, closing it records -1. open_ must
    // change before the reload, because the view then asks isOpen and children again.
    source.containerToggled = [this](uint32_t item, bool open) {
      toggles_.push_back(open ? int(item) : -int(item));
      open_ = open;
      ReloadBrowserView(view_);
    };
    source.columnResized = [this](uint32_t property, int width) { widths_[property] = width; };
    SetBrowserViewSource(view_, source);
    BrowserViewColumn check;
    check.property = kCheck;
    check.width = 30;
    check.checkBox = true;
    BrowserViewColumn name;
    name.property = kName;
    name.title = "Name";
    name.width = 150;
    name.editable = true;
    name.disclosure = true;
    SetBrowserViewColumns(view_, {check, name});
    // Property 0 marks no column as sorted, but the headers still become clickable, which the
    // header click test needs.
    SetBrowserViewSorting(view_, true, 0, true);
    window_->Show();
    test::RunPendingEvents();
  }
  // The source's functions hold this fixture's address, so the window goes while the members still
  // exist.
  void TearDown() override {
    window_->Dispose();
    test::RunPendingEvents();
  }
  QTreeView* Tree() { return qobject_cast<QTreeView*>(NativeWidget(view_)); }
  QModelIndex Index(int row, int column, const QModelIndex& parent = {}) { return Tree()->model()->index(row, column, parent); }
  // The open editor is found by keyboard focus; null when the focused widget is not a line edit.
  QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  Window* window_ = nullptr;
  View* view_ = nullptr;
  bool open_ = false;
  int asked_ = 0;
  std::map<uint32_t, std::string> names_{{1, "Folder"}, {2, "inner a"}, {3, "inner b"}, {4, "clip"}};
  std::map<uint32_t, bool> checked_;
  std::map<uint32_t, int> widths_;
  std::vector<std::string> edits_;
  std::vector<uint32_t> headers_;
  std::vector<int> toggles_;
};

TEST_F(BrowserViewTest, RowsComeFromTheSourceAndManyReloadsAskOnce) {
  ASSERT_NE(Tree(), nullptr);
  ASSERT_EQ(Tree()->model()->rowCount(), 2);
  EXPECT_EQ(Index(1, 1).data().toString(), "clip");
  EXPECT_TRUE(Tree()->model()->hasChildren(Index(0, 0)));
  // A closed container still reports that it has children, though it has no rows yet.
  EXPECT_EQ(Tree()->model()->rowCount(Index(0, 0)), 0);
  // y is 20 + 18 + 4 = 42, inside the second row, which is item 4. The next check uses 20 + 5 * 18
  // = 110, below the two rows.
  EXPECT_EQ(BrowserViewItemAt(view_, {60, kBrowserViewHeaderHeight + kBrowserViewRowHeight + 4}), 4u);
  EXPECT_EQ(BrowserViewItemAt(view_, {60, kBrowserViewHeaderHeight + 5 * kBrowserViewRowHeight}), 0u);

  // Lets any reload still waiting run first, so that its questions are not counted below.
  test::RunPendingEvents();
  asked_ = 0;
  for (int n = 0; n < 50; ++n) ReloadBrowserView(view_);
  Tree()->model()->rowCount();
  test::RunPendingEvents();
  // One question in total: the closed folder is not asked for its children, and neither rowCount
  // nor the later events ask again.
  EXPECT_EQ(asked_, 1);

  // Opened by the program: shown open once the view has laid out.
  open_ = true;
  ReloadBrowserView(view_);
  test::RunPendingEvents();
  EXPECT_TRUE(Tree()->isExpanded(Index(0, 0)));
  EXPECT_EQ(Index(1, 1, Index(0, 0)).data().toString(), "inner b");
  EXPECT_TRUE(toggles_.empty());  // nothing the user did
}

TEST_F(BrowserViewTest, TheUsersDoingsReachTheSource) {
  // The check box of the first row.
  QStyleOptionViewItem option;
  option.initFrom(Tree());
  option.rect = Tree()->visualRect(Index(0, 0));
  // The style sets room aside for a check box only when the option says there is one. Taking the
  // rectangle from the style keeps the click on the box whatever style is in use.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  QRect box = Tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Tree());
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_TRUE(checked_[1]);

  // A header click, and a column widened by its border.
  QHeaderView* header = Tree()->header();
  // x = 70 lies 40 into the Name column, which starts after the 30 wide check column, and well
  // away from both of its borders, where a press would resize instead.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30 + 40, 10));
  EXPECT_EQ(headers_, (std::vector<uint32_t>{kName}));
  // The last pixel of the Name column, 30 + 150 - 1 = 179 when not scrolled, is where the header
  // takes hold of the border. Moving it by 40 makes the width 190.
  int border = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border, 10));
  // Built by hand so that it carries the held left button; the header gives up a resize when a
  // move arrives with no button down.
  QMouseEvent move(QEvent::MouseMove, QPointF(border + 40, 10), header->viewport()->mapToGlobal(QPointF(border + 40, 10)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &move);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border + 40, 10));
  EXPECT_EQ(widths_[kName], 190);

  // The folder's triangle: told once the view is done, then shown with its rows.
  QRect cell = Tree()->visualRect(Index(0, 1));
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.left() - Tree()->indentation() / 2, cell.center().y()));
  test::RunPendingEvents();
  EXPECT_EQ(toggles_, (std::vector<int>{1}));
  EXPECT_TRUE(Tree()->isExpanded(Index(0, 0)));
  EXPECT_EQ(Tree()->model()->rowCount(Index(0, 0)), 2);
}

TEST_F(BrowserViewTest, AnEditEndsWithItsTextOrWithNone) {
  struct Case {
    Qt::Key key;
    const char* told;
  };
  // Return and Tab both end the edit with the typed text, Escape without any. Each case opens a
  // fresh editor and must report exactly once.
  for (const Case& c : {Case{Qt::Key_Return, "4:clip 2"}, Case{Qt::Key_Escape, "4:<none>"}, Case{Qt::Key_Tab, "4:clip 2"}}) {
    edits_.clear();
    ASSERT_TRUE(OpenBrowserViewEditor(view_, 4, kName));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(IsBrowserViewEditing(view_));
    // End drops the selection, so the typed " 2" is added to "clip" instead of replacing it.
    QTest::keyClick(Editor(), Qt::Key_End);  // the editor opens with its text selected
    QTest::keyClicks(Editor(), " 2");
    QTest::keyClick(Editor(), c.key);
    test::RunPendingEvents();
    EXPECT_EQ(edits_, (std::vector<std::string>{c.told})) << c.told;
    EXPECT_FALSE(IsBrowserViewEditing(view_));
  }
  // The program ends an edit without being told of it; closed rows and check boxes take none.
  ASSERT_TRUE(OpenBrowserViewEditor(view_, 4, kName));
  CloseBrowserViewEditor(view_);
  test::RunPendingEvents();
  EXPECT_FALSE(IsBrowserViewEditing(view_));
  // The one entry left is from the Tab case, so closing by the program added nothing.
  EXPECT_EQ(edits_.size(), 1u);
  // Item 2 is inside the closed folder, the check column is not editable, and 9 is no item of the
  // source.
  EXPECT_FALSE(OpenBrowserViewEditor(view_, 2, kName));
  EXPECT_FALSE(OpenBrowserViewEditor(view_, 4, kCheck));
  EXPECT_FALSE(OpenBrowserViewEditor(view_, 9, kName));
}

TEST_F(BrowserViewTest, AViewWithoutASourceShowsNothingAndOtherKindsIgnoreTheCalls) {
  SetBrowserViewSource(view_, {});
  test::RunPendingEvents();
  EXPECT_EQ(Tree()->model()->rowCount(), 0);
  EXPECT_FALSE(OpenBrowserViewEditor(view_, 4, kName));
  View* pane = View::Create(window_->GetContentView(), kViewKindUserPane, {0, 0, 10, 10});
  ReloadBrowserView(pane);
  SetBrowserViewScroll(pane, 5, 5);
  // Starting from -1 shows that the zeros were written by the call and not left over.
  int left = -1, top = -1;
  GetBrowserViewScroll(pane, &left, &top);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_FALSE(IsBrowserViewEditing(pane));
  EXPECT_EQ(BrowserViewItemAt(pane, {1, 1}), 0u);
}

}  // namespace
}  // namespace platform::ui
