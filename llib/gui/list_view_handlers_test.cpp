// The drag and hover handlers of lists, driven as the browser and the mouse drive them.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "llib/gui/list_view.h"
#include "llib/gui/list_view_drag_handler.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "platform/ui/event.h"
#include "platform/ui/pasteboard_types.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"

namespace {

namespace ui = platform::ui;

constexpr int kList = 100;
constexpr int kOther = 101;

// One window that is both the drag and the hover handler of its lists and records what it is told,
// so that a test can compare the whole sequence of events, order included. A hover over a row is
// logged as its position followed by its column.
class HandlerWindow : public LWindow, public LListViewDragHandler, public LListviewMouseHoverHandler {
public:
  void EvLVDragFinish(int id, int position) override { drops.push_back({id, position}); }
  void EvLVMouseHoverListView() override { log.push_back("list"); }
  void EvLVMouseHoverExit() override { log.push_back("exit"); }
  void EvLVMouseHoverRow(int position, int column, LPoint&) override {
    log.push_back("row " + std::to_string(position) + " " + std::to_string(column));
  }
  std::vector<std::pair<int, int>> drops;
  std::vector<std::string> log;
};

class ListViewHandlersTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.CreateResizableModelessWindow(600, 400));
    for (int id : {kList, kOther}) {
      // The id decides the place: kList lies at y 10 and kOther at 10 + 1 * 200 = 210, clear of
      // the first list's 150 pixels.
      window_.AddList(id, 10, 10 + (id - kList) * 200, 400, 150, {});
      window_.LVInit(id, nullptr, nullptr);
      LListView* list = LListView::GetListView(window_, id);
      list->AddColumn("Name", 100, 0, LVCOLUMN_TEXT);
      list->AddColumn("Size", 100, 0, LVCOLUMN_TEXT);
      for (const char* t : {"a", "b"}) list->AddString(t);
    }
  }
  void TearDown() override {
    // The hover handler is taken off before the window is torn down, and events still queued run
    // here rather than during the next test.
    window_.LVHoverDestroy();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Builds the data that a drag of this row carries, using the handler's own AddDragItemCallback
  // so that packing and accepting are tested against each other. The handler packs for the control
  // it was last given, so LVDragInit points it at the source list first; a test that drops onto
  // another list calls LVDragInit again afterwards.
  std::unique_ptr<QMimeData> RowDrag(int id, int position) {
    window_.LVDragInit(window_, id);
    LListViewDragHandler::Flavors flavors;
    LListView* list = LListView::GetListView(window_, id);
    EXPECT_TRUE(window_.AddDragItemCallback(list->GetIDFromIndex(position), flavors));
    auto data = std::make_unique<QMimeData>();
    for (auto& [type, value] : flavors)
      data->setData(QString::fromStdString(ui::MimeTypeOfPasteboardType(type)), QByteArray::fromStdString(value));
    return data;
  }
  // The mouse moved to the point of the list (its own coordinates).
  void MoveOver(int id, int x, int y) {
    ControlRef control = window_.FindControlHandle(id);
    // The event carries a point in the window's content while the tests think in list coordinates.
    // The list's origin is added here, and TrackEventHandler subtracts it again.
    ui::Point origin = control->GetOriginInContent();
    ui::Event event(ui::kEventClassControl, kLEventListHitTest);
    event.SetPoint(ui::kEventParamWindowMouseLocation, {origin.x + x, origin.y + y});
    control->Send(event, ui::SendOption::kDontPropagate);
  }
  void Leave(int id) {
    ui::Event event(ui::kEventClassControl, ui::kEventControlTrackingAreaExited);
    window_.FindControlHandle(id)->Send(event, ui::SendOption::kDontPropagate);
  }
  HandlerWindow window_;
};

TEST_F(ListViewHandlersTest, RowDragsOfAnyLiveListAreTakenAndFilesAreNot) {
  auto rows = RowDrag(kOther, 1);
  window_.LVDragInit(window_, kList);
  ui::DragContent fromHere(rows.get(), {20, 20}, true);
  EXPECT_TRUE(window_.AcceptDragCallback(fromHere));
  // The flavors are the same as before, so only the check for this process can refuse the drag.
  ui::DragContent fromElsewhere(rows.get(), {20, 20}, false);
  EXPECT_FALSE(window_.AcceptDragCallback(fromElsewhere));

  QMimeData files;
  files.setUrls({QUrl("file:///home/ann/a.mp4")});
  // Here the process check passes and the drag is refused for lack of the row flavors.
  ui::DragContent fileDrag(&files, {20, 20}, true);
  EXPECT_FALSE(window_.AcceptDragCallback(fileDrag));

  LListView* list = LListView::GetListView(window_, kList);
  EXPECT_TRUE(window_.ReceiveDragCallback(fromHere, list->GetIDFromIndex(1)));
  EXPECT_TRUE(window_.ReceiveDragCallback(fromHere, 0));
  EXPECT_EQ(window_.drops, (std::vector<std::pair<int, int>>{{kList, 1}, {kList, -1}}));

  // A list that is gone names nothing.
  window_.RemoveControl(kOther);
  EXPECT_FALSE(window_.AcceptDragCallback(fromHere));
}

TEST_F(ListViewHandlersTest, HoverReportsRowsTheEmptyPartAndLeavingAVisibleList) {
  window_.LVHoverInit(window_, kList);
  int header = LDataBrowser::kHeaderHeight, row = LDataBrowser::kRowHeight;
  // The first column is 100 pixels wide, so x 120 falls in column 1; one row height and 2 pixels
  // below the header is row 1.
  MoveOver(kList, 120, header + row + 2);
  MoveOver(kList, 20, header + 2);
  window_.GetBubbleTip();
  // A tip is put up so that the next move can be seen to hide it: five rows down lies below the
  // two rows of the list.
  window_.BubbleTipRun(kList, "tip", 0, nullptr);
  MoveOver(kList, 20, header + 5 * row);
  EXPECT_FALSE(window_.GetBubbleTip().IsShown());
  Leave(kList);
  window_.ShowControl(kList, false);
  // This exit reaches a hidden list and is not reported, which is why "exit" stands in the log
  // once.
  Leave(kList);
  EXPECT_EQ(window_.log, (std::vector<std::string>{"row 1 1", "row 0 0", "list", "exit"}));
}

TEST_F(ListViewHandlersTest, ADestroyedHoverHandlerHearsNothing) {
  window_.LVHoverInit(window_, kList);
  MoveOver(kList, 20, LDataBrowser::kHeaderHeight + 2);
  window_.LVHoverDestroy();
  // The same move as before the handler was destroyed: the log must stay at its one entry.
  MoveOver(kList, 20, LDataBrowser::kHeaderHeight + 2);
  Leave(kList);
  EXPECT_EQ(window_.log, (std::vector<std::string>{"row 0 0"}));
  EXPECT_FALSE(window_.FindControlHandle(kList)->HasTrackingArea());
}

// The handler is a separate object here, not a base of the window, so it can die while its list
// lives on. Its destructor has to take the installed event handler off the control, because that
// one holds a bare pointer to the object.
TEST(ListViewHoverLifetime, AHandlerObjectGoneBeforeItsListIsNotCalled) {
  ui::test::EnsureGuiApplication();
  LWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(600, 400));
  window.AddList(kList, 10, 10, 400, 150, {});
  window.LVInit(kList, nullptr, nullptr);
  LListView::GetListView(window, kList)->AddString("a");
  {
    auto handler = std::make_unique<LListviewMouseHoverHandler>();
    handler->LVHoverInit(window, kList);
  }
  // Under ASan a handler left installed would read the freed object here.
  ControlRef control = window.FindControlHandle(kList);
  ui::Event event(ui::kEventClassControl, kLEventListHitTest);
  event.SetPoint(ui::kEventParamWindowMouseLocation, control->GetOriginInContent());
  control->Send(event, ui::SendOption::kDontPropagate);
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
